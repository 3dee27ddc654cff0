// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardMenu_PopupWndw.h"

#include "ZuCallOut.h"
#include "ZuStyleProps.h"

namespace
{
// Converts to float, scales, then truncates toward zero, so scaled(100, 0.131f) gives 13, not 14.
int scaled(int length, float factor)
{
    return (int) ((float) length * factor);
}
} // namespace

//==============================================================================
KeyboardMenu_PopupWndw_KeyPanel::KeyboardMenu_PopupWndw_KeyPanel(juce::Colour colour)
    : KeyboardMenu_PopupWndw_KeyPanel(colour, 1)
{
}

// firstNoteIndex is the menu index that maps to pitch class 0. The first panel passes 1, which
// leaves index 0 meaning no note at all; KeyboardMenu_PopupWndw_KeyPanel2 passes 0.
KeyboardMenu_PopupWndw_KeyPanel::KeyboardMenu_PopupWndw_KeyPanel(juce::Colour colour, int firstNoteIndex)
    : noteIndexOffset(firstNoteIndex)
{
    const auto popupBg = themeColour(colorTheme->popupBgColor);
    // The two panels use different white-key shades, chosen by the same offset that sets their
    // index mapping.
    const juce::Colour whiteKeyColour(firstNoteIndex == 1 ? 0xff959595 : 0xff808080);
    // Slots 0 to numWhiteKeys-1 are white keys and the rest are black. keyOrder maps each slot to
    // its pitch class.
    for (int j = 0; j < numKeys; ++j)
    {
        auto& key = keys[(size_t) j];
        const bool white = j < numWhiteKeys;
        addAndMakeVisible(key);
        key.setButtonText({});
        // Sharing radio group 1000 means lighting one key turns off whichever key was lit, so at
        // most one pitch class is selected.
        key.setRadioGroupId(1000, juce::sendNotification);
        // Points at a look-and-feel the panel holds, so the destructor has to clear it again.
        key.setLookAndFeel(&keyLookAndFeel.get());
        key.setClickingTogglesState(true);
        key.setTooltip({});
        ZuStyle::setColour(key, ZuStyle::bgcolor, popupBg);
        key.setColour(juce::TextButton::buttonOnColourId, colour);
        key.setColour(juce::TextButton::buttonColourId, white ? whiteKeyColour : popupBg);
        key.setColour(juce::TextButton::textColourOffId, white ? juce::Colour(0xff101010) : juce::Colour(0xff808080));
        key.setColour(juce::TextButton::textColourOnId, popupBg);
        // A click only reports upward; keyClicked reads back the lit key rather than taking the
        // clicked one as an argument.
        key.onClick = [this] { keyClicked(); };
    }
}

// Sets each key's look-and-feel back to none, so no key still points at the panel's look-and-feel
// while members are torn down.
KeyboardMenu_PopupWndw_KeyPanel::~KeyboardMenu_PopupWndw_KeyPanel()
{
    for (auto& key : keys)
        key.setLookAndFeel(nullptr);
}

void KeyboardMenu_PopupWndw_KeyPanel::keyClicked()
{
    // Does nothing when the panel is not inside a KeyboardMenu_PopupWndw. Otherwise the picker
    // combines the lit key with its octave and writes the combo index.
    if (auto* picker = findParentComponentOfClass<KeyboardMenu_PopupWndw>())
        picker->updateMenuSelectedIndex();
}

// Linear search of keyOrder. The slot whose entry equals pitchClass is the key to light.
juce::TextButton& KeyboardMenu_PopupWndw_KeyPanel::getKeyForPitchClass(int pitchClass) noexcept
{
    for (size_t j = 0; j < keyOrder.size(); ++j)
        if (keyOrder[j] == pitchClass)
            return keys[j];
    // An unmatched pitch class falls back to the first slot rather than failing.
    return keys.front();
}

// Only the pitch class is applied here; the octave part of the index is left to the picker's
// octave selector.
void KeyboardMenu_PopupWndw_KeyPanel::setCurSelectedMenuIndex(int index, bool notify)
{
    selectedMenuIndex = index;
    // An index below the offset means no note. For the first panel that is index 0, so every key
    // goes off.
    if (index < noteIndexOffset)
    {
        for (auto& key : keys)
            key.setToggleState(false, juce::dontSendNotification);
    }
    else
    {
        // Worked example with offset 1 and index 62: (62 - 1) % 12 = 1, which is the second pitch
        // class.
        const int pitchClass = (index - noteIndexOffset) % 12;
        getKeyForPitchClass(pitchClass)
            .setToggleState(true, notify ? juce::sendNotification : juce::dontSendNotification);
    }
    updateKeyButtonDisp();
}

