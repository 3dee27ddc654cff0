// SPDX-License-Identifier: GPL-3.0-or-later
// The single sequencer's pitch knobs, selectors, random and set-all pages,
// clock, reset count and bottom section.
#include "CenterCtrlPanel_DiceUnit.h"
#include "CenterPitchSeq_ClockPanel.h"
#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "Seq1TestState.h"
#include "WidgetTestHelpers.h"

#include "ZuMirabox_SEQ1Panel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Sets the pitch synchronously so the note label has been updated by the time it is read.
juce::String shownName(SEQ1KnobUnit& unit, double pitch)
{
    unit.pitchKnob.mainKnob.setValue(pitch, juce::sendNotificationSync);
    return unit.noteLabel.getText();
}

// The data members are declared before row, which is built from them, so they are created first
// and destroyed after it.
struct KnobRowFixture : ::testing::Test
{
    MirabelGlobalData global;
    Seq1Data data;
    ScaleData scale;
    ChordData chord;
    SEQ1StepKnobPanel row{data, scale, chord};
};

using Seq1PitchKnobs = KnobRowFixture;

// The processor is declared first, so the editor made from it is built after it and destroyed
// before it.
struct EditorFixture : ::testing::Test
{
    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor = zutest::makeEditor(processor);
};
} // namespace

TEST_F(Seq1PitchKnobs, NamesFollowChordsThenScaleThenPlainNotes)
{
    auto& unit = row.getUnit(3);
    // Names follow a fixed order: chord names when chord power and target 1 are both on, then
    // scale names when scale target 1 is on, otherwise plain note names.
    EXPECT_EQ(unit.noteLabel.getText(), "C") << "a new unit names its knob's value";

    // Changing the flags does not refresh the labels; chordParamChanged does. Chord names wrap
    // every 12 steps, so 0 and 12 both read "Chrd 1".
    chord.chordPower = true;
    chord.chordTargets[0] = true;
    row.chordParamChanged();
    EXPECT_EQ(shownName(unit, 0), "Chrd 1");
    EXPECT_EQ(shownName(unit, 11), "Chrd 12");
    EXPECT_EQ(shownName(unit, 12), "Chrd 1");
    // A scale refresh while the chord rule still holds keeps the chord names.
    row.scaleParamChanged();
    EXPECT_EQ(shownName(unit, 11), "Chrd 12") << "the chord names stay";

    // Chord power without target 1 falls back to the scale's names.
    chord.chordTargets[0] = false;
    // With chord target 1 off, the scale's display names apply. Each of the 13 values 0 to 12 must
    // match getScaledDispNoteString.
    scale.scaleTargets[0] = true;
    row.chordParamChanged();
    for (int k = 0; k <= 12; ++k)
        EXPECT_EQ(shownName(unit, k), scale.getScaledDispNoteString(k)) << k;

    scale.scaleTargets[0] = false;
    row.scaleParamChanged();
    // With neither target on, plain names wrap every 12, so 12 reads "C" like 0.
    EXPECT_EQ(shownName(unit, 12), "C");
    EXPECT_EQ(shownName(unit, 1), "C#");
    EXPECT_EQ(shownName(unit, 4.9), "E");

    // Moving the relative knob keeps the pitch knob's name.
    unit.relKnob.mainKnob.setValue(-7.0, juce::sendNotificationSync);
    EXPECT_EQ(unit.noteLabel.getText(), "E");

    // A value past the 13 names, as a later binding could give, shows "-".
    unit.pitchKnob.mainKnob.setRange(-5.0, 40.0, 0.0);
    // The wider range lets 13 and -1 reach the namer; both fall outside the 13 names and show "-".
    EXPECT_EQ(shownName(unit, 13), "-");
    EXPECT_EQ(shownName(unit, -1), "-");
    EXPECT_EQ(shownName(unit, 0), "C");
}

