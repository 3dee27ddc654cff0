// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterPitchSeq_StepUnit.h"

#include "ChordData.h"
#include "ScaleData.h"
#include "ZuConvert.h"
#include "ZuMirabox_CenterPitchSeqPanel.h"
#include "ZuUnitKindColours.h"
#include "ZuUnits.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
// This is the note name's colour; setStepRngState dims it when the step is out of range.
const juce::Colour labelText{0xffcccccc};
const juce::Colour slotThumb{0xff3a3a3a};
// Absolute pitch steps through whole semitones 0..12 and relative pitch -12..+12; each knob and
// its drag area are bound with the same range.
const juce::NormalisableRange<double> pitchRange{0.0, 12.0, 1.0};
const juce::NormalisableRange<double> relRange{-12.0, 12.0, 1.0};

// Truncation toward zero, as every layout step here divides.
int T(float v)
{
    return (int) v;
}

// Negative sizes become zero, so a control that runs out of room gets an empty box instead of an
// inverted one.
juce::Rectangle<int> box(int x, int y, int w, int h)
{
    return {x, y, juce::jmax(0, w), juce::jmax(0, h)};
}
} // namespace

CenterPitchSeq_StepUnit::NoteNames CenterPitchSeq_StepUnit::noteNamesFor(const ScaleData& scale,
                                                                         const ChordData& chords, int pitchUnit)
{
    // A unit counts as targeted only if its index lies inside the target list and its flag is set;
    // a pitchUnit of -1 or past the list falls back to the plain names.
    const auto targeted = [pitchUnit](const auto& targets)
    { return pitchUnit >= 0 && pitchUnit < (int) targets.size() && targets[(size_t) pitchUnit]; };
    const bool chordNames = chords.chordPower && targeted(chords.chordTargets);
    const bool scaleNames = targeted(scale.scaleTargets);
    // This guarantees the chord names have an entry for every displayed value index.
    static_assert(ChordData::numSlots + 1 >= numNoteNames);
    const ZuShared<DispShareData> shared;
    NoteNames names;
    // Chord names take priority over scale names, and scale names over the shared plain names, for
    // every value.
    for (int v = 0; v < numNoteNames; ++v)
        names[(size_t) v] = chordNames   ? chords.chordDisplayNames[(size_t) v]
                            : scaleNames ? scale.getScaledDispNoteString(v)
                                         : shared->noteNames[(size_t) v];
    return names;
}