void KeyboardMenu_PopupWndw_KeyPanel::updateKeyButtonDisp()
{
    for (size_t j = 0; j < keys.size(); ++j)
    {
        // Writes the name of each slot's pitch class into the slot's dispnote style property, then
        // repaints so the label shows.
        ZuStyle::set(keys[j], ZuStyle::dispnote, names[keyOrder[j]]);
        keys[j].repaint();
    }
}

// Reports the pitch class of the lit key, or -1 when no key is lit. The picker treats -1 as
// selecting no note.
int KeyboardMenu_PopupWndw_KeyPanel::getCurNoteIndex() const
{
    for (size_t j = 0; j < keys.size(); ++j)
        if (keys[j].getToggleState())
            return keyOrder[j];
    return -1;
}

void KeyboardMenu_PopupWndw_KeyPanel::paint(juce::Graphics& g)
{
    g.fillAll(themeColour(colorTheme->popupBgColor));
}

// Leaves a 2 px border, then centres seven white keys of width kw with 2 px gaps, a total span of
// 7·kw + 12. For W = 200: kw = 26, span = 194, x0 = x + 2 + 3.
void KeyboardMenu_PopupWndw_KeyPanel::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY();
    const int W = juce::jmax(b.getWidth() - 4, 0), H = juce::jmax(b.getHeight() - 4, 0);
    const int kw = scaled(W, 0.131f);
    const int x0 = x + 2 + (int) ((float) (W - 7 * kw - 12) * 0.5f);
    for (int i = 0; i < numWhiteKeys; ++i)
        keys[(size_t) i].setBounds(x0 + i * (kw + 2), y + 2, kw, H);
    // C#, D#, F#, G#, A# over C, D, F, G, A.
    constexpr std::array<int, 5> whiteBelow{0, 1, 3, 4, 5};
    // Each black key starts half a white key plus 2 px into the white key below it, is 2 px
    // narrower, and is 40% shorter. For H = 100 that leaves a height of 60.
    for (size_t k = 0; k < whiteBelow.size(); ++k)
        keys[(size_t) numWhiteKeys + k].setBounds(keys[(size_t) whiteBelow[k]].getX() + (int) ((float) kw * 0.5f) + 2,
                                                  y + 2, juce::jmax(kw - 2, 0), H - scaled(H, 0.4f));
}

// With offset 0 every menu index maps to a pitch class, so this panel has no index for "no note".
KeyboardMenu_PopupWndw_KeyPanel2::KeyboardMenu_PopupWndw_KeyPanel2(juce::Colour colour)
    : KeyboardMenu_PopupWndw_KeyPanel(colour, 0)
{
}

// Stores the colour and repaints the "on" state of every key with it.
void KeyboardMenu_PopupWndw_KeyPanel2::setBaseColor(const juce::Colour& colour)
{
    keyBaseColour = colour;
    for (int j = 0; j < numKeys; ++j)
        getKey(j).setColour(juce::TextButton::buttonOnColourId, colour);
}

//==============================================================================
namespace
{
// Picks the panel subclass by pair. Only the index offset and the white-key shade differ between
// them.
std::unique_ptr<KeyboardMenu_PopupWndw_KeyPanel> makeKeyPanel(bool secondPair, juce::Colour colour)
{
    if (secondPair)
        return std::make_unique<KeyboardMenu_PopupWndw_KeyPanel2>(colour);
    return std::make_unique<KeyboardMenu_PopupWndw_KeyPanel>(colour);
}

// The slots of these two tables line up with transposeButtons, edges and the onClick wiring in the
// constructor; slot 2 is the clear button.
const char* const transposeTexts[] = {"-12", "-1", "Clear", "+1", "+12"};
const char* const transposeTips[] = {"Shift all chord notes -12 semitones", "Shift all chord notes -1 semitone",
                                     "Clear selected note", "Shift all chord notes +1 semitone",
                                     "Shift all chord notes +12 semitones"};
} // namespace

KeyboardMenu_PopupWndw::KeyboardMenu_PopupWndw(juce::ComboBox& ownerBox, int index, juce::Colour colour)
    : KeyboardMenu_PopupWndw(ownerBox, index, colour, false)
{
}

