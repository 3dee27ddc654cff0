// SPDX-License-Identifier: GPL-3.0-or-later
// The bottom area inside a real editor on a real processor: the page column
// and its tree property, the main page's layout and skin, and the reset,
// octave-transpose and swing boxes with their host parameters.
#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"
#include "ZuMirabox_BottomPanel.h"

#include "ZuEditorAccess.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a new processor and an editor built on it. The members are initialised in
// declaration order, so the processor exists before makeEditor uses it and the editor exists
// before bottom is bound to its panel. They are destroyed in reverse, so the editor goes before
// the processor. bottom stays bound to the first editor's panel, so tests that replace the editor
// reach the new panel through editor.
struct BottomArea : ::testing::Test
{
    // makeEditor receives the processor member, which is already constructed at this point because
    // it is declared first.
    BottomArea() : editor(zutest::makeEditor(processor)), bottom(editor->getMainPanel()->bottomPanel) {}

    // Reads the stored page straight from the processor's tree, with no editor involved. Callers
    // cast the var to int.
    juce::var selected() { return processor.mainTree.getProperty("btm_wndwsel"); }
    // Counts the menu buttons that are toggled on. The tests expect exactly one, because every
    // menu button shares one radio group.
    int litButtons()
    {
        int lit = 0;
        for (int i = 0; i < BottomMenuButton::numPages; ++i)
            lit += bottom.menuButtons.getButton(i).getToggleState() ? 1 : 0;
        return lit;
    }
    // The reset box's target grid is addressed from 1, as in the grid test below; grid numbers 1
    // to 13 map to buttons.
    MappableButton& resetTarget(int n) { return bottom.mainPagePanel.resetPanel.targetPanel.getButton(n); }

    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor;
    ZuMirabox_BottomPanel& bottom;
};

// Pins the bottom area's geometry at the editor's design size. Every expected rectangle is
// relative to its parent.
TEST_F(BottomArea, ColumnAndPagesAtTheDesignSize)
{
    // ASSERT rather than EXPECT, because every rectangle checked after this depends on the area
    // having exactly this size.
    ASSERT_EQ(bottom.getBounds(), juce::Rectangle<int>(1, 500, 998, 63));
    // Column width 47, margin 2: rounded area (3, 3, 43, 57), buttons inside it.
    EXPECT_EQ(bottom.menuButtons.getBounds(), juce::Rectangle<int>(4, 4, 41, 55));
    EXPECT_EQ(bottom.tabs.getBounds(), juce::Rectangle<int>(50, 1, 947, 61));
    for (int i = 0; i < BottomMenuButton::numPages; ++i)
        EXPECT_EQ(bottom.menuButtons.getButton(i).getBounds(), juce::Rectangle<int>(2, 2 + 10 * i, 37, 10)) << i;
    // The button captions and the tab names differ for two pages ("Macro" against "Mod", "Setting"
    // against "Settings"), so both lists are pinned.
    const char* texts[] = {"Main", "Macro", "Chainer", "Setting", "Color"};
    const char* tabs[] = {"Main", "Mod", "Chainer", "Settings", "Color"};
    for (int i = 0; i < BottomMenuButton::numPages; ++i)
    {
        EXPECT_EQ(bottom.menuButtons.getButton(i).getButtonText(), texts[i]);
        EXPECT_EQ(bottom.tabs.getTabNames()[i], tabs[i]);
        // All the menu buttons share radio group 1000. This is what keeps a single button lit.
        EXPECT_EQ(bottom.menuButtons.getButton(i).getRadioGroupId(), 1000);
    }

    // The main page's six boxes share the band left to right.
    auto& page = bottom.mainPagePanel;
    ASSERT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 947, 61));
    // Gaps between neighbouring boxes: 4 px after swing (124 to 128), 4 after octave-transpose, 4
    // after chord, 10 after scale (704 to 714) and 16 after reset (818 to 834).
    const std::pair<juce::Component*, juce::Rectangle<int>> boxes[] = {
        {&page.swingPanel, {5, 3, 119, 56}},   {&page.octTpPanel, {128, 3, 168, 56}},
        {&page.chordPanel, {300, 3, 112, 56}}, {&page.scalePanel, {416, 3, 288, 56}},
        {&page.resetPanel, {714, 3, 104, 56}}, {&page.recPanel, {834, 3, 104, 56}}};
    for (const auto& [box, bounds] : boxes)
        EXPECT_EQ(box->getBounds(), bounds) << box->getName();
    // Five half-pixel lines between them.
    EXPECT_EQ(page.separators.getPath().getBounds(), juce::Rectangle<float>(126.25f, 2.0f, 701.5f, 58.0f));

    // The restart box's "Targets" caption takes the free cells of its grid,
    // after the octave-transpose unit, beside the CC units.
    auto& reset = page.resetPanel;
    EXPECT_EQ(reset.targetsLabel.getText(), "Targets");
    // Button 13 is the octave-transpose unit. Its bounds are local to the grid, so the grid's
    // position is added to express them in the reset box's coordinates, where the caption's bounds
    // live.
    const auto octTp = reset.targetPanel.getButton(13).getBounds() + reset.targetPanel.getPosition();
    const auto caption = reset.targetsLabel.getBounds();
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_GT(caption.getX(), octTp.getRight());
    EXPECT_EQ(caption.getY(), octTp.getY());
    EXPECT_EQ(caption.getHeight(), octTp.getHeight());
    EXPECT_LE(caption.getRight(), reset.targetPanel.getBounds().getRight());
}

