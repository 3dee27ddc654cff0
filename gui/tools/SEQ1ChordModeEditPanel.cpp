// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1ChordModeEditPanel.h"

#include "PluginSettingState.h"
#include "ZuCallOut.h"
#include "ZuConvert.h"
#include "ZuStyleProps.h"
#include "ZuToolsCommon.h"
#include "ZumiraboxAudioProcessorEditor.h"

#include <algorithm>

namespace
{
// Fixed colours for keys, pickers and labels. Unlike the theme, they do not change with the skin.
const juce::Colour keyOffWhite{0xff808080};
const juce::Colour keyOffBlack{0xff101010};
const juce::Colour keyText{0xff202020};
const juce::Colour blackKeyTextOff{0xff707070};
const juce::Colour outline{0xff707070};
const juce::Colour pickerText{0xffc0c0c0};
const juce::Colour labelText{0xff606060};
const juce::Colour separatorColour{0xff606060};
// Shared by all four preset row buttons. The Preset button later gets its own.
const char* const cycleTooltip = "Cycle through all saved presets";

// Generator chord types in picker order; the semitone lists are the chord
// table's, the same twenty the engine plays.
const std::array<const char*, zu::tools::numChordTypes> chordTypeNames{
    "Major",     "Major 6th", "Major 7th", "Major 9th",  "Minor",          "Minor 6th", "Minor 7th",
    "Minor 9th", "7th",       "9th",       "add9",       "madd9",          "7-5",       "sus4",
    "7sus4",     "sus2",      "7sus2",     "Diminished", "Diminished 7th", "Argumented"};

// A note picker value that stands for "no note" while sorting: above every note.
constexpr int sortNoNote = 500;
// rootInvButtonClicked leaves a chord unchanged when its lowest picker index is above this.
constexpr int highestInvertible = 115;

// Every fractional size in this file goes through this, by way of double.
int trunc(float v)
{
    return zu::toIntSaturating((double) v);
}
} // namespace

// Built once, on the first call. Row t holds the semitone offsets above the root for chord picker
// item t. Each row has three to five entries, so it never needs more than five pickers.
const std::vector<std::vector<int>>& SEQ1ChordModeEditPanel::chordTable()
{
    static const std::vector<std::vector<int>> table{{0, 4, 7},     {0, 4, 7, 9},      {0, 4, 7, 11}, {0, 4, 7, 11, 14},
                                                     {0, 3, 7},     {0, 3, 7, 9},      {0, 3, 7, 10}, {0, 3, 7, 10, 14},
                                                     {0, 4, 7, 10}, {0, 4, 7, 10, 14}, {0, 4, 7, 14}, {0, 3, 7, 14},
                                                     {0, 4, 6, 10}, {0, 5, 7},         {0, 5, 7, 10}, {0, 2, 7},
                                                     {0, 2, 7, 10}, {0, 3, 6},         {0, 3, 6, 9},  {0, 4, 8}};
    return table;
}

