// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterCcSeqPanel.h"

#include "ZuUnits.h"

// The base receives the CC kind, the numbered short and long names, the theme colour entries and
// the flags. ctrlPanel1 is built afterwards with the unitIndex the base has already set.
ZuMirabox_CenterCcSeqPanel::ZuMirabox_CenterCcSeqPanel(int index, juce::ValueTree gui, juce::ValueTree modTree,
                                                       juce::Colour colour, MirabelGlobalData& globalData,
                                                       LfoData& lfoData)
    : ZuMirabox_CenterSeqPanelBase({zu::units::cc, numberedName("CC-SEQ ", zu::units::cc, index),
                                    numberedName("CC Sequencer ", zu::units::cc, index), ThemeEntry::ccUnitColor,
                                    ThemeSingle::ccUnitDarkColor, true, false, false, ThemeEntry::unitBgColor},
                                   index, gui, modTree, colour, globalData, lfoData),
      ctrlPanel1(unitIndex, *this)
{
    // Runs only after ctrlPanel1 and the steps exist, since it receives them.
    finishConstruction(ctrlPanel1, pointersTo(steps));
}

ZuMirabox_CenterCcSeqPanel::~ZuMirabox_CenterCcSeqPanel()
{
    // The tabs are emptied in the destructor body, before any member of this class is destroyed.
    ctrlTabs.clearTabs();
}

// Reads the output range from the control panel and gives every step the same pair.
void ZuMirabox_CenterCcSeqPanel::minmaxValueChanged()
{
    std::pair<double, double> range;
    ctrlPanel1.getOutMinMax(range);
    for (auto& step : steps)
        step.setOutMinMax(range);
}

void ZuMirabox_CenterCcSeqPanel::bindPageHostControls(juce::AudioProcessorValueTreeState& state)
{
    ctrlPanel1.setAttachment(state);
}

void ZuMirabox_CenterCcSeqPanel::afterHostBinding()
{
    refreshStepTexts();
}

// After a tree binding, the snapshot index is also re-read along with the step texts.
void ZuMirabox_CenterCcSeqPanel::afterTreeBinding()
{
    refreshStepTexts();
    snapshotChanged();
}
