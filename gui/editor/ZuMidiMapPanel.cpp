// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMidiMapPanel.h"

#include "CenterPitchSeq_CtrlPanel1.h"
#include "PluginSettingState.h"
#include "ZuGlobalPanelParts.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
// The whole 0..127 range has 75 white keys, so numWhiteKeys times the key width is the full
// keyboard width resized lays out.
constexpr int numWhiteKeys = 75;
// The bracket drawn under the keyboard spans this many semitones from the selected base, matching
// the heading's "25 keys".
constexpr int transposeKeys = 25;
} // namespace

ZuMidiMapPanel::ZuMidiMapPanel(int baseNote)
{
    backgroundColour = juce::Colour(0xff131e2a).darker(0.2f);

    keyboard.setScrollButtonsVisible(false);
    keyboard.setAvailableRange(0, 127);
    keyboard.setLowestVisibleKey(0);
    // A proportion of 1.0 draws black keys at full key length.
    keyboard.setBlackNoteLengthProportion(1.0f);
    // The keyboard only displays. It takes no clicks for itself or its children and is kept from
    // taking focus.
    keyboard.setInterceptsMouseClicks(false, false);
    zu::global::keepFocusAway(keyboard);
    keyboard.setColour(juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour(0xffd0d0d0));
    keyboard.setColour(juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour(0xff040404));
    keyboard.setColour(juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour(0xff040404));
    keyboard.setColour(juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour(0xffe4dd43));
    // Fully transparent colours hide the hover overlay, scroll buttons and shadow.
    for (int id : {(int) juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
                   (int) juce::MidiKeyboardComponent::upDownButtonBackgroundColourId,
                   (int) juce::MidiKeyboardComponent::upDownButtonArrowColourId,
                   (int) juce::MidiKeyboardComponent::shadowColourId})
        keyboard.setColour(id, juce::Colour(0x00dddddd));
    // The labels on the keys are hidden; paint draws the C note names above the keyboard instead.
    keyboard.setColour(juce::MidiKeyboardComponent::textLabelColourId, juce::Colour(0x00000000));
    addAndMakeVisible(keyboard);

    addAndMakeVisible(heading);
    heading.setText("Midi Transpose (Uses 25 keys)", juce::dontSendNotification);
    heading.setLookAndFeel(&headingLook.get());
    heading.setEditable(false, false, false);
    heading.setJustificationType(juce::Justification::centred);
    ZuStyle::set(heading, ZuStyle::fontsize, 0.6);
    const auto headingBg = juce::Colour(0xff2e3d4a).darker(0.3f);
    ZuStyle::set(heading, ZuStyle::bgcolor, headingBg);
    heading.setColour(juce::Label::backgroundColourId, headingBg);
    heading.setColour(juce::Label::textColourId, juce::Colour(0xffeeeeee));

    addAndMakeVisible(selector);
    zu::global::keepFocusAway(selector);
    selector.setName({});
    selector.setLookAndFeel(&selectorLook.get());
    selector.setJustificationType(juce::Justification::centred);
    ZuStyle::set(selector, ZuStyle::fontsize, 0.75);
    ZuStyle::set(selector, ZuStyle::index, 0);
    selector.setColour(juce::ComboBox::backgroundColourId, backgroundColour.darker(0.5f));
    selector.setColour(juce::ComboBox::textColourId, colorTheme->single(ThemeSingle::chordLightColor));
    selector.setColour(juce::ComboBox::arrowColourId, colorTheme->single(ThemeSingle::chordLightColor).withAlpha(0.8f));

    // Every note name is filled, but the selector lists only every twelfth one, the C notes. Each
    // item's id is its note number plus 1, because id 0 means "nothing selected" in a ComboBox.
    for (int n = 0; n < (int) noteNames.size(); ++n)
        noteNames[(size_t) n] = CenterPitchSeq_CtrlPanel1::noteText(n);
    // For k = 2, the item shows noteNames[24] and has id 25.
    for (int k = 0; k < numSelectorItems; ++k)
        selector.addItem(noteNames[(size_t) (12 * k)], 12 * k + 1);

    // Showing the stored base stores nothing: a base that is no C note shows
    // an empty selector until the user picks one.
    selector.setSelectedId(juce::jlimit(0, 127, baseNote) + 1, juce::dontSendNotification);
    // The handler is set after the initial selection, which would not notify anyway.
    selector.onChange = [this] { selectorChanged(); };
}

ZuMidiMapPanel::~ZuMidiMapPanel()
{
    // Both look-and-feels are members. Detaching them here keeps the label and combo box from
    // pointing at one that is destroyed.
    heading.setLookAndFeel(nullptr);
    selector.setLookAndFeel(nullptr);
}

void ZuMidiMapPanel::selectorChanged()
{
    // The repaint comes first, so the bracket follows the selection even when no editor is
    // reachable.
    repaint();
    const auto access = zu::global::editorAccess(*this);
    if (!access)
        return;
    // The id minus 1 is the note. With no selection the id is 0, which gives -1 and is clamped to
    // 0.
    const int base = juce::jlimit(0, PluginSettingState::maxMidiTpNote, selector.getSelectedId() - 1);
    auto& settings = access->getSettings();
    // The base goes to the settings file and to the shared global data.
    settings.midiTpNote = base;
    settings.updateAndSaveSettingFile();
    access->getGlobalData().setMidiTpNote(base);
    // The call-out sits over the editor, beside its main panel.
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        if (auto* main = editor->getMainPanel())
            main->bottomPanel.mainPagePanel.octTpPanel.updateMidiTpLabel();
}

void ZuMidiMapPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The top 65% of the height holds the keyboard; the remaining V holds the heading and
    // selector. For h = 200, U = 130 and V = 70, and the divider line is drawn at y = 130.
    const int U = juce::jmin(h, (int) ((float) h * 0.65f));
    const int V = h - U;
    lineY = (float) U;
    lineX = 0.0f;
    lineWidth = (float) w;

    // The key width is 1.3% of 98% of the panel width, and at least 1. For w = 1000, kw = 12.74,
    // so the keyboard is 75 * 12.74 + 1 = 956.5 wide and centred.
    const float kw = juce::jmax(1.0f, juce::jmax(0.0f, (float) w * 0.98f) * 0.013f);
    keyboard.setKeyWidth(kw);
    // m is a 15% margin of U, K0 is the 70% of U left after two margins, and the keyboard takes
    // 45% of that. For U = 130: m = 19.5, K0 = 91, Kh = 40.95.
    const float m = 0.15f * (float) U;
    const float K0 = juce::jmax(0.0f, (float) U - 2.0f * m);
    const float Kh = K0 - juce::jmin(0.55f * K0, K0);
    const float kbW = (float) numWhiteKeys * kw + 1.0f;
    keyboard.setBounds(juce::roundToInt((float) w / 2.0f - kbW / 2.0f), juce::roundToInt(m), juce::roundToInt(kbW),
                       juce::roundToInt(Kh));
    // Set again after the new bounds, so the keyboard still starts at note 0.
    keyboard.setLowestVisibleKey(0);

    const float Ky = (float) keyboard.getY(), KhLaid = (float) keyboard.getHeight();
    // The name band ends 7% of the keyboard height above it and starts at 2% of h, or at that end
    // when 2% of h is lower. Its height is never negative.
    const float bottom = Ky - 0.07f * KhLaid;
    namesTop = juce::jmin((float) (int) ((float) h * 0.02f), bottom);
    namesHeight = juce::jmax(0.0f, bottom - namesTop);

    // The lower area has side margins of 1% of the width and top and bottom margins of 20% of V.
    const int mx = (int) ((float) w * 0.01f), my = (int) ((float) V * 0.2f);
    const int W2 = juce::jmax(0, w - 2 * mx), H2 = juce::jmax(0, V - 2 * my);
    const int Lh = juce::jmin(H2, (int) ((float) H2 * 0.4f));
    const int cw = (int) ((float) W2 * 0.3f);
    const int gap = (int) ((float) W2 * 0.04f);
    // x0 centres a row of three column widths with two gaps. Only the first column is used, for
    // the heading.
    const int x0 = mx + (int) ((float) (W2 - 3 * cw - 2 * gap) * 0.5f);
    heading.setBounds(x0, U + my, cw, Lh);

    // The selector is 65% of the height left under the heading and about a third of the column
    // wide. It sits centred under the heading, at the bottom of the lower area.
    const int Ch = juce::jmax(0, juce::jmin(H2 - Lh, (int) ((float) (H2 - Lh) * 0.65f)));
    const int Cw = juce::jmax(0, cw - 2 * (int) ((float) cw * 0.33f));
    selector.setBounds(heading.getX() + heading.getWidth() / 2 - Cw / 2, U + my + H2 - Ch, Cw, Ch);
}

void ZuMidiMapPanel::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);
    g.setColour(juce::Colour(0xff808080));
    g.drawLine(lineX, lineY, lineX + lineWidth, lineY, 1.0f);

    const auto kx = (float) keyboard.getX();
    const float kw = keyboard.getKeyWidth();
    // The names of notes 0, 12, ..., 120 (11 labels) are each drawn over their key, in panel
    // coordinates offset by the keyboard's x.
    for (int n = 0; n <= 120; n += 12)
    {
        // The area is snapped to whole pixels before drawing.
        const auto area = juce::Rectangle<float>(kx + keyboard.getKeyStartPosition(n), namesTop, kw, namesHeight)
                              .toNearestInt()
                              .toFloat();
        headingLook->drawText(g, noteNames[(size_t) n], "Medium", area, 0.5f, juce::Colour(0xff909090),
                              juce::Justification::centred);
    }

    // No bracket is drawn when the selected base is outside 0..127.
    const int s = getSelectedBase();
    if (s < 0 || s > 127)
        return;
    const float hb = 0.45f * (float) keyboard.getHeight();
    const float bh = juce::jmax(0.0f, hb - 4.0f);
    // The width runs from the keyboard's note 0 to note 25 and is the same for every base. Because
    // every selectable base is a C, it matches 25 keys from the base.
    const float bw = juce::jmax(0.0f, keyboard.getKeyStartPosition(transposeKeys) - 4.0f);
    const float x0 = kx + 2.0f + keyboard.getKeyStartPosition(s);
    // The bracket is three-sided, starts 3 px below the keyboard and is open at the top.
    const float y0 = (float) keyboard.getBottom() + 3.0f;
    juce::Path bracket;
    bracket.startNewSubPath(x0, y0);
    bracket.lineTo(x0, y0 + bh);
    bracket.lineTo(x0 + bw, y0 + bh);
    bracket.lineTo(x0 + bw, y0);
    g.setColour(juce::Colour(0xffa0a0a0));
    g.strokePath(bracket, juce::PathStrokeType(1.2f));

    g.setColour(juce::Colour(0xffd0d0d0));
    g.setFont(ZuCLAF_BaseBase::faceFont("Medium", 0.55f * bh));
    // The text is fitted on one line in the bracket's top 85% and may be squeezed down to 30% of
    // its width.
    g.drawFittedText("Midi Transpose", juce::Rectangle<float>(x0, y0, bw, juce::jmax(0.0f, 0.85f * bh)).toNearestInt(),
                     juce::Justification::centred, 1, 0.3f);
}
