// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ZuMirabox_SEQ1Parts.h"

#include "ChordData.h"
#include "MirabelGlobalData.h"
#include "ScaleData.h"
#include "Seq1Data.h"
#include "ZuCLAF_Base.h"
#include "ZuCLAF_Switches.h"
#include "ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// One page of 16 single-sequencer steps: the step lights over the pitch
// knobs, octave selectors, velocity / gate / probability boxes and the slur
// and on/off rows. Message thread only.
class SEQ1PanelContent : public ZuGuiBase
{
    ZuShared<ZuCLAF_Base> baseLook;

public:
    // page 0 shows steps 1..16, page 1 steps 17..32.
    SEQ1PanelContent(juce::AudioProcessorValueTreeState& state, juce::ValueTree guiTree, MirabelGlobalData& global,
                     Seq1Data& data, ScaleData& scale, ChordData& chord, int page);

    void scaleParamChanged() { knobPanel.scaleParamChanged(); }
    void chordParamChanged() { knobPanel.chordParamChanged(); }
    void setRelMode(bool on) { knobPanel.setRelMode(on); }
    int getTotalWidth() const { return 0; }
    int calcChildBounds(juce::Rectangle<int>) { return 0; }
    void snapshotChanged(int, int) {}

    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }
    void resized() override;
    void colorMapping() override;

    int getPageIndex() const noexcept { return pageIndex; }

    const int pageIndex;
    SEQ1StepKnobPanel knobPanel;
    SEQ1StepOctPanel octPanel;
    SEQ1StepButtonPanel slurPanel{"slur"};
    SEQ1StepButtonPanel onoffPanel{"onoff"};
    SEQ1StepVgpPanel vgpPanel;
    SEQ1StepLedPanel ledPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1PanelContent)
};

// The seven parameter locks of the single sequencer (note, octave, velocity,
// gate, probability, slur, on/off) in a column; lock k is "sq1_prmlck" + k in
// the GUI tree, the lock the random page's dice unit k shows as well. Each
// lock follows its key, whoever writes it. Message thread only.
class ZuMirabox_LockPanel : public ZuGuiBase
{
    ZuShared<ZuCLAF_DiceLockButton> lockLook;

public:
    static constexpr int numLocks = 7;

    ZuMirabox_LockPanel(juce::AudioProcessorValueTreeState& state, juce::ValueTree guiTree);
    ~ZuMirabox_LockPanel() override;

    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }
    void resized() override;
    void colorMapping() override;

    // Lock k, 1..7.
    juce::TextButton& getLock(int k) noexcept { return locks[(size_t) juce::jlimit(1, numLocks, k) - 1]; }

private:
    void showStoredLock(int k);

    std::array<juce::TextButton, numLocks> locks;
    juce::ValueTree tree;
    zu::seq1::TreeKeyFollower follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZuMirabox_LockPanel)
};
