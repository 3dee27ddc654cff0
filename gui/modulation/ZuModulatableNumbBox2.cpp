// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuModulatableNumbBox2.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
// Both setCurveButtonFlag and colorMapping use this colour, so the switch's on-text keeps it after
// a theme change.
const juce::Colour switchTextOn{0xff101010};
} // namespace

ZuModulatableNumbBox2::ZuModulatableNumbBox2(juce::String name, bool isVertical, float ratio)
    : ZuModNumbBoxBase(name, isVertical, ratio)
{
    ZuStyle::set(numbBox, ZuStyle::barflag, 1);
    ZuStyle::set(numbBox, ZuStyle::fontsize, 0.72);
    numbBox.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffcccccc));
    numbBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff000000));
    ZuStyle::set(label, ZuStyle::fontface, "Medium");

    // There are two depth Values, so each of the slots is paired with numbBox's value1 or value2.
    std::array<juce::Value*, 2> depths{&numbBox.value1, &numbBox.value2};
    for (size_t k = 0; k < slots.size(); ++k)
    {
        addAndMakeVisible(slots[k]);
        slots[k].setLnf(1);
        // The box repaints when a slot's depth changes.
        depths[k]->referTo(slots[k].amountKnob.getValueObject());
        depths[k]->addListener(&numbBox);
    }
}

ZuModulatableNumbBox2::~ZuModulatableNumbBox2()
{
    // The attachment refers to the curve button, so it is dropped before the button is. The
    // listeners added in the constructor are removed.
    buttonAttachment.reset();
    numbBox.value1.removeListener(&numbBox);
    numbBox.value2.removeListener(&numbBox);
    if (curveButton != nullptr)
        curveButton->setLookAndFeel(nullptr);
}

void ZuModulatableNumbBox2::setAttachments(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    attachBoxAndSlots(state, id);
    buttonAttachment.reset();
    // The switch is bound to id + "_exp" only if setCurveButtonFlag ran earlier and the state has
    // that parameter.
    if (curveButton != nullptr && state.getParameter(id + "_exp") != nullptr)
        buttonAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(state, id + "_exp", *curveButton);
}

// Calling this again replaces the switch. The old binding is dropped because it pointed at the old
// button. The final call installs the text function at once.
void ZuModulatableNumbBox2::setCurveButtonFlag()
{
    hasCurveButton = true;
    if (curveButton != nullptr)
        curveButton->setLookAndFeel(nullptr);
    buttonAttachment.reset();
    curveButton = std::make_unique<juce::TextButton>();
    addAndMakeVisible(*curveButton);
    curveButton->setButtonText("expcurve");
    curveButton->setLookAndFeel(&switchLook.get());
    curveButton->setClickingTogglesState(true);
    curveButton->setTooltip("Turn on this button, dry/wet control becomes an exponential increase. Use this for "
                            "subtle control");
    ZuStyle::set(*curveButton, ZuStyle::fontsize, 0.8);
    curveButton->setColour(juce::TextButton::textColourOnId, switchTextOn);
    curveButton->onClick = [this] { curveButtonClicked(); };
    curveButtonClicked();
    resize_guiBounds();
}

void ZuModulatableNumbBox2::curveButtonClicked()
{
    // Reinstalling the function and calling updateText makes the shown text follow the switch's
    // new state.
    numbBox.textFromValueFunction = [this](double v) { return valueText(v); };
    numbBox.updateText();
    numbBox.repaint();
}

juce::String ZuModulatableNumbBox2::valueText(double v) const
{
    // Without the switch, the box shows an empty string.
    if (!hasCurveButton || curveButton == nullptr)
        return {};
    if (!curveButton->getToggleState())
    {
        // Linear split: v = 0.3 gives f = 30 and the text "70 / 30".
        const int f = juce::roundToInt(100.0 * v);
        return juce::String(100 - f) + " / " + juce::String(f);
    }
    // With the switch on, dry and wet come from tables 1 and 12 of kernTables at 1 - v and v,
    // scaled by 100 and floored.
    const auto dry = std::floor(100.0f * kernTables->lookup(1, (float) (1.0 - v)));
    const auto wet = std::floor(100.0f * kernTables->lookup(12, (float) v));
    return juce::String((int) dry) + " / " + juce::String((int) wet);
}

void ZuModulatableNumbBox2::setBgColor(juce::Colour colour)
{
    ZuModNumbBoxBase::setBgColor(colour);
    if (curveButton != nullptr)
        ZuStyle::set(*curveButton, ZuStyle::bgcolor, colour);
}

void ZuModulatableNumbBox2::colorMapping()
{
    numbBox.setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0x50ffffff));
    numbBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff000000));
    if (curveButton != nullptr)
    {
        ZuStyle::set(*curveButton, ZuStyle::bgcolor, bgColour);
        curveButton->setColour(juce::TextButton::textColourOnId, switchTextOn);
    }
    repaint();
}

void ZuModulatableNumbBox2::resized()
{
    resize_guiBounds();
}

void ZuModulatableNumbBox2::resize_guiBounds()
{
    layOut(true, 0.265f, 0.6f);
    if (curveButton == nullptr)
        return;
    // The switch takes the right end of the label row, a pixel taller.
    auto row = label.getBounds();
    // The switch is 1.5 times the label row's height, capped by the component's width. A 20-pixel
    // row gives a 30-pixel switch, and the label loses 30 pixels on its right.
    const int w = juce::jmin(getWidth(), (int) ((float) row.getHeight() * 1.5f));
    curveButton->setBounds(row.getRight() - w, row.getY(), w, row.getHeight() + 1);
    label.setBounds(row.withTrimmedRight(w));
}
