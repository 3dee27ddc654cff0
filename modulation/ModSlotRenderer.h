// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renders a unit's eight modulation slots the way the slot host would by
// running each slot's own processBlock, sub-block by sub-block and slot by
// slot, but at a fraction of the cost: each sub-block first takes every
// slot's rate, knobs and phasor step, then computes the phases of the slots
// side by side in vector registers, each slot's waveform and shaping four
// samples at a time with no branch per sample, and the slides of the slots
// side by side again.
//
// The slots' knobs read the modulation block at one sample, as it stands when
// the slot's sub-block begins: a slot whose rate, phase, offset or smoothing, or in the
// sample-and-hold mode level, reads a lower slot's channel needs that slot's
// output at the read position first, so a sub-block holding the read
// position is cut into runs of slots that do not read each other that way.
// A level of the other modes reads its sources only after the slide, in slot
// order, so it never cuts a run.
//
// Audio thread; no allocation, no lock. The state is the slots' own
// (LfoSahEngine2): either renderer may follow the other.

#include "LfoSahEngine2.h"
#include "ModSlotKernels.h"

#include <array>
#include <memory>

class ModSlotRenderer
{
public:
    using ModBlock = juce::dsp::AudioBlock<float>;
    static constexpr int numSlots = LfoData::numSlots;
    using Engines = std::array<std::unique_ptr<LfoSahEngine2>, numSlots>;
    using SlotFlags = std::array<bool, numSlots>;

    ModSlotRenderer();

    // Fills channels 0 to channels - 1 of block over n samples (sub-blocks
    // of 32, then 64) as the slots' own processBlock would: slot j of the
    // records in snap when on[j], 0.0 otherwise.
    void render(ModBlock& block, int n, int channels, LfoData::SnapData& snap, const SlotFlags& on,
                Engines& engines) noexcept;

private:
    using Knobs = zu::lfo::Knobs;

    // What a slot needs from its record for a whole block.
    struct Settings
    {
        int mode = 0;
        int waveform = 0;
        bool bipolar = false;
        bool invert = false;
        bool squared = false;
        bool saturated = false;
        // Channels below the slot's own whose values its rate, phase, offset,
        // smoothing (and sample-and-hold level) read, one bit each.
        unsigned lowerSources = 0;
    };

    // One slot in one sub-block.
    struct Plan
    {
        int n = 0; // samples rendered, 0: the slot does nothing
        Knobs knobs;
    };

    void readSettings(int j, const LfoData::ModUnitData& rec, int channels) noexcept;
    void renderRun(ModBlock& block, int from, int to, int offset, int length, bool first, int blockLength,
                   LfoData::SnapData& snap, const SlotFlags& on, Engines& engines) noexcept;
    void beginSlot(LfoSahEngine2& engine, int j, const ModBlock& whole, LfoData::ModUnitData& rec, bool first,
                   int length, int blockLength) noexcept;
    void renderPhases(int from, int to, const SlotFlags& on, Engines& engines) noexcept;
    void shapeSlot(LfoSahEngine2& engine, int j, LfoData::ModUnitData& rec) noexcept;
    void runSlides(int from, int to, const SlotFlags& on, Engines& engines) noexcept;
    void finishSlot(LfoSahEngine2& engine, int j, LfoData::ModUnitData& rec, const ModBlock& whole, float* out,
                    int blockLength) noexcept;

    ScurveShared scurve;
    std::array<Settings, numSlots> settings{};
    std::array<Plan, numSlots> plans{};
    alignas(16) float phaseRows[numSlots][zu::lfo::simd::rowLength]{};
    alignas(16) float valueRows[numSlots][zu::lfo::simd::rowLength]{};
    alignas(16) float spareRow[zu::lfo::simd::rowLength]{};
};
