// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SEQ1PanelContent.h"
#include "SnapButton.h"
#include "ZuCLAF_Base.h"
#include "ZuCLAF_PageButtons.h"
#include "ZuGuiBase.h"
#include "ZuMirabox_SEQ1CtrlPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The single 32-step sequencer's panel: its control strip, a vertical
// snapshot selector on "sq1_snp", and two pages of 16 steps switched by a
// toggle below them; a column of the seven parameter locks besides. The
// strip's power toggle enables the pages, the page toggle, the locks and the
// selector; its relative-mode toggle switches both pages' pitch rows.
// Message thread only.
class ZuMirabox_SEQ1Panel : public ZuGuiBase
{
    ZuShared<ZuCLAF_Base> baseLook;
    ZuShared<ZuCLAF_PageButton2> pageLook;

public:
    ZuMirabox_SEQ1Panel(juce::AudioProcessorValueTreeState& state, juce::ValueTree guiTree, MirabelGlobalData& global,
                        Seq1Data& data, ScaleData& scale, ChordData& chord);
    ~ZuMirabox_SEQ1Panel() override;

    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }
    void resized() override;
    void colorMapping() override;

    void scaleParamChanged();
    void chordParamChanged();
    void onoffButtonStateChange();
    void pageButtonClicked();
    void relModeButtonClicked();
    bool getRelModeState() const { return ctrlPanel.relModeButton.getToggleState(); }
    // Takes the snapshot the selector shows (clamped to 0..7).
    void updateCurSnapIndex();
    // What the selector calls after the user chose a snapshot.
    void snapshotChanged() { updateCurSnapIndex(); }
    // The snapshot the selector shows now, without taking it.
    int getCurSnapIndex();
    void updateDrawable();

    int getCurrentSnapshot() const noexcept { return curSnapIndex; }
    SnapButton& getSnapButton() noexcept { return snapButton; }
    const juce::Path& getSeparatorPath() const noexcept { return separatorPath; }

    juce::TabbedComponent pageTabs{juce::TabbedButtonBar::TabsAtTop};
    SEQ1PanelContent page1, page2;
    ZuMirabox_SEQ1CtrlPanel ctrlPanel;
    juce::TextButton pageButton;
    ZuMirabox_LockPanel lockPanel;
    SnapButton snapButton;

private:
    juce::Path separatorPath;
    juce::DrawablePath separator;
    int curSnapIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZuMirabox_SEQ1Panel)
};
