// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1StepKnobPanel.h"

#include "CenterPitchSeq_StepUnit.h"
#include "DispShareData.h"

#include <cmath>

namespace
{
// These are the keys of a knob's four modulation values, in the order getModKnobState fills them
// and setValues takes them after the main value.
const char* const modSuffixes[] = {"_modsrc1", "_moddep1", "_modsrc2", "_moddep2"};

// The shared plain note names are shown until setDispNoteList gives the unit others.
SEQ1KnobUnit::NoteNames plainNames()
{
    return ZuShared<DispShareData>()->noteNames;
}

// Steps a size down by one but never below zero.
void reduceOnce(int& v) noexcept
{
    if (v > 0)
        --v;
}
} // namespace

SEQ1KnobUnit::SEQ1KnobUnit() : dispNoteList(plainNames())
{
    const juce::Colour labelBg(0xff151515);
    addAndMakeVisible(noteLabel);
    noteLabel.setLookAndFeel(&labelLook.get());
    noteLabel.setText("-", juce::dontSendNotification);
    noteLabel.setJustificationType(juce::Justification::centred);
    noteLabel.setEditable(false);
    noteLabel.setColour(juce::Label::backgroundColourId, labelBg);
    noteLabel.setColour(juce::Label::textColourId, juce::Colour(0xffcccccc));
    ZuStyle::set(noteLabel, ZuStyle::bgcolor, labelBg);
    ZuStyle::set(noteLabel, ZuStyle::fontsize, 1.0f);
    ZuStyle::set(noteLabel, ZuStyle::fontface, "SemiBold");

    // The pitch and relative knobs share one set-up and differ only in thumb colour and font size.
    setUpKnob(pitchKnob, themeColour(colorTheme->knobThumbColor), 1.35f);
    setUpKnob(relKnob, themeColour(colorTheme->knobThumb2Color), 0.79f);
    // Until a binding gives them theirs: the 13 named pitches, and a
    // relative step of up to an octave either way.
    pitchKnob.mainKnob.setRange(0.0, (double) (numNames - 1), 0.0);
    relKnob.mainKnob.setRange(-12.0, 12.0, 0.0);
    // Turning the pitch knob updates the name in the label at once.
    pitchKnob.mainKnob.onValueChange = [this] { updateNoteDisp(); };

    // The relative knob: its own look and its own lock toggle under it.
    relKnob.setRelMode(true);
    relKnob.hasModeButton = true;
    relKnob.mainKnob.setLookAndFeel(&relLook.get());
    relKnob.modeButton.setButtonText("lock");
    ZuStyle::set(relKnob.modeButton, ZuStyle::reducefactor, 0.1f);
    ZuStyle::set(relKnob.mainKnob, ZuStyle::iscenter, 1);
    relKnob.mainKnob.setColour(juce::Slider::thumbColourId, themeColour(colorTheme->knobThumb2Color));
    // A change of the relative value leaves the name of the pitch knob's.
    relKnob.mainKnob.onValueChange = [this] { updateNoteDisp(); };
    // Lays the knob out again now that it has its mode button.
    relKnob.resized();

    addAndMakeVisible(lockButton);
    lockButton.setButtonText("lock");
    lockButton.setLookAndFeel(&svgLook.get());
    lockButton.setClickingTogglesState(true);
    lockButton.setTooltip({});
    ZuStyle::set(lockButton, ZuStyle::bglayercolor, themeColour(colorTheme->panelBgColor));
    ZuStyle::set(lockButton, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
    zu::seq1::setButtonColours(lockButton, themeColour(colorTheme->accentColor), juce::Colour(0xff757575),
                               juce::Colour(0xff454545), juce::Colour(0xff202020));
    ZuStyle::set(lockButton, ZuStyle::reducefactor, 0.1f);
    ZuStyle::set(chordButton, ZuStyle::reducefactor, 0.11f);

    // Applies the starting mode's visibility and sets the label from the knob's value.
    relChordButtonClicked();
}

SEQ1KnobUnit::~SEQ1KnobUnit()
{
    // Detaches the three looks set in the constructor so no component keeps pointing at them.
    noteLabel.setLookAndFeel(nullptr);
    lockButton.setLookAndFeel(nullptr);
    relKnob.mainKnob.setLookAndFeel(nullptr);
}

void SEQ1KnobUnit::setUpKnob(ZuModulatableKnob& knob, juce::Colour thumb, float fontSize)
{
    addAndMakeVisible(knob);
    knob.mainKnob.setName(juce::String(stepIndex + 1));
    knob.mainKnob.setTooltip({});
    knob.setBgColor(themeColour(colorTheme->panelBgColor));
    knob.setTextColor(juce::Colour(0xff202020));
    knob.mainKnob.setColour(juce::Slider::thumbColourId, thumb);
    for (auto& slot : knob.slots)
        slot.setOutlineColor(themeColour(colorTheme->modKnobThumbColor));
    ZuStyle::set(knob.mainKnob, ZuStyle::fontsize, fontSize);
    // The modulation slot ratio is set before resized, so the first layout already uses it.
    knob.modKnobRatio = 0.25f;
    knob.resized();
}

void SEQ1KnobUnit::setStepIndex(int index)
{
    stepIndex = index;
    // Knob names are 1-based: step index 16 names both knobs "17".
    pitchKnob.mainKnob.setName(juce::String(index + 1));
    relKnob.mainKnob.setName(juce::String(index + 1));
}

void SEQ1KnobUnit::setRelMode(bool on)
{
    relMode = on;
    relChordButtonClicked();
}

void SEQ1KnobUnit::relChordButtonClicked()
{
    // Exactly one of the two knobs is visible and enabled, and the lock and note name show only in
    // absolute mode.
    pitchKnob.setVisible(!relMode);
    pitchKnob.setEnabled(!relMode);
    relKnob.setVisible(relMode);
    relKnob.setEnabled(relMode);
    lockButton.setVisible(!relMode);
    noteLabel.setVisible(!relMode);
    updateNoteDisp();
}

void SEQ1KnobUnit::setDispNoteList(NoteNames names)
{
    dispNoteList = std::move(names);
    updateNoteDisp();
}

void SEQ1KnobUnit::updateNoteDisp()
{
    // Whatever range a binding gives the knob, only 0..12 have names.
    const double v = pitchKnob.mainKnob.getValue();
    // The range check guards the array index and rules out NaN and infinities before the
    // conversion: 12.0 is the last name, while 13.0 or -0.5 shows "-".
    const bool named = std::isfinite(v) && v >= 0.0 && v < (double) numNames;
    noteLabel.setText(named ? dispNoteList[(size_t) zu::toIntSaturating(v)] : juce::String("-"),
                      juce::dontSendNotification);
}

void SEQ1KnobUnit::updateSnapState(int snapshot)
{
    // A snapshot number with no node leaves everything unwritten.
    auto node = zu::seq1::snapshotNode(snapTree, snapshot);
    if (!node.isValid())
        return;
    const juce::String n(stepIndex + 1);
    // Each knob's main value goes under its key and its four modulation values under the key plus
    // a suffix: step 1 writes "sq1_pch1", "sq1_pch1_modsrc1" and so on.
    const auto write = [&node](const juce::String& key, ZuModulatableKnob& knob)
    {
        node.setProperty(key, knob.mainKnob.getValue(), nullptr);
        std::array<double, 4> mods{};
        knob.getModKnobState(mods);
        for (size_t m = 0; m < mods.size(); ++m)
            node.setProperty(key + modSuffixes[m], mods[m], nullptr);
    };
    write("sq1_pch" + n, pitchKnob);
    node.setProperty("sq1_schrd" + n, chordButton.getToggleState() ? 1.0 : 0.0, nullptr);
    write("sq1_relpch" + n, relKnob);
}

void SEQ1KnobUnit::snapshotChanged(int snapshot)
{
    const auto node = zu::seq1::snapshotNode(snapTree, snapshot);
    if (!node.isValid())
        return;
    const juce::String n(stepIndex + 1);
    const auto read = [&node](const juce::String& key, ZuModulatableKnob& knob)
    {
        // Slot 0 holds the main value and slots 1..4 the modulation values, each read with 0.0 as
        // the fallback.
        std::array<double, 5> values{zu::seq1::readDouble(node, key, 0.0)};
        for (size_t m = 0; m < 4; ++m)
            values[m + 1] = zu::seq1::readDouble(node, key + modSuffixes[m], 0.0);
        knob.setValues(values);
    };
    read("sq1_pch" + n, pitchKnob);
    const int chord = zu::toIntSaturating(zu::seq1::readDouble(node, "sq1_schrd" + n, 0.0));
    // Only a stored 1 turns the chord on, and the notification lets the button react as it would
    // to a click.
    chordButton.setToggleState(chord == 1, juce::sendNotification);
    read("sq1_relpch" + n, relKnob);
}

void SEQ1KnobUnit::resized()
{
    const int W = getWidth(), H = getHeight();
    const int w = juce::jmax(0, W - 4);
    // For H of 4 or more the usable height b is H - 4, and smaller heights give 0.
    const int b = juce::jmax(0, (H - 2) - juce::jmin(H - 2, 2));
    // The bottom row is 15.5% of b: H = 204 gives b = 200, c = 31 and a row top of 170.
    const int c = juce::jmin(b, zu::seq1::trunc(0.155f * (float) b));
    const int rowY = 1 + b - c;
    // The lock sits at the right, about as wide as the row is high, with the label to its left
    // past a gap of a fifth of that width. W = 54 gives a lock 31 wide at x = 21, a gap of 6 and a
    // label 13 wide.
    const int d = juce::jmin(w, zu::seq1::trunc(1.03f * (float) c));
    lockButton.setBounds(2 + w - d, rowY, d, c);
    const int g = juce::jmin(w - d, juce::jmax(2, zu::seq1::trunc(0.2f * (float) d)));
    noteLabel.setBounds(2, rowY, juce::jmax(0, w - d - g), c);

    const int r = b - c;
    const int m = juce::jmin(r, 2);
    int knobH = r - m;
    // The pitch knob ends 2 px above the bottom row: with b = 200 it is 165 high at y = 3.
    reduceOnce(knobH);
    reduceOnce(knobH);
    pitchKnob.setBounds(2, 1 + m, w, knobH);
    // The relative knob runs on through the bottom row, where the lock and label are hidden in
    // relative mode; H = 204 gives it 199 px.
    relKnob.setBounds(2, 1 + m, w, juce::jmax(0, H - 2 - (1 + m)));
}

void SEQ1KnobUnit::styleToggle(juce::Button& b, bool transparentOutline)
{
    const auto outline = themeColour(colorTheme->buttonOutlineColor);
    ZuStyle::set(b, ZuStyle::bgcolor, themeColour(colorTheme->panelBgColor));
    // A transparent outline keeps the outline colour's hue but draws nothing.
    ZuStyle::set(b, ZuStyle::outlinecolor, transparentOutline ? outline.withAlpha(0.0f) : outline);
    zu::seq1::setButtonColours(b, themeColour(colorTheme->accentColor), juce::Colour(0xff757575),
                               themeColour(colorTheme->iconFillColor), juce::Colour(0xff202020));
}

void SEQ1KnobUnit::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    chordModePanel.setSkinMode(skinMode);
    noteLabel.setColour(juce::Label::backgroundColourId, juce::Colour(0xff202020));
    noteLabel.setColour(juce::Label::textColourId, juce::Colour(0xffcccccc));

    const auto modOutline = themeColour(colorTheme->modKnobThumbColor);
    pitchKnob.setBgColor(panelColor);
    pitchKnob.setTextColor(themeColour(colorTheme->knobTextColor));
    pitchKnob.mainKnob.setColour(juce::Slider::thumbColourId, themeColour(colorTheme->knobThumbColor));
    relKnob.setBgColor(panelColor);
    relKnob.setTextColor(themeColour(colorTheme->knobTextColor));
    relKnob.mainKnob.setColour(juce::Slider::thumbColourId, themeColour(colorTheme->knobThumb2Color).brighter(0.1f));
    relKnob.mainKnob.setColour(juce::Slider::trackColourId, themeColour(colorTheme->knobTrackColor));
    relKnob.mainKnob.setColour(juce::Slider::textBoxOutlineColourId, themeColour(colorTheme->knobBoxOutlineColor));
    for (auto* knob : {&pitchKnob, &relKnob})
        for (auto& slot : knob->slots)
            slot.setOutlineColor(modOutline);

    // Only the relative knob's lock toggle gets the transparent outline.
    styleToggle(relKnob.modeButton, true);
    styleToggle(lockButton, false);
    styleToggle(chordButton, false);
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1StepKnobPanel::SEQ1StepKnobPanel(Seq1Data& data, ScaleData& scale, ChordData& chord)
    : seq1Data(data), scaleData(scale), chordData(chord)
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto& unit : units)
        addAndMakeVisible(unit);
}