CenterPitchSeq_StepUnit::CenterPitchSeq_StepUnit()
{
    addAndMakeVisible(octaveSelector);
    // The three number boxes are labelled V, G and P; setAttachment binds them to velocity, gate
    // and probability.
    const std::array<std::pair<CenterPanelNumBoxUnit*, const char*>, 3> boxes{
        {{&vBox, "V"}, {&gBox, "G"}, {&pBox, "P"}}};
    for (const auto& [numBox, name] : boxes)
    {
        addAndMakeVisible(*numBox);
        numBox->setParamName(name);
    }
    for (auto* slots : {&octSlots, &onOffSlots, &slurSlots})
    {
        addAndMakeVisible(*slots);
        slots->setBgColor(backgroundColour);
        slots->setThumbColor(slotThumb);
    }

    addAndMakeVisible(noteLabel);
    noteLabel.setLookAndFeel(&labelLook.get());
    noteLabel.setText("C", juce::dontSendNotification);
    noteLabel.setJustificationType(juce::Justification::centred);
    noteLabel.setEditable(false, false, false);
    // The label lets clicks pass through, so a drag on the note name reaches the drag areas laid
    // out under it.
    noteLabel.setInterceptsMouseClicks(false, false);
    ZuStyle::set(noteLabel, ZuStyle::bgcolor, juce::Colour(0xff1a1a1a));
    noteLabel.setColour(juce::Label::backgroundColourId, juce::Colour(0xff1a1a1a));
    noteLabel.setColour(juce::Label::textColourId, labelText);
    ZuStyle::set(noteLabel, ZuStyle::fontsize, 1.05);
    ZuStyle::set(noteLabel, ZuStyle::fontface, "SemiBold");

    setUpKnob(pitchKnob, "Pitch", "Sets the step pitch");
    setUpKnob(relKnob, "1", "Sets the relative pitch value");

    auto& pitch = pitchKnob.mainKnob;
    pitch.setLookAndFeel(&normKnobLook.get());
    setVelocityMode(pitch);
    // This outline uses the theme's skin 0 entry; updateCompColor later repaints it from the unit
    // colour.
    pitch.setColour(juce::Slider::rotarySliderOutlineColourId,
                    theme->entry(ThemeEntry::pitchUnitColor, 0).withAlpha(0.5f));
    pitch.setColour(juce::Slider::textBoxBackgroundColourId, theme->entry(ThemeEntry::stepBoxBgColor, skin));
    ZuStyle::set(pitch, ZuStyle::fontface, "SemiBold");
    ZuStyle::set(pitch, ZuStyle::fontsize, 1.7);
    // A knob change only schedules an async update, so a burst of changes refreshes the note label
    // once on the message loop.
    pitch.onValueChange = [this] { triggerAsyncUpdate(); };

    auto& rel = relKnob.mainKnob;
    ZuStyle::set(rel, ZuStyle::fontsize, 0.7);
    rel.setLookAndFeel(&relSliderLook.get());
    rel.setColour(juce::Slider::thumbColourId, theme->entry(ThemeEntry::pitchUnitColor, skin).brighter(0.2f));
    rel.setSliderStyle(juce::Slider::LinearBarVertical);
    rel.setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0xff555555));
    ZuStyle::set(rel, ZuStyle::iscenter, 1);
    rel.onValueChange = [this] { triggerAsyncUpdate(); };

    addAndMakeVisible(lockButton);
    lockButton.setButtonText("lock");
    lockButton.setLookAndFeel(&lockLook.get());
    lockButton.setClickingTogglesState(true);
    lockButton.setTooltip("Locks the step values, when locked this step will ignore randomize action");
    ZuStyle::set(lockButton, ZuStyle::bgcolor, backgroundColour);
    ZuStyle::set(lockButton, ZuStyle::outlinecolor, juce::Colour(0x003f3f3f));
    ZuStyle::set(lockButton, ZuStyle::focuscolor, theme->entry(ThemeEntry::pitchUnitColor, skin).withAlpha(0.7f));
    lockButton.setColour(juce::TextButton::buttonOnColourId, theme->entry(ThemeEntry::pitchUnitColor, skin));
    lockButton.setColour(juce::TextButton::buttonColourId, backgroundColour);
    lockButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff606060));
    lockButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff202020));
    ZuStyle::set(lockButton, ZuStyle::reducefactor, 0.05);

    setUpStepButton(onOffButton, "", "Toggles the step onoff");
    setUpStepButton(slurButton, "slur",
                    "Toggles the step slur, if active step note will be streched out to the next active trigger");

    setUpDragArea(relDragArea);
    setUpDragArea(pitchDragArea);

    // No owner is set and there is no parent yet, so this resolves to absolute mode: the pitch
    // knob shows and the relative bar hides.
    relChordButtonClicked();
}

CenterPitchSeq_StepUnit::~CenterPitchSeq_StepUnit()
{
    // A pending label refresh is dropped so handleAsyncUpdate cannot run on a destroyed step, and
    // then the step stops listening to the bound values.
    cancelPendingUpdate();
    pitchKnob.mainKnob.getValueObject().removeListener(this);
    relKnob.mainKnob.getValueObject().removeListener(this);
    // Every component given a shared look-and-feel in this class is set back to none.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&noteLabel, &pitchKnob.mainKnob, &relKnob.mainKnob, &lockButton,
                                                 &onOffButton, &slurButton, &pitchDragArea, &relDragArea})
        c->setLookAndFeel(nullptr);
}

void CenterPitchSeq_StepUnit::setUpKnob(ZuModulatableKnob& knob, const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible(knob);
    knob.mainKnob.setName(name);
    knob.setBgColor(backgroundColour);
    knob.setTextColor(juce::Colour(0xffb0b0b0));
    knob.mainKnob.setColour(juce::Slider::thumbColourId, theme->entry(ThemeEntry::stepKnobThumbColor, skin));
    for (int k = 0; k < knob.numSlots; ++k)
        knob.slots[(size_t) k].setOutlineColor(theme->entry(ThemeEntry::unitModKnobColor, skin));
    ZuStyle::set(knob.mainKnob, ZuStyle::fontsize, 1.3);
    knob.mainKnob.setTooltip(tooltip);
    knob.modKnobRatio = 0.25f;
    knob.layoutMode = 1;
    // The knob's own resized is called so the ratio and layout mode take effect at once.
    knob.resized();
}