SEQ1ChordModeEditPanel::SEQ1ChordModeEditPanel(ChordModePanelBase& ownerPanel, juce::Value note1, juce::Value note2,
                                               juce::Value note3, juce::Value note4, juce::Value note5,
                                               juce::Colour colour)
    : owner(&ownerPanel), accent(colour), octaveOffset(zu::tools::octaveNumberOffset())
{
    presetExtension = ".chord";
    // The editor is never re-skinned: it always reads the first skin.
    const auto popupFill = colorTheme->popupBgColor[0];

    for (int i = 0; i < numWhiteKeys + numBlackKeys; ++i)
    {
        // White keys come first in i, then black. Pitch classes come from keyOrder: its first
        // seven entries repeat for white keys and the next five for black.
        const bool white = i < numWhiteKeys;
        auto& key = white ? whiteKeys[(size_t) i] : blackKeys[(size_t) (i - numWhiteKeys)];
        const int pitchClass =
            white ? zu::tools::keyOrder[(size_t) (i % 7)] : zu::tools::keyOrder[(size_t) (7 + (i - numWhiteKeys) % 5)];
        addAndMakeVisible(key);
        key.setLookAndFeel(&keyLook.get());
        // A display only: clicks fall through to the panel.
        key.setInterceptsMouseClicks(false, false);
        zu::tools::noFocus(key);
        ZuStyle::setColour(key, ZuStyle::bgcolor, popupFill);
        ZuStyle::setReal(key, ZuStyle::fontsize, 1.0f);
        // The key's colour flag and note text, for its look and feel.
        ZuStyle::set(key, ZuStyle::wkeyflag, white ? 1 : 0);
        ZuStyle::set(key, ZuStyle::dispnote, zu::tools::noteName(pitchClass));
        // A lit key uses the accent colour.
        key.setColour(juce::TextButton::buttonOnColourId, accent.brighter(0.2f));
        key.setColour(juce::TextButton::buttonColourId, white ? keyOffWhite : keyOffBlack);
        key.setColour(juce::TextButton::textColourOffId, white ? keyText : blackKeyTextOff);
        key.setColour(juce::TextButton::textColourOnId, keyText);
    }

    const std::array<juce::Value*, numNotes> values{&note1, &note2, &note3, &note4, &note5};
    for (int k = 0; k < numNotes; ++k)
    {
        auto& picker = notePickers[(size_t) k];
        addAndMakeVisible(picker);
        picker.setLookAndFeel(&pickerLook.get());
        zu::tools::noFocus(picker);
        picker.setColour(juce::ComboBox::backgroundColourId, popupFill);
        picker.setColour(juce::ComboBox::outlineColourId, outline);
        picker.setColour(juce::ComboBox::textColourId, pickerText);
        picker.colour = accent;
        zu::tools::addNoteItems(picker, octaveOffset);
        // A change only restarts the redraw timer. When one action changes several pickers, the
        // keyboard is redrawn once, after the last change.
        picker.onChange = [this] { startTimer(redrawTimer, redrawDelayMs); };
        // Both sides now show, and write, one value.
        picker.getSelectedIdAsValue().referTo(*values[(size_t) k]);
        // Selecting the shared value's id shows it at once, without running onChange.
        picker.setSelectedId((int) values[(size_t) k]->getValue(), juce::dontSendNotification);
    }

    for (int k = 0; k < numNotes; ++k)
    {
        auto& label = noteLabels[(size_t) k];
        addAndMakeVisible(label);
        label.setLookAndFeel(&labelLook.get());
        ZuStyle::setColour(label, ZuStyle::bgcolor, popupFill);
        label.setColour(juce::Label::backgroundColourId, popupFill);
        label.setColour(juce::Label::textColourId, labelText);
        label.setJustificationType(juce::Justification::centredLeft);
        label.setText("Note" + juce::String(k + 1), juce::dontSendNotification);
        label.setInterceptsMouseClicks(false, false);
        zu::tools::noFocus(label);
    }

    // The keys show the chord the editor opens with.
    handleNoteDisp();

    static const std::array<const char*, numTransposeButtons> transposeTexts{"-12", "-1", "+1", "+12"};
    static const std::array<const char*, numTransposeButtons> transposeTips{
        "Shift all chord notes -12 semitones", "Shift all chord notes -1 semitone", "Shift all chord notes +1 semitone",
        "Shift all chord notes +12 semitones"};
    // Edges are set so the four transpose buttons, with Root Inv placed between them in resized,
    // join into one strip.
    static const std::array<int, numTransposeButtons> transposeEdges{
        juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop |
            juce::Button::ConnectedOnBottom,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop |
            juce::Button::ConnectedOnBottom,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom};
    for (int k = 0; k < numTransposeButtons; ++k)
    {
        auto& b = transposeButtons[(size_t) k];
        styleTextButton(b, 0.83f, false);
        b.setButtonText(transposeTexts[(size_t) k]);
        b.setConnectedEdges(transposeEdges[(size_t) k]);
        b.setTooltip(transposeTips[(size_t) k]);
        // k is captured by value, so each button passes its own position into transposeAmounts.
        b.onClick = [this, k] { chordShiftButtonClicked(k); };
    }

    styleTextButton(generateButton, 0.83f, false);
    generateButton.setButtonText("Generate");
    generateButton.setTooltip("Generates the chord notes");
    generateButton.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnBottom);
    generateButton.onClick = [this] { chordGenButtonClicked(); };
    styleTextButton(rootInvButton, 0.83f, false);
    rootInvButton.setButtonText("Root Inv");
    rootInvButton.setTooltip("Inverts the current chord");
    rootInvButton.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    rootInvButton.onClick = [this] { rootInvButtonClicked(); };

    // Binds each member button to its text and tooltip, so one loop styles all four.
    struct IconButton
    {
        juce::TextButton& button;
        const char* text;
        const char* tooltip;
    };
    for (const auto& icon : {IconButton{closeButton, "Close", "Closes the chord edit window"},
                             IconButton{sortButton, "Sort", "Sorts the chord notes"},
                             IconButton{eraserButton, "Eraser", "Clear the chord notes"},
                             IconButton{keyButton, "Key",
                                        "You can set the chord notes via midi keyboard,  1, Turn on this button, 2, "
                                        "Press your midi keyboard keys"}})
    {
        auto& b = icon.button;
        addAndMakeVisible(b);
        b.setLookAndFeel(&iconLook.get());
        zu::tools::noFocus(b);
        b.setButtonText(icon.text);
        b.setTooltip(icon.tooltip);
        ZuStyle::setColour(b, ZuStyle::bgcolor, popupFill);
        b.setColour(juce::TextButton::buttonColourId, popupFill);
        b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffc0c0c0));
        b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff707070));
        // Transparent "on" text. Key overrides it below, since only Key toggles.
        b.setColour(juce::TextButton::textColourOnId, juce::Colour(0x00000000));
    }
    closeButton.onClick = [this] { exitWndw(&closeButton); };
    sortButton.onClick = [this] { sortButtonClicked(); };
    // Clears every picker to index 0, no note.
    eraserButton.onClick = [this] { initialize(); };
    keyButton.setClickingTogglesState(true);
    keyButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffdddddd));
    keyButton.onClick = [this] { keyButtonClicked(); };

    stylePicker(rootPicker, "Root", "Selects the root note");
    for (int p = 0; p < zu::tools::numPitchClasses; ++p)
        rootPicker.addItem(zu::tools::noteName(p), p + 1);
    stylePicker(octavePicker, "Oct", "Selects the octave of chord notes");
    // Item i is labelled for octave i - octaveOffset. Chord generation uses the item index i
    // itself as the octave, 12 semitones each.
    for (int i = 0; i < 10; ++i)
        octavePicker.addItem(zu::tools::octaveText(i - octaveOffset), i + 1);
    stylePicker(chordPicker, "Chord", "Selects the chord type");
    ZuStyle::setReal(chordPicker, ZuStyle::arrowsize, 0.1f);
    // Same order as chordTable's rows, so item index t picks row t.
    for (int t = 0; t < zu::tools::numChordTypes; ++t)
        chordPicker.addItem(chordTypeNames[(size_t) t], t + 1);
    // The generator starts at the first root, the default octave and the first chord type, without
    // notifications.
    rootPicker.setSelectedItemIndex(0, juce::dontSendNotification);
    octavePicker.setSelectedItemIndex(defaultOctaveIndex, juce::dontSendNotification);
    chordPicker.setSelectedItemIndex(0, juce::dontSendNotification);

    for (auto& b : presetRow)
    {
        styleTextButton(b, 0.85f, true);
        b.setTooltip(cycleTooltip);
    }
    // presetRow[0] opens the general menu. [1] opens the file list and shows the preset name, and
    // [2] and [3] step back and forward.
    auto& menuButton = presetRow[0];
    auto& presetButton = presetRow[1];
    menuButton.setButtonText("Menu");
    menuButton.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);
    menuButton.onClick = [this] { showPresetMenu(false); };
    // Clears the flag that styleTextButton set to 1 for this row.
    ZuStyle::set(presetButton, ZuStyle::svgflag, 0);
    presetButton.setButtonText("Preset");
    presetButton.setTooltip("Selects the chord preset");
    presetButton.setConnectedEdges(juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop);
    presetButton.onClick = [this] { showPresetMenu(true); };
    presetRow[2].setButtonText("<");
    presetRow[3].setButtonText(">");
    for (int i : {2, 3})
        presetRow[(size_t) i].setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight |
                                                juce::Button::ConnectedOnTop);
    presetRow[2].onClick = [this] { presetArrow(false); };
    presetRow[3].onClick = [this] { presetArrow(true); };
}

