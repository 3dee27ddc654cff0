// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1SelectorButtons.h"

#include "ZuRadioRow.h"

template <int N, typename Look>
SEQ1RadioSelector<N, Look>::SEQ1RadioSelector(const std::array<const char*, N>& texts,
                                              const std::array<const char*, N>& tooltips,
                                              const juce::String& sliderName)
{
    // The hidden slider carries the selected index, and this selector listens to it for changes
    // made by code or a binding.
    zu::radiorow::prepareHiddenSlider(hiddenSlider, sliderName);
    hiddenSlider.addListener(this);
    for (const auto* text : texts)
        buttonTexts.add(text);
    zu::radiorow::addRow(*this, buttons, buttonLook.get(), texts, [this](juce::Button* b) { buttonClicked(b); });
    // Tooltips are assigned by position, so texts and tooltips must list the buttons in the same
    // order.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setTooltip(tooltips[i]);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::buttonClicked(juce::Button* button)
{
    zu::radiorow::selectFromClick(button, currentIndex, hiddenSlider);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::timerCallback(int timerID)
{
    if (timerID != followTimer)
        return;
    // Each slider change restarts the delay, so the follow runs once, 100 ms after the last change
    // of a burst. Stopping here keeps the timer from firing again.
    stopTimer(followTimer);
    zu::radiorow::followSlider(hiddenSlider, currentIndex, buttons);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::setValue(float v)
{
    // The value is converted with saturation and then clamped: with six buttons, 7.9 ends on the
    // last button and -3 on the first. The notification makes the selection take the same path as
    // a click.
    buttons[(size_t) zu::clampInt(zu::toIntSaturating(v), 0, N - 1)].setToggleState(true, juce::sendNotification);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::colorMapping()
{
    zu::seq1::colourRadioRow(buttons, *colorTheme, skinMode);
    repaint();
}

// The member definitions live only in this file, so these two sizes are the only ones other files
// can use.
template class SEQ1RadioSelector<6>;
template class SEQ1RadioSelector<3>;

// ---------------------------------------------------------------------------

DirButton::DirButton()
    : SEQ1RadioSelector<6>({">", "<", "><1", "><2", "?", "??"},
                           {"Forward direction", "Backward direction", "Forward direction", "Backward direction",
                            "Random direction", "Random direction without repeating same step"},
                           "DirButton")
{
    addAndMakeVisible(modKnobs);
    modKnobs.setBgColor(themeColour(colorTheme->panelBgColor));
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
    for (auto& b : buttons)
    {
        ZuStyle::set(b, ZuStyle::fontsize, 0.7f);
        ZuStyle::set(b, ZuStyle::fontface, "SemiBold");
        ZuStyle::set(b, ZuStyle::curvefactor, 3.0f);
    }
    // The construction colours are the skin's.
    SEQ1RadioSelector<6>::colorMapping();
}

void DirButton::resized()
{
    const int W = getWidth();
    const int h = getHeight() - 2;
    // The lower 45.5% of the inner height holds the modulation knobs, and the buttons fill the
    // rest above them.
    const int c = juce::jmax(0, zu::seq1::trunc(0.455f * (float) h));
    modKnobs.setBounds(1, 1 + h - c, juce::jmax(0, W - 2), c);
    // Six buttons each take 16% of the inner width, with 1 px gaps and the slack split on both
    // sides: W = 202 gives e = 32 and a first x of 2.
    const int e = juce::jmax(0, zu::seq1::trunc(0.16f * (float) (W - 2)));
    int x = 1 + zu::seq1::trunc((float) (W - 2 - 6 * e - 5) * 0.5f);
    for (auto& b : buttons)
    {
        b.setBounds(x, 1, e, juce::jmax(0, h - c - 2));
        x += e + 1;
    }
}

void DirButton::colorMapping()
{
    SEQ1RadioSelector<6>::colorMapping();
    // The base call colours only the buttons, so the knob pair is recoloured here.
    modKnobs.setBgColor(themeColour(colorTheme->panelBgColor));
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
}

// ---------------------------------------------------------------------------

BottomWndwButton::BottomWndwButton()
    : SEQ1RadioSelector<3>({"Snapshot", "Random", "SetAll"}, {"Snapshot panel", "Randomize panel", "SetAll panel"},
                           "ClockType")
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    for (auto& b : buttons)
    {
        ZuStyle::set(b, ZuStyle::fontsize, 0.8f);
        ZuStyle::set(b, ZuStyle::bgcolor, panelBg);
        ZuStyle::set(b, ZuStyle::outlinecolor, juce::Colour(0xff505050));
        zu::seq1::setButtonColours(b, themeColour(colorTheme->accentColor), panelBg, juce::Colour(0xff303030),
                                   juce::Colour(0xff000000));
    }
}

BottomWndwButton::~BottomWndwButton()
{
    // Drops the binding while the hidden slider it drives still exists.
    attachment.reset();
}

void BottomWndwButton::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    // The old binding goes first, so an id the state lacks leaves the slider unbound.
    attachment.reset();
    if (state.getParameter(id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, id, hiddenSlider);
    for (auto& b : buttons)
        b.paramId = id;
    // The slider now holds the bound value, clamped to a button index, so both 2.0 and 5.0 light
    // "SetAll". No notification is sent, so nothing is written back.
    currentIndex = zu::clampInt(zu::toIntSaturating(hiddenSlider.getValue()), 0, numButtons - 1);
    buttons[(size_t) currentIndex].setToggleState(true, juce::dontSendNotification);
}

void BottomWndwButton::resize_guiBounds()
{
    // Three buttons each take 30% of the inner width, 1 px apart: width 102 gives w = 30 and a
    // first x of 4.
    const int w = juce::jmax(0, zu::seq1::trunc(0.3f * (float) (getWidth() - 2)));
    int x = 1 + zu::seq1::trunc((float) (getWidth() - 2 - 3 * w - 4) * 0.5f);
    for (auto& b : buttons)
    {
        b.setBounds(x, 1, w, juce::jmax(0, getHeight() - 2));
        x += w + 1;
    }
}
