// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz drivers do with the plug-in after a damaged document was
// taken: what a user does next. Each unit gets a step value and a modulation
// slot value edited in the snapshot it plays (A), a switch to another
// snapshot (B), the same two values edited there, and a switch back. Then
// both edits must be where they were made, the models must hold what the
// trees say, a save must read alike with JUCE's parser and ours (so with no
// attribute twice), and another instance that loads the save (as a host
// opening the project again) must hold the edits and save the same bytes. A document that loses a node the edits and
// switches need, or that makes the trees and the models disagree, shows here, however whole the load itself looked.
// Message thread only.

#include "PluginProcessor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zufuzz
{
struct UnitRef
{
    int kind;
    int index;
};

// The units the state's unit list names (the units the document lists).
std::vector<UnitRef> listedUnits(ZumiraboxAudioProcessor& p);

// How much of the round runs, from the cheapest: the edits, switches, the
// check of where the edits are and one unit's models (the one variant picks)
// compared with the trees; then a save read by our parser and scanned for
// attributes given twice, and loaded by the other instance; then every
// unit's models and the save read by JUCE's parser as well.
enum class Depth
{
    edits,
    save,
    thorough
};

// The round above over the units of p (none: only the saves and one unit's
// models are checked); reader is the other instance, with
// no editor (an editor follows a load at many times its cost). variant picks
// the step, the slot and snapshot B. What went wrong, or empty.
std::string editSwitchSaveAndCheck(ZumiraboxAudioProcessor& p, ZumiraboxAudioProcessor& reader,
                                   const std::vector<UnitRef>& units, uint32_t variant, Depth depth);

// Whether two state chunks hold the same state. The "dummy" parameter flips
// on a timer some time after any edit, so that hosts see a change: its value
// says when the timer last ran, not what a document loaded.
bool sameState(const juce::MemoryBlock& a, const juce::MemoryBlock& b);
// Where two chunks first differ, with the text around it.
std::string firstDifference(const juce::MemoryBlock& a, const juce::MemoryBlock& b);

// A state chunk's document read by our parser and by JUCE's (or, without,
// by a plain scan that keeps every attribute): where they disagree (an
// element, an attribute count, an attribute given twice), or empty.
std::string saveReadsAlike(const juce::MemoryBlock& chunk, bool withJuce);
} // namespace zufuzz
