// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChPanel.h"
#include "KeyboardMenu.h"
#include "SEQ1CtrlPanel_Clock.h"
#include "SEQ1CtrlPanel_StrtSizeBox.h"
#include "SEQ1SelectorButtons.h"
#include "Seq1Style.h"
#include "ZuCLAF_Combos.h"
#include "ZuCLAF_Labels.h"
#include "ZuCLAF_Switches.h"
#include "ZuGuiBase.h"
#include "ZuModulatableKnob.h"
#include "ZuSmallWidgets.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The control strip of the single sequencer: track power, relative mode with
// its base note, direction, clock, reset count, MIDI channel, start, size,
// octave and transpose, and the random / set-all section below a separator.
// Power and relative mode act on the strip and tell the single-sequencer
// panel above it, when there is one. Message thread only.
class ZuMirabox_SEQ1CtrlPanel : public ZuGuiBase
{
    ZuShared<ZuCLAF_SEQ1PowerButton> powerLook;
    ZuShared<ZuCLAF_RelModeButton> relModeLook;
    ZuShared<ZuCLAF_BaseNoteMenu> baseNoteLook;
    ZuShared<ZuCLAF_Label> labelLook;

public:
    static constexpr int numBaseNotes = 128;

    ZuMirabox_SEQ1CtrlPanel(juce::AudioProcessorValueTreeState& state, juce::ValueTree tree);
    ~ZuMirabox_SEQ1CtrlPanel() override;

    void resized() override;
    void colorMapping() override;
    void powerButtonClicked();
    void relModeButtonClicked();
    void updateDrawable();

    // The text of base-note item n + 1 (MIDI note n) in the host the strip
    // runs in: "-C1" .. "G9" under "Reaper".
    static juce::String baseNoteText(int note);

    const juce::Path& getSeparatorPath() const noexcept { return separatorPath; }
    const juce::DrawablePath& getSeparator() const noexcept { return separator; }

    MappableButton powerButton;
    DirButton dirButton;
    SEQ1CtrlPanel_ClockPanel clockPanel;
    MappableButton relModeButton;
    SEQ1CtrlPanel_StrtSizeBox startBox{false, false}, sizeBox{false, false}, octaveBox{false, false},
        tpBox{false, false};
    SEQ1CtrlPanel_Reset resetBox;
    ChPanel channelBox;
    SEQ1CtrlPanel_BottomMain bottom;
    juce::Label baseNoteCaption;
    KeyboardMenu2 baseNoteMenu;
    ZuPairOfModKnobs baseNoteModKnobs{true, 2};

private:
    juce::Path separatorPath;
    juce::DrawablePath separator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZuMirabox_SEQ1CtrlPanel)
};
