// SPDX-License-Identifier: GPL-3.0-or-later
// The first control page of a pitch unit: bindings and their defaults, the
// base-note texts, the relative mode, the play-window reports, value texts,
// colours and layout.
#include "CenterPitchSeq_CtrlPanel1.h"
#include "GuiTestHelpers.h"
#include "ScreenWriter.h"
#include "WidgetTestHelpers.h"
#include "ZuMirabox_CenterUnitPanels.h"

#include "ZuUnits.h"

#include <gtest/gtest.h>

namespace
{
// A pitch unit panel of the processor's models: the control page's owner.
struct PitchUnitOwner
{
    ZuMirabox_CenterPitchSeqPanel panel;
    // Builds the unit panel from the processor's shared data, with an empty ValueTree as its own
    // tree, so the control page has a real owner and no editor is needed.
    PitchUnitOwner(ZumiraboxAudioProcessor& p, int index)
        : panel(index, p.mainTree, juce::ValueTree(), juce::Colour(0xff89c997), p.globalData, p.scaleData, p.chordData,
                p.pitchSeqData, p.lfoData)
    {
    }
};

// A control page of the first pitch unit, bound to a unit tree of its own
// and counting what it reports to its unit panel.
struct CtrlPanel1 : ::testing::Test
{
    // Member order matters: owner holds a reference to processor, and panel holds one to
    // unitPanel, so each is built after what it refers to.
    ZumiraboxAudioProcessor processor;
    PitchUnitOwner owner{processor, 0};
    ZuMirabox_CenterPitchSeqPanel& unitPanel = owner.panel;
    CenterPitchSeq_CtrlPanel1 panel{0, unitPanel};
    // A tree separate from the processor's, so each test sees exactly the properties that binding
    // writes into it.
    juce::ValueTree unitTree{"ptchsq1"};
    int rangeReports = 0;
    juce::Array<bool> modeReports;

    CtrlPanel1()
    {
        // The callbacks are set before any setAttachment call, so the report that binding itself
        // sends is counted. Tests that want only later reports clear the counts after binding.
        panel.onStepRangeChanged = [this] { ++rangeReports; };
        panel.onRelativeModeChanged = [this](bool on) { modeReports.add(on); };
        // Fixed at 300 by 200, the size the layout expectations below are measured against.
        panel.setBounds(0, 0, 300, 200);
    }

    bool baseNoteWidgetsShown() const
    {
        return panel.baseNoteMenu.isVisible() && panel.baseNoteLabel.isVisible() && panel.baseNoteModKnobs.isVisible();
    }

