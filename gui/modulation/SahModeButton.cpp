// SPDX-License-Identifier: GPL-3.0-or-later
#include "SahModeButton.h"

#include "LfoDrawParams.h"
#include "ZuStyleProps.h"

// Two side-by-side radio toggles mirrored through a hidden slider. By default they show the slot's
// "bsahm" mode (no interpolation or linear interpolation); in LfoSahButton they offer an LFO or
// S&H choice with their own texts and colours. A click writes the slider synchronously, and each
// slider change restarts a 100 ms one-shot timer that lights the toggle for the stored value. The
// slider binds either to the slot's tree or to a host parameter. LfoSahButton adds a call to the
// editor on clicks and to the slot on value changes.
SahModeButton::Style SahModeButton::sahStyle()
{
    const auto off = ZuShared<ZuMirabox_ColorTheme>()->entry(ThemeEntry::modPanelBgColor, 1);
    return {{"Mode1", "Mode2"},
            {"No interpolation", "Linear interpolation"},
            0.99f,
            off,
            juce::Colour(0xffb0b0b0),
            juce::Colour(0xff909090),
            off};
}

// Delegates with the default style.
SahModeButton::SahModeButton() : SahModeButton(sahStyle()) {}

SahModeButton::SahModeButton(const Style& style)
{
    offColour = colorTheme->entry(ThemeEntry::modPanelBgColor, 1);
    slider.setName("ArpMode");
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.addListener(this);
    for (int k = 0; k < 2; ++k)
    {
        auto& t = toggles[(size_t) k];
        addAndMakeVisible(t);
        t.setRadioGroupId(1000);
        t.setLookAndFeel(&dirLook.get());
        t.setClickingTogglesState(true);
        ZuStyle::set(t, ZuStyle::fontsize, style.fontSize);
        ZuStyle::set(t, ZuStyle::outlinecolor, juce::Colour(0xffffffff));
        ZuStyle::set(t, ZuStyle::index, k);
        t.setColour(juce::TextButton::buttonOnColourId, style.on);
        t.setColour(juce::TextButton::buttonColourId, style.off);
        t.setColour(juce::TextButton::textColourOffId, style.textOff);
        t.setColour(juce::TextButton::textColourOnId, style.textOn);
        t.setButtonText(style.texts[k]);
        t.addListener(this);
        t.setTooltip(style.tooltips[k]);
    }
    // The joined edges make the pair read as one segmented control.
    toggles[0].setConnectedEdges(juce::Button::ConnectedOnRight);
    toggles[1].setConnectedEdges(juce::Button::ConnectedOnLeft);
}

SahModeButton::~SahModeButton()
{
    // The timer and host attachment go before the toggles lose their look and feel.
    stopTimer(0);
    hostAttachment.reset();
    for (auto& t : toggles)
        t.setLookAndFeel(nullptr);
}

void SahModeButton::setAttachment(juce::ValueTree tree, juce::String prefix)
{
    // Range 0..1 in steps of 1, default 0.
    attacher->attachToSlider(tree, prefix + "bsahm", 0.0f, {0.0, 1.0, 1.0}, slider);
    const double v = slider.getValue();
    // NaN reads as 0; other values are truncated and clamped, so 0.6 gives 0 and 3 gives 1.
    curIndex = std::isfinite(v) ? juce::jlimit(0, 1, (int) v) : 0;
    toggles[(size_t) curIndex].setToggleState(true, juce::dontSendNotification);
    sliderValueChanged(&slider);
}

void SahModeButton::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    // A missing parameter leaves any earlier binding in place.
    if (state.getParameter(paramId) == nullptr)
        return;
    hostAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, paramId, slider);
    // setValue notifies, so buttonClicked writes the slider only if the host's value differs from
    // curIndex.
    setValue((float) slider.getValue());
    for (auto& t : toggles)
        t.paramId = paramId;
}

void SahModeButton::setValue(float value)
{
    const int v = std::isfinite(value) ? juce::jlimit(0, 1, (int) value) : 0;
    toggles[(size_t) v].setToggleState(true, juce::sendNotification);
}

void SahModeButton::buttonClicked(juce::Button* b)
{
    // The radio group also notifies the toggle turned off; only the one turned on acts.
    if (b == nullptr || !b->getToggleState())
        return;
    const int v = ZuStyle::integer(*b, ZuStyle::index, 0);
    if (v != curIndex && v >= 0)
    {
        curIndex = v;
        // Synchronous, so listeners and any attachment see the new value before this returns.
        slider.setValue(v, juce::sendNotificationSync);
    }
}

void SahModeButton::sliderValueChanged(juce::Slider*)
{
    startTimer(0, 100);
}

void SahModeButton::timerCallback(int)
{
    stopTimer(0);
    const double stored = slider.getValue();
    // Non-finite or negative values leave the toggles as they are.
    if (!std::isfinite(stored) || stored < 0.0)
        return;
    // A stored value past the last toggle shows the last one.
    const int v = juce::jmin(1, (int) stored);
    if (v != curIndex)
    {
        curIndex = v;
        toggles[(size_t) v].setToggleState(true, juce::dontSendNotification);
    }
}

// Only the outline, on and off-text colours follow the unit; the off fill and on text keep the
// style's colours.
void SahModeButton::setBaseColor(const juce::Colour& c)
{
    for (auto& t : toggles)
    {
        ZuStyle::set(t, ZuStyle::outlinecolor, c.darker(0.5f));
        t.setColour(juce::TextButton::buttonOnColourId, c);
        t.setColour(juce::TextButton::textColourOffId, c.darker(0.3f));
    }
}

void SahModeButton::resized()
{
    const auto b = getLocalBounds();
    const int w2 = std::max(0, b.getWidth() - 2), bw = (int) (0.5 * w2);
    // Width 103 gives w2 101, bw 50 and x0 1, so the toggles start at 1 and 51 and the spare pixel
    // is left on the right.
    const int x0 = b.getX() + 1 + (int) ((w2 - 2 * bw) * 0.5), h2 = std::max(0, b.getHeight() - 2);
    toggles[0].setBounds(x0, b.getY() + 1, bw, h2);
    toggles[1].setBounds(x0 + bw, b.getY() + 1, bw, h2);
}

LfoSahButton::LfoSahButton()
    : SahModeButton(Style{{"LFO", "S&H"},
                          {"Selects the mod engine", "Selects the mod engine"},
                          0.9f,
                          ZuShared<ZuMirabox_ColorTheme>()->entry(ThemeEntry::unitAreaBgColor, 0),
                          juce::Colour(0xffb0b0b0),
                          juce::Colour(0xff909090),
                          juce::Colour(0xff000000)})
{
}

void LfoSahButton::buttonClicked(juce::Button* b)
{
    // The base runs first, so the slider already holds the new value when the editor is told.
    SahModeButton::buttonClicked(b);
    if (auto* editor = findParentComponentOfClass<LfoEditorHooks>())
        editor->modeButtonClicked();
}

void LfoSahButton::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    SahModeButton::setAttachment(state, paramId);
    // Replaces any earlier onValueChange; the slot hears about every value change, not only those
    // from clicks.
    slider.onValueChange = [this]
    {
        if (auto* slot = findParentComponentOfClass<ModSlotHooks>())
            slot->modeButtonClicked();
    };
}
