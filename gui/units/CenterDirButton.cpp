// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterDirButton.h"

#include "ZuRadioRow.h"
#include "ZuStyleProps.h"
#include "ZuUnitKindColours.h"
#include "ZuUnits.h"

namespace
{
// Radio group id given to every strip button. JUCE only turns off buttons with the same id that
// share a parent, so the buttons of one strip exclude each other and separate strips never
// interfere.
constexpr int radioGroup = 1000;
} // namespace

//==============================================================================
template <int N, typename Look>
CenterRadioStrip<N, Look>::CenterRadioStrip(const std::array<const char*, N>& texts, float fontSize,
                                            const juce::String& sliderName)
{
    // Set before the buttons are styled because the derived constructors colour their buttons from
    // baseColor. skinMode is still 0 here, so this is the first skin's colour until setSkinMode
    // runs.
    baseColor = entry(ThemeEntry::unitBgColor);
    for (int k = 0; k < N; ++k)
    {
        auto& b = buttons[(size_t) k];
        addAndMakeVisible(b);
        b.setRadioGroupId(radioGroup, juce::sendNotification);
        b.setLookAndFeel(&lookAndFeel.get());
        // A click switches the button on and the radio group switches the others off, so
        // buttonClicked only ever sees the newly lit button.
        b.setClickingTogglesState(true);
        ZuStyle::setReal(b, ZuStyle::fontsize, fontSize);
        ZuStyle::set(b, ZuStyle::istextdisp, 1);
        // The index property ties a button to its value: button k stands for value k of the bound
        // property.
        ZuStyle::set(b, ZuStyle::index, k);
        b.setButtonText(texts[(size_t) k]);
        // The lambda keeps a reference to a button in the member array, which lives exactly as
        // long as this strip.
        b.onClick = [this, &b] { buttonClicked(&b); };
    }
    zu::radiorow::connectEdges(buttons, false);
    zu::radiorow::prepareHiddenSlider(hiddenSlider, sliderName);
}

template <int N, typename Look>
void CenterRadioStrip<N, Look>::bindValue(juce::ValueTree tree, const juce::String& id, float defaultValue)
{
    // A range of 0..N-1 with step 1 makes the hidden slider hold whole button indices: 0..5 on the
    // direction strip and 0..4 on the octave strip.
    attacher->attachToSlider(tree, juce::Identifier(id), defaultValue,
                             juce::NormalisableRange<double>(0.0, N - 1.0, 1.0), hiddenSlider);
    // Clamped so a stored value outside the row still lights an end button. For example, 9 on the
    // octave strip lights index 4 ("+2") and -1 lights index 0.
    currentIndex = juce::jlimit(0, N - 1, (int) hiddenSlider.getValue());
    // Lit without notification so binding neither runs onClick nor writes the value back into the
    // tree.
    buttons[(size_t) currentIndex].setToggleState(true, juce::dontSendNotification);
}

template <int N, typename Look> void CenterRadioStrip<N, Look>::buttonClicked(juce::Button* button)
{
    zu::radiorow::selectFromClick(button, currentIndex, hiddenSlider);
}

template <int N, typename Look> void CenterRadioStrip<N, Look>::timerCallback(int)
{
    // Runs 100 ms after the last change, because each change restarts the timer. Stopping it makes
    // a burst of changes produce exactly one follow.
    zu::radiorow::followSlider(hiddenSlider, currentIndex, buttons);
    stopTimer(followTimer);
}

// The template members are defined in this file, so only these two instantiations exist. A strip
// with any other size or look would not link.
template class CenterRadioStrip<CenterDirButton::numButtons, ZuCLAF_DirButton>;
template class CenterRadioStrip<CenterOctButton::numButtons, ZuCLAF_OctButton>;