SEQ1ChordModeEditPanel::~SEQ1ChordModeEditPanel()
{
    stopTimer(redrawTimer);
    // However the editor ends (its box is usually gone before it), the owner
    // hears of it while it exists.
    if (auto* o = owner.getComponent())
        o->editPanelClosed();
}

// Common look of every text button. It also adds the button as a child, and icons sets svgflag to
// 1 or 0.
void SEQ1ChordModeEditPanel::styleTextButton(juce::TextButton& b, float fontSize, bool icons)
{
    const auto fill = colorTheme->popupBgColor[0];
    addAndMakeVisible(b);
    b.setLookAndFeel(&textButtonLook.get());
    zu::tools::noFocus(b);
    ZuStyle::setReal(b, ZuStyle::fontsize, fontSize);
    ZuStyle::set(b, ZuStyle::svgflag, icons ? 1 : 0);
    ZuStyle::setColour(b, ZuStyle::outlinecolor, outline);
    ZuStyle::setColour(b, ZuStyle::bgcolor, fill);
    b.setColour(juce::TextButton::buttonColourId, fill);
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffb0b0b0));
    b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff909090));
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff000000));
}

// Common look of the three generator pickers. "--" shows while nothing is selected.
void SEQ1ChordModeEditPanel::stylePicker(juce::ComboBox& box, const juce::String& name, const juce::String& tooltip)
{
    const auto fill = colorTheme->popupBgColor[0];
    addAndMakeVisible(box);
    box.setLookAndFeel(&generatorLook.get());
    zu::tools::noFocus(box);
    box.setName(name);
    box.setTooltip(tooltip);
    box.setEditableText(false);
    box.setJustificationType(juce::Justification::centredLeft);
    box.setScrollWheelEnabled(true);
    ZuStyle::setReal(box, ZuStyle::fontsize, 0.5f);
    ZuStyle::set(box, ZuStyle::fontface, "Medium");
    ZuStyle::set(box, ZuStyle::corner_r, 1);
    ZuStyle::set(box, ZuStyle::corner_b, 1);
    ZuStyle::setColour(box, ZuStyle::bgcolor, fill);
    box.setTextWhenNothingSelected("--");
    box.setColour(juce::ComboBox::textColourId, juce::Colour(0xffdddddd));
    box.setColour(juce::ComboBox::outlineColourId, outline);
    box.setColour(juce::ComboBox::backgroundColourId, fill);
    box.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xff999999));
}