TEST_F(Seq1PitchKnobs, RelativeModeSwapsTheKnobsOnEveryUnit)
{
    // Relative mode swaps visibility and enabled state on all 16 units. The pitch knob, lock
    // button and note label are hidden, while the relative knob is shown.
    row.setRelMode(true);
    for (int k = 0; k < 16; ++k)
    {
        auto& unit = row.getUnit(k);
        EXPECT_TRUE(unit.relKnob.isVisible() && unit.relKnob.isEnabled());
        EXPECT_FALSE(unit.pitchKnob.isVisible() || unit.pitchKnob.isEnabled());
        EXPECT_FALSE(unit.lockButton.isVisible() || unit.noteLabel.isVisible());
    }
    row.setRelMode(false);
    for (int k = 0; k < 16; ++k)
    {
        auto& unit = row.getUnit(k);
        EXPECT_TRUE(unit.pitchKnob.isVisible() && unit.pitchKnob.isEnabled());
        EXPECT_TRUE(unit.lockButton.isVisible() && unit.noteLabel.isVisible());
        EXPECT_FALSE(unit.relKnob.isVisible() || unit.relKnob.isEnabled());
    }
}

TEST_F(Seq1PitchKnobs, SnapshotsSaveIntoTheOldAndLoadTheNew)
{
    zutest::Seq1TestState state({});
    auto tree = zutest::seq1SnapshotTree();
    // Page 1 covers steps 16 to 32 as held by getFirstStep and getEndStep, and the first unit's
    // knob is named "17", one-based.
    row.setAttachment(state.state, tree, 1);
    EXPECT_EQ(row.getFirstStep(), 16);
    EXPECT_EQ(row.getEndStep(), 32);
    EXPECT_EQ(row.getUnit(0).pitchKnob.mainKnob.getName(), "17");

    // Unit 2 on page 1 is step 16 + 2 + 1 = 19 in the parameter names.
    auto& unit = row.getUnit(2); // step 19
    unit.pitchKnob.mainKnob.setValue(5.0);
    unit.relKnob.mainKnob.setValue(-3.0);
    unit.chordButton.setToggleState(true, juce::dontSendNotification);

    auto to = zutest::seq1Snapshot(tree, 5);
    to.setProperty("sq1_pch19", 7.0, nullptr);
    to.setProperty("sq1_relpch19", "4", nullptr);
    to.setProperty("sq1_schrd19", "1", nullptr);
    to.setProperty("sq1_pch18", std::nan(""), nullptr);
    to.setProperty("sq1_schrd18", 2, nullptr);
    // snapshotChanged(2, 5) first saves the page's current values into snapshot 2, then loads
    // snapshot 5. Stored strings such as "4" and "1" load as numbers.
    row.snapshotChanged(2, 5);

    const auto from = zutest::seq1Snapshot(tree, 2);
    EXPECT_EQ((double) from["sq1_pch19"], 5.0);
    EXPECT_EQ((double) from["sq1_relpch19"], -3.0);
    EXPECT_EQ((double) from["sq1_schrd19"], 1.0);
    // Saving also writes two modulation source and depth slots for each pitch and relative-pitch
    // entry, up to step 32.
    for (const char* slot : {"_modsrc1", "_moddep1", "_modsrc2", "_moddep2"})
    {
        EXPECT_TRUE(from.hasProperty("sq1_pch19" + juce::String(slot))) << slot;
        EXPECT_TRUE(from.hasProperty("sq1_relpch32" + juce::String(slot))) << slot;
    }
    // Only the page's own steps are saved, so step 3 is absent.
    EXPECT_FALSE(from.hasProperty("sq1_pch3")) << "page 2 holds steps 17..32";

    EXPECT_EQ(unit.pitchKnob.mainKnob.getValue(), 7.0);
    EXPECT_EQ(unit.noteLabel.getText(), "G");
    EXPECT_EQ(unit.relKnob.mainKnob.getValue(), 4.0);
    EXPECT_TRUE(unit.chordButton.getToggleState()) << "a stored \"1\" loads on";
    auto& before = row.getUnit(1);
    // Step 18's stored NaN pitch loads as 0.0.
    EXPECT_EQ(before.pitchKnob.mainKnob.getValue(), 0.0) << "not finite counts as missing";
    EXPECT_FALSE(before.chordButton.getToggleState()) << "2 loads off";

    // Without the snapshot children nothing is read or written.
    juce::ValueTree bare("seq1");
    // A tree with no snapshot children makes snapshotChanged neither read nor add anything.
    row.setAttachment(state.state, bare, 0);
    row.snapshotChanged(0, 1);
    EXPECT_EQ(bare.getNumChildren(), 0);
}

// ---------------------------------------------------------------------------

