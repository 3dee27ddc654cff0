// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterOctTpSeqPanel.h"

#include "ZuUnits.h"

// The base receives a descriptor for the Oct/TP kind with fixed rather than numbered names, its
// theme colours, three flags and its background entry.
ZuMirabox_CenterOctTpSeqPanel::ZuMirabox_CenterOctTpSeqPanel(int index, juce::ValueTree gui, juce::ValueTree modTree,
                                                             juce::Colour colour, MirabelGlobalData& globalData,
                                                             LfoData& lfoData)
    : ZuMirabox_CenterSeqPanelBase({zu::units::octTp, "Oct/TP-SEQ", "Global Oct/TP Sequencer",
                                    ThemeEntry::octTpUnitColor, ThemeSingle::octTpUnitDarkColor, false, false, true,
                                    ThemeEntry::unitBgColor},
                                   index, gui, modTree, colour, globalData, lfoData),
      ctrlPanel1(unitIndex)
{
    // The base can only finish once this class's control panel and steps exist, which is after the
    // base constructor returns.
    finishConstruction(ctrlPanel1, pointersTo(steps));
}

ZuMirabox_CenterOctTpSeqPanel::~ZuMirabox_CenterOctTpSeqPanel()
{
    // ctrlTabs is emptied before the panel's members are destroyed.
    ctrlTabs.clearTabs();
}

void ZuMirabox_CenterOctTpSeqPanel::afterHostBinding()
{
    // Only the control page is reapplied after host binding; no step texts are refreshed here.
    applyCtrlPage();
}

void ZuMirabox_CenterOctTpSeqPanel::afterTreeBinding()
{
    // After tree binding the snapshot state is re-read through snapshotChanged.
    snapshotChanged();
}
