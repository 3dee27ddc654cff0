// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The layout of the "param" and "snapmain" trees: the builders of the unit and
// modulation slot nodes and the whole trees as a new instance holds them. The
// unit operations rebuild defaults from the same builders. Each builder fills
// the tree it is given (a handle to the caller's tree) without an undo manager.
void createPtchSqUnitParams(juce::ValueTree tree, const juce::String& prefix);
void createPrmSqUnitParams(juce::ValueTree tree, const juce::String& prefix);
void createCcSqUnitParams(juce::ValueTree tree, const juce::String& prefix);
void createOctSqUnitParams(juce::ValueTree tree, const juce::String& prefix);
void createCcRackUnitParams(juce::ValueTree tree, const juce::String& prefix);

// A kind index of this value gives the slot's bare keys, without a prefix.
constexpr int zuBareSlotKind = 10000;
void createModUnitParams(juce::ValueTree tree, int kindIndex, int unitIndex, int slotIndex);

namespace zu::unitops
{
// Fills the empty "param" tree (its own properties reach its listeners as
// they are set; the children are built detached and appended) and replaces
// snapTree with a new "snapmain" tree holding the default of every unit.
void createParamTree(juce::ValueTree& paramTree, juce::ValueTree& snapTree);
// The "param" and "snapmain" trees as createParamTree builds them, once per
// process; read only, from any thread. Their values have the types the
// plug-in gives them: what is a number and what is a text.
const juce::ValueTree& startParamTree();
const juce::ValueTree& startSnapTree();

// The properties of "param" itself, in layout order, with their defaults.
struct ParamDefault
{
    juce::String id;
    juce::var value;
    // Resetting all values leaves it: the channel and scale locks and the
    // scale preset name stay as the user set them.
    bool keptOnReset;
};
const std::vector<ParamDefault>& paramTreeDefaults();
// Sets the properties of "param" that resetting all values restores, in
// layout order but the preset name ("presetname", the first) last.
void resetParamTreeDefaults(juce::ValueTree& paramTree);

// Copies the values of source onto the matching properties of destination,
// recursively, matching children by type; destination never gains a property
// or a child. Each change notifies destination's listeners.
void syncTrees(const juce::ValueTree& source, juce::ValueTree& destination);
// Resets a unit's child of "modmain" (page and eight slots) to its defaults.
void initModUnit(juce::ValueTree& unitModTree, int kindIndex, int unitIndex);

// Gives node the properties of reference it lacks, with reference's values:
// it then holds reference's properties in reference's order, then its own
// others. A node that already holds them all is left as it is. Without undo;
// for a node no listener watches.
void fillMissingProperties(juce::ValueTree& node, const juce::ValueTree& reference);

// Makes a tree read from a document ("maintree", "param" or "snapmain") whole
// against the same tree as a new instance holds it (layout), so that every
// node a store, switch or save looks up is there:
// - every node of the layout once: a missing one is a copy of the layout's
//   (a unit's snapshots never stored, its defaults, ...), and of a node held
//   twice the first stays, as every lookup by name reads it;
// - every property of the layout's node, a missing one with the layout's
//   value; a stored snapshot that holds anything takes what it lacks from its
//   unit's defaults ("snapdef" of the unit, "moddef" for a modulation slot),
//   an empty one stays empty (never stored);
// - every value is held to what the layout's value of the same name allows:
//   a number that is not finite ("nan", "inf", "1e309") counts as missing and
//   takes the layout's value (what the models then play), and a text longer
//   than zu::maxNameLength characters is cut there;
// - no other value the document holds changes, and what the layout does not
//   know (other nodes and properties) stays where it is.
// A document the plug-in wrote comes out unchanged. Without undo; for a
// detached tree.
void mendToLayout(juce::ValueTree& loaded, const juce::ValueTree& layout);

// Where a tree holds a value that a load would have held to its bounds (see
// mendToLayout): the node's path, the name and the start of the value, or
// empty when every value is within them. Only nodes the layout knows are
// looked at.
juce::String findValueOutOfBounds(const juce::ValueTree& tree, const juce::ValueTree& layout);
} // namespace zu::unitops
