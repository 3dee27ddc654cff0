// SPDX-License-Identifier: GPL-3.0-or-later
#include "OscOctButton.h"

#include "ZuRadioRow.h"
#include "ZuStyleProps.h"

namespace
{
using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// The radio-button row both selectors share: look-and-feel, toggling,
// "fontsize" 0.8, its text and "index", connected edges, tooltip.
template <size_t N>
void buildRow(juce::Component& parent, std::array<MappableButton, N>& buttons, juce::LookAndFeel& lookAndFeel,
              const char* const (&texts)[N], const juce::String& tooltip, std::function<void(juce::Button*)> onClick)
{
    // After the shared row setup, the font size and tooltip of every button are overridden here.
    zu::radiorow::addRow(parent, buttons, lookAndFeel, texts, onClick);
    for (auto& b : buttons)
    {
        ZuStyle::setReal(b, ZuStyle::fontsize, 0.8f);
        b.setTooltip(tooltip);
    }
}

// Binds the hidden slider to the parameter (replacing an earlier binding)
// and lights the button it names.
template <size_t N>
void attachRow(std::unique_ptr<Attachment>& attachment, juce::AudioProcessorValueTreeState& state,
               const juce::String& parameterID, juce::Slider& slider, std::array<MappableButton, N>& buttons,
               int& current)
{
    // The old attachment is destroyed before the new one is built, so two attachments never drive
    // the hidden slider at once.
    attachment.reset();
    attachment = std::make_unique<Attachment>(state, parameterID, slider);
    // Each button records the parameter id.
    for (auto& b : buttons)
        b.paramId = parameterID;
    // The slider's current value picks the lit button, truncated and clamped: 7 with N = 5 lights
    // button 4, and a negative value lights button 0. The toggle is silent, so nothing is written
    // back.
    current = juce::jlimit(0, (int) N - 1, (int) slider.getValue());
    buttons[(size_t) current].setToggleState(true, juce::dontSendNotification);
}

// Clamps like attachRow, but toggles with notification, so the change travels on instead of
// staying silent.
template <size_t N> void selectWithNotification(std::array<MappableButton, N>& buttons, float value)
{
    buttons[(size_t) juce::jlimit(0, (int) N - 1, (int) value)].setToggleState(true, juce::sendNotification);
}

// Button i shows octTexts[i]. The second row is ordered 0, -1, -2, so its button 0 reads "0".
const char* const octTexts[] = {"-2", "-1", "0", "+1", "+2"};
const char* const oct2Texts[] = {"0", "-1", "-2"};
} // namespace

// The hidden slider carries the value between the parameter and the buttons. Its listener lets
// parameter changes move the lit button.
OscOctButton::OscOctButton()
{
    buildRow(*this, buttons, lookAndFeel.get(), octTexts, "Controls the octave of the oscillator (-2 to +2)",
             [this](juce::Button* b) { buttonClicked(b); });
    zu::radiorow::prepareHiddenSlider(hiddenSlider, "ClockType");
    hiddenSlider.addListener(this);
}

OscOctButton::~OscOctButton()
{
    // Stops the pending follow timer, then drops the attachment, before the listener and
    // look-and-feel go, so no follow or parameter update lands mid-teardown.
    stopTimer(0);
    attachment.reset();
    hiddenSlider.removeListener(this);
    for (auto& b : buttons)
        b.setLookAndFeel(nullptr);
}

void OscOctButton::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String parameterID)
{
    attachRow(attachment, state, parameterID, hiddenSlider, buttons, currentIndex);
}

void OscOctButton::buttonClicked(juce::Button* button)
{
    // A click writes the chosen index through the hidden slider, which the attachment passes on to
    // the parameter.
    zu::radiorow::selectFromClick(button, currentIndex, hiddenSlider);
}

void OscOctButton::sliderValueChanged(juce::Slider*)
{
    // Each slider change restarts timer 0. A burst of changes therefore leads to one follow, 100
    // ms after the last change.
    startTimer(0, 100);
}

void OscOctButton::timerCallback(int)
{
    // Lights the button matching the slider, then stops the timer, so each burst is handled once.
    zu::radiorow::followSlider(hiddenSlider, currentIndex, buttons);
    stopTimer(0);
}

void OscOctButton::setValue(float value)
{
    // Used to select from code; the index is clamped as in selectWithNotification.
    selectWithNotification(buttons, value);
}

void OscOctButton::setSkinMode(int newSkin)
{
    // Only stores the skin and repaints; paint here fills a fixed colour.
    skin = newSkin;
    repaint();
}

void OscOctButton::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff202020));
}

