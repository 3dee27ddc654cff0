// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModModeButton.h"

#include "LfoDrawParams.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

namespace
{
// Three stacked radio toggles choose the slot's modulation engine, and a hidden slider bound to
// the slot's "engn" value mirrors them. A click writes the slider asynchronously. Each slider or
// value change restarts a 100 ms one-shot timer, whose callback lights the toggle for the stored
// value and asks the enclosing ModSlotHooks to react. setAttachment must run before the mirror
// works, since it binds the slider and registers the value listener that the destructor removes.
const char* const engineTexts[] = {"LFO", "S&H", "PLFO"};
const char* const engineTips[] = {"LFO engine", "Sample & Hold engine", "Probability LFO engine"};

// Walks up the parent chain; a button that sits outside any slot does nothing.
void askSlotForMode(juce::Component& c)
{
    if (auto* slot = c.findParentComponentOfClass<ModSlotHooks>())
        slot->modeButtonClicked();
}
} // namespace

ModModeButton::ModModeButton()
{
    bgColour = colorTheme->entry(ThemeEntry::modPanelBgColor, 0);
    slider.setName("ArpMode");
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    // Top joins below, middle joins both ways, bottom joins above, so the three read as one
    // column.
    const int edges[] = {juce::Button::ConnectedOnBottom,
                         juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, juce::Button::ConnectedOnTop};
    for (int k = 0; k < numEngines; ++k)
    {
        auto& b = buttons[(size_t) k];
        addAndMakeVisible(b);
        b.setRadioGroupId(1000);
        b.setClickingTogglesState(true);
        b.setLookAndFeel(&dirLook.get());
        ZuStyle::set(b, ZuStyle::fontsize, 0.6f);
        ZuStyle::set(b, ZuStyle::istextdisp, 1);
        ZuStyle::set(b, ZuStyle::bgcolor, bgColour);
        // The stored index is how buttonClicked learns which engine a button stands for.
        ZuStyle::set(b, ZuStyle::index, k);
        b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffb0b0b0));
        b.setColour(juce::TextButton::buttonColourId, bgColour);
        b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff909090));
        b.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff000000));
        b.setConnectedEdges(edges[k]);
        b.setButtonText(engineTexts[k]);
        b.setTooltip(engineTips[k]);
        b.addListener(this);
    }
}

ModModeButton::~ModModeButton()
{
    // Timer and listener go first, so no callback reaches a half-destroyed button.
    stopTimer(0);
    slider.getValueObject().removeListener(this);
    for (auto& b : buttons)
        b.setLookAndFeel(nullptr);
}

void ModModeButton::setAttachment(juce::ValueTree slotTree, juce::String prefix)
{
    attacher->attachToSlider(slotTree, prefix + "engn", 0.0f, {0.0, 2.0, 1.0}, slider);
    // Value changes reach the slot at once, besides the delayed timer path.
    slider.onValueChange = [this] { askSlotForMode(*this); };
    const double v = slider.getValue();
    // NaN or infinity reads as engine 0; other values are truncated and clamped, so 2.7 gives 2
    // and 5 gives 2.
    curIndex = std::isfinite(v) ? juce::jlimit(0, numEngines - 1, (int) v) : 0;
    buttons[(size_t) curIndex].setToggleState(true, juce::dontSendNotification);
    slider.getValueObject().addListener(this);
    // Takes the same path as a real change, so the slot syncs once after attaching.
    sliderValueChanged(&slider);
}

void ModModeButton::buttonClicked(juce::Button* b)
{
    // The radio group also notifies the button turned off; only the one turned on acts.
    if (b == nullptr || !b->getToggleState())
        return;
    const int idx = ZuStyle::integer(*b, ZuStyle::index, 0);
    if (idx != curIndex && idx >= 0)
    {
        curIndex = idx;
        slider.setValue(idx, juce::sendNotificationAsync);
    }
}

void ModModeButton::sliderValueChanged(juce::Slider*)
{
    // Restarting on each change folds a burst into one update 100 ms after the last.
    startTimer(0, 100);
}

void ModModeButton::valueChanged(juce::Value&)
{
    startTimer(0, 100);
}

void ModModeButton::timerCallback(int)
{
    stopTimer(0);
    const double stored = slider.getValue();
    if (std::isfinite(stored) && stored >= 0.0)
    {
        // A value past the last engine (a damaged snapshot) lights the last.
        const int v = juce::jmin(numEngines - 1, (int) stored);
        if (v != curIndex)
        {
            curIndex = v;
            buttons[(size_t) v].setToggleState(true, juce::dontSendNotification);
        }
    }
    // Called even when the index is unchanged or the stored value was rejected.
    askSlotForMode(*this);
}

void ModModeButton::setValue(float v)
{
    const int idx = std::isfinite(v) ? juce::jlimit(0, numEngines - 1, (int) v) : 0;
    // Sends notification so buttonClicked runs and writes the slider.
    buttons[(size_t) idx].setToggleState(true, juce::sendNotification);
}

void ModModeButton::setSkinMode(int skin)
{
    skinMode = skin;
    bgColour = colorTheme->entry(ThemeEntry::modPanelBgColor, skin);
    for (auto& b : buttons)
    {
        ZuStyle::set(b, ZuStyle::bgcolor, bgColour);
        b.setColour(juce::TextButton::buttonColourId, bgColour);
    }
    repaint();
}

void ModModeButton::setBaseColor(int unit, juce::Colour colour)
{
    auto c = colour;
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
    {
        // The unit is clamped to 0..14 before indexing unitKind; with no editor or an out-of-range
        // kind, the given colour is kept.
        const auto kind = (size_t) unitKind[juce::jlimit(0, 14, unit)];
        if (kind < editor->processor.unitColors.size())
            c = editor->processor.unitColors[kind];
    }
    // The off colour is always skin 1's panel colour, whatever skinMode holds.
    const auto off = colorTheme->entry(ThemeEntry::modPanelBgColor, 1);
    for (auto& b : buttons)
    {
        ZuStyle::set(b, ZuStyle::outlinecolor, c.darker(0.5f));
        b.setColour(juce::TextButton::buttonOnColourId, c);
        b.setColour(juce::TextButton::buttonColourId, off);
        b.setColour(juce::TextButton::textColourOffId, c.darker(0.2f));
        b.setColour(juce::TextButton::textColourOnId, off);
    }
}

void ModModeButton::resized()
{
    const int H = std::max(0, getHeight() - 2);
    // Height 64 gives H 62, c 20 and o 1. Height 63 gives H 61, c 20 and o 0, leaving one spare
    // pixel at the bottom.
    const int c = (int) ((float) H * 0.33333334f);
    const int o = (int) ((H - 3 * c) * 0.5);
    for (int k = 0; k < numEngines; ++k)
        buttons[(size_t) k].setBounds(1, 1 + o + k * c, std::max(0, getWidth() - 2), c);
}