void CenterPitchSeq_StepUnit::setUpStepButton(DraggableButton& button, const juce::String& text,
                                              const juce::String& tooltip)
{
    addAndMakeVisible(button);
    button.setButtonText(text);
    button.setTooltip(tooltip);
    button.setLookAndFeel(&stepButtonLook.get());
    button.setClickingTogglesState(true);
    ZuStyle::set(button, ZuStyle::fontsize, 0.9);
    ZuStyle::set(button, ZuStyle::bgcolor, backgroundColour);
    ZuStyle::set(button, ZuStyle::outlinecolor, theme->entry(ThemeEntry::buttonOutlineColor, skin));
    button.setColour(juce::TextButton::buttonOnColourId, theme->entry(ThemeEntry::pitchUnitColor, skin));
    button.setColour(juce::TextButton::buttonColourId, backgroundColour);
    button.setColour(juce::TextButton::textColourOffId, theme->entry(ThemeEntry::stepButtonTextOffColor, skin));
    button.setColour(juce::TextButton::textColourOnId, theme->entry(ThemeEntry::buttonTextOnColor, skin));
}

void CenterPitchSeq_StepUnit::setUpDragArea(juce::Slider& area)
{
    addAndMakeVisible(area);
    // A drag area is an invisible slider: it has no name, tooltip or text box and a transparent
    // background, and toBack puts it under the note label that shares its bounds.
    area.setName({});
    area.setTooltip({});
    area.setLookAndFeel(&transpBoxLook.get());
    area.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setVelocityMode(area);
    ZuStyle::set(area, ZuStyle::fontsize, 0.9);
    area.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    area.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    area.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    area.setColour(juce::Slider::textBoxBackgroundColourId, backgroundColour);
    area.setColour(juce::Slider::textBoxTextColourId, theme->entry(ThemeEntry::unitBoxTextColor, skin));
    area.setColour(juce::Slider::trackColourId, theme->entry(ThemeEntry::pitchUnitColor, skin).withAlpha(0.2f));
    area.setColour(juce::Slider::textBoxOutlineColourId, theme->entry(ThemeEntry::unitBoxOutlineColor, skin));
    area.toBack();
}