void SEQ1ChordModeEditPanel::paint(juce::Graphics& g)
{
    g.fillAll(colorTheme->popupBgColor[0]);
    // The separator ticks built in resized are drawn over the background and under the children.
    if (!separatorPath.isEmpty())
    {
        g.setColour(separatorColour);
        g.fillPath(separatorPath);
    }
}

void SEQ1ChordModeEditPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Example with W 1000 and H 400: m is 16, the inner width 996 and the inner height 368. The
    // close button is 20 square at 962, 364.
    const int m = juce::jmax(2, trunc(0.041f * (float) H));
    const int Wi = juce::jmax(0, W - 4);
    const int Hi = juce::jmax(0, H - 2 * m);

    const int s = trunc(0.021f * (float) Wi);
    closeButton.setBounds(W - 2 - m - s, H - m - s, s, s);

    // The 128-key piano, centred, with one-pixel gaps.
    const int Hk = juce::jmin(Hi, trunc(0.33f * (float) Hi));
    // In the example, Hk is 121 and the gap g below the keys is 26. White keys are 12 wide (kw)
    // and 95 high (hw).
    const int g = juce::jmin(Hk, trunc(0.215f * (float) Hk));
    const int kw = trunc(0.0125f * (float) Wi);
    const int hw = Hk - g;
    // White keys, each kw wide with 1 pixel between, are centred in the inner width.
    const int keysX = 2 + zu::toIntSaturating((double) (Wi - numWhiteKeys * kw - (numWhiteKeys - 1)) * 0.5);
    const auto whiteX = [&](int i) { return keysX + i * (kw + 1); };
    for (int i = 0; i < numWhiteKeys; ++i)
        whiteKeys[(size_t) i].setBounds(whiteX(i), m, kw, hw);
    // Black key b starts over white key 7 * (b / 5) + blackOver[b % 5]. It is moved right by half
    // a key plus 2, is kw - 2 wide and 60% of the white height. So black key 7 sits over white key
    // 10.
    static constexpr std::array<int, 5> blackOver{0, 1, 3, 4, 5};
    const int blackH = hw - juce::jmin(hw, trunc(0.4f * (float) hw));
    for (int b = 0; b < numBlackKeys; ++b)
    {
        const int below = 7 * (b / 5) + blackOver[(size_t) (b % 5)];
        blackKeys[(size_t) b].setBounds(whiteX(below) + trunc(0.5f * (float) kw) + 2, m, juce::jmax(0, kw - 2), blackH);
    }

    separatorPath.clear();
    const float lineTop = (float) (m + hw + 1);
    const float lineBottom = lineTop + (float) juce::jmax(g - 2, 0);
    // Ticks in the gap under the keys: one at the left edge of every seventh white key from the
    // first, and one after the last.
    for (int i = 0; i < numWhiteKeys; i += 7)
        separatorPath.addLineSegment({(float) whiteX(i), lineTop, (float) whiteX(i), lineBottom}, 0.7f);
    const float lastRight = (float) (whiteX(numWhiteKeys - 1) + kw);
    separatorPath.addLineSegment({lastRight, lineTop, lastRight, lineBottom}, 0.7f);

    // Below the keys, 32% of the height goes to the note rows at the bottom and the rest to the
    // control rows. Both use only the middle half of the width, c off each side. In the example Hn
    // is 79, Hc 168, c 249 and Wc 498.
    const int yb = m + Hk;
    const int Hb = Hi - Hk;
    const int Hn = juce::jmin(Hb, trunc(0.32f * (float) Hb));
    const int Hc = Hb - Hn;
    const int c = trunc(0.25f * (float) Wi);
    const int Wc = Wi - 2 * c;

    // Note rows: labels over pickers, with Key to the left and Sort, Eraser
    // to the right.
    const int pw = trunc(0.15f * (float) Wc);
    const int pg = trunc(0.03f * (float) Wc);
    // Five pickers of 15% of Wc with 3% gaps, centred. In the example they are 74 wide from x 287,
    // with labels at y 307 and pickers at y 339, both 30 high. Sort and Eraser follow the fifth
    // picker, and Key sits left of the first.
    const int xs = 2 + c + trunc((float) (Wc - 5 * pw - 4 * pg) * 0.5f);
    const int lh = juce::jmax(0, juce::jmin(Hn - 4, trunc(0.4f * (float) (Hn - 4))));
    const int labelY = H - m - Hn + 2;
    const int pickerY = labelY + lh + 2;
    for (int k = 0; k < numNotes; ++k)
    {
        const int x = xs + k * (pw + pg);
        noteLabels[(size_t) k].setBounds(x, labelY, pw, lh);
        notePickers[(size_t) k].setBounds(x, pickerY, pw, lh);
    }
    const int bs = trunc(0.4f * (float) pw);
    const int iconGap = trunc(0.33f * (float) bs);
    const int sortX = xs + 5 * (pw + pg);
    sortButton.setBounds(sortX, pickerY, bs, lh);
    eraserButton.setBounds(sortX + bs + iconGap, pickerY, bs, lh);
    keyButton.setBounds(xs - bs - iconGap, pickerY, bs, lh);

    // Control rows: generator, transposition, presets.
    const int c2 = trunc(0.12f * (float) Wc);
    const int Wr = Wc - 2 * c2;
    const int u = trunc(0.19f * (float) Wr);
    // Controls use Wc less 12% on each side, on a grid of u = 19% of that. Root and octave take
    // one cell each, chord two and Generate one. In the example u is 72 from x0 320, with rows 33
    // high at y 170, 211 and 252.
    const int x0 = 2 + c + c2 + trunc((float) (Wr - 5 * u) * 0.5f);
    const int t = juce::jmin(Hc, trunc(0.2f * (float) Hc));
    const int R = Hc - t;
    const int rh = juce::jmin(R, trunc(0.25f * (float) R));
    const int v = juce::jlimit(2, 8, trunc(0.25f * (float) rh));
    // left tracks the height not yet given out, so later gaps and rows shrink to zero instead of
    // running into the note rows.
    int left = R - rh;

    int y = yb + t;
    rootPicker.setBounds(x0, y, u, rh);
    octavePicker.setBounds(x0 + u, y, u, rh);
    chordPicker.setBounds(x0 + 2 * u, y, 2 * u, rh);
    generateButton.setBounds(x0 + 4 * u, y, u, rh);

    const int v1 = juce::jmin(v, juce::jmax(0, left));
    left -= v1;
    y += rh + v1;
    const int h2 = juce::jmax(0, juce::jmin(rh, left));
    left -= h2;
    std::array<juce::TextButton*, 5> row2{&transposeButtons[0], &transposeButtons[1], &rootInvButton,
                                          &transposeButtons[2], &transposeButtons[3]};
    for (int i = 0; i < 5; ++i)
        row2[(size_t) i]->setBounds(x0 + i * u, y, u, h2);

    const int v2 = juce::jmin(v, juce::jmax(0, left));
    left -= v2;
    y += h2 + v2;
    const int h3 = juce::jmax(0, juce::jmin(h2, left));
    // Preset takes three cells, each arrow a quarter of two cells, and Menu the rest: 216, 36, 36
    // and 72 wide in the example.
    const int a = trunc(0.25f * (float) (2 * u));
    presetRow[1].setBounds(x0, y, 3 * u, h3);
    presetRow[2].setBounds(x0 + 3 * u, y, a, h3);
    presetRow[3].setBounds(x0 + 3 * u + a, y, a, h3);
    presetRow[0].setBounds(x0 + 3 * u + 2 * a, y, juce::jmax(0, 2 * u - 2 * a), h3);
}

