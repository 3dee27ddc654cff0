// SPDX-License-Identifier: GPL-3.0-or-later
// The clock and reset-count panels of the sequencer units, and a screen of
// all the unit control widgets.

#include "CenterOctButton.h"
#include "CenterPanelNumBoxUnit.h"
#include "CenterPanel_Reset.h"
#include "ScreenWriter.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using zutest::TestUnitPanel;

template <typename Strip> int litButton(Strip& strip)
{
    return zutest::litButton(strip, Strip::numButtons);
}

TEST(ClockPanel, FreeRateTextFollowsTheDisplayCurve)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.01 Hz"}, {0.3, "1.54 Hz"}, {0.5, "3.66 Hz"}, {1.0, "20 Hz"}};
    // The value is streamed into the failure message, so a mismatch names the input that failed.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CenterPitchSeq_ClockPanel::freeRateText(value), text) << value;
}

TEST(ClockPanel, ANewUnitGetsTheDefaultsAndShowsTheSyncedRate)
{
    juce::ValueTree unit("ptchsq1");
    CenterPitchSeq_ClockPanel panel;
    // On an empty tree, setAttachment writes the defaults checked below, each under the prefix
    // joined to a fixed suffix, for example "p1m11_" + "clktyp".
    panel.setAttachment(unit, "p1m11_");
    EXPECT_EQ((int) unit.getProperty("p1m11_clktyp"), 0);
    EXPECT_EQ((double) unit.getProperty("p1m11_sclk"), 11.0);
    EXPECT_FLOAT_EQ((float) (double) unit.getProperty("p1m11_fclk"), 0.3f);
    EXPECT_EQ((int) unit.getProperty("p1m11_csync"), 1);
    // Only the existence of the sclk_ms2 key is checked, not its value.
    EXPECT_TRUE(unit.hasProperty("p1m11_sclk_ms2"));

    auto& synced = panel.getSyncedRateKnob();
    // The default synced value of 11 reads 1/16, while 0 and 13 read 128/1 and 1/64.
    EXPECT_EQ(synced.getTextFromValue(synced.getValue()), "1/16");
    EXPECT_EQ(synced.getTextFromValue(0.0), "128/1");
    EXPECT_EQ(synced.getTextFromValue(13.0), "1/64");
    // The default free value of 0.3 gives the same 1.54 Hz text that freeRateText gave for 0.3
    // above.
    EXPECT_EQ(panel.getFreeRateKnob().getTextFromValue(panel.getFreeRateKnob().getValue()), "1.54 Hz");
    EXPECT_EQ(synced.getTooltip(), "Sets the clock speed");
    // With csync at 1, the synced knob and clock type are shown and the free knob is hidden.
    EXPECT_TRUE(synced.isVisible() && panel.getClockType().isVisible());
    EXPECT_FALSE(panel.getFreeRateKnob().isVisible());
}

TEST(ClockPanel, TheSyncToggleSwapsTheRateKnobs)
{
    juce::ValueTree unit("ptchsq1");
    CenterPitchSeq_ClockPanel panel;
    // The panel is given a size so that the bounds of the two knobs can be compared after the
    // swap.
    panel.setSize(100, 40);
    panel.setAttachment(unit, "p1m11_");
    // ASSERT stops the test if the click fails, since every check after it depends on the toggle.
    ASSERT_TRUE(zutest::click(panel.getSyncButton()));
    EXPECT_EQ((int) unit.getProperty("p1m11_csync"), 0);
    // Visibility is polled with pumpUntil, so the swap may only appear after the message loop has
    // run.
    EXPECT_TRUE(zutest::pumpUntil([&] { return panel.getFreeRateKnob().isVisible(); }));
    EXPECT_FALSE(panel.getSyncedRateKnob().isVisible());
    EXPECT_FALSE(panel.getClockType().isVisible());
    EXPECT_TRUE(panel.getModPair().isVisible() && panel.getSyncButton().isVisible());
    // The free knob takes over the synced knob's exact slot instead of having its own.
    EXPECT_EQ(panel.getFreeRateKnob().getBounds(), panel.getSyncedRateKnob().getBounds());

    // A state load turns sync back on.
    unit.setProperty("p1m11_csync", 1, nullptr);
    // Writing the tree property directly, without the button, must swap the knobs back as well.
    EXPECT_TRUE(zutest::pumpUntil([&] { return panel.getSyncedRateKnob().isVisible(); }));
    EXPECT_FALSE(panel.getFreeRateKnob().isVisible());
}