TEST(Seq1Selectors, DirectionClicksValuesAndLayout)
{
    // Six direction buttons, none lit at first. The hidden slider, named "DirButton", holds the
    // chosen index.
    DirButton dir;
    EXPECT_EQ(zutest::litButton(dir, 6), -1) << "nothing lit at first";
    EXPECT_EQ(dir.getHiddenSlider().getName(), "DirButton");
    const char* texts[] = {">", "<", "><1", "><2", "?", "??"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dir.getButton(i).getButtonText(), texts[i]);
    EXPECT_EQ(dir.getButton(5).getTooltip(), "Random direction without repeating same step");

    // Values are clamped to the buttons: 7.9 lights the last button (index 5) and -3 lights the
    // first. The hidden slider mirrors the index.
    dir.setValue(7.9f);
    EXPECT_EQ(zutest::litButton(dir, 6), 5);
    EXPECT_EQ(dir.getCurrentIndex(), 5);
    EXPECT_EQ(dir.getHiddenSlider().getValue(), 5.0);
    dir.setValue(-3.0f);
    EXPECT_EQ(zutest::litButton(dir, 6), 0);
    EXPECT_EQ(dir.getHiddenSlider().getValue(), 0.0);

    // A click on the lit button changes nothing; on another it writes once.
    ASSERT_TRUE(zutest::click(dir.getButton(0)));
    // A click on the already lit button leaves the value as it is; a click on another button
    // writes that button's index.
    EXPECT_EQ(dir.getHiddenSlider().getValue(), 0.0);
    ASSERT_TRUE(zutest::click(dir.getButton(2)));
    EXPECT_EQ(dir.getHiddenSlider().getValue(), 2.0);
    EXPECT_EQ(dir.getCurrentIndex(), 2);

    // A value the row has no button for lights nothing new.
    dir.getHiddenSlider().setValue(6.0);
    // 6 has no button. Running the follow timer by hand keeps button 2 lit.
    dir.timerCallback(DirButton::followTimer);
    EXPECT_EQ(zutest::litButton(dir, 6), 2);

    // At 300x60 the buttons are 47x30 on a 48 px pitch from x 6 along the top, and the mod knobs
    // fill a 26 px strip below them.
    dir.setBounds(0, 0, 300, 60);
    EXPECT_EQ(dir.modKnobs.getBounds(), juce::Rectangle<int>(1, 33, 298, 26));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dir.getButton(i).getBounds(), juce::Rectangle<int>(6 + 48 * i, 1, 47, 30)) << i;
}

TEST(Seq1Selectors, BottomSelectorFollowsItsParameter)
{
    zutest::Seq1TestState state({{"sq1_btmsel", 0.0f, 2.0f, 2.0f}});
    BottomWndwButton selector;
    EXPECT_EQ(selector.getHiddenSlider().getName(), "ClockType");
    selector.setAttachment(state.state, "sq1_btmsel");
    ASSERT_TRUE(selector.isBound());
    // After binding, the parameter's default of 2 lights the third button straight away.
    EXPECT_EQ(zutest::litButton(selector, 3), 2);
    EXPECT_EQ(selector.getButton(2).getButtonText(), "SetAll");
    EXPECT_EQ(selector.getButton(1).paramId, "sq1_btmsel");

    // State changes reach the buttons only through the follow timer, so the lit button is still 2
    // right after the change.
    state.set("sq1_btmsel", 0.0f);
    EXPECT_EQ(zutest::litButton(selector, 3), 2) << "the follow waits 100 ms";
    EXPECT_TRUE(zutest::pumpUntil([&] { return zutest::litButton(selector, 3) == 0; }));
    EXPECT_EQ(selector.getButton(0).getButtonText(), "Snapshot");

    // A click on button 1 writes its index back into the bound parameter.
    ASSERT_TRUE(zutest::click(selector.getButton(1)));
    EXPECT_EQ(state.get("sq1_btmsel"), 1.0f);

    // A name the state lacks binds nothing.
    selector.setAttachment(state.state, "sq1_none");
    // Binding a name the state lacks leaves the selector unbound.
    EXPECT_FALSE(selector.isBound());

    // At 300x40 the three buttons are 89x38 on a 90 px pitch from x 14.
    selector.setBounds(0, 0, 300, 40);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(selector.getButton(i).getBounds(), juce::Rectangle<int>(14 + 90 * i, 1, 89, 38)) << i;
}