// The click writes the tree property at once, while the page itself follows after a delay. For
// that reason, the shown page is polled rather than read straight away.
TEST_F(BottomArea, AClickWritesThePageAndShowsItATenthOfASecondLater)
{
    EXPECT_EQ((int) selected(), 0);
    EXPECT_EQ(bottom.getShownPage(), 0);
    auto& chainer = bottom.menuButtons.getButton(2);
    chainer.triggerClick();
    // ASSERT because the property checks that follow only make sense once the click has
    // registered.
    ASSERT_TRUE(zutest::pumpUntil([&] { return chainer.getToggleState(); }));
    EXPECT_EQ((int) selected(), 2);
    EXPECT_EQ(litButtons(), 1);
    EXPECT_TRUE(zutest::pumpUntil([&] { return bottom.getShownPage() == 2; }));

    // The page already shown: nothing changes.
    chainer.triggerClick();
    // Waits longer than the tenth-of-a-second delay, so that any late page change caused by the
    // second click would be visible here.
    zutest::pumpFor(150);
    EXPECT_EQ((int) selected(), 2);
    EXPECT_EQ(bottom.getShownPage(), 2);
    EXPECT_EQ(litButtons(), 1);
}

// Stored values outside 0 to 4 are clamped to the nearest page: 7 shows page 4 and -1 shows page
// 0, while in-range values show as stored.
TEST_F(BottomArea, ALoadedPageOutsideTheColumnShowsTheNearestPage)
{
    struct Row
    {
        int stored, page;
    };
    for (const auto& row : {Row{7, 4}, Row{1, 1}, Row{-1, 0}, Row{3, 3}})
    {
        SCOPED_TRACE(row.stored);
        // Written with no undo manager, as the host or a loaded preset would write it.
        processor.mainTree.setProperty("btm_wndwsel", row.stored, nullptr);
        ASSERT_TRUE(zutest::pumpUntil([&] { return bottom.getShownPage() == row.page; }));
        EXPECT_TRUE(zutest::pumpUntil([&] { return bottom.menuButtons.getButton(row.page).getToggleState(); }));
        EXPECT_EQ(litButtons(), 1);
        // The column's own current index must agree with the lit button and the shown page.
        EXPECT_EQ(bottom.menuButtons.getCurrentIndex(), row.page);
    }
}

