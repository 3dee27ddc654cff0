// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlModeButton.h"

#include "ZuCenterUnitPanelBase.h"
#include "ZuConvert.h"
#include "ZuStyleProps.h"

// The hidden slider carries the mode as 0 or 1 in whole steps. It is the only value a host
// parameter can attach to, and the toggles follow it.
ControlModeButton::ControlModeButton(ZuMirabox_CenterParamSeqPanel& owner) : ownerPanel(owner)
{
    hiddenSlider.setName("KnobType");
    hiddenSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    hiddenSlider.setRange(0.0, 1.0, 1.0);
    hiddenSlider.addListener(this);

    const char* texts[] = {"Replace", "Modulate"};
    const char* tips[] = {"Target value will be replaced by a knob value",
                          "Target value will be modulated by a knob value"};
    for (int i = 0; i < 2; ++i)
    {
        auto& toggle = toggles[(size_t) i];
        addAndMakeVisible(toggle);
        toggle.setButtonText(texts[i]);
        toggle.setTooltip(tips[i]);
        toggle.setLookAndFeel(&toggleLook.get());
        toggle.setClickingTogglesState(true);
        // Sharing a radio group makes turning one toggle on turn the other off.
        toggle.setRadioGroupId(1000);
        // Each toggle stores its own index as a style property, which buttonClicked reads back.
        ZuStyle::set(toggle, ZuStyle::index, i);
        toggle.addListener(this);
    }
    toggles[0].setToggleState(true, juce::dontSendNotification);
}

ControlModeButton::~ControlModeButton()
{
    // Stops the follow timer before the attachment and listeners go, so no callback runs during
    // teardown.
    stopTimer(followTimer);
    attachment.reset();
    hiddenSlider.removeListener(this);
    for (auto& toggle : toggles)
    {
        toggle.removeListener(this);
        toggle.setLookAndFeel(nullptr);
    }
}

void ControlModeButton::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    attachment.reset();
    // Without such a parameter the slider stays unattached and keeps its own value.
    if (state.getParameter(id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, id, hiddenSlider);
    // Shows the slider's current value, clamped to 0..1, without notification, so no click and no
    // slider write follow.
    currentIndex = juce::jlimit(0, 1, zu::toIntSaturating(hiddenSlider.getValue()));
    toggles[(size_t) currentIndex].setToggleState(true, juce::dontSendNotification);
    for (auto& toggle : toggles)
        toggle.paramId = id;
}

void ControlModeButton::setValue(float value)
{
    // sendNotification makes the toggle send a click, so buttonClicked runs and writes the hidden
    // slider.
    toggles[(size_t) juce::jlimit(0, 1, zu::toIntSaturating(value))].setToggleState(true, juce::sendNotification);
}

void ControlModeButton::buttonClicked(juce::Button* button)
{
    // Only the toggle that has just turned on acts; the one switched off by the radio group is
    // ignored.
    if (button == nullptr || !button->getToggleState())
        return;
    const int index = ZuStyle::integer(*button, ZuStyle::index, 0);
    // Stops a repeated click on the active mode from writing the same value to the slider again.
    if (index == currentIndex)
        return;
    currentIndex = index;
    hiddenSlider.setValue(index, juce::sendNotification);
}

void ControlModeButton::sliderValueChanged(juce::Slider*)
{
    // Any slider change, from the host or from buttonClicked, restarts the 100 ms countdown, so
    // the toggles follow only once the value has settled.
    startTimer(followTimer, followDelayMs);
}

void ControlModeButton::timerCallback(int timerId)
{
    if (timerId != followTimer)
        return;
    stopTimer(followTimer);
    const int v = zu::toIntSaturating(hiddenSlider.getValue());
    // After a click, currentIndex already equals the slider value, so the timer does nothing;
    // values outside 0..1 are ignored.
    if (v == currentIndex || v < 0 || v > 1)
        return;
    currentIndex = v;
    // No notification is sent, so following the slider never loops back into buttonClicked.
    toggles[(size_t) v].setToggleState(true, juce::dontSendNotification);
}

void ControlModeButton::setSkinMode(int newSkin)
{
    skin = newSkin;
    auto on = theme->entry(ThemeEntry::pitchUnitColor, skin);
    // An enclosing unit panel's colour wins over the theme's pitch-unit colour.
    if (auto* unit = findParentComponentOfClass<ZuCenterUnitPanelBase>())
        on = unit->unitColor;
    for (auto& toggle : toggles)
    {
        ZuStyle::set(toggle, ZuStyle::outlinecolor, theme->entry(ThemeEntry::unitBoxOutlineColor, skin));
        toggle.setColour(juce::TextButton::buttonOnColourId, on);
        toggle.setColour(juce::TextButton::buttonColourId, theme->entry(ThemeEntry::unitAreaBgColor, skin));
        toggle.setColour(juce::TextButton::textColourOffId, theme->entry(ThemeEntry::selectorTextOffColor, skin));
        toggle.setColour(juce::TextButton::textColourOnId, theme->entry(ThemeEntry::buttonTextOnColor, skin));
    }
    repaint();
}

void ControlModeButton::resized()
{
    // For a width of 102: w = (int)(0.48 × 100) = 48 and x0 = (102 − 97) / 2 = 2, so the toggles
    // start at x = 2 and x = 51, 1 px apart.
    const int w = (int) (0.48f * (float) juce::jmax(0, getWidth() - 2));
    const int h = juce::jmax(0, getHeight() - 2);
    const int x0 = (getWidth() - (2 * w + 1)) / 2;
    toggles[0].setBounds(x0, 1, w, h);
    toggles[1].setBounds(x0 + w + 1, 1, w, h);
}