TEST(ClockPanel, LayoutAndColoursWithoutAUnit)
{
    ZuShared<ZuMirabox_ColorTheme> theme;
    CenterPitchSeq_ClockPanel panel;
    panel.setSize(100, 40);
    // Area 98 x 38: top row 21, bottom row 16; pair 38 wide.
    EXPECT_EQ(panel.getModPair().getBounds(), juce::Rectangle<int>(61, 1, 38, 21));
    // The synced knob spans x 1 to 57, leaving a 4-pixel gap before the pair at 61. It is 19 high,
    // 2 less than the 21-high top row.
    EXPECT_EQ(panel.getSyncedRateKnob().getBounds(), juce::Rectangle<int>(1, 1, 56, 19));
    // The bottom row starts at y 23, below the 21-high top row plus a gap. The clock type runs
    // from 41 to 99, the right edge of the inset area.
    EXPECT_EQ(panel.getSyncButton().getBounds(), juce::Rectangle<int>(1, 23, 24, 16));
    EXPECT_EQ(panel.getClockType().getBounds(), juce::Rectangle<int>(41, 23, 58, 16));

    panel.setSkinMode(1);
    EXPECT_EQ(panel.getSyncButton().findColour(juce::TextButton::buttonOnColourId),
              theme->entry(ThemeEntry::pitchUnitColor, 1));
    // The free knob's track uses the same unit colour as the sync button, at 40% alpha.
    EXPECT_EQ(panel.getFreeRateKnob().findColour(juce::Slider::trackColourId),
              theme->entry(ThemeEntry::pitchUnitColor, 1).withAlpha(0.4f));
}

//==============================================================================
TEST(ResetCountPanel, BindsTheCountAndShowsItRoundedDown)
{
    juce::ValueTree unit("ptchsq1");
    CenterPanel_Reset panel;
    panel.setAttachment(unit, "p1m11_");
    // Attaching writes a default count of 0.
    EXPECT_EQ((double) unit.getProperty("p1m11_rst"), 0.0);
    EXPECT_EQ(panel.getCaption().getText(), "Reset Count");
    auto& knob = panel.getKnob();
    EXPECT_EQ(knob.getTooltip(),
              "Sets the reset count. After this count, the sequencer will re-start from the start step");
    // 12.7 shows as 12, so values are rounded down, not to the nearest integer.
    EXPECT_EQ(knob.getTextFromValue(12.7), "12");
    EXPECT_EQ((double) knob.getProperties()["maxval"], 1024.0);

    // Typed text is clamped to maxval: 5000 stores 1024, while 7 is within range and is stored
    // unchanged.
    knob.setResultOfTextEditor(5000.0f);
    EXPECT_EQ((double) unit.getProperty("p1m11_rst"), 1024.0);
    knob.setResultOfTextEditor(7.0f);
    EXPECT_EQ((double) unit.getProperty("p1m11_rst"), 7.0);

    panel.setSize(60, 40);
    // The caption is inset 2 on each side of the 60-wide panel, giving 56. The 46-wide knob is
    // centred with 7 on each side (7 + 46 + 7 = 60), below the caption.
    EXPECT_EQ(panel.getCaption().getBounds(), juce::Rectangle<int>(2, 1, 56, 17));
    EXPECT_EQ(knob.getBounds(), juce::Rectangle<int>(7, 20, 46, 19));
}

