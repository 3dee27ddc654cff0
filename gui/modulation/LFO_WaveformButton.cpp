// SPDX-License-Identifier: GPL-3.0-or-later
#include "LFO_WaveformButton.h"

#include "LfoDrawParams.h"

namespace
{
// Entry k is the label of the toggle for stored index k. Indices 0 to 3 fill the top row and 4 to
// 7 the bottom row.
const char* const waveNames[] = {"Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd"};

// A stored index as the toggles can show it.
int clampWave(double v)
{
    // NaN or infinity gives 0. Otherwise the value is truncated and clamped to 0 to 7, so 2.9
    // gives 2, 9.0 gives 7 and -2.0 gives 0.
    return std::isfinite(v) ? juce::jlimit(0, LFO_WaveformButton::numWaveforms - 1, (int) v) : 0;
}
} // namespace

LFO_WaveformButton::LFO_WaveformButton(int unused) : unusedArg(unused)
{
    using B = juce::Button;
    // Connected-edge flags per toggle, so that the eight draw as one 4 by 2 block: the top row
    // joins downward, the bottom row upward, and inner sides join left and right.
    const int edges[] = {
        B::ConnectedOnRight | B::ConnectedOnBottom,
        B::ConnectedOnLeft | B::ConnectedOnRight | B::ConnectedOnBottom,
        B::ConnectedOnLeft | B::ConnectedOnRight | B::ConnectedOnBottom,
        B::ConnectedOnLeft | B::ConnectedOnBottom,
        B::ConnectedOnRight | B::ConnectedOnTop,
        B::ConnectedOnLeft | B::ConnectedOnRight | B::ConnectedOnTop,
        B::ConnectedOnLeft | B::ConnectedOnRight | B::ConnectedOnTop,
        B::ConnectedOnLeft | B::ConnectedOnTop,
    };
    for (int k = 0; k < numWaveforms; ++k)
    {
        auto& t = toggles[(size_t) k];
        addAndMakeVisible(t);
        t.setButtonText(waveNames[k]);
        // Sharing a radio group keeps at most one toggle on.
        t.setRadioGroupId(1000);
        t.setLookAndFeel(&waveLook.get());
        t.setClickingTogglesState(true);
        t.setTooltip("Selects the waveform");
        t.addListener(this);
        t.setColour(juce::TextButton::buttonOnColourId, colorTheme->entry(ThemeEntry::waveButtonOnColor, skinMode));
        t.setColour(juce::TextButton::buttonColourId, colorTheme->entry(ThemeEntry::waveButtonColor, skinMode));
        t.setColour(juce::TextButton::textColourOffId, colorTheme->entry(ThemeEntry::waveButtonTextOffColor, skinMode));
        t.setColour(juce::TextButton::textColourOnId, colorTheme->entry(ThemeEntry::waveButtonTextOnColor, skinMode));
        t.setConnectedEdges(edges[k]);
    }
    slider.setName("Waveform");
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    // The slider is still unbound here, so the toggle for its current value (normally the first)
    // starts lit.
    curIndex = clampWave(slider.getValue());
    toggles[(size_t) curIndex].setToggleState(true, juce::dontSendNotification);
}

LFO_WaveformButton::~LFO_WaveformButton()
{
    // Cancelling first stops a queued handleAsyncUpdate from running on a knob that is being
    // destroyed.
    cancelPendingUpdate();
    slider.getValueObject().removeListener(this);
    hostAttachment.reset();
    for (auto& t : toggles)
        t.setLookAndFeel(nullptr);
}

void LFO_WaveformButton::setAttachment(juce::ValueTree tree, juce::String prefix)
{
    // The waveform is stored in "bwf" as a whole number from 0 to 7. Any slider change then asks
    // the enclosing slot to re-read its state.
    attacher->attachToSlider(tree, prefix + "bwf", 0.0f, {0.0, 7.0, 1.0}, slider);
    slider.onValueChange = [this]
    {
        if (auto* slot = findParentComponentOfClass<ModSlotHooks>())
            slot->modeButtonClicked();
    };
    // The toggles are synced before listening begins; the valueChanged call then queues one async
    // sync and a redraw of the wave.
    selectStored();
    slider.getValueObject().addListener(this);
    valueChanged(slider.getValueObject());
}

void LFO_WaveformButton::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    // Without such a parameter nothing is bound and the toggles keep their IDs.
    if (state.getParameter(paramId) == nullptr)
        return;
    hostAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, paramId, slider);
    for (auto& t : toggles)
    {
        t.setComponentID(paramId);
        t.paramId = paramId;
    }
}

void LFO_WaveformButton::setWaveform(int index)
{
    // Writing the value object rather than clicking a toggle lets the listener sync the toggles
    // asynchronously.
    slider.getValueObject().setValue(index);
}

void LFO_WaveformButton::selectStored()
{
    curIndex = clampWave(slider.getValue());
    toggles[(size_t) curIndex].setToggleState(true, juce::dontSendNotification);
}

void LFO_WaveformButton::buttonClicked(juce::Button*)
{
    // Within the radio group the first toggle found on is the choice; writing the slider
    // synchronously fires onValueChange.
    for (int k = 0; k < numWaveforms; ++k)
        if (toggles[(size_t) k].getToggleState())
        {
            slider.setValue(k, juce::sendNotificationSync);
            curIndex = k;
            return;
        }
}

void LFO_WaveformButton::sliderValueChanged(juce::Slider*)
{
    // Cancelling and re-queueing merges a burst of changes into a single async update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void LFO_WaveformButton::valueChanged(juce::Value&)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void LFO_WaveformButton::handleAsyncUpdate()
{
    const double stored = slider.getValue();
    // A stored value that truncates to -1 leaves the toggles as they are.
    if ((int) stored == -1)
        return;
    // A value from a snapshot or a state may lie outside the toggles.
    const int v = clampWave(stored);
    // Every toggle is set explicitly, so exactly one shows as on.
    for (int k = 0; k < numWaveforms; ++k)
        toggles[(size_t) k].setToggleState(k == v, juce::dontSendNotification);
    curIndex = v;
    if (auto* editor = findParentComponentOfClass<LfoEditorHooks>())
        editor->updateWaveDisp();
}

void LFO_WaveformButton::setBaseColor(const juce::Colour& c)
{
    // The off colour comes from the panel background entry of skin 1, whatever colour is passed
    // in.
    const auto off = colorTheme->entry(ThemeEntry::modPanelBgColor, 1);
    for (auto& t : toggles)
    {
        t.setColour(juce::TextButton::buttonOnColourId, c);
        t.setColour(juce::TextButton::buttonColourId, off);
        t.setColour(juce::TextButton::textColourOffId, c.darker(0.2f));
        t.setColour(juce::TextButton::textColourOnId, off);
    }
}

void LFO_WaveformButton::resized()
{
    const auto b = getLocalBounds();
    // With a width of 202 and a height of 42: w2 = 200, bw = 49, x0 = 3 and rh = 20, so toggle k
    // sits at column k%4 and row k/4.
    const int w2 = std::max(0, b.getWidth() - 2), h2 = std::max(0, b.getHeight() - 2);
    const int bw = std::max(0, (int) (0.245 * w2));
    const int x0 = b.getX() + 1 + (int) ((w2 - 4 * bw) * 0.5);
    const int rh = h2 - std::min(h2, (int) (0.5 * h2));
    for (int k = 0; k < numWaveforms; ++k)
        toggles[(size_t) k].setBounds(x0 + (k % 4) * bw, b.getY() + 1 + (k / 4) * rh, bw, rh);
    curIndex = clampWave(slider.getValue());
}
