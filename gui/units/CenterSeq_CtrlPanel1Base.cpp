// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterSeq_CtrlPanel1Base.h"

#include "ZuConvert.h"
#include "ZuStyleProps.h"

#include <cmath>

// Reads the background colour before the common widgets are added; the skin in effect at
// construction decides it.
CenterSeq_CtrlPanel1Base::CenterSeq_CtrlPanel1Base(int index, float modPairWidthFactor) : unitIndex(index)
{
    baseColor = entry(ThemeEntry::unitAreaBgColor);
    addCommonWidgets(modPairWidthFactor);
}

CenterSeq_CtrlPanel1Base::~CenterSeq_CtrlPanel1Base()
{
    // Both boxes' value objects hold this page as a listener once bindStartAndSize has run, so it
    // is removed before the page goes away and a later change cannot call back into it.
    startBox.valueBox.getValueObject().removeListener(this);
    sizeBox.valueBox.getValueObject().removeListener(this);
}

void CenterSeq_CtrlPanel1Base::addCommonWidgets(float modPairWidthFactor)
{
    addAndMakeVisible(dirButton);
    addAndMakeVisible(clockPanel);
    for (auto* box : {&startBox, &sizeBox})
    {
        addAndMakeVisible(*box);
        // Sets the width factor first and then re-runs the box's layout, so the factor takes
        // effect now rather than at the next bounds change.
        box->modPairWidthFactor = modPairWidthFactor;
        box->resized();
    }
    addAndMakeVisible(resetPanel);
}

juce::String CenterSeq_CtrlPanel1Base::wholeText(double value)
{
    // A value that is not finite falls back to 0.0 before the integer conversion, so the text is
    // always a plain whole number with no decimal part.
    return juce::String(zu::toIntSaturating(zu::finiteOr(value, 0.0)));
}

void CenterSeq_CtrlPanel1Base::bindStartAndSize(juce::ValueTree unitTree, const juce::String& prefix, double fontSize)
{
    // Both keys are the prefix plus a fixed name, with range 1..32 in steps of 1; Start defaults
    // to 1 and Size to 16 when the tree lacks them.
    startBox.setAttachment(unitTree, prefix + "strt", 1.0f, {1.0, 32.0, 1.0});
    sizeBox.setAttachment(unitTree, prefix + "size", 16.0f, {1.0, 32.0, 1.0});
    startBox.valueBox.setName("Start");
    sizeBox.valueBox.setName("Size");
    for (auto* box : {&startBox, &sizeBox})
    {
        // Removing before adding lets the page be bound again, to another tree, and still keep a
        // single registration per box.
        box->valueBox.getValueObject().removeListener(this);
        box->valueBox.getValueObject().addListener(this);
        ZuStyle::set(box->valueBox, ZuStyle::fontsize, fontSize);
        // The lambda captures nothing and calls the static wholeText, so it stays valid however
        // long the box keeps it.
        box->valueBox.textFromValueFunction = [](double v) { return wholeText(v); };
        // Reformats the value already shown, since the new text function only applies to later
        // updates otherwise.
        box->valueBox.updateText();
    }
}

void CenterSeq_CtrlPanel1Base::valueChanged(juce::Value&)
{
    // An empty callback is skipped, so changes made before the unit panel connects itself are
    // dropped silently.
    if (onStepRangeChanged)
        onStepRangeChanged();
}

int CenterSeq_CtrlPanel1Base::getStartValue() const
{
    return zu::toIntSaturating(startBox.valueBox.getValue());
}

int CenterSeq_CtrlPanel1Base::getSizeValue() const
{
    return zu::toIntSaturating(sizeBox.valueBox.getValue());
}

// The reset panel takes no skin here; only these four widgets follow skinMode.
void CenterSeq_CtrlPanel1Base::recolourCommonWidgets()
{
    dirButton.setSkinMode(skinMode);
    clockPanel.setSkinMode(skinMode);
    startBox.setSkinMode(skinMode);
    sizeBox.setSkinMode(skinMode);
}

void CenterSeq_CtrlPanel1Base::setUpCaption(juce::Label& label, const juce::String& text, double fontSize)
{
    addAndMakeVisible(label);
    label.setLookAndFeel(&captionLook.get());
    label.setText(text, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    ZuStyle::set(label, ZuStyle::bgcolor, entry(ThemeEntry::unitAreaBgColor));
    ZuStyle::set(label, ZuStyle::fontsize, fontSize);
    label.setColour(juce::Label::textColourId, entry(ThemeEntry::unitLabelTextColor));
}

void CenterSeq_CtrlPanel1Base::setUpNumberBox(juce::Slider& box)
{
    addAndMakeVisible(box);
    box.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    box.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Sensitivity 1.0, threshold 1 and the theme's offset; the user can switch drag mode by
    // holding ctrl, alt or command.
    box.setVelocityModeParameters(1.0, 1, colorTheme->velocityOffset, true,
                                  juce::ModifierKeys::ctrlAltCommandModifiers);
    box.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    box.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    box.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
}
