// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1SelectorButtons.h"

#include "ZuRadioRow.h"

template <int N, typename Look>
SEQ1RadioSelector<N, Look>::SEQ1RadioSelector(const std::array<const char*, N>& texts,
                                              const std::array<const char*, N>& tooltips,
                                              const juce::String& sliderName)
{
    zu::radiorow::prepareHiddenSlider(hiddenSlider, sliderName);
    hiddenSlider.addListener(this);
    for (int i = 0; i < N; ++i)
    {
        auto& b = buttons[(size_t) i];
        buttonTexts.add(texts[(size_t) i]);
        addAndMakeVisible(b);
        b.setRadioGroupId(1000);
        b.setLookAndFeel(&buttonLook.get());
        b.setClickingTogglesState(true);
        b.setButtonText(texts[(size_t) i]);
        ZuStyle::set(b, ZuStyle::index, i);
        b.setTooltip(tooltips[(size_t) i]);
        b.onClick = [this, &b] { buttonClicked(&b); };
    }
    zu::radiorow::connectEdges(buttons, false);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::buttonClicked(juce::Button* button)
{
    zu::radiorow::selectFromClick(button, currentIndex, hiddenSlider);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::timerCallback(int timerID)
{
    if (timerID != followTimer)
        return;
    stopTimer(followTimer);
    zu::radiorow::followSlider(hiddenSlider, currentIndex, buttons);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::setValue(float v)
{
    buttons[(size_t) zu::clampInt(zu::toIntSaturating(v), 0, N - 1)].setToggleState(true, juce::sendNotification);
}

template <int N, typename Look> void SEQ1RadioSelector<N, Look>::colorMapping()
{
    for (auto& b : buttons)
    {
        ZuStyle::set(b, ZuStyle::bgcolor, themeColour(colorTheme->panelBgColor));
        ZuStyle::set(b, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
        zu::seq1::setButtonColours(
            b, themeColour(colorTheme->selectorOnColor), themeColour(colorTheme->selectorOffColor),
            themeColour(colorTheme->selectorTextOffColor), themeColour(colorTheme->buttonTextOnColor));
    }
    repaint();
}

template class SEQ1RadioSelector<6>;
template class SEQ1RadioSelector<3>;
template class SEQ1RadioSelector<5, ZuCLAF_OctButton>;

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
    const int c = juce::jmax(0, zu::seq1::trunc(0.455f * (float) h));
    modKnobs.setBounds(1, 1 + h - c, juce::jmax(0, W - 2), c);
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
    attachment.reset();
}

void BottomWndwButton::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    attachment.reset();
    if (state.getParameter(id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, id, hiddenSlider);
    for (auto& b : buttons)
        b.paramId = id;
    currentIndex = zu::clampInt(zu::toIntSaturating(hiddenSlider.getValue()), 0, numButtons - 1);
    buttons[(size_t) currentIndex].setToggleState(true, juce::dontSendNotification);
}

void BottomWndwButton::resize_guiBounds()
{
    const int w = juce::jmax(0, zu::seq1::trunc(0.3f * (float) (getWidth() - 2)));
    int x = 1 + zu::seq1::trunc((float) (getWidth() - 2 - 3 * w - 4) * 0.5f);
    for (auto& b : buttons)
    {
        b.setBounds(x, 1, w, juce::jmax(0, getHeight() - 2));
        x += w + 1;
    }
}