    bool baseNoteWidgetsHidden() const
    {
        return !panel.baseNoteMenu.isVisible() && !panel.baseNoteLabel.isVisible() &&
               !panel.baseNoteModKnobs.isVisible();
    }
};

TEST_F(CtrlPanel1, BindingANewUnitWritesTheDefaultsAndHidesTheBaseNote)
{
    // The tree holds none of the prefixed keys, so binding makes the page write its defaults.
    panel.setAttachment(unitTree, "p1m11_");

    const std::pair<const char*, int> defaults[] = {{"p1m11_relmode", 0}, {"p1m11_relbn", 48}, {"p1m11_strt", 1},
                                                    {"p1m11_size", 16},   {"p1m11_goct", 0},   {"p1m11_tp", 0}};
    for (const auto& [key, value] : defaults)
    {
        ASSERT_TRUE(unitTree.hasProperty(key)) << key;
        EXPECT_EQ((int) unitTree.getProperty(key), value) << key;
    }
    // These two defaults are checked outside the loop because they are not among the six listed
    // values.
    EXPECT_EQ((int) unitTree.getProperty("p1m11_sclk"), 11);
    EXPECT_EQ((int) unitTree.getProperty("p1m11_csync"), 1);
    // For these keys only presence is checked, not value.
    for (const char* key : {"p1m11_dir", "p1m11_rst", "p1m11_clktyp", "p1m11_fclk", "p1m11_dir_ms1", "p1m11_sclk_ms1"})
        EXPECT_TRUE(unitTree.hasProperty(key)) << key;
    EXPECT_TRUE(unitTree.hasProperty("p1m11_relbn_ms1"));
    EXPECT_TRUE(unitTree.hasProperty("p1m11_relbn_md2"));

    // The stored base note 48 selects item id 48, which names note 47, so the menu reads "B1".
    // With relative mode off, the base-note widgets stay hidden.
    EXPECT_EQ(panel.baseNoteMenu.getText(), "B1");
    EXPECT_TRUE(baseNoteWidgetsHidden());
    // Binding reports the stored mode exactly once, here off.
    EXPECT_EQ(modeReports, juce::Array<bool>{false});
}

TEST_F(CtrlPanel1, StoredValuesAreKeptNotOverwritten)
{
    // These values are in the tree before binding: Start as a double and the base note as 61.
    unitTree.setProperty("p1m12_strt", 5.0, nullptr);
    unitTree.setProperty("p1m12_relbn", 61, nullptr);
    // A second page with index 1, bound under its own prefix, so the fixture's page plays no part.
    CenterPitchSeq_CtrlPanel1 second{1, unitPanel};
    second.setAttachment(unitTree, "p1m12_");
    EXPECT_EQ(second.strtBox.valueBox.getValue(), 5.0);
    // Item id 61 names note 60, hence "C3". Size was absent before binding and still gets its
    // default of 16.
    EXPECT_EQ(second.baseNoteMenu.getText(), "C3");
    EXPECT_EQ((int) unitTree.getProperty("p1m12_size"), 16);
}

TEST(CtrlPanel1Notes, TheBaseNoteTextsNameEveryMidiNote)
{
    // The pairs sit at each side of an octave edge. Notes below 24 take a leading minus, so 0 and
    // 12 read "-C2" and "-C1", 24 reads "C0" and 60 reads "C3".
    const std::pair<int, const char*> notes[] = {{0, "-C2"}, {11, "-B2"}, {12, "-C1"}, {23, "-B1"}, {24, "C0"},
                                                 {47, "B1"}, {60, "C3"},  {61, "C#3"}, {127, "G8"}};
    ZumiraboxAudioProcessor processor;
    PitchUnitOwner owner{processor, 0};
    auto& unitPanel = owner.panel;
    CenterPitchSeq_CtrlPanel1 panel{0, unitPanel};
    // One item for each MIDI note from 0 to 127.
    ASSERT_EQ(panel.baseNoteMenu.getNumItems(), 128);
    for (const auto& [note, text] : notes)
    {
        EXPECT_EQ(CenterPitchSeq_CtrlPanel1::noteText(note), text) << note;
        // Item id k names note k - 1.
        EXPECT_EQ(panel.baseNoteMenu.getItemText(note), text) << note;
        // The item at index note carries id note + 1, which leaves id 0 unused.
        EXPECT_EQ(panel.baseNoteMenu.getItemId(note), note + 1);
    }
}

TEST_F(CtrlPanel1, AClickOnRelModeShowsTheBaseNoteAndReachesTheUnit)
{
    panel.setAttachment(unitTree, "p1m11_");
    // Drops the report sent by binding, so the checks below see only the clicks.
    modeReports.clear();

    // A click writes the tree at once, so the value can be read back without pumping messages.
    ASSERT_TRUE(zutest::click(panel.relModeButton));
    EXPECT_EQ((int) unitTree.getProperty("p1m11_relmode"), 1);
    EXPECT_TRUE(baseNoteWidgetsShown());
    ASSERT_FALSE(modeReports.isEmpty());
    EXPECT_TRUE(modeReports.getLast());

    // A second click turns the mode off again and hides the widgets.
    ASSERT_TRUE(zutest::click(panel.relModeButton));
    EXPECT_EQ((int) unitTree.getProperty("p1m11_relmode"), 0);
    EXPECT_TRUE(baseNoteWidgetsHidden());
    EXPECT_FALSE(modeReports.getLast());
}

TEST_F(CtrlPanel1, ARelativeModeArrivingInTheTreeIsAppliedWithoutAClick)
{
    panel.setAttachment(unitTree, "p1m11_");
    modeReports.clear();

    // As a state load or an undo writes it.
    unitTree.setProperty("p1m11_relmode", 1, nullptr);
    // The page applies a tree change through queued messages, so the checks pump until it has
    // taken effect instead of reading at once.
    EXPECT_TRUE(zutest::pumpUntil([&] { return baseNoteWidgetsShown(); }));
    EXPECT_TRUE(zutest::pumpUntil([&] { return !modeReports.isEmpty() && modeReports.getLast(); }));

    // Turning the mode off through the tree both hides the widgets and reports false.
    unitTree.setProperty("p1m11_relmode", 0, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return baseNoteWidgetsHidden(); }));
    EXPECT_FALSE(modeReports.getLast());
}

