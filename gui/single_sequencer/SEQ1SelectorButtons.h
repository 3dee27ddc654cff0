// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Seq1Style.h"
#include "ZuCLAF_FramedButtons.h"
#include "ZuGuiBase.h"
#include "ZuModulatableKnob.h"
#include "ZuSmallWidgets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace zu::seq1
{
// The skin's selector colours on every button of a row.
template <size_t N>
void colourRadioRow(std::array<MappableButton, N>& buttons, const ZuMirabox_ColorTheme& theme, int skin)
{
    for (auto& b : buttons)
    {
        ZuStyle::set(b, ZuStyle::bgcolor, theme.entry(ThemeEntry::panelBgColor, skin));
        ZuStyle::set(b, ZuStyle::outlinecolor, theme.entry(ThemeEntry::buttonOutlineColor, skin));
        setButtonColours(
            b, theme.entry(ThemeEntry::selectorOnColor, skin), theme.entry(ThemeEntry::selectorOffColor, skin),
            theme.entry(ThemeEntry::selectorTextOffColor, skin), theme.entry(ThemeEntry::buttonTextOnColor, skin));
    }
}
} // namespace zu::seq1

// A row of N radio toggles (group 1000) mirrored by a hidden slider that
// holds the selected index: a click writes the index into the slider at
// once (a binding then writes its parameter); a slider change from a binding
// or from code lights its button 100 ms after the last change. Values
// outside 0..N-1 are ignored by the follow and clamped by setValue. The
// buttons are drawn by Look. Message thread only.
template <int N, typename Look = ZuCLAF_DirButton> class SEQ1RadioSelector : public ZuGuiBase
{
    ZuShared<Look> buttonLook;

public:
    static constexpr int numButtons = N;
    static constexpr int followTimer = 0;
    static constexpr int followDelayMs = 100;

    ~SEQ1RadioSelector() override
    {
        stopTimer(followTimer);
        hiddenSlider.removeListener(this);
        for (auto& b : buttons)
            b.setLookAndFeel(nullptr);
    }

    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider*) override { startTimer(followTimer, followDelayMs); }
    void timerCallback(int timerID) override;
    // Selects button clamp(int(v), 0, N - 1) as a click does.
    void setValue(float v);
    // Every button's colours as the skin gives them.
    void colorMapping() override;

    int getCurrentIndex() const noexcept { return currentIndex; }
    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }
    MappableButton& getButton(int i) noexcept { return buttons[(size_t) juce::jlimit(0, N - 1, i)]; }

protected:
    SEQ1RadioSelector(const std::array<const char*, N>& texts, const std::array<const char*, N>& tooltips,
                      const juce::String& sliderName);

    int currentIndex = 0;
    juce::Slider hiddenSlider;
    std::array<MappableButton, N> buttons;
    juce::StringArray buttonTexts;
};

// The playing direction: ">", "<", "><1", "><2", "?", "??" over a hidden
// slider, with the direction's two modulation slots under the buttons.
class DirButton : public SEQ1RadioSelector<6>
{
public:
    DirButton();

    // Binds nothing: the direction is not stored yet.
    void setAttachment(juce::AudioProcessorValueTreeState&, juce::String) {}
    void resized() override;
    void colorMapping() override;

    ZuPairOfModKnobs modKnobs{true, 2};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DirButton)
};

// A three-way page selector "Snapshot", "Random", "SetAll" whose hidden
// slider a host parameter may be bound to.
class BottomWndwButton : public SEQ1RadioSelector<3>
{
public:
    BottomWndwButton();
    ~BottomWndwButton() override;

    // Binds the hidden slider to the parameter id (replacing an earlier
    // binding; a name the state lacks binds nothing) and lights the button
    // of its value.
    void setAttachment(juce::AudioProcessorValueTreeState& state, juce::String id);
    void resized() override { resize_guiBounds(); }
    void resize_guiBounds() override;
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BottomWndwButton)
};