// ---------------------------------------------------------------------------

using Seq1RandomPage = EditorFixture;

TEST_F(Seq1RandomPage, LocksRangesAndLayout)
{
    auto tree = processor.mainTree;
    // Unit k reads the one-based properties sq1_prmlck(k+1) and sq1_rndrng(k+1). Only units 0 to 4
    // show a range knob.
    tree.setProperty("sq1_prmlck2", 2, nullptr);
    tree.setProperty("sq1_rndrng4", 0.0, nullptr);
    tree.setProperty("sq1_rndrng6", std::nan(""), nullptr);
    SEQ1CtrlPanel_RndPanel page(tree);

    const char* labels[] = {"N", "O", "V", "G", "P", "S", "OO"};
    for (int k = 0; k < 7; ++k)
    {
        auto& unit = page.getUnit(k);
        EXPECT_EQ(unit.propertyIndex, k + 1);
        EXPECT_EQ(unit.diceButton.getProperties()["labeltext"].toString(), labels[k]);
        EXPECT_EQ(unit.rangeKnob.isVisible(), k < 5) << labels[k];
    }
    EXPECT_FALSE(page.getUnit(1).lockButton.getToggleState()) << "2 is no lock";
    EXPECT_EQ(page.getUnit(0).rangeKnob.getValue(), 1.0) << "the parameter base's default";
    EXPECT_EQ(page.getUnit(3).rangeKnob.getValue(), 0.0);
    EXPECT_EQ(page.getUnit(5).rangeKnob.getValue(), 0.0) << "not finite counts as missing";

    // Locking "V" disables its dice, hides its range and writes the lock.
    auto& velo = page.getUnit(2);
    // Clicking the lock on unit 2 disables its dice, hides its range and writes 1 to sq1_prmlck3.
    // A second click reverses all three and writes 0.
    ASSERT_TRUE(zutest::click(velo.lockButton));
    EXPECT_FALSE(velo.diceButton.isEnabled());
    EXPECT_FALSE(velo.rangeKnob.isVisible());
    EXPECT_EQ((int) tree["sq1_prmlck3"], 1);
    ASSERT_TRUE(zutest::click(velo.lockButton));
    EXPECT_TRUE(velo.diceButton.isEnabled());
    EXPECT_TRUE(velo.rangeKnob.isVisible());
    EXPECT_EQ((int) tree["sq1_prmlck3"], 0);
    // Locking and unlocking unit 5 leaves its range hidden, since only the first five units ever
    // show one.
    ASSERT_TRUE(zutest::click(page.getUnit(5).lockButton));
    ASSERT_TRUE(zutest::click(page.getUnit(5).lockButton));
    EXPECT_FALSE(page.getUnit(5).rangeKnob.isVisible()) << "slur never shows a range";

    // A range is written 50 ms after the knob is released.
    auto& prob = page.getUnit(4);
    // The range write is deferred to writeTimer, so the tree takes 0.4 only after pumping.
    prob.rangeKnob.setValue(0.4, juce::sendNotificationSync);
    EXPECT_TRUE(prob.isTimerRunning(SEQ1CtrlPanel_DiceUnit::writeTimer));
    EXPECT_TRUE(zutest::pumpUntil([&] { return (double) tree["sq1_rndrng5"] == 0.4; }));
    page.setSkinMode(1);
    EXPECT_EQ(prob.rangeKnob.getTextFromValue(0.4), "40%");
    // 0.29 reads "28%", not "29%", so the percentage is not rounded to nearest.
    EXPECT_EQ(CenterCtrlPanel_DiceUnit::percentText(0.29), "28%");
    EXPECT_EQ(CenterCtrlPanel_DiceUnit::percentText(1.0), "100%");
    EXPECT_EQ((double) tree["sq1_rndrng4"], 0.0) << "a stored 0 is left alone";

    // At 933x64 the all button is 108 px wide at x 29. The seven units are 108 px wide on a 109 px
    // pitch from x 140.
    page.setBounds(0, 0, 933, 64);
    EXPECT_EQ(page.allButton.getBounds(), juce::Rectangle<int>(29, 8, 108, 40));
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(page.getUnit(k).getBounds(), juce::Rectangle<int>(140 + 109 * k, 1, 108, 62)) << k;
    auto& unit = page.getUnit(0);
    // Inside a 108x62 unit, the lock sits on top, the dice in the middle and the range as a 6 px
    // strip at the bottom.
    unit.setBounds(0, 0, 108, 62);
    EXPECT_EQ(unit.lockButton.getBounds(), juce::Rectangle<int>(1, 3, 106, 17));
    EXPECT_EQ(unit.diceButton.getBounds(), juce::Rectangle<int>(1, 22, 106, 30));
    EXPECT_EQ(unit.rangeKnob.getBounds(), juce::Rectangle<int>(1, 55, 106, 6));
}

