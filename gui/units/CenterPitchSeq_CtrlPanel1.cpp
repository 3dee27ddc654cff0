// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterPitchSeq_CtrlPanel1.h"

#include "ZuStyleProps.h"
#include "ZuUnitKindColours.h"
#include "ZuUnits.h"

#include <array>
#include <cmath>

namespace
{
// The picker lists MIDI notes 0..127, and noteText clamps any note into this same range.
constexpr int numNotes = 128;
// The stored base note is the picker's item id; 48 is note 47, B1.
constexpr int defaultBaseNoteId = 48;
// Used by unitColour when the settings give no colour for the pitch kind.
const juce::Colour fallbackUnitColour{0xffd0d0d0};
// The off and on text colours of the relative-mode button; both the constructor and setSkinMode
// apply them, so they do not change with the skin.
const juce::Colour relTextOffColour{0xff707070};
const juce::Colour relTextOnColour{0xff202020};
const juce::Colour pickerTextColour{0xffc0c0c0};

// One value box: its key, caption (the slider's name), default and range.
struct BoxBinding
{
    // Appended to the unit prefix to form the tree key, for example prefix + "strt".
    const char* key;
    const char* name;
    float defaultValue;
    // Given to the box with a step of 1.0, so every box holds whole numbers only.
    double min, max;
};

// setAttachment pairs entry i with box i of {strtBox, sizeBox, octBox, tpBox}, so this order must
// match. For example, entry 0 binds "Start" to prefix + "strt", with a default of 1 and a range of
// 1..32.
constexpr std::array<BoxBinding, 4> boxBindings{{
    {"strt", "Start", 1.0f, 1.0, 32.0},
    {"size", "Size", 16.0f, 1.0, 32.0},
    {"goct", "Oct", 0.0f, -3.0, 3.0},
    {"tp", "TP", 0.0f, -12.0, 12.0},
}};
} // namespace

