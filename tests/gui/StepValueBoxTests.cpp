// SPDX-License-Identifier: GPL-3.0-or-later
// The step value box of the sequencer units.

#include "CenterPanelNumBoxUnit.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using zutest::TestUnitPanel;

// Each name gets a fresh box, so a tooltip or "maxval" set for one name cannot carry into the
// next. The text check passes 99.9 and expects "99", so the shown value is cut down to the whole
// number below, not rounded to 100, for every name.
TEST(StepValueBox, TakesScaleTooltipAndTextFromItsName)
{
    struct Case
    {
        const char* name;
        double maxValue;
        const char* tooltip;
    };
    const Case cases[] = {
        {"V", 127.0, "Sets the step velocity"},
        {"G", 100.0, "Sets the step gate value (0~100%)"},
        {"P", 100.0, "Sets the step trigger probability value (0~100%)"},
    };
    for (const auto& c : cases)
    {
        CenterPanelNumBoxUnit box;
        box.setParamName(c.name);
        auto& slider = box.getValueBox();
        EXPECT_EQ(slider.getName(), c.name);
        // The limit is read from the slider's property set under "maxval", not from its range. The
        // var is cast to double, so a missing key would compare as 0.
        EXPECT_EQ((double) slider.getProperties()["maxval"], c.maxValue) << c.name;
        EXPECT_EQ(slider.getTooltip(), c.tooltip);
        EXPECT_EQ(slider.getTextFromValue(99.9), "99");
    }
    // A name outside the three cases still becomes the slider's name, but it sets no tooltip and
    // adds no "maxval" property.
    CenterPanelNumBoxUnit other;
    other.setParamName("X");
    EXPECT_EQ(other.getValueBox().getName(), "X");
    EXPECT_TRUE(other.getValueBox().getTooltip().isEmpty());
    EXPECT_FALSE(other.getValueBox().getProperties().contains("maxval"));
}

// Binding with a default of 50 writes that default into the tree under the parameter id. It also
// adds only the first modulation source and depth properties (_ms1 and _md1), not _ms2 or _md2.
// Moving the slider to 80 afterwards rewrites the same property, so slider changes reach the tree.
TEST(StepValueBox, BindingWritesTheDefaultAndOnlyTheFirstModulationSlot)
{
    juce::ValueTree unit("ptchsq1");
    CenterPanelNumBoxUnit box;
    box.setParamName("G");
    // The 0 to 100 range in steps of 1 matches the limit the "G" name gives above.
    box.setAttachment(unit, "p1m11_gate1", 50.0f, juce::NormalisableRange<double>(0.0, 100.0, 1.0));
    EXPECT_EQ((double) unit.getProperty("p1m11_gate1"), 50.0);
    EXPECT_TRUE(unit.hasProperty("p1m11_gate1_ms1"));
    EXPECT_TRUE(unit.hasProperty("p1m11_gate1_md1"));
    EXPECT_FALSE(unit.hasProperty("p1m11_gate1_ms2"));
    EXPECT_FALSE(unit.hasProperty("p1m11_gate1_md2"));
    box.getValueBox().setValue(80.0);
    EXPECT_EQ((double) unit.getProperty("p1m11_gate1"), 80.0);
}

// The box sits inside a TestUnitPanel whose unitColor is set before setSkinMode. The track and
// highlight colours it picks up are therefore derived from that parent colour. Skin 1 matches the
// theme entries read with index 1.
TEST(StepValueBox, DimsOutsideThePlayWindow)
{
    // Holding a ZuShared theme for the whole test keeps one shared instance alive, so the box and
    // the expectations read the same table.
    ZuShared<ZuMirabox_ColorTheme> theme;
    TestUnitPanel unit(zu::units::pitch, 0);
    unit.unitColor = juce::Colour(0xff40c080);
    CenterPanelNumBoxUnit box;
    unit.addAndMakeVisible(box);
    box.setSkinMode(1);
    auto& slider = box.getValueBox();
    EXPECT_EQ(slider.findColour(juce::Slider::trackColourId), juce::Colour(0xff40c080).withAlpha(0.25f));
    EXPECT_EQ(slider.findColour(juce::Slider::textBoxTextColourId), theme->entry(ThemeEntry::unitBoxTextColor, 1));
    EXPECT_EQ(slider.findColour(juce::Slider::textBoxOutlineColourId),
              theme->entry(ThemeEntry::unitBoxOutlineColor, 1));
    EXPECT_EQ(slider.findColour(juce::Slider::textBoxHighlightColourId), juce::Colour(0xff40c080).brighter(5.0f));

    // Passing false drops the track alpha from 0.25 to 0.05 and darkens the text and outline by
    // 0.7. The background keeps the plain unitBoxBgColor. Passing true afterwards restores the
    // 0.25 track and the undarkened text.
    box.setStepRngState(false);
    EXPECT_EQ(slider.findColour(juce::Slider::trackColourId), juce::Colour(0xff40c080).withAlpha(0.05f));
    EXPECT_EQ(slider.findColour(juce::Slider::textBoxTextColourId),
              theme->entry(ThemeEntry::unitBoxTextColor, 1).darker(0.7f));
    EXPECT_EQ(slider.findColour(juce::Slider::textBoxOutlineColourId),
              theme->entry(ThemeEntry::unitBoxOutlineColor, 1).darker(0.7f));
    EXPECT_EQ(slider.findColour(juce::Slider::textBoxBackgroundColourId), theme->entry(ThemeEntry::unitBoxBgColor, 1));

    box.setStepRngState(true);
    EXPECT_EQ(slider.findColour(juce::Slider::trackColourId), juce::Colour(0xff40c080).withAlpha(0.25f));
    EXPECT_EQ(slider.findColour(juce::Slider::textBoxTextColourId), theme->entry(ThemeEntry::unitBoxTextColor, 1));
}

// The modulation knob keeps a 14-pixel column. At 60 wide: value box 44 from x 0, a 1-pixel gap,
// knob at x 45, 1 pixel spare (44 + 1 + 14 + 1 = 60). At 10 wide, too narrow for the column, the
// knob takes 10 - 1 = 9 from x 0 and the value box gets empty bounds.
TEST(StepValueBox, KeepsAFixedKnobColumn)
{
    CenterPanelNumBoxUnit box;
    box.setSize(60, 20);
    EXPECT_EQ(box.getModKnob().getBounds(), juce::Rectangle<int>(45, 0, 14, 20));
    EXPECT_EQ(box.getValueBox().getBounds(), juce::Rectangle<int>(0, 0, 44, 20));
    box.setSize(120, 30);
    // Only the width is checked here: it stays 14 however wide the box grows.
    EXPECT_EQ(box.getModKnob().getWidth(), 14);
    box.setSize(10, 20);
    EXPECT_EQ(box.getModKnob().getBounds(), juce::Rectangle<int>(0, 0, 9, 20));
    EXPECT_TRUE(box.getValueBox().getBounds().isEmpty());
}
} // namespace