TEST_F(CtrlPanel1, AStoredRelativeModeShowsAtOnceWhenBound)
{
    // The value is stored before binding, so setAttachment must read it itself; no change notice
    // will arrive.
    unitTree.setProperty("p1m11_relmode", 1, nullptr);
    panel.setAttachment(unitTree, "p1m11_");
    EXPECT_TRUE(baseNoteWidgetsShown());
    // Exactly one report, sent during binding, with no pumping needed.
    EXPECT_EQ(modeReports, juce::Array<bool>{true});
}

TEST_F(CtrlPanel1, StartAndSizeReportTheWindowOctAndTpDoNot)
{
    panel.setAttachment(unitTree, "p1m11_");
    // Binding may report the window itself, so the count restarts from zero after it.
    rangeReports = 0;

    // Value changes reach the panel in the order they were made: once the
    // Start report is in, an Oct or TP report would have come before it.
    panel.octBox.valueBox.setValue(2.0);
    panel.tpBox.valueBox.setValue(-5.0);
    panel.strtBox.valueBox.setValue(9.0);
    // Pumps until the Start report arrives. Given the ordering above, a count of exactly 1 then
    // means Oct and TP sent no report.
    EXPECT_TRUE(zutest::pumpUntil([&] { return rangeReports > 0; }));
    EXPECT_EQ(rangeReports, 1);
    // Oct and TP still reach the tree even though they do not report.
    EXPECT_EQ((double) unitTree.getProperty("p1m11_goct"), 2.0);
    EXPECT_EQ((double) unitTree.getProperty("p1m11_tp"), -5.0);

    // A Size arriving by the tree (a state load) reports too.
    unitTree.setProperty("p1m11_size", 4.0, nullptr);
    // Only the Size change can take the count from 1 to 2.
    EXPECT_TRUE(zutest::pumpUntil([&] { return rangeReports == 2; }));
    // The box also follows the value from the tree.
    EXPECT_EQ(panel.sizeBox.valueBox.getValue(), 4.0);
}

