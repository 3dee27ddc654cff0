// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMidiFxControls.h"

#include "ZuStyleProps.h"

namespace
{
using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// The old attachment is destroyed before the new one is made, so two attachments never drive the
// same slider at once.
void attach(std::unique_ptr<Attachment>& attachment, juce::AudioProcessorValueTreeState& state,
            const juce::String& parameterID, juce::Slider& slider)
{
    attachment.reset();
    attachment = std::make_unique<Attachment>(state, parameterID, slider);
}

// Only which == 0 sets the value; any other value leaves the slider untouched. The notification is
// synchronous, so the slider's listeners run before this returns.
void setWithNotification(juce::Slider& slider, int which, float value)
{
    if (which == 0)
        slider.setValue(value, juce::sendNotificationSync);
}
} // namespace

ZuMidiFxKnob::ZuMidiFxKnob() : ZuCenterUnitPanelBase(juce::Colours::red, false)
{
    makePanelKnob(knob, knobLookAndFeel.get(), "----", "FX Knob  :  ", false, nullptr);
    ZuStyle::set(knob, ZuStyle::valDispFlag, 1);
    ZuStyle::setReal(knob, ZuStyle::fontsize, 0.8f);
    ZuStyle::setReal(knob, ZuStyle::fontsize2, 0.7f);
    ZuStyle::setReal(knob, ZuStyle::textyfactor, 0.9f);
    // The outline and track colours below have an alpha byte of zero, so they draw nothing.
    knob.setColour(juce::Slider::thumbColourId, juce::Colour(0xffb4b4b4));
    knob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x0000a1e9));
    knob.setColour(juce::Slider::trackColourId, juce::Colour(0x00e4007f));
}

// The attachment goes first, while the knob still exists, and then the knob's look-and-feel
// pointer is cleared.
ZuMidiFxKnob::~ZuMidiFxKnob()
{
    attachment.reset();
    knob.setLookAndFeel(nullptr);
}

void ZuMidiFxKnob::setAttachments(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    attach(attachment, state, id, knob);
    parameterID = id;
}

void ZuMidiFxKnob::setModValProp(int slot, double depth)
{
    // The depth goes through depthCurve before it is stored for the slot, so the knob keeps the
    // curved depth, not the raw value. The repaint shows it at once.
    ZuStyle::set(knob, ZuStyle::modDepth(slot), (double) depthCurve->calcModDep((float) depth));
    knob.repaint();
}

void ZuMidiFxKnob::setModTrackColor(int slot, juce::Colour colour, int polarity)
{
    // No repaint follows, so the new colour and polarity appear on the knob's next paint.
    ZuStyle::set(knob, ZuStyle::modTrackColour(slot), colour);
    ZuStyle::set(knob, ZuStyle::modPolarity(slot), polarity);
}

void ZuMidiFxKnob::setKnobVal(int which, float value)
{
    setWithNotification(knob, which, value);
}

// Unlike setKnobVal, this sets the value whatever the slot.
void ZuMidiFxKnob::initKnobUnit(float value)
{
    knob.setValue(value, juce::sendNotificationSync);
}

void ZuMidiFxKnob::setTextColor(juce::Colour colour)
{
    knob.setColour(juce::Slider::textBoxTextColourId, colour);
}

void ZuMidiFxKnob::setBgColor(juce::Colour colour)
{
    // bgColour is kept on the panel and the panel is repainted, which setBoxBgColor on the number
    // box does not do.
    bgColour = colour;
    knob.setColour(juce::Slider::backgroundColourId, colour);
    repaint();
}

void ZuMidiFxKnob::setTrkBgColor(juce::Colour colour)
{
    knob.setColour(juce::Slider::rotarySliderOutlineColourId, colour);
}

void ZuMidiFxKnob::resize_guiBounds()
{
    // The knob takes the whole component, with no margin.
    knobArea = getLocalBounds();
}

