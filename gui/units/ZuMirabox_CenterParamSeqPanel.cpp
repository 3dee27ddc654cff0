// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterParamSeqPanel.h"

#include "ZuUnits.h"

// Names are numbered per unit index through numberedName; the flags and background entry differ
// from the Oct/TP panel's.
ZuMirabox_CenterParamSeqPanel::ZuMirabox_CenterParamSeqPanel(int index, juce::ValueTree gui, juce::ValueTree modTree,
                                                             juce::Colour colour, MirabelGlobalData& globalData,
                                                             LfoData& lfoData)
    : ZuMirabox_CenterSeqPanelBase({zu::units::param, numberedName("Prm-SEQ ", zu::units::param, index),
                                    numberedName("Param Sequencer ", zu::units::param, index),
                                    ThemeEntry::paramUnitColor, ThemeSingle::paramUnitDarkColor, true, true, true,
                                    ThemeEntry::unitAreaBgColor},
                                   index, gui, modTree, colour, globalData, lfoData),
      ctrlPanel1(unitIndex, *this)
{
    // The base can only finish once this class's control panel and steps exist, which is after the
    // base constructor returns.
    finishConstruction(ctrlPanel1, pointersTo(steps));
}

ZuMirabox_CenterParamSeqPanel::~ZuMirabox_CenterParamSeqPanel()
{
    // ctrlTabs is emptied before the panel's members are destroyed.
    ctrlTabs.clearTabs();
}

void ZuMirabox_CenterParamSeqPanel::ctrlPageButtonClicked()
{
    // Switching to the second control page also refreshes its set-all target menu.
    applyCtrlPage();
    if (ctrlPageButton.getToggleState())
        ctrlPanel2.setAllPanel.tarMenuChanged();
}

void ZuMirabox_CenterParamSeqPanel::afterHostBinding()
{
    // After host binding the control page is reapplied and the step texts are refreshed from the
    // bound values.
    ctrlPageButtonClicked();
    refreshStepTexts();
}