TEST_F(CtrlPanel1, BoxesShowWholeNumbers)
{
    panel.setAttachment(unitTree, "p1m11_");
    // Each case sets a box to a value inside its range, then checks the box's name and the text it
    // shows.
    struct Case
    {
        SEQ1CtrlPanel_StrtSizeBox& box;
        const char* name;
        double value;
        const char* text;
    };
    const Case cases[] = {{panel.strtBox, "Start", 1.0, "1"},  {panel.sizeBox, "Size", 16.0, "16"},
                          {panel.sizeBox, "Size", 32.0, "32"}, {panel.octBox, "Oct", -3.0, "-3"},
                          {panel.octBox, "Oct", 3.0, "3"},     {panel.tpBox, "TP", -12.0, "-12"},
                          {panel.tpBox, "TP", 12.0, "12"},     {panel.tpBox, "TP", 0.0, "0"}};
    for (const auto& c : cases)
    {
        c.box.valueBox.setValue(c.value);
        EXPECT_EQ(c.box.valueBox.getName(), c.name);
        EXPECT_EQ(c.box.valueBox.getTextFromValue(c.box.valueBox.getValue()), c.text) << c.name << " " << c.value;
    }
    // The ends of the Oct and TP ranges are checked directly, not through text.
    EXPECT_EQ(panel.octBox.valueBox.getMinimum(), -3.0);
    EXPECT_EQ(panel.tpBox.valueBox.getMaximum(), 12.0);

    // wholeNumberText rounds down: 2.7 gives "2" and -2.5 gives "-3". NaN gives "0".
    EXPECT_EQ(CenterPitchSeq_CtrlPanel1::wholeNumberText(2.7), "2");
    EXPECT_EQ(CenterPitchSeq_CtrlPanel1::wholeNumberText(-2.5), "-3");
    EXPECT_EQ(CenterPitchSeq_CtrlPanel1::wholeNumberText(std::nan("")), "0");
}

TEST(CtrlPanel1Channel, TheChannelBoxFollowsTheUnitsHostParameter)
{
    ZumiraboxAudioProcessor processor;
    // Unit index 2 goes with the p1m13_ prefix used below, just as index 0 goes with p1m11_ above.
    PitchUnitOwner owner{processor, 2};
    auto& unitPanel = owner.panel;
    CenterPitchSeq_CtrlPanel1 panel{2, unitPanel};
    // This overload binds to the processor's parameter state, not to a unit tree.
    panel.setAttachment(processor.paramState);

    // A host-side change reaches the box through queued updates, hence the pump.
    zutest::setHostParameter(processor, "p1m13_ch", 5.0f);
    auto& box = panel.chPanel.getNumberBox();
    EXPECT_TRUE(zutest::pumpUntil([&] { return box.getValue() == 5.0; }));
    // The reverse direction: a change in the box reaches the host parameter.
    box.setValue(0.0);
    EXPECT_TRUE(zutest::pumpUntil([&] { return zutest::hostParameter(processor, "p1m13_ch") == 0.0f; }));
    // Value 0 shows as "M", not as a number.
    EXPECT_EQ(box.getTextFromValue(0.0), "M");
}

TEST_F(CtrlPanel1, WithoutAnEditorTheRelModeOnColourIsTheFallback)
{
    // The fixture's page was never added to an editor, so the relative-mode on colour falls back
    // to a fixed grey.
    panel.setSkinMode(1);
    EXPECT_EQ(panel.relModeButton.findColour(juce::TextButton::buttonOnColourId), juce::Colour(0xffd0d0d0));
    // baseColor comes from the shared theme entry for skin mode 1.
    EXPECT_EQ(panel.baseColor, ZuShared<ZuMirabox_ColorTheme>()->entry(ThemeEntry::unitBgColor, 1));
}

TEST(CtrlPanel1Colours, InsideTheEditorTheRelModeOnColourIsThePitchUnitColour)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    PitchUnitOwner owner{processor, 0};
    auto& unitPanel = owner.panel;
    CenterPitchSeq_CtrlPanel1 panel{0, unitPanel};
    // The page is placed in the editor before setSkinMode. With that parent, the on colour is the
    // processor's pitch unit colour.
    editor->addAndMakeVisible(panel);
    panel.setSkinMode(1);
    EXPECT_EQ(panel.relModeButton.findColour(juce::TextButton::buttonOnColourId),
              processor.unitColors[PluginSettingState::pitchColor]);
}