void CenterPitchSeq_StepUnit::setVelocityMode(juce::Slider& slider)
{
    // Dragging is velocity-sensitive with sensitivity 1, threshold 1 and the theme's offset;
    // holding ctrl or alt swaps the drag mode.
    slider.setVelocityModeParameters(
        1.0, 1, theme->velocityOffset, true,
        (juce::ModifierKeys::Flags)(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
}

void CenterPitchSeq_StepUnit::setAttachment(juce::ValueTree unitTree, juce::String prefix, int index)
{
    // Property names are 1-based: step index 0 with key pch becomes prefix + "pch1".
    const auto id = [&prefix, index](const char* key) { return prefix + key + juce::String(index + 1); };
    const auto stepName = juce::String(index + 1);
    const auto bindKnob = [&](ZuModulatableKnob& knob, const juce::String& key, juce::NormalisableRange<double> range)
    {
        knob.setAttachment(unitTree, key, 0.0f, range);
        knob.mainKnob.setName(stepName);
        setVelocityMode(knob.mainKnob);
        // The step listens to the knob's value, so changes that come from the tree also refresh
        // the note label.
        knob.mainKnob.getValueObject().addListener(this);
    };

    bindKnob(pitchKnob, id("pch"), pitchRange);
    bindKnob(relKnob, id("relpch"), relRange);
    // Each drag area is bound to the same property as its knob, so dragging over the note name
    // edits the pitch or relative pitch directly.
    ZuParamAttacher::attachToSlider(unitTree, juce::Identifier(id("relpch")), 0.0f, relRange, relDragArea);
    ZuParamAttacher::attachToSlider(unitTree, juce::Identifier(id("pch")), 0.0f, pitchRange, pitchDragArea);
    ZuParamAttacher::attachToButton(unitTree, juce::Identifier(id("slk")), false, lockButton);
    // The octave selector and its slots share the oct property, just as each button shares its
    // property with its slots.
    octaveSelector.setAttachment(unitTree, id("oct"));
    octSlots.setAttachment(unitTree, id("oct"));
    ZuParamAttacher::attachToButton(unitTree, juce::Identifier(id("spwr")), true, onOffButton);
    onOffSlots.setAttachment(unitTree, id("spwr"));
    ZuParamAttacher::attachToButton(unitTree, juce::Identifier(id("slr")), false, slurButton);
    slurSlots.setAttachment(unitTree, id("slr"));
    // These defaults are written when missing: velocity 100 of 0..127, gate 50 of 0..100 and
    // probability 100 of 0..100.
    vBox.setAttachment(unitTree, id("vel"), 100.0f, {0.0, 127.0, 1.0});
    gBox.setAttachment(unitTree, id("gate"), 50.0f, {0.0, 100.0, 1.0});
    pBox.setAttachment(unitTree, id("prob"), 100.0f, {0.0, 100.0, 1.0});
    stepIndex = index;
    // This runs after the bindings, so the label shows the newly bound step's value.
    updateNoteDisp();
}

void CenterPitchSeq_StepUnit::setStepIndex(int index)
{
    // Only the number and the pitch knob's name change; the controls stay bound to their old
    // properties.
    stepIndex = index;
    pitchKnob.mainKnob.setName(juce::String(index + 1));
}

void CenterPitchSeq_StepUnit::setRelMode(bool relative)
{
    relativeFlag = relative;
    // The panel's relative mode wins whenever a panel is found, so this argument decides only for
    // a step with no panel.
    relChordButtonClicked();
}

void CenterPitchSeq_StepUnit::setDispNoteList(NoteNames& names)
{
    noteNames = names;
    updateNoteDisp();
}

ZuMirabox_CenterPitchSeqPanel* CenterPitchSeq_StepUnit::findPanel() const
{
    // The pointer from setOwnerPanel is used first, and the parent search is the fallback for a
    // step without one.
    return ownerPanel != nullptr ? ownerPanel : findParentComponentOfClass<ZuMirabox_CenterPitchSeqPanel>();
}

bool CenterPitchSeq_StepUnit::panelExpanded() const
{
    const auto* panel = findPanel();
    return panel != nullptr && panel->isExpanded();
}

void CenterPitchSeq_StepUnit::showControls(bool controls, bool boxes)
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &noteLabel, &lockButton, &octaveSelector, &octSlots, &onOffButton, &onOffSlots, &slurButton, &slurSlots})
        c->setVisible(controls);
    for (auto* numBox : {&vBox, &gBox, &pBox})
        numBox->setVisible(boxes);
}

void CenterPitchSeq_StepUnit::updateExtendState(bool expanded)
{
    // When collapsed, a step shows either its controls or its V/G/P boxes, chosen by vgpFlag; when
    // expanded, it shows both, and the boxes use a smaller font.
    for (auto* numBox : {&vBox, &gBox, &pBox})
        ZuStyle::set(numBox->getValueBox(), ZuStyle::fontsize, expanded ? 0.85 : 0.94);
    if (expanded)
        showControls(true, true);
    else
        showControls(!vgpFlag, vgpFlag);
}

void CenterPitchSeq_StepUnit::vgpButtonClicked(bool on)
{
    vgpFlag = on;
    if (panelExpanded())
        showControls(true, true);
    else
        showControls(!vgpFlag, vgpFlag);
    // The collapsed layout differs in V/G/P mode, so the bounds are recomputed.
    resized();
}

void CenterPitchSeq_StepUnit::relChordButtonClicked()
{
    const auto* panel = findPanel();
    const bool relative = panel != nullptr ? panel->isRelativeMode() : relativeFlag;
    // The resolved mode is stored so updateNoteDisp formats the label for it.
    relativeFlag = relative;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&pitchKnob, &pitchDragArea})
    {
        c->setVisible(!relative);
        c->setEnabled(!relative);
    }
    for (juce::Component* c : std::initializer_list<juce::Component*>{&relKnob, &relDragArea})
    {
        c->setVisible(relative);
        c->setEnabled(relative);
    }
    // This follows the same rule as showControls: in collapsed V/G/P mode the note name is hidden.
    noteLabel.setVisible(!vgpFlag || panelExpanded());
    updateNoteDisp();
}

