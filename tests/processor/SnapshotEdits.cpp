// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotEdits.h"

#include "ModelTreeCompare.h"
#include "ProcessorWait.h"

#include <random>

namespace zutest
{
using zu::units::unitsOfKind;

// Four rounds, each moving every unit to a random snapshot from 0 to 7 and then editing it, so the
// edits land in several snapshots of each unit.
bool editEverySnapshot(ZumiraboxAudioProcessor& p, unsigned seed)
{
    std::mt19937 rng(seed);
    for (int round = 0; round < 4; ++round)
    {
        for (int kind = 0; kind < 5; ++kind)
            for (int index = 0; index < unitsOfKind[(size_t) kind]; ++index)
                p.setValueToValueTree(p.kindSnapParamIndex[kind][index], (float) (rng() % 8));
        // The edits wait until the switches are carried out, so they go to the newly chosen
        // snapshots; if the wait fails, the function returns false at once.
        if (!settle(p))
            return false;
        for (int i = 0; i < 60; ++i)
            randomEdit(p, rng);
        // Step 1 of every unit and knob 1 of every rack, away from its default.
        for (int kind = 0; kind < 5; ++kind)
            for (int index = 0; index < unitsOfKind[(size_t) kind]; ++index)
            {
                auto node = p.paramTree.getChildWithName("seqmain").getChildWithName(zu::units::nodeName(kind, index));
                const auto prefix = zu::units::unitPrefix(kind, index);
                // Only keys the unit's node already holds are set, each to a value from 1 to 5
                // (rng() % 5 plus one).
                for (const auto* key : {"pch1", "sval1", "stp1", "kval1"})
                    if (const juce::Identifier id(prefix + key); node.hasProperty(id))
                        node.setProperty(id, 1 + (int) (rng() % 5), nullptr);
            }
    }
    return true;
}
} // namespace zutest