//==============================================================================
const std::array<const char*, CenterDirButton::numButtons> CenterDirButton::texts{">", "<", "><1", "><2", "?", "??"};
// Entries are in the same order as texts, so tooltip k describes "dir" value k.
const std::array<const char*, CenterDirButton::numButtons> CenterDirButton::tooltips{
    "Forward direction,  e.g. 1 > 2 > 3 > 4...",
    "Backward direction,  e.g. 4 > 3 > 2 > 1...",
    "Forward/Back direction,  e.g. 1 > 2 > 3 > 4 > 3 > 2 > 1 > 2...",
    "Forward/Back direction2,  e.g. 1 > 2 > 3 > 4 > 4 > 3 > 2 > 1 > 1 > 2...",
    "Random direction",
    "Random direction without repeating same step"};

// Font scale 0.8 and hidden-slider name "DirButton". The colours set below are replaced whenever
// setSkinMode runs.
CenterDirButton::CenterDirButton() : CenterRadioStrip(texts, 0.8f, "DirButton")
{
    for (size_t k = 0; k < buttons.size(); ++k)
    {
        auto& b = buttons[k];
        b.setTooltip(tooltips[k]);
        ZuStyle::set(b, ZuStyle::fontface, "SemiBold");
        ZuStyle::setColour(b, ZuStyle::bgcolor, baseColor);
        ZuStyle::setReal(b, ZuStyle::curvefactor, 3.0f);
        ZuStyle::setColour(b, ZuStyle::outlinecolor, juce::Colour(0xff000000));
        b.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::pitchUnitColor));
        b.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff262626));
        b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff808080));
        b.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::buttonTextOnColor));
    }
    // Slider callbacks restart the follow timer, just as the Value listener added in setAttachment
    // does.
    hiddenSlider.addListener(this);
    addAndMakeVisible(modPair);
    modPair.setBgColor(entry(ThemeEntry::unitAreaBgColor));
    modPair.setThumbColor(entry(ThemeEntry::unitModKnobColor));
}

void CenterDirButton::setAttachment(juce::ValueTree unitTree, juce::String prefix)
{
    // The direction property and its two modulation slots share one id, prefix + "dir".
    const auto id = prefix + "dir";
    bindValue(unitTree, id, 0.0f);
    modPair.setAttachment(unitTree, id);
    hiddenSlider.getValueObject().addListener(this);
    // Starts the first follow so the lit button matches the bound value once binding has settled.
    startTimer(followTimer, followDelayMs);
}

void CenterDirButton::setSkinMode(int skin)
{
    skinMode = skin;
    baseColor = entry(ThemeEntry::unitBgColor);
    auto unitColour = entry(ThemeEntry::pitchUnitColor);
    // A negative kind means the strip sits outside any unit, so the pitch unit's settings colour
    // is used. The theme's pitch colour is kept when no settings colour exists.
    const int kind = enclosingUnitKind(*this);
    if (const auto fromSettings = settingsColourOfKind(*this, kind < 0 ? zu::units::pitch : kind))
        unitColour = *fromSettings;
    for (auto& b : buttons)
    {
        ZuStyle::setColour(b, ZuStyle::bgcolor, baseColor);
        ZuStyle::setColour(b, ZuStyle::outlinecolor, juce::Colour(0xff000000));
        b.setColour(juce::TextButton::buttonOnColourId, unitColour);
        b.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::dirButtonColor));
        b.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::dirButtonTextOffColor));
        b.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::dirButtonTextOnColor));
    }
    modPair.setBgColor(baseColor);
    modPair.setThumbColor(entry(ThemeEntry::unitModKnobColor));
    repaint();
}

void CenterDirButton::resized()
{
    // Example with W=202, H=20: w=200, pairWidth=min(44,200)=44 at x=157. rest=156,
    // row=156-max(2,7)=149, bw=23, bh=18, firstX=(149-138-5)/2+1=4. The buttons then sit at x=4,
    // 28, …, 124 with 1 px gaps.
    const int W = getWidth(), H = getHeight();
    const int w = juce::jmax(0, W - 2);
    const int pairWidth = juce::jmin((int) (H * 2.2), w);
    modPair.setBounds(1 + w - pairWidth, 0, pairWidth, H);
    const int rest = w - pairWidth;
    const int row = juce::jmax(0, rest - juce::jmax(2, (int) (rest * 0.05)));
    // Six buttons at 16% each fill 96% of the row. The remainder, minus the five 1 px gaps, is
    // split evenly on both sides.
    const int bw = (int) (row * 0.16);
    const int bh = H < 2 ? 0 : H - 2;
    const int firstX = (int) ((row - numButtons * bw - (numButtons - 1)) * 0.5) + 1;
    for (int k = 0; k < numButtons; ++k)
        buttons[(size_t) k].setBounds(firstX + k * (bw + 1), 1, bw, bh);
}