TEST(Seq1RandomPage2, ARangeOutsideTheKnobIsWrittenBackClamped)
{
    juce::ValueTree tree("maintree");
    tree.setProperty("sq1_rndrng1", 3.5, nullptr);
    SEQ1CtrlPanel_RndPanel page(tree);
    // 3.5 lies outside the knob's range. The clamped 1.0 is written back to the tree.
    EXPECT_TRUE(zutest::pumpUntil([&] { return (double) tree["sq1_rndrng1"] == 1.0; }));
    // Waits until no unit has a pending write, so the check below sees every write that will ever
    // happen.
    EXPECT_TRUE(zutest::pumpUntil(
        [&]
        {
            for (int k = 0; k < SEQ1CtrlPanel_RndPanel::numUnits; ++k)
                if (page.getUnit(k).isTimerRunning(SEQ1CtrlPanel_DiceUnit::writeTimer))
                    return false;
            return true;
        }));
    EXPECT_FALSE(tree.hasProperty("sq1_rndrng2")) << "an absent range reads 0, which the knob holds already";
}

using Seq1SetAllPage = EditorFixture;

TEST(Seq1SetAllTexts, EveryBoxNamesItsValue)
{
    struct Case
    {
        int box;
        double value;
        const char* text;
    };
    // Texts by box: box 1 counts octaves with 2 as "0 oct", and box 0 names notes with 12 as "C"
    // and values outside the names as "-". Box 7 gives signed semitones, box 3 drops the fraction
    // (50.7 reads "50"), boxes 5 and 6 read Off and On, and NaN reads "0".
    const Case cases[] = {{1, 0, "-2 oct"}, {1, 2, "0 oct"}, {1, 3, "+1 oct"}, {1, 4, "+2 oct"},
                          {0, 12, "C"},     {0, 1, "C#"},    {0, 40, "-"},     {0, -1, "-"},
                          {7, -5, "-5 st"}, {7, 0, "0 st"},  {7, 7, "+7 st"},  {2, 127, "127"},
                          {3, 50.7, "50"},  {5, 0, "Off"},   {6, 1, "On"},     {4, std::nan(""), "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(SEQ1CtrlPanel_SetAll::valueText(c.box, c.value), c.text) << c.box << " " << c.value;
}

TEST_F(Seq1SetAllPage, TargetsBoxesAndStoredValues)
{
    auto tree = processor.mainTree;
    tree.setProperty("sq1_setall_tar", 9, nullptr);
    tree.setProperty("sq1_setall_val3", 300, nullptr);
    {
        SEQ1CtrlPanel_SetAll page(tree);
        // A stored target of 9 clamps to the last item, index 7 ("All"). The box clamps the stored
        // 300 to 127, but the tree keeps 300 until the box is moved.
        EXPECT_EQ(page.targetMenu.getSelectedItemIndex(), 7) << "9 is clamped to All";
        EXPECT_EQ(page.getShownBox(), 6) << "All opens on the OnOff box";
        EXPECT_EQ(page.getValueBox(2).getValue(), 127.0);
        EXPECT_EQ((int) tree["sq1_setall_val3"], 300) << "kept until the box moves";
        EXPECT_EQ(page.getValueBox(1).getValue(), 2.0) << "the parameter base's default";
        EXPECT_EQ(page.targetMenu.getItemText(0), "Note");
        EXPECT_EQ(page.targetMenu.getItemText(7), "All");

        // Choosing item 2 shows box 2. Choosing "All" by hand shows no box (-1), unlike the
        // opening state, and writes 7 to sq1_setall_tar.
        page.targetMenu.setSelectedItemIndex(2, juce::sendNotificationSync);
        EXPECT_EQ(page.getShownBox(), 2);
        page.targetMenu.setSelectedItemIndex(7, juce::sendNotificationSync);
        EXPECT_EQ(page.getShownBox(), -1);
        EXPECT_EQ((int) tree["sq1_setall_tar"], 7);

        // Outside an editor a moved box stores nothing.
        page.getValueBox(6).setValue(0.0);
        // Waits for the store timer to stop; sq1_setall_val7 must still hold its earlier 1.0.
        EXPECT_TRUE(zutest::pumpUntil([&] { return !page.isTimerRunning(SEQ1CtrlPanel_SetAll::storeTimer); }));
        EXPECT_EQ((double) tree["sq1_setall_val7"], 1.0);

        // At 933x64 the target caption and menu share a 354 px column from x 47, and the value
        // caption and boxes share a 372 px column from x 462.
        page.setBounds(0, 0, 933, 64);
        EXPECT_EQ(page.arrows.getBounds(), juce::Rectangle<int>(843, 12, 44, 40));
        EXPECT_EQ(page.targetCaption.getBounds(), juce::Rectangle<int>(47, 14, 354, 16));
        EXPECT_EQ(page.targetMenu.getBounds(), juce::Rectangle<int>(47, 31, 354, 20));
        EXPECT_EQ(page.valueCaption.getBounds(), juce::Rectangle<int>(462, 14, 372, 16));
        EXPECT_EQ(page.getValueBox(4).getBounds(), juce::Rectangle<int>(462, 31, 372, 20));
    }

    // Inside the editor, in relative mode, "Note" sets the relative note
    // (the page is in the panel while it is the bottom section's page).
    tree.setProperty("sq1_setall_tar", 0, nullptr);
    // Tab 1 makes the set-all page the bottom section's page, so it sits inside the panel and the
    // editor.
    tree.setProperty("sq1_btmtab", 1, nullptr);
    Seq1Data data;
    ZuMirabox_SEQ1Panel panel(processor.paramState, tree, processor.globalData, data, processor.scaleData,
                              processor.chordData);
    editor->addAndMakeVisible(panel);
    auto& page = panel.ctrlPanel.bottom.setAllPage;
    // A relative-mode call while the mode is still off keeps the "Note" target on box 0.
    page.relModeButtonClicked();
    EXPECT_EQ(page.getShownBox(), 0);
    // Once the panel's relative mode is on, "Note" shows box 7. Its value is stored in
    // sq1_setall_val8 (box index plus one), and val1 is left at 0.
    ASSERT_TRUE(zutest::click(panel.ctrlPanel.relModeButton));
    EXPECT_TRUE(panel.getRelModeState());
    EXPECT_EQ(page.getShownBox(), 7);
    page.getValueBox(7).setValue(-5.0);
    EXPECT_EQ(page.getValueBox(7).getTextFromValue(-5.0), "-5 st");
    EXPECT_TRUE(zutest::pumpUntil([&] { return (double) tree["sq1_setall_val8"] == -5.0; }));
    EXPECT_EQ((double) tree["sq1_setall_val1"], 0.0);
}

// ---------------------------------------------------------------------------

TEST(Seq1ClockAndReset, TextsSyncSwapAndLayouts)
{
    // The clock starts in free mode, with the free knob and mod knobs shown. The free rate is not
    // linear: 0.3 reads 1.54 Hz and 0.5 reads 3.66 Hz, between 0.01 Hz and 20 Hz. The synced knob
    // runs from "128/1" at 0 to "64/1" at 1.
    zutest::Seq1TestState state({});
    SEQ1CtrlPanel_ClockPanel clock(state.state);
    EXPECT_TRUE(clock.freeKnob.isVisible() && clock.modKnobs.isVisible());
    EXPECT_FALSE(clock.syncedKnob.isVisible() || clock.clockType.isVisible());
    EXPECT_EQ(clock.freeKnob.getTextFromValue(0.0), "0.01 Hz");
    EXPECT_EQ(clock.freeKnob.getTextFromValue(0.3), "1.54 Hz");
    EXPECT_EQ(clock.freeKnob.getTextFromValue(0.5), "3.66 Hz");
    EXPECT_EQ(clock.freeKnob.getTextFromValue(1.0), "20 Hz");
    EXPECT_EQ(clock.syncedKnob.getTextFromValue(0.0), "128/1");
    EXPECT_EQ(clock.syncedKnob.getTextFromValue(1.0), "64/1");
    // Whatever range a binding gives, the name is looked up in range.
    EXPECT_EQ(CenterPitchSeq_ClockPanel::syncedRateText(13.0), "1/64");
    // syncedRateText clamps its index: 13 and above read "1/64", while negatives and NaN read
    // "128/1".
    EXPECT_EQ(CenterPitchSeq_ClockPanel::syncedRateText(99.0), "1/64");
    EXPECT_EQ(CenterPitchSeq_ClockPanel::syncedRateText(-4.0), "128/1");
    EXPECT_EQ(CenterPitchSeq_ClockPanel::syncedRateText(std::nan("")), "128/1");

    // Clicking sync swaps in the synced knob and clock type, and hides the free knob and mod
    // knobs.
    ASSERT_TRUE(zutest::click(clock.syncButton));
    EXPECT_TRUE(clock.syncedKnob.isVisible() && clock.clockType.isVisible());
    EXPECT_FALSE(clock.freeKnob.isVisible() || clock.modKnobs.isVisible());

    // At 447x39 both rate knobs fill the width less 1 px on each side. The mod knobs and the clock
    // type share the right end, and the sync button sits over the left end.
    clock.setBounds(0, 0, 447, 39);
    EXPECT_EQ(clock.freeKnob.getBounds(), juce::Rectangle<int>(1, 1, 445, 22));
    EXPECT_EQ(clock.syncedKnob.getBounds(), juce::Rectangle<int>(1, 1, 445, 22));
    EXPECT_EQ(clock.modKnobs.getBounds(), juce::Rectangle<int>(366, 1, 80, 22));
    EXPECT_EQ(clock.syncButton.getBounds(), juce::Rectangle<int>(2, 1, 22, 22));
    EXPECT_EQ(clock.clockType.getBounds(), juce::Rectangle<int>(378, 1, 68, 22));

    SEQ1CtrlPanel_Reset reset;
    EXPECT_EQ(reset.caption.getText(), "Reset Count");
    // A typed 500 ends up as 1.0 on the reset knob.
    reset.knob.setResultOfTextEditor(500.0f);
    EXPECT_EQ(reset.knob.getValue(), 1.0);
    // At 300x100 the caption takes the top 44 px and the knob a centred 238x52 area below it.
    reset.setBounds(0, 0, 300, 100);
    EXPECT_EQ(reset.caption.getBounds(), juce::Rectangle<int>(2, 1, 296, 44));
    EXPECT_EQ(reset.knob.getBounds(), juce::Rectangle<int>(31, 47, 238, 52));
}

TEST(Seq1BottomSection, PageToggleFollowsAndWritesTheTree)
{
    zutest::Seq1TestState state({});
    juce::ValueTree tree("maintree");
    // sq1_btmtab 5 opens on tab 1 ("SetAll") with the page button on. Clicking it switches to
    // "Random" and writes 0 back.
    tree.setProperty("sq1_btmtab", 5, nullptr);
    SEQ1CtrlPanel_BottomMain bottom(state.state, tree);
    EXPECT_EQ(bottom.tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ(bottom.tabs.getCurrentTabName(), "SetAll");
    EXPECT_TRUE(bottom.pageButton.getToggleState());
    ASSERT_TRUE(zutest::click(bottom.pageButton));
    EXPECT_EQ(bottom.tabs.getCurrentTabName(), "Random");
    EXPECT_EQ((int) tree["sq1_btmtab"], 0);

    // At 996x68 the tabs take 933x64 on the left and the page button sits at the right end.
    bottom.setBounds(0, 0, 996, 68);
    EXPECT_EQ(bottom.pageButton.getBounds(), juce::Rectangle<int>(936, 12, 59, 46));
    EXPECT_EQ(bottom.tabs.getBounds(), juce::Rectangle<int>(1, 3, 933, 64));

    // A NaN page value opens on tab 0.
    juce::ValueTree broken("maintree");
    broken.setProperty("sq1_btmtab", std::nan(""), nullptr);
    SEQ1CtrlPanel_BottomMain second(state.state, broken);
    EXPECT_EQ(second.tabs.getCurrentTabIndex(), 0);
}
