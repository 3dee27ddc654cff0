// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A unit's eight modulation slots. Each block, just before the unit reads any
// modulation, it takes the slots' power flags from the unit's current
// snapshot, re-aligns the slots that are on when the unit asked for a resync,
// and fills channels 0 to 7 of the modulation block in sub-blocks of 32 and
// then 64 samples (the longest a knob modulation or a rate stays constant),
// running the slots in order so that a slot whose knobs read a lower slot's
// channel sees what that slot has written so far. It publishes each slot's
// last output in LfoData for the editor.
//
// Built on the message thread with its unit engine; everything else runs on
// the audio thread. The current snapshot comes from the unit model's atomic
// mirror (never a juce::Value); nothing allocates after prepare.

#include "LfoSahEngine2.h"
#include "ModSlotRenderer.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

class MirabelGlobalData;
class LfoData;

class ModEngineHandler2
{
public:
    using ModBlock = juce::dsp::AudioBlock<float>;
    static constexpr int numSlots = 8;
    static constexpr int firstSubBlockLength = 32;
    static constexpr int subBlockLength = 64;

    // engineIndex 0..14: the unit's block in LfoData (unit id - 1).
    ModEngineHandler2(MirabelGlobalData& globalData, LfoData& lfoData, int engineIndex);
    ~ModEngineHandler2();

    void prepare(const juce::dsp::ProcessSpec& newSpec);
    void reset();

    // The owning unit asks its slots to re-align at the next block.
    void setResyncRequest() noexcept { resyncRequest = true; }
    bool isResyncRequested() const noexcept { return resyncRequest; }

    // Fills channels 0 to 7 of block over numSamples samples from its start
    // sample (no more than the block holds). The four values after the block
    // are passed on to the slots, which do not use them.
    void processBlock(ModBlock& block, float ppq, bool flag, int loopWrapSample, bool nearLoopEnd, int numSamples);

    // processBlock in steps, so that several hosts' slides run side by side
    // (ModSlotGroup): takeSlotStates takes the power flags and any resync;
    // renderBlock renders all of the block and returns false, or leaves the
    // renderer's stretches to run (the block must outlive them; found as for
    // ModSlotRenderer::beginBlock, then only when rendersAhead), then endBlock
    // publishes the outputs.
    void takeSlotStates() noexcept;
    bool rendersAhead(const ModBlock& block, int numSamples) const noexcept;
    bool renderBlock(ModBlock& block, float ppq, bool flag, int loopWrapSample, bool nearLoopEnd, int numSamples,
                     const ModBlock* found = nullptr);
    void endBlock() noexcept;
    // What processBlock does after takeSlotStates.
    void renderInTurn(ModBlock& block, float ppq, bool flag, int loopWrapSample, bool nearLoopEnd, int numSamples);
    ModSlotRenderer& getRenderer() noexcept { return renderer; }

    // Calls fn(offset, length, first) for each sub-block of a block of n
    // samples: 32 samples first, then 64, the last one shortened.
    template <typename Fn> static void forEachSubBlock(int n, Fn&& fn)
    {
        bool first = true;
        for (int offset = 0; offset < n;)
        {
            const int length = juce::jmin(first ? firstSubBlockLength : subBlockLength, n - offset);
            fn(offset, length, first);
            offset += length;
            first = false;
        }
    }

    // Which renderer fills the channels: the slots' own processBlock, sample
    // by sample (the reference the fast renderer is checked against), or
    // ModSlotRenderer (the default). Both give the same output.
    void setReferenceRendering(bool reference) noexcept { referenceRendering = reference; }
    bool isReferenceRendering() const noexcept { return referenceRendering; }

    // Copies the power flags of one snapshot (0..7) into slotOn.
    void updateUnitOnOffStateList(const std::array<LfoData::SnapData, LfoData::numSnapshots>& snaps, int snapshot);
    void modActiveStateChanged() {}

    // The slots back to the state of a newly built host (the unit engine's
    // slot reused on the audio thread); allocates nothing.
    void restoreConstructionState() noexcept;

    int getEngineIndex() const noexcept { return engineIndex; }
    bool isSlotOn(int slot) const noexcept { return slotOn[(size_t) juce::jlimit(0, numSlots - 1, slot)]; }
    LfoSahEngine2& getSlotEngine(int slot) noexcept { return *engines[(size_t) juce::jlimit(0, numSlots - 1, slot)]; }

private:
    // The slots' own processBlock, sub-block by sub-block and slot by slot.
    void renderReference(ModBlock& block, int n, size_t channels, LfoData::SnapData& snap, float ppq, bool flag,
                         int loopWrapSample, bool nearLoopEnd);

    juce::dsp::ProcessSpec spec{0.0, 0, 0};
    const int engineIndex;
    bool resyncRequest = false;
    std::array<std::unique_ptr<LfoSahEngine2>, numSlots> engines;
    std::array<bool, numSlots> slotOn{};
    bool referenceRendering = false;
    ModSlotRenderer renderer;
    // The block begun last and its samples.
    ModBlock* blockBegun = nullptr;
    int samplesBegun = 0;
    MirabelGlobalData& globalData;
    LfoData& lfoData;

    JUCE_DECLARE_NON_COPYABLE(ModEngineHandler2)
};

// The slots of several hosts, each filling its own block, rendered together
// as if each host filled one shared block in turn: the slides of each
// stretch run side by side for all of them, which takes the slides' chain of
// dependent operations once instead of once per host, and so do the rests of
// the slides that slide alone (ModSlotRenderer::beginTails). A slot knob that reads
// a slot's channel before that slot has played in the block reads what the
// host before left there (the shared block's for the first host); a host
// whose slots read that before their slides renders in turn, after the hosts
// before it have finished. Each host's values are those the shared block
// would have given it, and the shared block's slot channels end as the last
// host left them.
//
// Audio thread; no allocation.
class ModSlotGroup
{
public:
    using ModBlock = juce::dsp::AudioBlock<float>;
    static constexpr int maxHosts = LfoData::numUnits;

    // The shared block of the hosts added from now on (it must outlive render()).
    void begin(ModBlock& sharedBlock) noexcept;
    // Takes host's slot states and begins its block, as its processBlock
    // would with block holding the shared block's slot channels; render()
    // finishes it (the group keeps a copy of the block, whose channels must
    // outlive that).
    void add(ModEngineHandler2& host, ModBlock& block, float ppq, bool flag, int loopWrapSample, bool nearLoopEnd,
             int numSamples);
    // Finishes the blocks of the hosts added, in the order they were added.
    void render() noexcept;

private:
    // Finishes the hosts waiting; the shared block's slot channels then hold
    // what the last host added left.
    void finishWaiting() noexcept;
    void copySlotChannels(const ModBlock& from, ModBlock& to, int numSamples) noexcept;

    std::array<ModEngineHandler2*, maxHosts> waiting{};
    int count = 0;
    // The blocks of the hosts added since the last render.
    std::array<ModBlock, maxHosts> blocks;
    int added = 0;
    ModBlock* shared = nullptr;
    // The block of the host added last and its samples: what the next host finds.
    ModBlock* last = nullptr;
    int lastSamples = 0;
    ModSlotRenderer::SharedSlides slides;
};
