// SPDX-License-Identifier: GPL-3.0-or-later
// The direction and octave strips of the sequencer units.

#include "CenterOctButton.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"
#include "ZuStyleProps.h"

#include <gtest/gtest.h>

namespace
{
using zutest::TestUnitPanel;

// Checks the two button strips of a sequencer unit: the six-button direction strip and the
// five-button octave strip. Each strip is bound to a ValueTree with setAttachment. Binding writes
// a missing property and keeps one already there. A click writes the button's index at once. A
// value written by anyone else lights its button only after a follow timer, so those checks poll
// with pumpUntil. Layout tests trace pixel bounds from setSize. The last test puts strips inside
// unit panels of a real editor to check the colour each takes from its unit kind, and the dimming
// that setStepRngState applies.
template <typename Strip> int litButton(Strip& strip)
{
    // Passes the strip's own button count so one helper serves both strips; the unbound direction
    // strip shows it returns -1 when no button is lit.
    return zutest::litButton(strip, Strip::numButtons);
}

juce::Colour styleColour(juce::Component& c, const ZuStyle::ColourProperty& name)
{
    // Reads one ZuStyle colour property of a component, so the tests can compare it directly with
    // the editor's unit colours.
    return ZuStyle::colour(c, name, juce::Colour());
}

TEST(DirectionStrip, ShowsItsSixDirectionsWithTheirTooltips)
{
    // Unbound: no setAttachment call, so texts, tooltips and the radio group are checked without
    // any tree.
    CenterDirButton strip;
    // One row per button index, 0 to 5, holding its text and its tooltip; the loop below reads
    // numButtons rows of this table.
    const char* const expected[][2] = {
        {">", "Forward direction,  e.g. 1 > 2 > 3 > 4..."},
        {"<", "Backward direction,  e.g. 4 > 3 > 2 > 1..."},
        {"><1", "Forward/Back direction,  e.g. 1 > 2 > 3 > 4 > 3 > 2 > 1 > 2..."},
        {"><2", "Forward/Back direction2,  e.g. 1 > 2 > 3 > 4 > 4 > 3 > 2 > 1 > 1 > 2..."},
        {"?", "Random direction"},
        {"??", "Random direction without repeating same step"},
    };
    for (int k = 0; k < CenterDirButton::numButtons; ++k)
    {
        EXPECT_EQ(strip.getButton(k).getButtonText(), expected[k][0]);
        EXPECT_EQ(strip.getButton(k).getTooltip(), expected[k][1]);
        // Each button carries its own index as the "index" property, and all six share radio group
        // 1000, so lighting one unlights the others.
        EXPECT_EQ((int) strip.getButton(k).getProperties()["index"], k);
        EXPECT_EQ(strip.getButton(k).getRadioGroupId(), 1000);
    }
    // Never bound: nothing lit, and a click writes nowhere.
    EXPECT_EQ(litButton(strip), -1);
    // The hidden slider is named but given no parent component, so it holds the strip's value
    // without being shown.
    EXPECT_EQ(strip.getHiddenSlider().getName(), "DirButton");
    EXPECT_EQ(strip.getHiddenSlider().getParentComponent(), nullptr);
}

TEST(DirectionStrip, BindingWritesForwardAndClicksWriteAtOnce)
{
    juce::ValueTree unit("ptchsq1");
    CenterDirButton strip;
    // The second argument is a prefix: the strip writes "dir", "dir_ms1" and "dir_md2" after it,
    // with 0 as the default direction.
    strip.setAttachment(unit, "p1m11_");
    EXPECT_EQ((int) unit.getProperty("p1m11_dir"), 0);
    EXPECT_TRUE(unit.hasProperty("p1m11_dir_ms1") && unit.hasProperty("p1m11_dir_md2"));
    EXPECT_EQ(litButton(strip), 0);

    // The write is synchronous: the tree holds 3 straight after the click, with no pumping.
    ASSERT_TRUE(zutest::click(strip.getButton(3)));
    EXPECT_EQ((int) unit.getProperty("p1m11_dir"), 3);
    EXPECT_EQ(litButton(strip), 3);

    // The lit button stays lit and writes nothing.
    struct Counter : juce::ValueTree::Listener
    {
        int changes = 0;
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    } counter;
    unit.addListener(&counter);
    ASSERT_TRUE(zutest::click(strip.getButton(3)));
    // Clicking the lit radio button must not toggle it off.
    EXPECT_TRUE(strip.getButton(3).getToggleState());
    EXPECT_EQ(counter.changes, 0);
    unit.removeListener(&counter);
}

TEST(DirectionStrip, AValueFromAnotherWriterLightsItsButtonAfterTheDelay)
{
    juce::ValueTree unit("ptchsq1");
    // Set before binding, so the strip must take 2 rather than write its default of 0.
    unit.setProperty("p1m11_dir", 2, nullptr);
    CenterDirButton strip;
    strip.setAttachment(unit, "p1m11_");
    EXPECT_EQ(litButton(strip), 2);

    unit.setProperty("p1m11_dir", 5, nullptr);
    // Nothing moves before the follow timer has run (how long it waits is not
    // measured: JUCE's timers may fire early by the timer thread's last sleep).
    EXPECT_EQ(litButton(strip), 2);
    EXPECT_TRUE(zutest::pumpUntil([&] { return litButton(strip) == 5; }));
    EXPECT_EQ(strip.getCurrentIndex(), 5);

    // A value outside the row is kept within it, and the row follows.
    unit.setProperty("p1m11_dir", -1, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return litButton(strip) == 0; }));
    EXPECT_EQ((int) unit.getProperty("p1m11_dir"), 0);
    unit.setProperty("p1m11_dir", 9, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return litButton(strip) == 5; }));
    EXPECT_EQ((int) unit.getProperty("p1m11_dir"), 5);
}