//==============================================================================
const std::array<const char*, CenterOctButton::numButtons> CenterOctButton::texts{"-2", "-1", "0", "+1", "+2"};

// Font scale 0.9 and hidden-slider name "Octave".
CenterOctButton::CenterOctButton() : CenterRadioStrip(texts, 0.9f, "Octave")
{
    for (auto& b : buttons)
    {
        b.setTooltip(tooltip);
        ZuStyle::setColour(b, ZuStyle::bgcolor, baseColor);
        ZuStyle::setColour(b, ZuStyle::outlinecolor, entry(ThemeEntry::unitAreaBgColor));
        ZuStyle::setColour(b, ZuStyle::focuscolor, entry(ThemeEntry::pitchUnitColor));
        b.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::pitchUnitColor));
        b.setColour(juce::TextButton::buttonColourId, baseColor.brighter(0.2f));
        b.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::selectorTextOffColor));
        b.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::buttonTextOnColor));
    }
}

void CenterOctButton::setAttachment(juce::ValueTree unitTree, juce::String id)
{
    // The default of 2 is index 2, the "0" button, so a step with no stored octave is not shifted.
    bindValue(unitTree, id, 2.0f);
    startTimer(followTimer, followDelayMs);
    hiddenSlider.addListener(this);
    hiddenSlider.getValueObject().addListener(this);
}

void CenterOctButton::setSkinMode(int skin)
{
    skinMode = skin;
    baseColor = entry(ThemeEntry::unitBgColor);
    // Octave steps exist in pitch and octave-transpose units only.
    const int kind = enclosingUnitKind(*this) <= zu::units::pitch ? zu::units::pitch : zu::units::octTp;
    if (const auto fromSettings = settingsColourOfKind(*this, kind))
        unitColor = *fromSettings;
    for (auto& b : buttons)
    {
        ZuStyle::setColour(b, ZuStyle::bgcolor, entry(ThemeEntry::unitBoxBgColor));
        ZuStyle::setColour(b, ZuStyle::outlinecolor, entry(ThemeEntry::unitAreaBgColor).brighter(0.1f));
        b.setColour(juce::TextButton::buttonColourId, baseColor.brighter(0.2f));
        b.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::selectorTextOffColor));
        b.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::buttonTextOnColor));
    }
    // Runs after the loop because the on-colour depends on both unitColor and the range state.
    applyFocusColour();
    repaint();
}

void CenterOctButton::setStepRngState(bool stepInRange)
{
    inRange = stepInRange;
    applyFocusColour();
    repaint();
}

void CenterOctButton::applyFocusColour()
{
    const auto focus = focusColour();
    for (auto& b : buttons)
    {
        ZuStyle::setColour(b, ZuStyle::focuscolor, focus);
        // The lit button uses the focus colour brightened by 0.1, so it also dims when the step
        // leaves the play window.
        b.setColour(juce::TextButton::buttonOnColourId, focus.brighter(0.1f));
    }
}

void CenterOctButton::resized()
{
    // Example with width 102: w=100, bw=19, firstX=(100-95)/2+1=3. The buttons touch at x=3, 22,
    // 41, 60, 79 and take 95% of the width, centred.
    const int w = juce::jmax(0, getWidth() - 2);
    const int bw = (int) (w * 0.19);
    const int bh = juce::jmax(0, getHeight() - 2);
    const int firstX = (int) ((w - numButtons * bw) * 0.5) + 1;
    for (int k = 0; k < numButtons; ++k)
        buttons[(size_t) k].setBounds(firstX + k * bw, 1, bw, bh);
}
