// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterPanelNumBoxUnit.h"

#include "ZuCenterUnitPanelBase.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
// Maps a parameter's one-letter name to its maximum value and tooltip.
struct ParamKind
{
    const char* name;
    double maxValue;
    const char* tooltip;
};

// Only these three names configure the box. Any other name leaves it with the limit, tooltip and
// text function it had before.
const ParamKind paramKinds[] = {
    {"V", 127.0, "Sets the step velocity"},
    {"G", 100.0, "Sets the step gate value (0~100%)"},
    {"P", 100.0, "Sets the step trigger probability value (0~100%)"},
};
} // namespace

void shapeUnitNumberBox(juce::Slider& slider, juce::LookAndFeel& look, double velocityOffset)
{
    slider.setLookAndFeel(&look);
    slider.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Velocity-sensitive dragging with sensitivity 1.0, threshold 1 and the theme's offset.
    // Holding Ctrl, Alt or Command swaps between velocity and normal drag.
    slider.setVelocityModeParameters(1.0, 1, velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    // No built-in text box; the value's display is left to the look-and-feel.
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
}

juce::String roundedDownText(double value)
{
    // Drops the fraction downward before converting, so 63.9 shows as 63 and -0.5 as -1.
    return juce::String(std::floor(value));
}

CenterPanelNumBoxUnit::CenterPanelNumBoxUnit()
{
    baseColor = entry(ThemeEntry::unitBgColor);
    addAndMakeVisible(modKnob);
    modKnob.setBgColor(baseColor);
    modKnob.setThumbColor(juce::Colour(0xff3a3a3a));

    addAndMakeVisible(valueBox);
    // Name and tooltip stay empty until setParamName picks a parameter.
    valueBox.setName({});
    valueBox.setTooltip({});
    // Reads the drag offset once, at construction.
    shapeUnitNumberBox(valueBox, lookAndFeel.get(), colorTheme->dragValue(ThemeDrag::velocityOffset));
    ZuStyle::set(valueBox, ZuStyle::barflag, 1);
    ZuStyle::setReal(valueBox, ZuStyle::fontsize, 0.82f);
    valueBox.setColour(juce::Slider::backgroundColourId, baseColor);
    valueBox.setColour(juce::Slider::textBoxBackgroundColourId, baseColor);
    valueBox.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    valueBox.setColour(juce::Slider::trackColourId, entry(ThemeEntry::pitchUnitColor).withAlpha(0.2f));
    valueBox.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
}

CenterPanelNumBoxUnit::~CenterPanelNumBoxUnit()
{
    valueBox.setLookAndFeel(nullptr);
}

void CenterPanelNumBoxUnit::setParamName(juce::String name)
{
    valueBox.setName(name);
    // The names are distinct, so at most one entry matches, even though the loop does not stop
    // early.
    for (const auto& kind : paramKinds)
        if (name == kind.name)
        {
            ZuStyle::set(valueBox, ZuStyle::maxval, kind.maxValue);
            valueBox.setTooltip(kind.tooltip);
            valueBox.textFromValueFunction = roundedDownText;
            // Redraws the text right away so it uses the new rounding.
            valueBox.updateText();
        }
}

void CenterPanelNumBoxUnit::setAttachment(juce::ValueTree tree, juce::String id, float defaultValue,
                                          juce::NormalisableRange<double> range)
{
    // The number box and the modulation knob bind the same id, so both show one property. The
    // range sets the box's limits and the default is written when the property is missing.
    attacher->attachToSlider(tree, juce::Identifier(id), defaultValue, range, valueBox);
    modKnob.setAttachment(tree, id);
}

void CenterPanelNumBoxUnit::setSkinMode(int skin)
{
    skinMode = skin;
    baseColor = entry(ThemeEntry::unitBgColor);
    unitColor = entry(ThemeEntry::pitchUnitColor);
    // The nearest enclosing unit panel's colour replaces the theme's pitch colour. Outside such a
    // panel, the pitch colour stays.
    if (auto* unit = findParentComponentOfClass<ZuCenterUnitPanelBase>())
        unitColor = unit->unitColor;
    modKnob.setBgColor(baseColor);
    modKnob.setThumbColor(entry(ThemeEntry::unitModKnobColor));
    valueBox.setColour(juce::Slider::backgroundColourId, baseColor);
    valueBox.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitBoxBgColor));
    valueBox.setColour(juce::Slider::textBoxHighlightColourId, unitColor.brighter(5.0f));
    // Reapplied here because the range colours depend on the unitColor just chosen.
    applyRangeColours();
    repaint();
}

void CenterPanelNumBoxUnit::setStepRngState(bool stepInRange)
{
    inRange = stepInRange;
    applyRangeColours();
    repaint();
}

void CenterPanelNumBoxUnit::applyRangeColours()
{
    // Out of range, the text and outline are darkened by 0.7 and the value bar drops from alpha
    // 0.25 to 0.05.
    const auto dimmed = [this](juce::Colour c) { return inRange ? c : c.darker(0.7f); };
    valueBox.setColour(juce::Slider::textBoxTextColourId, dimmed(entry(ThemeEntry::unitBoxTextColor)));
    valueBox.setColour(juce::Slider::trackColourId, unitColor.withAlpha(inRange ? 0.25f : 0.05f));
    valueBox.setColour(juce::Slider::textBoxOutlineColourId, dimmed(entry(ThemeEntry::unitBoxOutlineColor)));
}

void CenterPanelNumBoxUnit::resized()
{
    // Example with width 61 and a 20 px knob column: w=60, the knob covers x=40..60 and the box
    // covers 0..39, leaving a 1 px gap. A narrower width shrinks the box to zero first.
    const int w = juce::jmax(0, getWidth() - 1), H = getHeight();
    const int knobWidth = juce::jmin(w, knobColumnWidth);
    modKnob.setBounds(w - knobWidth, 0, knobWidth, H);
    valueBox.setBounds(0, 0, juce::jmax(0, w - knobWidth - 1), H);
}