void CenterPitchSeq_StepUnit::updateNoteDisp()
{
    if (relativeFlag)
    {
        const double v = relKnob.mainKnob.getValue();
        // The value is clamped to ±12 and floored, and a non-finite value shows 0; positive values
        // get a plus sign, so 3 shows "+3", -2 shows "-2" and 0 shows "0".
        const int whole = std::isfinite(v) ? (int) std::floor(juce::jlimit(-12.0, 12.0, v)) : 0;
        noteLabel.setText((v > 0.0 ? "+" : "") + juce::String(whole), juce::dontSendNotification);
        return;
    }
    const double v = pitchKnob.mainKnob.getValue();
    // The pitch is converted with saturation and clamped to the name list, so an out-of-range
    // value shows the first or last name.
    const int p = juce::jlimit(0, numNoteNames - 1, zu::toIntSaturating(v));
    noteLabel.setText(noteNames[(size_t) p], juce::dontSendNotification);
}

void CenterPitchSeq_StepUnit::setStepRngState(bool inRange)
{
    inRangeFlag = inRange;
    // k is the darkening amount: 0 leaves colours unchanged, and 0.8 scales brightness by 1/1.8,
    // about 0.56, for a step outside the play range.
    const float k = inRange ? 0.0f : 0.8f;
    auto& pitch = pitchKnob.mainKnob;
    pitch.setColour(juce::Slider::thumbColourId,
                    inRange ? theme->entry(ThemeEntry::stepKnobThumbColor, skin) : juce::Colour(0xff303030));
    pitch.setColour(juce::Slider::rotarySliderFillColourId,
                    inRange ? juce::Colour(0xffeaeae1) : juce::Colour(0xffeaeae1).darker(0.9f));
    // The relative bar's thumb dims further: darker(2.0) scales its brightness to a third.
    relKnob.mainKnob.setColour(juce::Slider::thumbColourId,
                               inRange ? unitColour.brighter(0.2f) : unitColour.darker(2.0f));
    for (auto* button : {&onOffButton, &slurButton})
    {
        button->setColour(juce::TextButton::buttonOnColourId, unitColour.darker(k));
        ZuStyle::set(*button, ZuStyle::outlinecolor, theme->entry(ThemeEntry::buttonOutlineColor, skin).darker(k));
    }
    lockButton.setColour(juce::TextButton::buttonOnColourId, unitColour.darker(k));
    octaveSelector.setStepRngState(inRange);
    for (auto* numBox : {&vBox, &gBox, &pBox})
        numBox->setStepRngState(inRange);
    noteLabel.setColour(juce::Label::textColourId, labelText.darker(k));
    repaint();
}

void CenterPitchSeq_StepUnit::updateCompColor()
{
    backgroundColour = theme->entry(ThemeEntry::unitBgColor, skin);
    // The base colour comes from the theme's skin 0 entry and is replaced by a colour set for the
    // pitch kind in the settings, looked up from the panel when one is known.
    unitColour = theme->entry(ThemeEntry::pitchUnitColor, 0);
    const auto* panel = findPanel();
    if (const auto settingsColour =
            settingsColourOfKind(panel != nullptr ? (const juce::Component&) *panel : *this, zu::units::pitch))
        unitColour = *settingsColour;

    pitchKnob.setBgColor(backgroundColour);
    // This runs after unitColour is set, so the in-range tinting of the buttons and the relative
    // bar uses the new colour.
    setStepRngState(inRangeFlag);
    auto& pitch = pitchKnob.mainKnob;
    for (int k = 0; k < pitchKnob.numSlots; ++k)
        pitchKnob.slots[(size_t) k].setOutlineColor(theme->entry(ThemeEntry::unitModKnobColor, skin));
    pitch.setColour(juce::Slider::rotarySliderOutlineColourId, unitColour.withAlpha(0.5f));
    pitch.setColour(juce::Slider::textBoxBackgroundColourId, theme->entry(ThemeEntry::stepBoxBgColor, skin));
    relKnob.mainKnob.setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0xff555555));

    ZuStyle::set(lockButton, ZuStyle::bgcolor, backgroundColour);
    ZuStyle::set(lockButton, ZuStyle::outlinecolor, juce::Colour(0x003f3f3f));
    ZuStyle::set(lockButton, ZuStyle::focuscolor, unitColour.withAlpha(0.7f));
    lockButton.setColour(juce::TextButton::buttonColourId, backgroundColour);

    for (auto* slots : {&octSlots, &onOffSlots, &slurSlots})
    {
        slots->setBgColor(backgroundColour);
        slots->setThumbColor(theme->entry(ThemeEntry::unitModKnobColor, skin));
    }
    for (auto* numBox : {&vBox, &gBox, &pBox})
        numBox->setSkinMode(skin);
    octaveSelector.setSkinMode(skin);
    repaint();
}