void SEQ1ChordModeEditPanel::timerCallback(int id)
{
    // Timers are one-shot: each one is stopped when it fires.
    stopTimer(id);
    if (id == redrawTimer)
        handleNoteDisp();
}

void SEQ1ChordModeEditPanel::handleNoteDisp()
{
    // Every key goes dark, then each picker's note lights one key.
    for (auto& key : whiteKeys)
        key.setToggleState(false, juce::dontSendNotification);
    for (auto& key : blackKeys)
        key.setToggleState(false, juce::dontSendNotification);
    for (const int index : pickerIndices())
    {
        // Index 0 (no note) and -1 (nothing selected) are skipped, as is anything past the last
        // note.
        if (index < 1 || index > zu::tools::numMidiNotes)
            continue;
        // A picker index is note + 1. The key's place is its position among the octave's white or
        // black keys, plus 7 or 5 per octave, clamped to the last key. Index 61 is note 60, pitch
        // class 0, octave 5, so it lights white key keyIndexInColour[0] + 35.
        const int note = index - 1;
        const int pitchClass = note % 12, octave = note / 12;
        const int position = keyIndexInColour[(size_t) pitchClass];
        if (zu::tools::isWhiteKey(pitchClass))
            whiteKeys[(size_t) juce::jmin(numWhiteKeys - 1, position + 7 * octave)].setToggleState(
                true, juce::dontSendNotification);
        else
            blackKeys[(size_t) juce::jmin(numBlackKeys - 1, position + 5 * octave)].setToggleState(
                true, juce::dontSendNotification);
    }
}

