// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PluginProcessor.h"

namespace zutest
{
// The state chunk the processor hands a host.
inline juce::MemoryBlock save(ZumiraboxAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation(chunk);
    return chunk;
}

// Hands the processor a chunk, as a host does.
inline void load(ZumiraboxAudioProcessor& p, const juce::MemoryBlock& chunk)
{
    p.setStateInformation(chunk.getData(), (int) chunk.getSize());
}
} // namespace zutest