TEST_F(CtrlPanel1, LayoutNormalAndExpanded)
{
    struct Case
    {
        bool expanded;
        juce::Component& widget;
        juce::Rectangle<int> bounds;
    };
    // The normal-size cases cover every widget. The expanded cases check only the rows that move,
    // which sit one to three pixels lower and are sometimes one pixel shorter.
    const Case cases[] = {
        {false, panel.relModeButton, {9, 5, 95, 32}},  {false, panel.baseNoteLabel, {107, 5, 74, 32}},
        {false, panel.baseNoteMenu, {184, 6, 52, 30}}, {false, panel.baseNoteModKnobs, {238, 9, 53, 24}},
        {false, panel.dirButton, {10, 41, 280, 28}},   {false, panel.clockPanel, {9, 73, 145, 50}},
        {false, panel.resetPanel, {156, 73, 90, 50}},  {false, panel.chPanel, {246, 73, 45, 50}},
        {false, panel.strtBox, {9, 127, 139, 30}},     {false, panel.sizeBox, {152, 127, 139, 30}},
        {false, panel.octBox, {9, 161, 139, 30}},      {false, panel.tpBox, {152, 161, 139, 30}},
        {true, panel.relModeButton, {9, 8, 95, 31}},   {true, panel.baseNoteModKnobs, {238, 12, 53, 23}},
        {true, panel.dirButton, {10, 43, 280, 27}},    {true, panel.clockPanel, {9, 74, 145, 50}},
    };
    for (const auto& c : cases)
    {
        // expanded is a plain field, so resized is called by hand to lay the page out again.
        panel.expanded = c.expanded;
        panel.resized();
        // On failure, the output names the case by its flag and its expected bounds.
        EXPECT_EQ(c.widget.getBounds(), c.bounds) << c.expanded << " " << c.bounds.toString();
    }
}

TEST(Screens, PitchControlPanel1)
{
    ZumiraboxAudioProcessor processor;
    PitchUnitOwner owner{processor, 0};
    ZuMirabox_CenterPitchSeqPanel& unitPanel = owner.panel;
    CenterPitchSeq_CtrlPanel1 panel{0, unitPanel};
    juce::ValueTree unitTree{"ptchsq1"};
    // Bound and skinned as in the editor, so the shots show real texts and colours.
    panel.setAttachment(unitTree, "p1m11_");
    panel.setSkinMode(1);
    panel.setBounds(0, 0, 300, 200);

    // Lays the page out for the given mode and paints it over its base colour, so any area the
    // page leaves unpainted shows the unit background.
    const auto shot = [&panel](bool expanded)
    {
        panel.expanded = expanded;
        panel.resized();
        juce::Image image(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        {
            juce::Graphics g(image);
            g.fillAll(panel.baseColor);
            panel.paintEntireComponent(g, false);
        }
        return image;
    };
    const auto normal = shot(false);
    // The switch to relative mode through the tree is applied asynchronously, so the next shot
    // waits for the base-note menu to appear.
    unitTree.setProperty("p1m11_relmode", 1, nullptr);
    ASSERT_TRUE(zutest::pumpUntil([&] { return panel.baseNoteMenu.isVisible(); }));
    const auto relative = shot(false);
    // The expanded shot gets a taller area of 300 by 260.
    panel.setBounds(0, 0, 300, 260);
    const auto expanded = shot(true);

    // Three shots, each 300 wide, side by side with 10-pixel margins: x at 10, 320 and 630, total
    // width 3 * 300 + 40 = 940, and height 260 + 20 to fit the tallest shot.
    juce::Image sheet(juce::Image::ARGB, 3 * 300 + 40, 260 + 20, true);
    {
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(0xff292929));
        g.drawImageAt(normal, 10, 10);
        g.drawImageAt(relative, 320, 10);
        g.drawImageAt(expanded, 630, 10);
    }
    // Written out as an image for inspection; the only check is that the file was written.
    EXPECT_TRUE(zutest::writeScreen(sheet, "gui-pitch-ctrl-panel1.png"));
}
} // namespace