std::array<int, SEQ1ChordModeEditPanel::numNotes> SEQ1ChordModeEditPanel::pickerIndices() const
{
    // -1 where nothing is selected, 0 for no note, note + 1 otherwise.
    std::array<int, numNotes> indices{};
    for (int k = 0; k < numNotes; ++k)
        indices[(size_t) k] = notePickers[(size_t) k].getSelectedItemIndex();
    return indices;
}

void SEQ1ChordModeEditPanel::setPickerIndex(int k, int index)
{
    // Sent with notification: onChange restarts the redraw timer, and the shared Value carries the
    // choice to the unit's note box.
    notePickers[(size_t) k].setSelectedItemIndex(index, juce::sendNotification);
}

void SEQ1ChordModeEditPanel::initialize()
{
    for (int k = 0; k < numNotes; ++k)
        setPickerIndex(k, 0);
}

// The timer stops before the call-out closes. The destructor then tells the owner.
void SEQ1ChordModeEditPanel::exitWndw(juce::Button*)
{
    stopTimer(redrawTimer);
    zu::callout::dismissEnclosing(*this);
}

void SEQ1ChordModeEditPanel::keyButtonClicked()
{
    // An editor given no chord slot (unitIndex outside 0..11) has nowhere to
    // capture into and leaves the target alone.
    if (unitIndex < 0 || unitIndex >= zu::tools::numPitchClasses)
        return;
    const bool on = keyButton.getToggleState();
    // Turning the button on makes the unit's index the capture target. Turning it off sets -1,
    // which clears the target.
    zu::tools::setChordNoteTarget(*this, on ? unitIndex : -1);
}