void OscOctButton::resized()
{
    // 3 px border; each of the buttons is 20% of the inner width with no gaps, centred. Width 106:
    // w = 100, bw = 20, firstX = 3.
    const int w = juce::jmax(0, getWidth() - 6);
    const int bw = (int) (0.2f * (float) w);
    const int firstX = 3 + (int) ((float) (w - numButtons * bw) * 0.5f);
    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setBounds(firstX + i * bw, 3, bw, juce::jmax(0, getHeight() - 6));
}

//==============================================================================
OscOctButton2::OscOctButton2()
{
    buildRow(*this, buttons, lookAndFeel.get(), oct2Texts, "Controls the octave of the oscillator (-2 to 0)",
             [this](juce::Button* b) { buttonClicked(b); });
    // Same bridge as OscOctButton, with its own hidden-slider name and a three-button row.
    zu::radiorow::prepareHiddenSlider(hiddenSlider, "Osctave");
    hiddenSlider.addListener(this);
}

OscOctButton2::~OscOctButton2()
{
    // Same teardown order as OscOctButton.
    stopTimer(0);
    attachment.reset();
    hiddenSlider.removeListener(this);
    for (auto& b : buttons)
        b.setLookAndFeel(nullptr);
}

void OscOctButton2::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String parameterID)
{
    attachRow(attachment, state, parameterID, hiddenSlider, buttons, currentIndex);
}

void OscOctButton2::buttonClicked(juce::Button* button)
{
    zu::radiorow::selectFromClick(button, currentIndex, hiddenSlider);
}

void OscOctButton2::sliderValueChanged(juce::Slider*)
{
    // Same 100 ms debounce as OscOctButton.
    startTimer(0, 100);
}

void OscOctButton2::timerCallback(int)
{
    zu::radiorow::followSlider(hiddenSlider, currentIndex, buttons);
    stopTimer(0);
}

void OscOctButton2::setValue(float value)
{
    selectWithNotification(buttons, value);
}

void OscOctButton2::paint(juce::Graphics& g)
{
    // bgColour is the one setBgColor last set.
    g.fillAll(bgColour);
}

void OscOctButton2::resized()
{
    // 1 px border; buttons are 33% of the inner width. Width 302: w = 300, bw = 99, span 297,
    // firstX = 1 + 1 = 2.
    const int w = juce::jmax(0, getWidth() - 2);
    const int bw = (int) (0.33f * (float) w);
    const int firstX = 1 + (int) ((float) (w - numButtons * bw) * 0.5f);
    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setBounds(firstX + i * bw, 1, bw, juce::jmax(0, getHeight() - 2));
}

void OscOctButton2::setMasterButtonFlag()
{
    // Relabels the three buttons for choosing the master oscillator. The parameter's
    // index-to-button mapping is unchanged.
    const char* const texts[] = {"---", "Osc1", "Osc2"};
    for (int i = 0; i < numButtons; ++i)
    {
        buttons[(size_t) i].setButtonText(texts[i]);
        buttons[(size_t) i].setTooltip("Sets the master oscillator");
    }
}

// Each setter below applies its value to every button in the row.
void OscOctButton2::setFontSize(float size)
{
    for (auto& b : buttons)
        ZuStyle::setReal(b, ZuStyle::fontsize, size);
}

void OscOctButton2::setBgColor(juce::Colour colour)
{
    // Also kept for paint, so the row's own background matches its buttons.
    bgColour = colour;
    for (auto& b : buttons)
        ZuStyle::setColour(b, ZuStyle::bgcolor, colour);
}

void OscOctButton2::setOutlineColor(juce::Colour colour)
{
    for (auto& b : buttons)
        ZuStyle::setColour(b, ZuStyle::outlinecolor, colour);
}

void OscOctButton2::setFocusColor(juce::Colour colour)
{
    for (auto& b : buttons)
        ZuStyle::setColour(b, ZuStyle::focuscolor, colour);
}

// Shared by the four colour setters that follow; they differ only in the colour id.
void OscOctButton2::setButtonColour(int colourId, juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour(colourId, colour);
}

void OscOctButton2::setButtonOffColor(juce::Colour colour)
{
    setButtonColour(juce::TextButton::buttonColourId, colour);
}

void OscOctButton2::setButtonOnColor(juce::Colour colour)
{
    setButtonColour(juce::TextButton::buttonOnColourId, colour);
}

void OscOctButton2::setTextOffColor(juce::Colour colour)
{
    setButtonColour(juce::TextButton::textColourOffId, colour);
}

void OscOctButton2::setTextOnColor(juce::Colour colour)
{
    setButtonColour(juce::TextButton::textColourOnId, colour);
}
