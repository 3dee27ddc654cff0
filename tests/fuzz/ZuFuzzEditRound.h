// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz drivers do with the plug-in after a damaged document was
// taken: what a user does next. Each unit gets a step value and a modulation
// slot value edited in the snapshot it plays (A), a switch to another
// snapshot (B), the same two values edited there, and a switch back. Then
// both edits must be where they were made, the models must hold what the
// trees say, a save must read alike with JUCE's parser and ours (so with no
// attribute twice) and hold no value out of its bounds, and another instance
// that loads the save (as a host opening the project again) must hold the
// edits and save the same bytes. A document that loses a node the edits and
// switches need, or that makes the trees and the models disagree, shows
// here, however whole the load itself looked.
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

// What a saved state chunk holds that it may not, or empty: a document the
// screen refuses or our parser does not read; a root attribute (a host
// parameter) that reads as no finite number, or a tree value out of its
// bounds (see valueOutOfBounds); a reading by JUCE's parser (or, without,
// by a plain scan that keeps every attribute) that differs from ours: an
// element, an attribute count, an attribute given twice.
std::string checkSave(const juce::MemoryBlock& chunk, bool withJuce);

// Where the processor keeps a value that a load must have held to its
// bounds, or empty: a number that is not finite or a name longer than
// zu::maxNameLength in its three trees (compared with a new instance's, see
// zu::unitops::findValueOutOfBounds), or a preset name beside them too long.
std::string valueOutOfBounds(ZumiraboxAudioProcessor& p);
// What a name kept outside the trees (what, for the message) exceeds, or
// empty when it is within zu::maxNameLength.
std::string nameOutOfBounds(const std::string& what, const juce::String& name);
} // namespace zufuzz
