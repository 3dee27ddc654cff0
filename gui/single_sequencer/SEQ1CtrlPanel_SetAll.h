// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SEQ1CtrlPanel_StrtSizeBox.h"
#include "Seq1Style.h"
#include "ZuCLAF_Combos.h"
#include "ZuCLAF_Labels.h"
#include "ZuCLAF_NumbBoxes.h"
#include "ZuGuiBase.h"

#include <array>

// The single sequencer's "SetAll" page: a target menu ("Note" .. "OnOff",
// "All"), one value box per step property of which only the target's shows
// (the relative note in place of the note while the panel is in relative
// mode), and the shift arrows, never armed. The target and the values live
// in the GUI tree ("sq1_setall_tar", "sq1_setall_val1" .. 8) and follow it
// whoever writes it; a value is stored 10 ms after its box changes, inside
// an editor only. Message thread only.
class SEQ1CtrlPanel_SetAll : public ZuGuiBase
{
    ZuShared<ZuCLAF_Seq1NumbBox> boxLook;
    ZuShared<ZuCLAF_FlatMenu> menuLook;
    ZuShared<ZuCLAF_SEQ1Label> labelLook;

public:
    static constexpr int numBoxes = 8;
    static constexpr int relativeNoteBox = 7;
    static constexpr int storeTimer = 0;
    static constexpr int storeDelayMs = 10;

    explicit SEQ1CtrlPanel_SetAll(juce::ValueTree tree);
    ~SEQ1CtrlPanel_SetAll() override;

    // Shows the box the target selects, as relative mode now decides.
    void relModeButtonClicked();
    void timerCallback(int timerID) override;
    void resized() override;
    void colorMapping() override;
    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }

    // The text a box shows for a value.
    static juce::String valueText(int box, double value);

    juce::Slider& getValueBox(int i) noexcept { return valueBoxes[(size_t) juce::jlimit(0, numBoxes - 1, i)]; }
    // The box shown, -1 for none.
    int getShownBox() const;

    juce::Label targetCaption, valueCaption;
    juce::ComboBox targetMenu;
    SEQ1ArrowButton arrows;

private:
    void targetChanged();
    void showOnly(int box);
    // Whether the nearest single-sequencer panel is in relative mode; empty
    // when there is none.
    std::optional<bool> panelRelMode() const;

    void showStoredTarget();
    void showStoredValue(int box);

    std::array<juce::Slider, numBoxes> valueBoxes;
    juce::ValueTree tree;
    zu::seq1::TreeKeyFollower follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1CtrlPanel_SetAll)
};
