// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClockTypeButton.h"
#include "DispShareData.h"
#include "SEQ1CtrlPanel_RndPanel.h"
#include "SEQ1CtrlPanel_SetAll.h"
#include "SEQ1CtrlPanel_StrtSizeBox.h"
#include "Seq1Style.h"
#include "ZuCLAF_IconButtons.h"
#include "ZuCLAF_Labels.h"
#include "ZuCLAF_NumbBoxes.h"
#include "ZuCLAF_PageButtons.h"
#include "ZuGuiBase.h"
#include "ZuModulatableKnob.h"
#include "ZuSmallWidgets.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The single sequencer's step clock: a synced rate knob ("128/1" .. "1/64")
// with the clock type, or a free rate knob in Hz with two modulation slots,
// swapped by the "sync" toggle, all in one row. Nothing binds them yet, so
// the knobs keep the range 0..1. Message thread only.
class SEQ1CtrlPanel_ClockPanel : public ZuGuiBase
{
    ZuShared<ZuCLAF_Seq1NumbBox> knobLook;
    ZuShared<ZuCLAF_SEQ1SvgButton> syncLook;
    // Keeps the division names the synced knob's text reads alive.
    ZuShared<DispShareData> dispData;

public:
    explicit SEQ1CtrlPanel_ClockPanel(juce::AudioProcessorValueTreeState& state);
    ~SEQ1CtrlPanel_ClockPanel() override;

    void syncButtonClicked();
    void resized() override;
    void colorMapping() override;

    juce::Slider syncedKnob, freeKnob;
    ClockTypeButton clockType{false};
    MappableButton syncButton;
    ZuPairOfModKnobs modKnobs{true, 2};

private:
    void makeRateKnob(juce::Slider& knob);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1CtrlPanel_ClockPanel)
};

// The reset count: a caption over a knob that opens an entry window when
// pressed. Nothing binds it yet (range 0..1).
class SEQ1CtrlPanel_Reset : public ZuGuiBase
{
    ZuShared<ZuCLAF_SEQ1Label> labelLook;
    ZuShared<ZuCLAF_Seq1NumbBox> knobLook;

public:
    SEQ1CtrlPanel_Reset();
    ~SEQ1CtrlPanel_Reset() override;

    void setAttachment(juce::AudioProcessorValueTreeState&, juce::String) {}
    void resized() override;
    void colorMapping() override;

    juce::Label caption;
    ResetKnob knob;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1CtrlPanel_Reset)
};

// The bottom section: the "Random" and "SetAll" pages in a tab component
// without a tab bar, switched by a toggle whose state is "sq1_btmtab" in the
// GUI tree (0 Random, 1 SetAll); the page follows the key whoever writes it.
class SEQ1CtrlPanel_BottomMain : public ZuGuiBase
{
    ZuShared<ZuCLAF_PageButton3> pageLook;

public:
    SEQ1CtrlPanel_BottomMain(juce::AudioProcessorValueTreeState& state, juce::ValueTree tree);
    ~SEQ1CtrlPanel_BottomMain() override;

    void pageButtonClicked();
    void relModeButtonClicked() { setAllPage.relModeButtonClicked(); }
    void resized() override;
    void colorMapping() override;
    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }

    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtTop};
    juce::TextButton pageButton;
    SEQ1CtrlPanel_RndPanel rndPage;
    SEQ1CtrlPanel_SetAll setAllPage;

private:
    // The page "sq1_btmtab" holds (clamped to 0..1).
    int storedPage() const;
    void showPage(int page);

    juce::ValueTree tree;
    zu::seq1::TreeKeyFollower follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1CtrlPanel_BottomMain)
};