// Builds the key panel first and selects the opening index without notification, so opening the
// picker does not write back to the combo box.
KeyboardMenu_PopupWndw::KeyboardMenu_PopupWndw(juce::ComboBox& ownerBox, int index, juce::Colour colour, bool second)
    : keyPanel(makeKeyPanel(second, colour)), octaveSelector(colour), owner(&ownerBox), openingIndex(index),
      secondPair(second)
{
    addAndMakeVisible(*keyPanel);
    keyPanel->setCurSelectedMenuIndex(openingIndex, false);

    addAndMakeVisible(octaveSelector);
    for (int i = 0; i < KeyboardMenu_OctButton::numOctaves; ++i)
        octaveSelector.getOctaveButton(i).setColour(juce::TextButton::buttonOnColourId, colour);

    // Opening index 0 or below defaults to octave 5. Otherwise the first pair uses (62 - 1) / 12 =
    // 5 and the second pair uses 62 / 12 = 5; both are clamped to maxOctave.
    int octave = 5;
    if (openingIndex > 0)
        octave = juce::jlimit(0, KeyboardMenu_OctButton::maxOctave,
                              secondPair ? openingIndex / 12 : (openingIndex - 1) / 12);
    octaveSelector.setValue((float) octave);

    const auto popupBg = themeColour(colorTheme->popupBgColor);
    using E = juce::Button::ConnectedEdgeFlags;
    // Each edges entry applies to the transpose button in the same slot, so the buttons draw as
    // one joined strip.
    const int allSides = E::ConnectedOnLeft | E::ConnectedOnRight | E::ConnectedOnTop | E::ConnectedOnBottom;
    const int edges[] = {E::ConnectedOnRight | E::ConnectedOnTop | E::ConnectedOnBottom, allSides, allSides,
                         E::ConnectedOnLeft | E::ConnectedOnTop | E::ConnectedOnBottom, allSides};
    // Every slot gets styled except the clear slot of the second pair, which is never made
    // visible.
    for (int i = 0; i < numTransposeButtons; ++i)
    {
        auto& b = transposeButtons[(size_t) i];
        // The second pair offers no way to clear: its third slot stays empty.
        if (secondPair && i == clearButton)
            continue;
        addAndMakeVisible(b);
        b.setButtonText(transposeTexts[i]);
        b.setLookAndFeel(&transposeLookAndFeel.get());
        b.setTooltip({});
        ZuStyle::setReal(b, ZuStyle::fontsize, 0.83f);
        ZuStyle::set(b, ZuStyle::istextdisp, 1);
        ZuStyle::setColour(b, ZuStyle::bgcolor, popupBg);
        ZuStyle::set(b, ZuStyle::svgflag, 0);
        ZuStyle::setColour(b, ZuStyle::outlinecolor, juce::Colour(secondPair ? 0xff484848 : 0xff434343));
        b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffb0b0b0));
        b.setColour(juce::TextButton::buttonColourId, popupBg.withAlpha(0.0f));
        b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffa0a0a0));
        b.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff000000));
        b.setConnectedEdges(edges[i]);
        b.setTooltip(transposeTips[i]);
    }
    // The outer buttons change the octave and the inner ones step a semitone.
    transposeButtons[0].onClick = [this] { octaveDown(); };
    transposeButtons[1].onClick = [this] { tpButtonClicked(false); };
    // Only the first pair has a clear handler; the second pair's clear slot has no callback.
    if (!secondPair)
        transposeButtons[clearButton].onClick = [this] { clear(); };
    transposeButtons[3].onClick = [this] { tpButtonClicked(true); };
    transposeButtons[4].onClick = [this] { octaveUp(); };

    addAndMakeVisible(closeButton);
    closeButton.setButtonText("Close");
    closeButton.setLookAndFeel(&closeLookAndFeel.get());
    closeButton.setTooltip("Closes the chord edit window");
    closeButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffc0c0c0));
    closeButton.setColour(juce::TextButton::buttonColourId, popupBg);
    closeButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff606060));
    closeButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0x00000000));
    // Close only dismisses the call-out; any selection has already gone to the combo box.
    closeButton.onClick = [this] { zu::callout::dismissEnclosing(*this); };
}

// Resets the look-and-feel pointers of the transpose and close buttons before the window's members
// go.
KeyboardMenu_PopupWndw::~KeyboardMenu_PopupWndw()
{
    for (auto& b : transposeButtons)
        b.setLookAndFeel(nullptr);
    closeButton.setLookAndFeel(nullptr);
}

void KeyboardMenu_PopupWndw::octaveDown()
{
    // Only moves the octave selector. Unlike tpButtonClicked, it does not call
    // updateMenuSelectedIndex itself.
    octaveSelector.setOctShift(false);
}

void KeyboardMenu_PopupWndw::octaveUp()
{
    octaveSelector.setOctShift(true);
}

void KeyboardMenu_PopupWndw::clear()
{
    // Index 0 is below the first panel's offset, so every key goes off. The following update then
    // finds no lit key and selects item 0.
    keyPanel->setCurSelectedMenuIndex(0, true);
    updateMenuSelectedIndex();
}

