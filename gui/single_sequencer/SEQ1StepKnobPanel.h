// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChordData.h"
#include "DispShareData.h"
#include "SEQ1ChordModePanel.h"
#include "ScaleData.h"
#include "Seq1Data.h"
#include "Seq1Style.h"
#include "ZuCLAF_Base.h"
#include "ZuCLAF_IconButtons.h"
#include "ZuCLAF_Labels.h"
#include "ZuCLAF_Sliders.h"
#include "ZuGuiBase.h"
#include "ZuModulatableKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// One step of the single sequencer's pitch row: the pitch knob with the
// name of its note under it, a relative-pitch knob that takes its place in
// relative mode, a step-lock toggle, and the step's chord flag and chord
// panel (owned, never shown). It saves and loads pitch, chord flag and
// relative pitch with their slots in the snapshot children of its tree.
// Message thread only.
class SEQ1KnobUnit : public ZuGuiBase
{
    ZuShared<ZuCLAF_Label2> labelLook;
    ZuShared<ZuCLAF_SEQ1SvgButton> svgLook;
    ZuShared<ZuCLAF_RelSlider> relLook;

public:
    static constexpr int numNames = DispShareData::numNoteNames;
    using NoteNames = std::array<juce::String, numNames>;

    SEQ1KnobUnit();
    ~SEQ1KnobUnit() override;

    // The knobs are stored only in snapshots: binds nothing.
    void setAttachment(juce::AudioProcessorValueTreeState&, juce::ValueTree, int) {}
    // The step (0..31) and the tree whose snapshot children hold it.
    void setStepIndex(int index);
    void setSnapshotTree(juce::ValueTree tree) { snapTree = tree; }
    void setRelMode(bool on);
    void relChordButtonClicked();
    void setDispNoteList(NoteNames names);
    // Shows the name of the pitch knob's value ("-" for a value no name is
    // given for).
    void updateNoteDisp();
    void updateSnapState(int snapshot);
    void snapshotChanged(int snapshot);

    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }
    void resized() override;
    void colorMapping() override;

    int getStepIndex() const noexcept { return stepIndex; }
    bool getRelMode() const noexcept { return relMode; }
    const NoteNames& getDispNoteList() const noexcept { return dispNoteList; }

    ZuModulatableKnob pitchKnob{2};
    ZuModulatableKnob relKnob{2};
    SEQ1ChordModePanel chordModePanel;
    juce::Label noteLabel;
    juce::TextButton lockButton;
    juce::TextButton chordButton;

private:
    void setUpKnob(ZuModulatableKnob& knob, juce::Colour thumb, float fontSize);
    void styleToggle(juce::Button& b, bool transparentOutline);

    int stepIndex = 0;
    bool relMode = false;
    NoteNames dispNoteList;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> pitchAttachment, relAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> lockAttachment;
    juce::ValueTree snapTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1KnobUnit)
};

// The pitch row of one page: 16 knob units, the 13 note names they show
// (chord slots while chords apply to pitch unit 1, the scale's names while
// the scale does, plain names otherwise), relative mode, and the units'
// snapshots.
class SEQ1StepKnobPanel : public ZuGuiBase
{
    ZuShared<ZuCLAF_Base> baseLook;

public:
    SEQ1StepKnobPanel(Seq1Data& data, ScaleData& scale, ChordData& chord);

    // Keeps the tree and the page window (0 steps 1..16, any other 17..32)
    // and gives each unit its step and the tree.
    void setAttachment(juce::AudioProcessorValueTreeState& state, juce::ValueTree tree, int page);
    void scaleParamChanged();
    void chordParamChanged();
    void setRelMode(bool on);
    // Each unit in step order saves into from, then loads from to.
    void snapshotChanged(int from, int to);

    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }
    void resized() override;
    void colorMapping() override;

    SEQ1KnobUnit& getUnit(int k) noexcept { return units[(size_t) juce::jlimit(0, zu::seq1::stepsPerPage - 1, k)]; }
    int getFirstStep() const noexcept { return firstStep; }
    int getEndStep() const noexcept { return endStep; }

private:
    bool chordsShown() const noexcept;
    void giveNames(const SEQ1KnobUnit::NoteNames& names);

    std::array<SEQ1KnobUnit, zu::seq1::stepsPerPage> units;
    int firstStep = 0, endStep = 0;
    juce::ValueTree tree;
    [[maybe_unused]] Seq1Data& seq1Data;
    ScaleData& scaleData;
    ChordData& chordData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1StepKnobPanel)
};