void CenterPitchSeq_StepUnit::setSkinMode(int newSkin)
{
    skin = newSkin;
    updateCompColor();
}

void CenterPitchSeq_StepUnit::valueChanged(juce::Value&)
{
    // This is called for changes to the bound knob values, including ones from the tree, and
    // refreshes the label at once.
    updateNoteDisp();
}

void CenterPitchSeq_StepUnit::handleAsyncUpdate()
{
    // This is the coalesced refresh scheduled by the knobs' onValueChange.
    updateNoteDisp();
}

void CenterPitchSeq_StepUnit::resized()
{
    const int w = getWidth(), h = getHeight();
    // A step with no width yet is not laid out.
    if (w < 1)
        return;

    // The margin m is 2.5% of the width, at least 1; W is the inner width and L is two pixels
    // narrower, so w 50 gives m 1, W 48 and L 46.
    const int m = juce::jmax(1, T((float) w * 0.025f));
    const int W = juce::jmax(0, w - 2 * m);
    const int H = juce::jmax(0, h - 2);
    const int L = juce::jmax(0, W - 2);
    const bool expanded = panelExpanded();
    // Visibility follows the expanded state on every layout pass.
    updateExtendState(expanded);

    // The knob on top; everything else shares what is left below it.
    const int kh = juce::jmin(H, T((float) H * (expanded ? 0.22f : 0.467f)));
    // Both knobs share one box, and relChordButtonClicked keeps only one of them visible.
    pitchKnob.setBounds(box(m, 1, W, kh));
    relKnob.setBounds(box(m, 1, W, kh));
    int y = 1 + kh;
    // Collapsed with h 202: H is 200 and kh 93, so after the 2-pixel gap the rows below start at y
    // 96 with R 105.
    int rest = juce::jmax(0, H - kh);
    const int gap = juce::jmin(2, rest);
    y += gap;
    rest -= gap;
    const int R = rest;

    // take hands out the next amount pixels, clamped to what is left, and returns the top of that
    // slice, so rows never run past the bottom.
    const auto take = [&y, &rest](int amount)
    {
        const int a = juce::jlimit(0, juce::jmax(0, rest), amount);
        const int top = y;
        y += a;
        rest -= a;
        return top;
    };
    const auto placeLabelRow = [&](int lh, int s, int lockX)
    {
        // The note label and both drag areas share one box, with the square lock button of side s
        // to its right.
        lockButton.setBounds(box(lockX, y, s, s));
        const auto labelBox = box(m + 1, y, (L - s) - 2, lh);
        noteLabel.setBounds(labelBox);
        pitchDragArea.setBounds(labelBox);
        relDragArea.setBounds(labelBox);
    };
    const auto placeOctaveRow = [&](int oh, float slotFactor)
    {
        // The slots get a width proportional to the row height on the right, and the selector
        // fills the rest less one pixel.
        const int sw = juce::jmin(W, T((float) oh * slotFactor));
        octSlots.setBounds(box(m + W - sw, y, sw, oh));
        octaveSelector.setBounds(box(m, y, W - sw - 1, oh));
    };

    if (expanded)
    {
        // In expanded mode, a top spacing a and a row spacing e, each 1..10 pixels, frame a label
        // row of 9.4% and an octave row of 12.3% of what remains.
        const int a = juce::jlimit(1, 10, T((float) R * 0.02f));
        const int e = juce::jlimit(1, 10, T((float) R * 0.04f));
        take(a);
        const int F = juce::jmax(0, R - a - e);
        const int lh = juce::jmin(rest, T((float) F * 0.094f));
        const int s = juce::jmin(L, lh);
        placeLabelRow(lh, s, m + L - s + 1);
        take(lh);
        take(e);
        const int oh = juce::jmin(rest, T((float) rest * 0.123f));
        placeOctaveRow(oh, 1.07f);
        take(oh);
        take(e);

        const int Q = T((float) rest * 0.993f);
        const int r = T((float) Q * 0.168f);
        const int g = T((float) Q * 0.04f);
        // Five rows of height r with gaps g (three boxes, then slur and on/off) are centred in Q:
        // Q 500 gives r 84 and g 20 with no offset, as 500 - 420 - 80 is 0.
        int rowTop = y + (Q - 5 * r - 4 * g) / 2;
        for (auto* numBox : {&vBox, &gBox, &pBox})
        {
            numBox->setBounds(box(m + 1, rowTop + 1, L, r - 2));
            rowTop += r + g;
        }
        // An extra tenth of a row, at least 1 pixel, separates the boxes from the buttons.
        rowTop += juce::jmax(1, T((float) r * 0.1f));
        // The slots are 1.2 times the inner row height wide and sit on the right; the button width
        // leaves a further 13% of that as spacing.
        const int pw = juce::jmin(W - 4, T((float) (r - 2) * 1.2f));
        const int slotX = m + (W - 4) - pw + 2;
        const int buttonW = (W - 4 - pw - 2) - juce::jmax(1, T((float) pw * 0.13f));
        slurSlots.setBounds(box(slotX, rowTop + 1, pw, r - 2));
        slurButton.setBounds(box(m + 3, rowTop + 1, buttonW, r - 2));
        onOffSlots.setBounds(box(slotX, rowTop + r + g + 1, pw, r - 2));
        onOffButton.setBounds(box(m + 3, rowTop + r + g + 1, buttonW, r - 2));
        return;
    }

    if (vgpFlag)
    {
        // In collapsed V/G/P mode there are three boxes, each a third of the height with 1-pixel
        // gaps, centred and inset by 4% of the width on each side.
        const int R1 = R - 1;
        const int b = T((float) R1 * 0.332f);
        const int c = T((float) W * 0.04f);
        int top = y + (R1 - 3 * b - 2) / 2;
        for (auto* numBox : {&vBox, &gBox, &pBox})
        {
            numBox->setBounds(box(m + c, top, W - 2 * c, b));
            top += b + 1;
        }
        return;
    }

    // In collapsed normal mode, a label row of 26% of R has a lock 1.2 times as wide as the row is
    // high, followed by an octave row of 42.5% of what remains.
    const int lh = juce::jmin(rest, T((float) R * 0.26f));
    const int s = juce::jmin(L, T((float) lh * 1.2f));
    placeLabelRow(lh, s, m + L + 1 - s);
    take(lh);
    take(2);
    const int oh = juce::jmin(rest, T((float) rest * 0.425f));
    placeOctaveRow(oh, 1.05f);
    take(oh);
    take(1);
    take(1);
    const int N = rest;
    // The bottom row is padded by 9% of its height above and below, at least 1 pixel each.
    const int pad = juce::jmax(1, T((float) N * 0.09f));
    const int rowY = y + pad;
    const int rowH = N - 2 * pad;
    // On/off takes the left 48.5% of L, with its slots at 42% of that; slur is right-aligned at
    // the same width, or L - Q if smaller. L 46 gives Q 22, slots 9 and button 12, and the slur
    // group starts at m + 25.
    const int Q = T((float) L * 0.485f);
    const int onSlotW = T((float) Q * 0.42f);
    onOffSlots.setBounds(box(m + 1 + Q - onSlotW, rowY, onSlotW, rowH));
    onOffButton.setBounds(box(m + 1, rowY, Q - onSlotW - 1, rowH));
    const int rightW = juce::jmin(L - Q, Q);
    const int rightX = m + L + 1 - rightW;
    const int slurSlotW = T((float) rightW * 0.42f);
    slurSlots.setBounds(box(rightX + rightW - slurSlotW, rowY, slurSlotW, rowH));
    slurButton.setBounds(box(rightX, rowY, rightW - slurSlotW - 1, rowH));
}