void KeyboardMenu_PopupWndw::updateMenuSelectedIndex()
{
    // owner is checked through getComponent, so a combo box that has gone makes this return
    // without effect.
    auto* box = owner.getComponent();
    if (box == nullptr)
        return;
    const int pitchClass = keyPanel->getCurNoteIndex();
    int index = 0;
    if (pitchClass >= 0)
    {
        // First pair, octave 5 with C# (pitch class 1): 61 + 1 = 62. Second pair: 61. Octave 10
        // with B gives 131, which the caps lower to 128 or 127.
        index = octaveSelector.getCurrentOctave() * 12 + pitchClass;
        index = secondPair ? juce::jmin(index, 127) : juce::jmin(index + 1, 128);
    }
    // The change is sent asynchronously.
    box->setSelectedItemIndex(index, juce::sendNotificationAsync);
}

void KeyboardMenu_PopupWndw::tpButtonClicked(bool up)
{
    const int p = keyPanel->getCurNoteIndex();
    // With no key lit, there is nothing to step; the combo box is only resynchronised, to item 0.
    if (p < 0)
    {
        updateMenuSelectedIndex();
        return;
    }
    int next = 0;
    if (up)
    {
        // Stepping up from B (11) also moves the octave up and wraps to 0; stepping down from C
        // (0) moves the octave down and wraps to 11.
        if (p == 11)
            octaveSelector.setOctShift(true);
        next = (p + 1) % 12;
    }
    else
    {
        if (p == 0)
        {
            octaveSelector.setOctShift(false);
            next = 11;
        }
        else
        {
            next = p - 1;
        }
    }
    // Turns the pitch class back into a panel index by adding the pair's offset. On the first
    // pair, next 0 becomes index 1.
    keyPanel->setCurSelectedMenuIndex(next + (secondPair ? 0 : 1), true);
    updateMenuSelectedIndex();
}

void KeyboardMenu_PopupWndw::paint(juce::Graphics& g)
{
    g.fillAll(themeColour(colorTheme->popupBgColor));
}

void KeyboardMenu_PopupWndw::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // Margins are 4% of the width and 9.5% of the height, each at least 2 px. For 400×200: mx =
    // 16, my = 19, W = 368, H = 162.
    const int mx = juce::jmax(scaled(w, 0.04f), 2), my = juce::jmax(scaled(h, 0.095f), 2);
    const int W = juce::jmax(w - 2 * mx, 0), H = juce::jmax(h - 2 * my, 0);

    // The key panel takes the top half of the inner height, inset by 10% of W on each side.
    // Example: kh = 81, kx = 36, width 296.
    const int kh = juce::jmin(scaled(H, 0.5f), H);
    const int kx = scaled(W, 0.1f);
    keyPanel->setBounds(x + mx + kx, y + my, juce::jmax(W - 2 * kx, 0), kh);

    const int stripX = keyPanel->getRight() + 2;
    // The close strip spans from just right of the key panel to the right edge, starting at 6% of
    // the height, with a height of 30% of the key panel's height. The button is inset 10% within
    // it.
    const juce::Rectangle<int> strip(stripX, scaled(h, 0.06f), x + w - keyPanel->getRight() - 2, scaled(kh, 0.3f));
    closeButton.setBounds(strip.reduced(scaled(strip.getWidth(), 0.1f), scaled(strip.getHeight(), 0.1f)));

    // Below the keys come a gap, the octave selector at 60% of what remains, another gap, and then
    // the transpose row.
    juce::Rectangle<int> rest(x + mx, y + my + kh, W, H - kh);
    const int g = juce::jmax(scaled(rest.getHeight(), 0.11f), 2);
    rest.removeFromTop(juce::jmin(g, rest.getHeight()));
    octaveSelector.setBounds(rest.removeFromTop(juce::jmin(scaled(rest.getHeight(), 0.6f), rest.getHeight())));
    rest.removeFromTop(juce::jmin(g, rest.getHeight()));

    // Five buttons of 19% of W with 1 px gaps, centred. W = 368 gives bw = 69, span 349, firstX =
    // x + 16 + 9.
    const int bw = scaled(W, 0.19f);
    const int firstX = x + mx + (int) ((float) (W - 5 * bw - 4) * 0.5f);
    for (int i = 0; i < numTransposeButtons; ++i)
        transposeButtons[(size_t) i].setBounds(firstX + i * (bw + 1), rest.getY(), bw, rest.getHeight());
}

// Builds the second-pair variant, which uses the offset-0 panel and has no clear button.
KeyboardMenu_PopupWndw2::KeyboardMenu_PopupWndw2(juce::ComboBox& ownerBox, int index, juce::Colour colour)
    : KeyboardMenu_PopupWndw(ownerBox, index, colour, true)
{
}