void SEQ1ChordModeEditPanel::showPresetMenu(bool filesOnly)
{
    auto* editor = zu::tools::editorOf(*this);
    if (editor == nullptr)
        return;
    // The folder is re-read from the settings on every open.
    presetFolder = zu::tools::settingsOf(*this)->customChordPresetFolder;
    const int w = editor->getWidth(), h = editor->getHeight();
    if (w <= 0 || h <= 0)
        return;

    auto& anchor = filesOnly ? presetRow[1] : presetRow[0];
    // The file list is slightly wider than the general menu: 20% against 18% of the editor width.
    const auto options =
        filesOnly ? zu::tools::menuOptionsAtMouse(anchor, trunc(0.2f * (float) w), trunc(0.02f * (float) w))
                  : zu::tools::menuOptionsAtMouse(anchor, trunc(0.18f * (float) w), trunc(0.018f * (float) w));
    // The menu returns at once. The SafePointer keeps a result that arrives after the panel is
    // gone from reaching it, and result 0, a dismissed menu, does nothing.
    juce::Component::SafePointer<SEQ1ChordModeEditPanel> self(this);
    getMyMenu(filesOnly, !filesOnly)
        .showMenuAsync(options,
                       [self, filesOnly](int result)
                       {
                           if (auto* panel = self.getComponent(); panel != nullptr && result > 0)
                               panel->menuHandler(result, panel->presetRow[filesOnly ? 1 : 0], panel);
                       });
    // Resets the anchor's drawn state once the menu is shown.
    anchor.setState(juce::Button::buttonNormal);
}

void SEQ1ChordModeEditPanel::presetArrow(bool next)
{
    presetSelectArrow(next, currentPresetPath, presetFolder, {});
}

void SEQ1ChordModeEditPanel::newPresetFolderPathIsSelected()
{
    if (auto* settings = zu::tools::settingsOf(*this))
    {
        // The chosen folder is written to the settings and saved to file.
        settings->customChordPresetFolder = presetFolder;
        settings->updateAndSaveSettingFile();
    }
}

juce::String SEQ1ChordModeEditPanel::tagForPresetName(const juce::String& presetName)
{
    juce::String tag;
    // Builds the XML tag. The first character kept must be an ASCII letter, '_' or ':'; later ones
    // may also be digits, '-' or '.'; anything else becomes '_'. "1 Jazz" becomes "__Jazz". An
    // empty name, or a tag still rejected, falls back to "Preset".
    for (auto p = presetName.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto ch = *p;
        const bool ascii = ch < 128;
        const bool start = ascii && (juce::CharacterFunctions::isLetter((char) ch) || ch == '_' || ch == ':');
        const bool body = start || (ascii && (juce::CharacterFunctions::isDigit((char) ch) || ch == '-' || ch == '.'));
        tag << ((tag.isEmpty() ? start : body) ? juce::String::charToString(ch) : juce::String("_"));
    }
    return juce::XmlElement::isValidXmlName(tag) ? tag : juce::String("Preset");
}

juce::XmlElement SEQ1ChordModeEditPanel::getXmlStateForSaveingPreset(const juce::String& presetName)
{
    juce::XmlElement xml(tagForPresetName(presetName));
    // The full name is kept as an attribute, since the tag may have lost characters.
    xml.setAttribute("presetname", presetName);
    const auto indices = pickerIndices();
    // Notes are saved as picker indexes under chordnote1 to chordnote5, the form
    // updateFxStateFromVt reads back.
    for (int k = 0; k < numNotes; ++k)
        xml.setAttribute("chordnote" + juce::String(k + 1), indices[(size_t) k]);
    // The Preset button shows the name just saved.
    presetRow[1].setButtonText(presetName);
    return xml;
}