//==============================================================================
TEST(Screens, UnitControlWidgets)
{
    // Inside an editor, so that the strips take the unit colours of the settings.
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    juce::ValueTree unit("ptchsq1");
    TestUnitPanel frame(zu::units::pitch, 0);
    editor->addChildComponent(frame);
    frame.unitColor = juce::Colour(0xff89c997);
    CenterDirButton direction;
    // outside is bound to oct20 and velocity to vel1. Below, outside and gate are given a false
    // step state, so the sheet shows both states side by side.
    CenterOctButton octave, outside;
    CenterPanelNumBoxUnit velocity, gate;
    CenterPitchSeq_ClockPanel clock, freeClock;
    CenterPanel_Reset reset;
    const std::initializer_list<juce::Component*> widgets{&direction, &octave, &outside,   &velocity,
                                                          &gate,      &clock,  &freeClock, &reset};
    for (auto* c : widgets)
        frame.addAndMakeVisible(c);
    direction.setAttachment(unit, "p1m11_");
    octave.setAttachment(unit, "p1m11_oct1");
    outside.setAttachment(unit, "p1m11_oct20");
    velocity.setParamName("V");
    velocity.setAttachment(unit, "p1m11_vel1", 100.0f, juce::NormalisableRange<double>(0.0, 127.0, 1.0));
    gate.setParamName("G");
    gate.setAttachment(unit, "p1m11_gate20", 50.0f, juce::NormalisableRange<double>(0.0, 100.0, 1.0));
    clock.setAttachment(unit, "p1m11_");
    freeClock.setAttachment(unit, "p1m12_");
    // Sync is turned off only under the second prefix, so freeClock shows the free knob while
    // clock keeps the synced one.
    unit.setProperty("p1m12_csync", 0, nullptr);
    reset.setAttachment(unit, "p1m11_");
    // rst and dir are set after attaching, so the widgets must pick up later tree changes. The
    // pump below waits for direction to light button 2.
    unit.setProperty("p1m11_rst", 16, nullptr);
    unit.setProperty("p1m11_dir", 2, nullptr);
    direction.setSkinMode(1);
    octave.setSkinMode(1);
    outside.setSkinMode(1);
    outside.setStepRngState(false);
    velocity.setSkinMode(1);
    gate.setSkinMode(1);
    gate.setStepRngState(false);
    clock.setSkinMode(1);
    freeClock.setSkinMode(1);
    reset.setSkinMode(1);
    // Waits until both asynchronous updates have landed before any snapshot is taken.
    ASSERT_TRUE(
        zutest::pumpUntil([&] { return litButton(direction) == 2 && freeClock.getFreeRateKnob().isVisible(); }));

    direction.setBounds(5, 5, 240, 24);
    octave.setBounds(5, 35, 120, 20);
    outside.setBounds(130, 35, 120, 20);
    velocity.setBounds(5, 60, 60, 18);
    gate.setBounds(70, 60, 60, 18);
    clock.setBounds(5, 85, 120, 44);
    freeClock.setBounds(130, 85, 120, 44);
    reset.setBounds(5, 135, 70, 40);
    // The transparent 260 x 180 sheet holds the furthest right edge at 250 (130 + 120) and the
    // lowest edge at 175 (135 + 40).
    juce::Image sheet(juce::Image::ARGB, 260, 180, true);
    {
        // The Graphics lives in its own scope, so drawing is finished before the sheet is written
        // out.
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(0xff1c1c1c));
        // Each widget is snapshotted on its own and drawn at its position in the frame.
        for (auto* c : widgets)
            g.drawImageAt(c->createComponentSnapshot(c->getLocalBounds()), c->getX(), c->getY());
    }
    EXPECT_TRUE(zutest::writeScreen(sheet, "gui-unit-widgets.png"));
}
} // namespace