void SEQ1StepKnobPanel::setAttachment(juce::AudioProcessorValueTreeState& state, juce::ValueTree t, int page)
{
    tree = t;
    // Page 0 starts at step 0 and any other page at stepsPerPage. With 16 per page, page 1 covers
    // indexes 16..31, shown as steps 17..32.
    firstStep = page == 0 ? 0 : zu::seq1::stepsPerPage;
    endStep = firstStep + zu::seq1::stepsPerPage;
    for (int k = 0; k < zu::seq1::stepsPerPage; ++k)
    {
        auto& unit = units[(size_t) k];
        unit.setAttachment(state, tree, page);
        // Each unit is the step of its place in the page window, stored in
        // the snapshot children of the page's tree.
        unit.setStepIndex(firstStep + k);
        unit.setSnapshotTree(tree);
    }
}

bool SEQ1StepKnobPanel::chordsShown() const noexcept
{
    // Chord names count as shown only with chord power on and the first chord target set.
    return chordData.chordPower && chordData.chordTargets[0];
}

void SEQ1StepKnobPanel::giveNames(const SEQ1KnobUnit::NoteNames& names)
{
    for (auto& unit : units)
        unit.setDispNoteList(names);
}

void SEQ1StepKnobPanel::chordParamChanged()
{
    giveNames(CenterPitchSeq_StepUnit::noteNamesFor(scaleData, chordData, 0));
}

void SEQ1StepKnobPanel::scaleParamChanged()
{
    // While chord names are shown, a scale change leaves them alone, so scale names never replace
    // chord names.
    if (chordsShown())
        return;
    giveNames(CenterPitchSeq_StepUnit::noteNamesFor(scaleData, chordData, 0));
}

void SEQ1StepKnobPanel::setRelMode(bool on)
{
    for (auto& unit : units)
        unit.setRelMode(on);
}

// Each unit saves its values into the outgoing snapshot before loading the incoming one. The
// reverse order would overwrite the outgoing snapshot with the incoming values.
void SEQ1StepKnobPanel::snapshotChanged(int from, int to)
{
    for (auto& unit : units)
    {
        unit.updateSnapState(from);
        unit.snapshotChanged(to);
    }
}

void SEQ1StepKnobPanel::resized()
{
    zu::seq1::placeStepRow(*this, units);
}

void SEQ1StepKnobPanel::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    for (auto& unit : units)
        unit.setSkinMode(skinMode);
    repaint();
}