TEST(DirectionStrip, LaysOutTheRowBesideItsModulationPair)
{
    CenterDirButton strip;
    strip.setSize(200, 20);
    // w 198, pair 44 at 155; rest 154, gap 7, row 147, button 23 wide, first at 3.
    EXPECT_EQ(strip.getModPair().getBounds(), juce::Rectangle<int>(155, 0, 44, 20));
    EXPECT_EQ(strip.getButton(0).getBounds(), juce::Rectangle<int>(3, 1, 23, 18));
    // Buttons sit 24 px apart (23 wide plus a 1 px gap), so the sixth starts at 3 + 5 × 24 = 123.
    EXPECT_EQ(strip.getButton(5).getBounds(), juce::Rectangle<int>(123, 1, 23, 18));
    // Too small for a row: the buttons end up 0 high rather than negative.
    strip.setSize(1, 1);
    EXPECT_EQ(strip.getButton(0).getHeight(), 0);
}

//==============================================================================
TEST(OctaveStrip, BindingWritesTheMiddleOctaveAndFollowsTheTree)
{
    juce::ValueTree unit("ptchsq1");
    CenterOctButton strip;
    // Unlike the direction strip, the octave strip takes the full property name; the middle of the
    // five buttons, index 2, is written as the default and shows "0".
    strip.setAttachment(unit, "p1m11_oct7");
    EXPECT_EQ((int) unit.getProperty("p1m11_oct7"), 2);
    EXPECT_EQ(litButton(strip), 2);
    EXPECT_EQ(strip.getButton(2).getButtonText(), "0");
    EXPECT_EQ(strip.getButton(4).getButtonText(), "+2");
    EXPECT_EQ(strip.getButton(0).getTooltip(), "Sets the step octave (+/-2 octaves)");
    EXPECT_EQ(strip.getHiddenSlider().getName(), "Octave");

    // The tree stores the button index, not the octave: the "+2" button is index 4, and the first
    // button writes 0.
    ASSERT_TRUE(zutest::click(strip.getButton(0)));
    EXPECT_EQ((int) unit.getProperty("p1m11_oct7"), 0);
    unit.setProperty("p1m11_oct7", 4, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return litButton(strip) == 4; }));
}

TEST(OctaveStrip, LaysOutFiveTouchingButtonsCentred)
{
    CenterOctButton strip;
    strip.setSize(100, 20);
    // w 98, button 18 wide, first at 5.
    EXPECT_EQ(strip.getButton(0).getBounds(), juce::Rectangle<int>(5, 1, 18, 18));
    // The buttons touch: 5 + 4 × 18 = 77. Together they span 90 of the 98 px, which leaves 4 px on
    // each side.
    EXPECT_EQ(strip.getButton(4).getBounds(), juce::Rectangle<int>(77, 1, 18, 18));
}

TEST(OctaveStrip, DimsItsSelectionOutsideThePlayWindow)
{
    // A real processor and editor, because the unit colours come from the editor's settings.
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    const auto& colours = ZuEditorAccess(processor).getSettings().unitColors;
    // Two panels of different unit kinds. A strip takes the colour of the panel it sits in:
    // unitColors[0] in the pitch unit and unitColors[4] in the octave-transpose unit.
    TestUnitPanel pitchUnit(zu::units::pitch, 0), octUnit(zu::units::octTp, 0);
    editor->addChildComponent(pitchUnit);
    editor->addChildComponent(octUnit);
    CenterOctButton inPitch, inOct;
    pitchUnit.addAndMakeVisible(inPitch);
    octUnit.addAndMakeVisible(inOct);
    inPitch.setSkinMode(1);
    inOct.setSkinMode(1);
    EXPECT_EQ(inPitch.getUnitColour(), colours[0]);
    EXPECT_EQ(inOct.getUnitColour(), colours[4]);

    auto& button = inPitch.getButton(1);
    EXPECT_EQ(styleColour(button, ZuStyle::focuscolor), colours[0]);
    EXPECT_EQ(button.findColour(juce::TextButton::buttonOnColourId), colours[0].brighter(0.1f));
    // Outside the play window the selection dims: the focus colour becomes darker(0.8f), and the
    // on colour is that dimmed colour brightened by 0.1f. Passing true restores the unit colour.
    inPitch.setStepRngState(false);
    EXPECT_EQ(styleColour(button, ZuStyle::focuscolor), colours[0].darker(0.8f));
    EXPECT_EQ(button.findColour(juce::TextButton::buttonOnColourId), colours[0].darker(0.8f).brighter(0.1f));
    inPitch.setStepRngState(true);
    EXPECT_EQ(styleColour(button, ZuStyle::focuscolor), colours[0]);

    // The direction strip takes its unit kind's colour too.
    CenterDirButton direction;
    octUnit.addAndMakeVisible(direction);
    direction.setSkinMode(1);
    // Unlike the octave strip's, the direction strip's on colour is the unit colour itself, not
    // brightened.
    EXPECT_EQ(direction.getButton(0).findColour(juce::TextButton::buttonOnColourId), colours[4]);
}
} // namespace