// A full round trip through the host's state chunk: save with the row's page, switch away, then
// load the chunk.
TEST_F(BottomArea, AStateLoadedByTheHostShowsItsPageOrTheNearest)
{
    struct Row
    {
        int stored, page;
    };
    for (const auto& row : {Row{7, 4}, Row{-1, 0}, Row{2, 2}})
    {
        SCOPED_TRACE(row.stored);
        // The chunk a host saved with that page; then another page is shown.
        processor.mainTree.setProperty("btm_wndwsel", row.stored, nullptr);
        juce::MemoryBlock chunk;
        processor.getStateInformation(chunk);
        // Page 1 differs from every row's expected page (4, 0, 2). A pass therefore has to come
        // from the loaded chunk, not from the page that was already shown.
        processor.mainTree.setProperty("btm_wndwsel", 1, nullptr);
        ASSERT_TRUE(zutest::pumpUntil([&] { return bottom.getShownPage() == 1; }));

        // The chunk is given to the processor with its own size. It is loaded while the editor
        // stays open.
        processor.setStateInformation(chunk.getData(), (int) chunk.getSize());
        EXPECT_TRUE(zutest::pumpUntil([&] { return bottom.getShownPage() == row.page; }));
        EXPECT_TRUE(zutest::pumpUntil([&] { return bottom.menuButtons.getButton(row.page).getToggleState(); }));
        EXPECT_EQ(litButtons(), 1);
    }
}

// The page is stored while no editor exists. The new editor must show it immediately, because
// nothing is pumped before the check.
TEST_F(BottomArea, AStoredPageIsShownWhenTheEditorOpens)
{
    editor.reset();
    processor.mainTree.setProperty("btm_wndwsel", 4, nullptr);
    editor = zutest::makeEditor(processor);
    // bottom still refers to the destroyed editor's panel, so the new panel is reached through
    // editor.
    auto& panel = editor->getMainPanel()->bottomPanel;
    EXPECT_EQ(panel.getShownPage(), 4);
    EXPECT_TRUE(panel.menuButtons.getButton(4).getToggleState());
}

// With the property removed, building an editor writes page 0 back into the tree. selected() reads
// that tree directly.
TEST_F(BottomArea, AMissingPageIsWrittenAsTheFirst)
{
    editor.reset();
    processor.mainTree.removeProperty("btm_wndwsel", nullptr);
    editor = zutest::makeEditor(processor);
    EXPECT_EQ((int) selected(), 0);
}

TEST_F(BottomArea, TheSkinReachesEveryPageAndBox)
{
    ZuMirabox_ColorTheme theme;
    // Every skin check below waits until mode 1 has reached the bottom area.
    ASSERT_TRUE(zutest::pumpUntil([&] { return bottom.getSkinMode() == 1; }));
    auto& page = bottom.mainPagePanel;
    EXPECT_EQ(page.getSkinMode(), 1);
    EXPECT_EQ(page.swingPanel.getSkinMode(), 1);
    EXPECT_EQ(page.octTpPanel.getSkinMode(), 1);
    EXPECT_EQ(page.swingPanel.targetPanel.getSkinMode(), 1);
    EXPECT_EQ(page.resetPanel.targetPanel.getSkinMode(), 1);
    EXPECT_EQ(bottom.modPagePanel.getSkinMode(), 1);
    EXPECT_EQ(bottom.menuButtons.getSkinMode(), 1);
    EXPECT_EQ(page.recPanel.titleLabel.findColour(juce::Label::backgroundColourId),
              theme.entry(ThemeEntry::panelBgColor, 1));
    EXPECT_EQ(page.resetPanel.restartButton.findColour(juce::TextButton::buttonColourId), juce::Colour(0xff808080));
    EXPECT_EQ(bottom.menuButtons.getButton(0).findColour(juce::TextButton::textColourOffId), juce::Colour(0xff707070));
    EXPECT_EQ(bottom.tabs.getTabBackgroundColour(0), theme.entry(ThemeEntry::panelBgColor, 1));

    // The page's own background and its lines.
    const auto image = page.createComponentSnapshot({0, 0, 4, 61});
    EXPECT_EQ(image.getPixelAt(2, 30), theme.entry(ThemeEntry::panelBgColor, 1));
}

