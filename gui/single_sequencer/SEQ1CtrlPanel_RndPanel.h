// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Seq1Style.h"
#include "ZuCLAF_IconButtons.h"
#include "ZuCLAF_NumbBoxes.h"
#include "ZuCLAF_Switches.h"
#include "ZuGuiBase.h"
#include "ZuSmallWidgets.h"

#include <array>

// One step property's dice of the single sequencer's "Random" page: the
// dice button, the random range ("sq1_rndrng" + k in the GUI tree, written
// 50 ms after the knob is released) and the lock ("sq1_prmlck" + k, written
// at once); both follow their keys whoever writes them. The dice only looks
// for the editor: the single sequencer has no randomise operation. Message
// thread only.
class SEQ1CtrlPanel_DiceUnit : public ZuGuiBase
{
    ZuShared<ZuCLAF_RndRngSlider> rangeLook;
    ZuShared<ZuCLAF_DiceLockButton> diceLook;
    ZuShared<ZuCLAF_SEQ1SvgButton> lockLook;

public:
    static constexpr int writeTimer = 0;
    static constexpr int writeDelayMs = 50;

    SEQ1CtrlPanel_DiceUnit();
    ~SEQ1CtrlPanel_DiceUnit() override;

    void setLabelTextAndParamIdAndTree(juce::String labelText, juce::String paramId, juce::ValueTree tree);
    void lockButtonClicked();
    void timerCallback(int timerID) override;
    void resized() override;
    void colorMapping() override;

    // What a dice click does: finds the editor, nothing more.
    static void diceClicked(juce::Component& button);

    // 1..7, set by the owner before setLabelTextAndParamIdAndTree.
    int propertyIndex = 0;

    juce::TextButton lockButton;
    RndButton diceButton;
    juce::Slider rangeKnob;

private:
    // The slur and on/off units have no range.
    bool hasRange() const { return labelText != "S" && labelText != "OO"; }
    juce::Identifier lockKey() const { return zu::seq1::lockKey(propertyIndex); }

    void showStoredLock();
    void applyLock(bool locked);

    juce::String labelText;
    juce::Identifier rangeKey{"sq1_rndrng0"};
    juce::ValueTree tree;
    zu::seq1::TreeKeyFollower follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1CtrlPanel_DiceUnit)
};

// The "Random" page: seven dice units (note, octave, velocity, gate,
// probability, slur, on/off) and an "All" dice.
class SEQ1CtrlPanel_RndPanel : public ZuGuiBase
{
    ZuShared<ZuCLAF_DiceLockButton> diceLook;

public:
    static constexpr int numUnits = 7;

    explicit SEQ1CtrlPanel_RndPanel(juce::ValueTree tree);
    ~SEQ1CtrlPanel_RndPanel() override;

    void resized() override;
    void colorMapping() override;
    void paint(juce::Graphics& g) override { g.fillAll(panelColor); }

    SEQ1CtrlPanel_DiceUnit& getUnit(int k) noexcept { return units[(size_t) juce::jlimit(0, numUnits - 1, k)]; }

    RndButton allButton;

private:
    std::array<SEQ1CtrlPanel_DiceUnit, numUnits> units;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SEQ1CtrlPanel_RndPanel)
};
