// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PluginProcessor.h"

#include <cstddef>
#include <random>
#include <string>

namespace zutest
{
// Every model snapshot of every unit and of its modulation slots against
// what the trees say (the live trees for the snapshot the unit's parameter
// names, the stored snapshot, or the trees' defaults), and each unit's model
// playing the snapshot its parameter names. Returns the first difference,
// empty when there is none.
std::string modelsAgainstTrees(ZumiraboxAudioProcessor& p);
// The same for one unit and its modulation slots.
std::string unitModelsAgainstTrees(ZumiraboxAudioProcessor& p, int kind, int index);

// The snapshot a unit's host parameter names.
int snapshotParameter(ZumiraboxAudioProcessor& p, int kind, int index);

// Where the processor's trees hold a value that a load holds to its bounds
// (a number that is not finite, a name longer than names may be: see
// zu::unitops::findValueOutOfBounds), or a host parameter that is not
// finite; empty when nowhere.
std::string valuesOutOfBounds(ZumiraboxAudioProcessor& p);
// The same for a saved state document (a chunk's text), whose root
// attributes are the host parameters.
std::string valuesOutOfBounds(const char* text, size_t length);
std::string valuesOutOfBounds(const juce::MemoryBlock& chunk);

// Sets a random value on a random numeric property of a unit's live trees.
void randomEdit(ZumiraboxAudioProcessor& p, std::mt19937& rng);
} // namespace zutest