// ReStart and ReSync raise their host parameter only while held, and set their global flag once
// per press.
TEST_F(BottomArea, ReStartIsOnWhileHeldAndRaisesOneRestart)
{
    auto& restart = bottom.mainPagePanel.resetPanel.restartButton;
    auto& resync = bottom.mainPagePanel.resetPanel.resyncButton;
    EXPECT_EQ(restart.getButtonText(), "ReStart");
    EXPECT_EQ(resync.getButtonText(), "ReSync");
    EXPECT_EQ(restart.getTooltip(), "Forces to restart the target sequencer units");
    EXPECT_EQ(resync.getTooltip(), "Forces to resync the target sequencer units to the host song position");

    const auto press = zutest::mouseEventOn(restart, juce::ModifierKeys::leftButtonModifier);
    // The flag is cleared before the press, so the following check can only see this press.
    processor.globalData.clkReset = false;
    restart.mouseDown(press);
    EXPECT_EQ(zutest::hostParameter(processor, "p0_clk_reset"), 1.0f);
    // exchange(false) reads the flag and clears it. The check after mouseUp therefore shows that
    // releasing does not raise the flag again.
    EXPECT_TRUE(processor.globalData.clkReset.exchange(false));
    restart.mouseUp(press);
    EXPECT_EQ(zutest::hostParameter(processor, "p0_clk_reset"), 0.0f);
    EXPECT_FALSE(processor.globalData.clkReset.load());

    // A right press does nothing.
    {
        // The right-button modifier is held only within this block, around the right press on
        // resync.
        zutest::HeldModifiers right(juce::ModifierKeys::rightButtonModifier);
        resync.mouseDown(zutest::mouseEventOn(resync, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ(zutest::hostParameter(processor, "p0_clk_resync"), 0.0f);
        resync.mouseUp(zutest::mouseEventOn(resync, juce::ModifierKeys::rightButtonModifier));
    }
    // After the right press, the flag is still unset. It is the left press below that sets it.
    EXPECT_FALSE(processor.globalData.clkResync.load());
    const auto left = zutest::mouseEventOn(resync, juce::ModifierKeys::leftButtonModifier);
    resync.mouseDown(left);
    EXPECT_TRUE(processor.globalData.clkResync.exchange(false));
    resync.mouseUp(left);
    EXPECT_EQ(zutest::hostParameter(processor, "p0_clk_resync"), 0.0f);
}

TEST_F(BottomArea, TargetGridsFollowTheirParametersAndTheUnitColours)
{
    auto& page = bottom.mainPagePanel;
    struct Grid
    {
        ZuUnitTargetPanel* panel;
        const char* stem;
        int count;
    };
    // The reset and swing grids have 13 units each, the octave-transpose grid has 4. Each
    // parameter name is the stem followed by the unit number, as in "p0_rebtntar13".
    const Grid grids[] = {{&page.resetPanel.targetPanel, "p0_rebtntar", 13},
                          {&page.swingPanel.targetPanel, "p0_swgtar", 13},
                          {&page.octTpPanel.targetPanel, "p0_gocttptar", 4}};
    ASSERT_TRUE(zutest::pumpUntil([&] { return bottom.getSkinMode() == 1; }));
    auto& colours = ZuEditorAccess(processor).getSettings().unitColors;
    for (const auto& grid : grids)
    {
        SCOPED_TRACE(grid.stem);
        ASSERT_EQ(grid.panel->getNumButtons(), grid.count);
        for (int n = 1; n <= grid.count; ++n)
        {
            auto& button = grid.panel->getButton(n);
            // Every unit is a target in a new instance.
            EXPECT_TRUE(button.getToggleState()) << n;
            EXPECT_EQ(button.getTooltip(), "Selects the target units");
            // Units 1 to 4 use colour 0, units 5 to 8 use colour 1, units 9 to 12 use colour 2,
            // and unit 13 uses colour 4, so index 3 is never used.
            const size_t colour = n <= 4 ? 0 : n <= 8 ? 1 : n <= 12 ? 2 : 4;
            EXPECT_EQ(button.findColour(juce::TextButton::buttonOnColourId), colours[colour]) << n;
            // Captions repeat 1 to 4 per group: (n-1)%4+1 gives 1 for unit 5 and 4 for unit 12.
            // Unit 13 has no caption.
            EXPECT_EQ(button.getButtonText(), n == 13 ? juce::String() : juce::String((n - 1) % 4 + 1));
        }
        // Turning the last unit off from the host must untoggle its button. Clicking unit 1, which
        // starts on, must write its parameter low.
        zutest::setHostParameter(processor, grid.stem + juce::String(grid.count), 0.0f);
        EXPECT_TRUE(zutest::pumpUntil([&] { return !grid.panel->getButton(grid.count).getToggleState(); }));
        grid.panel->getButton(1).triggerClick();
        EXPECT_TRUE(
            zutest::pumpUntil([&] { return zutest::hostParameter(processor, grid.stem + juce::String(1)) < 0.5f; }));
    }
    // A right press on a target does nothing.
    zutest::HeldModifiers right(juce::ModifierKeys::rightButtonModifier);
    juce::Component& target = resetTarget(2);
    target.mouseDown(zutest::mouseEventOn(target, juce::ModifierKeys::rightButtonModifier));
    target.mouseUp(zutest::mouseEventOn(target, juce::ModifierKeys::rightButtonModifier));
    // Reset target 2 stays at 1 after a right press, just as it was in a new instance.
    EXPECT_EQ(zutest::hostParameter(processor, "p0_rebtntar2"), 1.0f);
}

TEST_F(BottomArea, OctaveAndTransposeKnobsYieldToTheOctaveTransposeUnit)
{
    auto& panel = bottom.mainPagePanel.octTpPanel;
    EXPECT_EQ(panel.octKnob.getName(), "OCT");
    EXPECT_EQ(panel.tpKnob.getName(), "TP");
    EXPECT_EQ(panel.octKnob.getTooltip(), "Sets the global octave transposition +/-2oct");
    EXPECT_EQ(panel.tpKnob.getTooltip(), "Sets the transpose value +/-12st");
    EXPECT_EQ(panel.octKnob.getMinimum(), -2.0);
    EXPECT_EQ(panel.tpKnob.getMaximum(), 12.0);
    EXPECT_TRUE(panel.octKnob.isEnabled());

    // The global octTpOn flag disables both knobs, and clearing it enables them again. Both
    // changes are polled.
    processor.globalData.octTpOn = true;
    EXPECT_TRUE(zutest::pumpUntil([&] { return !panel.octKnob.isEnabled() && !panel.tpKnob.isEnabled(); }));
    processor.globalData.octTpOn = false;
    EXPECT_TRUE(zutest::pumpUntil([&] { return panel.octKnob.isEnabled() && panel.tpKnob.isEnabled(); }));
}

TEST_F(BottomArea, TheKeyRangeReadsTheBaseNoteAndItsTwentyFifthKey)
{
    auto& panel = bottom.mainPagePanel.octTpPanel;
    struct Row
    {
        int base;
        const char* text;
    };
    // Note 48 reads as C2, so note 0 is octave -2, written as "-C2", and the upper end is 24 notes
    // up. For base 110 the upper end would be 134, but it is shown as G8, the text for note 127.
    for (const auto& row : {Row{48, "C2 ~ C4"}, Row{110, "D7 ~ G8"}, Row{0, "-C2 ~ C0"}, Row{60, "C3 ~ C5"}})
    {
        // The label is refreshed by the explicit updateMidiTpLabel call after the setting is
        // written.
        ZuEditorAccess(processor).getSettings().midiTpNote = row.base;
        panel.updateMidiTpLabel();
        EXPECT_EQ(panel.keyRangeLabel.getText(), row.text);
    }

    // The label shows only while MIDI transpose is on, host automation too.
    EXPECT_EQ(panel.keyButton.getTooltip(), "Toggle the Midi transpose on/off");
    // p0_miditp is 0 in a new instance, so the label starts hidden.
    EXPECT_FALSE(panel.keyRangeLabel.isVisible());
    zutest::setHostParameter(processor, "p0_miditp", 1.0f);
    EXPECT_TRUE(zutest::pumpUntil([&] { return panel.keyRangeLabel.isVisible(); }));
    // Clicking the key button turns MIDI transpose off again. The label hides and the host
    // parameter returns to 0.
    panel.keyButton.triggerClick();
    EXPECT_TRUE(zutest::pumpUntil([&] { return !panel.keyRangeLabel.isVisible(); }));
    EXPECT_EQ(zutest::hostParameter(processor, "p0_miditp"), 0.0f);
}

TEST_F(BottomArea, OutsideAnEditorTheKeyRangeKeepsItsFirstText)
{
    // A panel built without an editor keeps its constructor text, which has a different format
    // with no spaces.
    OctTpPanel panel(processor.paramState, processor.globalData);
    EXPECT_EQ(panel.keyRangeLabel.getText(), "C0~C5");
}

// Drags the knob from its value by dx pixels to the right, as the mouse does.
void dragKnob(juce::Slider& knob, float dx)
{
    // The press lands on the knob's centre. Only the x coordinate changes afterwards, and mouseUp
    // comes at the moved position.
    const auto start = zutest::mouseEventOn(knob, juce::ModifierKeys::leftButtonModifier, juce::Time::getCurrentTime(),
                                            knob.getLocalBounds().getCentre().toFloat());
    knob.mouseDown(start);
    const auto moved = start.withNewPosition(start.position.translated(dx, 0.0f));
    knob.mouseDrag(moved);
    knob.mouseUp(moved);
}

TEST_F(BottomArea, SwingSnapsToZeroOnlyWithinTwoPercent)
{
    auto& knob = bottom.mainPagePanel.swingPanel.swingKnob;
    EXPECT_EQ(knob.getName(), "Swing");
    EXPECT_EQ(knob.getTooltip(), "Controls the swing depth +/-100%");
    // The rotary arc runs from 1.25π to 2.75π, a sweep of 1.5π.
    EXPECT_EQ(knob.getRotaryParameters().startAngleRadians, 1.25f * juce::MathConstants<float>::pi);
    EXPECT_EQ(knob.getRotaryParameters().endAngleRadians, 2.75f * juce::MathConstants<float>::pi);
    // 250 pixels drag the whole range -1..1: 1.25 px is 0.01, 2.5 px 0.02.
    // The window holds -0.02 and stops before +0.02.
    struct Row
    {
        float dx;
        double value;
    };
    // Traces of the rows: +1.25 px gives 0.01, which snaps to 0; +2.25 px gives 0.018, which also
    // snaps to 0; +2.5 px gives 0.02, which is kept; -2.5 px gives -0.02, which snaps to 0; -3.75
    // px gives -0.03, which is kept.
    for (const auto& row : {Row{1.25f, 0.0}, Row{-1.25f, 0.0}, Row{2.5f, 0.02}, Row{-2.5f, 0.0}, Row{-3.75f, -0.03},
                            Row{2.25f, 0.0}, Row{25.0f, 0.2}})
    {
        // Each row starts from 0, set synchronously, so the value reached depends only on that
        // row's dx.
        knob.setValue(0.0, juce::sendNotificationSync);
        dragKnob(knob, row.dx);
        EXPECT_NEAR(knob.getValue(), row.value, 1e-6) << row.dx;
        EXPECT_NEAR(zutest::hostParameter(processor, "p0_swing"), row.value, 1e-6) << row.dx;
    }
    // Host automation is not snapped.
    zutest::setHostParameter(processor, "p0_swing", 0.01f);
    // 0.01 lies inside the snap window, yet it stays 0.01 when it arrives from the host.
    EXPECT_TRUE(zutest::pumpUntil([&] { return std::abs(knob.getValue() - 0.01) < 1e-6; }));
}
} // namespace