void ZuMidiFxKnob::resized()
{
    resize_guiBounds();
    knob.setBounds(knobArea);
}

//==============================================================================
ZuMidiFxNumbBox::ZuMidiFxNumbBox(juce::String boxName, bool withFlag, float) : flag(withFlag), name(boxName)
{
    // The rotary sweep runs from 1.3π to 2.7π, which is 1.4π centred on 2π, and it stops at its
    // ends. Values run from 0 to 1 in steps of 0.01, with no text box.
    addAndMakeVisible(numberBox);
    numberBox.setLookAndFeel(&lookAndFeel1.get());
    numberBox.setName(name);
    numberBox.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    numberBox.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    const float pi = juce::MathConstants<float>::pi;
    numberBox.setRotaryParameters(1.3f * pi, 2.7f * pi, true);
    numberBox.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    numberBox.setPopupMenuEnabled(true);
    numberBox.setRange(0.0, 1.0, 0.01);
    numberBox.setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0x50ffffff));

    addAndMakeVisible(label);
    label.setLookAndFeel(&labelLookAndFeel.get());
    label.setText(name, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false);
}

ZuMidiFxNumbBox::~ZuMidiFxNumbBox()
{
    // The attachment is dropped before the look-and-feel pointers are cleared, while both children
    // still exist.
    attachment.reset();
    numberBox.setLookAndFeel(nullptr);
    label.setLookAndFeel(nullptr);
}

void ZuMidiFxNumbBox::setAttachments(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    attach(attachment, state, id, numberBox);
    parameterID = id;
}

void ZuMidiFxNumbBox::reset()
{
    // Goes back to the slider's double-click value. The notification is asynchronous, so listeners
    // run later on the message thread, not inside this call.
    numberBox.setValue(numberBox.getDoubleClickReturnValue(), juce::sendNotificationAsync);
}

void ZuMidiFxNumbBox::setValue(int which, float value)
{
    setWithNotification(numberBox, which, value);
}

void ZuMidiFxNumbBox::initKnobUnit(float value)
{
    numberBox.setValue(value, juce::sendNotificationSync);
}

void ZuMidiFxNumbBox::changeLnf(int which)
{
    // Only 0 and 1 switch the look-and-feel; any other value keeps the current one.
    if (which == 0)
        numberBox.setLookAndFeel(&lookAndFeel1.get());
    else if (which == 1)
        numberBox.setLookAndFeel(&lookAndFeel2.get());
}

void ZuMidiFxNumbBox::setNumbBoxOutlineColor(juce::Colour colour)
{
    numberBox.setColour(juce::Slider::textBoxOutlineColourId, colour);
}

void ZuMidiFxNumbBox::setTextColor(juce::Colour colour)
{
    numberBox.setColour(juce::Slider::textBoxTextColourId, colour);
}

void ZuMidiFxNumbBox::setBgColor(juce::Colour colour)
{
    bgColour = colour;
    numberBox.setColour(juce::Slider::backgroundColourId, colour);
    repaint();
}

void ZuMidiFxNumbBox::setBoxBgColor(juce::Colour colour)
{
    // Changes only the box's colour, without storing bgColour or repainting the panel.
    numberBox.setColour(juce::Slider::backgroundColourId, colour);
}

void ZuMidiFxNumbBox::resize_guiBounds()
{
    const int W = getWidth(), H = getHeight();
    int h = 0;
    // With the flag set, the box takes 98% of the height minus 3; without it, the full height
    // minus 4. At H = 50 both give 46, placed at (1, 1) with a width of W - 2.
    if (flag)
    {
        const int m = juce::jmin((int) (0.98f * (float) H), H);
        h = juce::jmax(0, m - juce::jmin(1, m) - 2);
    }
    else
    {
        h = juce::jmax(0, H - juce::jmin(2, H) - 2);
    }
    numberBox.setBounds(1, 1, juce::jmax(0, W - 2), h);
}