// colorTheme is declared before baseColor, so it already exists when this initializer reads it.
// skinIndex is still 0 here, so these colours are from skin 0 until setSkinMode runs.
CenterPitchSeq_CtrlPanel1::CenterPitchSeq_CtrlPanel1(int instanceIndex, ZuMirabox_CenterPitchSeqPanel& panel)
    : instance(instanceIndex), baseColor(colorTheme->entry(ThemeEntry::unitBgColor, 0)), ownerPanel(panel)
{
    addAndMakeVisible(dirButton);
    addAndMakeVisible(clockPanel);

    for (auto* box : {&strtBox, &sizeBox, &octBox, &tpBox})
    {
        addAndMakeVisible(*box);
        // The width factor is changed after the box was built, so resized() is called at once to
        // lay the box out again with it.
        box->modPairWidthFactor = 1.9f;
        box->resized();
    }

    addAndMakeVisible(resetPanel);
    addAndMakeVisible(chPanel);
    chPanel.setCenterPanelFlag();

    addAndMakeVisible(relModeButton);
    relModeButton.setButtonText({});
    relModeButton.setLookAndFeel(&relModeLook.get());
    // The toggle state is bound to the unit tree later, in setAttachment.
    relModeButton.setClickingTogglesState(true);
    relModeButton.setTooltip("Relative step pitch mode");
    ZuStyle::setReal(relModeButton, ZuStyle::fontsize, 0.65f);
    ZuStyle::setColour(relModeButton, ZuStyle::bgcolor, baseColor);
    ZuStyle::setColour(relModeButton, ZuStyle::outlinecolor, entry(ThemeEntry::unitBoxOutlineColor));
    // The constructor takes the theme's pitch colour here; setSkinMode replaces it with
    // unitColour().
    relModeButton.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::pitchUnitColor));
    relModeButton.setColour(juce::TextButton::buttonColourId, baseColor);
    relModeButton.setColour(juce::TextButton::textColourOffId, relTextOffColour);
    relModeButton.setColour(juce::TextButton::textColourOnId, relTextOnColour);
    // valueChanged also calls this handler when the stored toggle value changes. The handler only
    // reads the current state, so running it more than once for one click does no harm.
    relModeButton.onClick = [this] { relModeButtonClicked(); };

    addAndMakeVisible(baseNoteMenu);
    baseNoteMenu.setName("NoteMenu");
    baseNoteMenu.setTooltip("Sets the base note of relative step pitch");
    baseNoteMenu.setLookAndFeel(&baseNoteLook.get());
    ZuStyle::setReal(baseNoteMenu, ZuStyle::fontsize, 0.65f);
    ZuStyle::set(baseNoteMenu, ZuStyle::fontface, "SemiBold");
    baseNoteMenu.setColour(juce::ComboBox::backgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    baseNoteMenu.setColour(juce::ComboBox::outlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
    baseNoteMenu.setColour(juce::ComboBox::textColourId, pickerTextColour);
    baseNoteMenu.setScrollWheelEnabled(true);
    // Item ids are note + 1 because a ComboBox id of 0 means no selection. The stored id 48 is
    // therefore note 47.
    for (int note = 0; note < numNotes; ++note)
        baseNoteMenu.addItem(noteText(note), note + 1);

    addAndMakeVisible(baseNoteLabel);
    baseNoteLabel.setLookAndFeel(&labelLook.get());
    ZuStyle::setColour(baseNoteLabel, ZuStyle::bgcolor, entry(ThemeEntry::unitAreaBgColor));
    ZuStyle::setReal(baseNoteLabel, ZuStyle::fontsize, 0.54f);
    baseNoteLabel.setColour(juce::Label::backgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    baseNoteLabel.setColour(juce::Label::textColourId, entry(ThemeEntry::unitLabelTextColor));
    baseNoteLabel.setJustificationType(juce::Justification::centred);
    baseNoteLabel.setText("Base Note", juce::dontSendNotification);

    addAndMakeVisible(baseNoteModKnobs);
    baseNoteModKnobs.setBgColor(entry(ThemeEntry::unitAreaBgColor));
    baseNoteModKnobs.setThumbColor(entry(ThemeEntry::unitModKnobColor));
}

CenterPitchSeq_CtrlPanel1::~CenterPitchSeq_CtrlPanel1()
{
    // These listeners were added in setAttachment; they are removed here before the members go
    // away.
    relModeButton.getToggleStateValue().removeListener(this);
    strtBox.valueBox.getValueObject().removeListener(this);
    sizeBox.valueBox.getValueObject().removeListener(this);
    // The shared looks are detached from the widgets before the widgets are destroyed.
    relModeButton.setLookAndFeel(nullptr);
    baseNoteMenu.setLookAndFeel(nullptr);
    baseNoteLabel.setLookAndFeel(nullptr);
}

juce::String CenterPitchSeq_CtrlPanel1::noteText(int note)
{
    static const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // A note out of range is clamped, for example 200 becomes 127.
    const int n = juce::jlimit(0, numNotes - 1, note);
    // Integer division gives the octave. 47 / 12 = 3, minus 2 is 1, so note 47 reads "B1". Note 0
    // gives -2, so it reads "-C2".
    const int octave = n / 12 - 2;
    // The sign goes before the name and the octave is shown without its sign. 127 % 12 = 7 and 127
    // / 12 - 2 = 8, so note 127 reads "G8".
    return juce::String(octave < 0 ? "-" : "") + names[n % 12] + juce::String(std::abs(octave));
}

juce::String CenterPitchSeq_CtrlPanel1::wholeNumberText(double value)
{
    // NaN and infinities read "0".
    if (!std::isfinite(value))
        return "0";
    // The value is clamped to ±1e9 before the cast, so the int64 conversion stays in range. floor
    // rounds toward minus infinity: 3.7 reads "3" and -0.5 reads "-1".
    return juce::String((juce::int64) std::floor(juce::jlimit(-1.0e9, 1.0e9, value)));
}

void CenterPitchSeq_CtrlPanel1::setAttachment(juce::ValueTree unitTree, juce::String prefix)
{
    // Each sub-panel binds its own keys under the same prefix.
    dirButton.setAttachment(unitTree, prefix);
    resetPanel.setAttachment(unitTree, prefix);
    clockPanel.setAttachment(unitTree, prefix);

    attacher->attachToButton(unitTree, juce::Identifier(prefix + "relmode"), false, relModeButton);
    // The listener also hears changes that come from the tree itself, such as a state load or an
    // undo, not only clicks.
    relModeButton.getToggleStateValue().addListener(this);

    attacher->attachToComboBox(unitTree, juce::Identifier(prefix + "relbn"), defaultBaseNoteId, baseNoteMenu);
    // The modulation pair is bound under the same "relbn" key as the picker.
    baseNoteModKnobs.setAttachment(unitTree, prefix + "relbn");

    SEQ1CtrlPanel_StrtSizeBox* const boxes[] = {&strtBox, &sizeBox, &octBox, &tpBox};
    for (size_t i = 0; i < boxBindings.size(); ++i)
    {
        const auto& b = boxBindings[i];
        auto& box = *boxes[i];
        // The default is written where the key is missing. The range comes from the table with a
        // step of 1.
        box.setAttachment(unitTree, prefix + b.key, b.defaultValue, juce::NormalisableRange<double>(b.min, b.max, 1.0));
        box.valueBox.setName(b.name);
        ZuStyle::setReal(box.valueBox, ZuStyle::fontsize, 0.85f);
        // The formatter is set after binding, so updateText() is needed to redraw the value
        // already shown as a whole number.
        box.valueBox.textFromValueFunction = [](double v) { return wholeNumberText(v); };
        box.valueBox.updateText();
    }
    // Only the play window moves the steps' in-range marks; Oct and TP do not.
    strtBox.valueBox.getValueObject().addListener(this);
    sizeBox.valueBox.getValueObject().addListener(this);

    // The listener only fires on later changes, so the stored mode is applied once now.
    relModeButtonClicked();
}

void CenterPitchSeq_CtrlPanel1::setAttachment(juce::AudioProcessorValueTreeState& state)
{
    // An instance without a channel parameter (none but 0..3 has one) stays unbound.
    const auto id = zu::units::unitKey(zu::units::pitch, instance, "ch");
    // getParameter returns nullptr for an unknown ID, which leaves the channel box unbound.
    if (state.getParameter(id) != nullptr)
        chPanel.setAttachment(state, id);
}

void CenterPitchSeq_CtrlPanel1::relModeButtonClicked()
{
    const bool on = relModeButton.getToggleState();
    // The callback is optional; the visibility below is updated either way.
    if (onRelativeModeChanged)
        onRelativeModeChanged(on);
    baseNoteMenu.setVisible(on);
    baseNoteLabel.setVisible(on);
    baseNoteModKnobs.setVisible(on);
}

void CenterPitchSeq_CtrlPanel1::valueChanged(juce::Value& value)
{
    // Only the relative-mode toggle and the Start and Size values are listened to. Any value that
    // is not the toggle is therefore a play-window change.
    if (value.refersToSameSourceAs(relModeButton.getToggleStateValue()))
        relModeButtonClicked();
    else if (onStepRangeChanged)
        onStepRangeChanged();
}

juce::Colour CenterPitchSeq_CtrlPanel1::unitColour() const
{
    // settingsColourOfKind gives an optional colour; when it is empty, the fallback grey is used.
    return settingsColourOfKind(*this, zu::units::pitch).value_or(fallbackUnitColour);
}

void CenterPitchSeq_CtrlPanel1::setSkinMode(int skin)
{
    // skinIndex must be set before any entry() call, because entry() reads it.
    skinIndex = skin;
    baseColor = entry(ThemeEntry::unitBgColor);
    const auto unit = unitColour();

    dirButton.setSkinMode(skin);
    clockPanel.setSkinMode(skin);
    resetPanel.setSkinMode(skin);

    chPanel.setSkinMode(skin);
    for (auto* box : {&strtBox, &sizeBox, &octBox, &tpBox})
        box->setSkinMode(skin);

    baseNoteModKnobs.setBgColor(baseColor);
    baseNoteModKnobs.setThumbColor(entry(ThemeEntry::unitModKnobColor));

    ZuStyle::setColour(baseNoteLabel, ZuStyle::bgcolor, baseColor);
    baseNoteLabel.setColour(juce::Label::backgroundColourId, baseColor);
    baseNoteLabel.setColour(juce::Label::textColourId, entry(ThemeEntry::unitLabelTextColor));

    baseNoteMenu.skinIndex = skin;
    baseNoteMenu.setColour(juce::ComboBox::backgroundColourId, baseColor);
    baseNoteMenu.setColour(juce::ComboBox::outlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
    baseNoteMenu.setColour(juce::ComboBox::textColourId, pickerTextColour);

    ZuStyle::setColour(relModeButton, ZuStyle::bgcolor, baseColor);
    ZuStyle::setColour(relModeButton, ZuStyle::outlinecolor, entry(ThemeEntry::unitBoxOutlineColor));
    // The on colour follows the unit colour from the settings, not the theme's pitch colour.
    relModeButton.setColour(juce::TextButton::buttonOnColourId, unit);
    relModeButton.setColour(juce::TextButton::buttonColourId, baseColor);
    relModeButton.setColour(juce::TextButton::textColourOffId, relTextOffColour);
    relModeButton.setColour(juce::TextButton::textColourOnId, relTextOnColour);

    repaint();
}

void CenterPitchSeq_CtrlPanel1::resized()
{
    const int W = getWidth(), H = getHeight();
    const int padX = juce::jmax(2, (int) ((float) W * 0.03f));
    // The vertical padding is a little larger while expanded: 3.5% of the height instead of 2%.
    const int padY = juce::jmax(2, (int) ((float) H * (expanded ? 0.035f : 0.02f)));
    auto area = getLocalBounds().reduced(padX, padY);
    area.removeFromTop(1);
    const int iw = area.getWidth();

    // Top row: relative mode, caption, picker, modulation pair.
    auto row = area.removeFromTop((int) ((float) area.getHeight() * 0.17f));
    const int rowH = row.getHeight();
    const int relW = (int) ((float) iw * 0.34f);
    relModeButton.setBounds(row.removeFromLeft(relW));
    row.removeFromLeft(2);
    baseNoteLabel.setBounds(row.removeFromLeft((int) ((float) relW * 0.8f)).reduced(1, 0));
    row.removeFromLeft(2);
    // The picker takes 49% of what is left after the button and the label; the rest goes to the
    // modulation pair.
    baseNoteMenu.setBounds(row.removeFromLeft((int) ((float) row.getWidth() * 0.49f)).reduced(0, 1));
    row.removeFromLeft(2);
    const auto pair = row.reduced(0, (int) ((float) rowH * 0.15f));
    baseNoteModKnobs.setBounds(pair);
    // The pair's height, mh, is the unit used for the heights of the rows below.
    const int mh = pair.getHeight();

    area.removeFromTop(4);
    dirButton.setBounds(area.removeFromTop((int) ((float) mh * 1.2f)).reduced(1, 0));

    area.removeFromTop(4);
    auto clockRow = area.removeFromTop((int) ((float) mh * (expanded ? 2.2f : 2.1f)));
    // The right 48% of the row holds the channel box (the right 34% of it) and the reset panel.
    // The clock panel gets the rest, less a 2 px gap.
    const int J = (int) ((float) iw * 0.48f);
    auto right = clockRow.removeFromRight(J);
    clockRow.removeFromRight(2);
    clockPanel.setBounds(clockRow);
    chPanel.setBounds(right.removeFromRight((int) ((float) J * 0.34f)));
    resetPanel.setBounds(right);

    area.removeFromTop(4);
    const int f = area.getHeight();
    // P is the vertical pitch between the two box rows and Q is the width of the left column. R,
    // the box height, is capped by both. With f=100 and iw=200: P=48, Q=99, R=min(48,21)=21, and
    // rightW=min(101,99)=99.
    const int P = (int) ((float) f * 0.48f);
    const int Q = (int) ((float) iw * 0.498f);
    const int R = juce::jmin(P, (int) ((float) Q * 0.22f));
    const int rightW = juce::jmin(iw - Q, Q);
    const auto place = [&](SEQ1CtrlPanel_StrtSizeBox& leftBox, SEQ1CtrlPanel_StrtSizeBox& rightBox, int y)
    {
        leftBox.setBounds(area.getX(), y, Q - 1, R);
        // The right box is aligned to the right edge; rightW keeps it no wider than the left
        // column.
        rightBox.setBounds(area.getRight() - rightW + 1, y, rightW - 1, R);
    };
    place(strtBox, sizeBox, area.getY());
    // The Oct and TP row sits one pitch, plus 1 px, below the Start and Size row.
    place(octBox, tpBox, area.getY() + P + 1);
}