void SEQ1ChordModeEditPanel::updateFxStateFromVt(juce::ValueTree tree, juce::String presetName)
{
    for (int k = 0; k < numNotes; ++k)
    {
        const juce::Identifier id("chordnote" + juce::String(k + 1));
        // A missing attribute clears that picker to 0, so loading a shorter chord leaves no stale
        // notes.
        setPickerIndex(k, tree.hasProperty(id) ? zu::parseLeadingInt(tree[id].toString()) : 0);
    }
    presetRow[1].setButtonText(presetName);
    presetRow[1].setState(juce::Button::buttonNormal);
}

void SEQ1ChordModeEditPanel::chordGenButtonClicked()
{
    // Nothing selected in root or octave counts as index 0. With no chord type, the pickers are
    // only cleared.
    const int root = juce::jmax(0, rootPicker.getSelectedItemIndex());
    const int octave = juce::jmax(0, octavePicker.getSelectedItemIndex());
    const int type = chordPicker.getSelectedItemIndex();
    for (int k = 0; k < numNotes; ++k)
        setPickerIndex(k, 0);
    const auto& table = chordTable();
    if (type < 0 || type >= (int) table.size())
        return;
    const auto& offsets = table[(size_t) type];
    for (size_t i = 0; i < offsets.size() && i < (size_t) numNotes; ++i)
    {
        // Root index 0, octave index 5 and type 0 (offsets 0, 4, 7) give notes 60, 64 and 67,
        // stored as indexes 61, 65 and 68. Notes above 127 are skipped and their pickers stay
        // empty: root 11 at octave 9 in type 3 keeps only 119, 123 and 126.
        const int note = 12 * octave + offsets[i] + root;
        if (note <= 127)
            setPickerIndex((int) i, note + 1);
    }
}

void SEQ1ChordModeEditPanel::chordShiftButtonClicked(int k)
{
    if (k < 0 || k >= numTransposeButtons)
        return;
    const int amount = transposeAmounts[(size_t) k];
    const auto indices = pickerIndices();
    for (int i = 0; i < numNotes; ++i)
    {
        const int index = indices[(size_t) i];
        // Empty pickers stay empty.
        if (index < 1)
            continue;
        // Notes wrap by 128 within 0..127. With an amount of +1, note 127 becomes 0; with -12,
        // note 5 becomes 121.
        int note = index - 1 + amount;
        if (note < 0)
            note += 128;
        if (note > 127)
            note -= 128;
        setPickerIndex(i, note + 1);
    }
}

void SEQ1ChordModeEditPanel::rootInvButtonClicked()
{
    std::vector<int> notes;
    // Only pickers holding a note count. With fewer than two there is nothing to invert.
    for (const int index : pickerIndices())
        if (index >= 1)
            notes.push_back(index);
    if (notes.size() < 2)
        return;
    std::sort(notes.begin(), notes.end());
    // After sorting, a chord whose lowest index is above highestInvertible is left as it is.
    if (notes.front() > highestInvertible)
        return;
    for (int k = 0; k < numNotes; ++k)
        setPickerIndex(k, 0);
    // The lowest index goes up 12 and the list is sorted again, then written from the first picker
    // with the rest cleared. So 61, 65, 68 becomes 65, 68, 73, and empty pickers in between are
    // closed up.
    notes.front() += 12;
    std::sort(notes.begin(), notes.end());
    for (size_t i = 0; i < notes.size(); ++i)
        setPickerIndex((int) i, notes[i]);
}

void SEQ1ChordModeEditPanel::sortButtonClicked()
{
    auto values = pickerIndices();
    // Empty pickers (0) become sortNoNote, so they sort after every note and are written back as
    // 0. For example, 0, 65, 61, 0, 68 becomes 61, 65, 68, 0, 0.
    for (auto& v : values)
        if (v == 0)
            v = sortNoNote;
    std::sort(values.begin(), values.end());
    for (int k = 0; k < numNotes; ++k)
        setPickerIndex(k, values[(size_t) k] == sortNoNote ? 0 : values[(size_t) k]);
}
