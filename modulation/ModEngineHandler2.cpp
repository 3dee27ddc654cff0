// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModEngineHandler2.h"

#include "LfoData.h"
#include "MirabelGlobalData.h"
#include "ZuConvert.h"

// Clamps the index, so an index past either end uses the first or last unit's block in LfoData.
// Then it builds one LfoSahEngine2 per slot, each given its slot number. This is the handler's
// only allocation.
ModEngineHandler2::ModEngineHandler2(MirabelGlobalData& global, LfoData& lfo, int index)
    : engineIndex(zu::clampInt(index, 0, LfoData::numUnits - 1)), globalData(global), lfoData(lfo)
{
    for (int j = 0; j < numSlots; ++j)
        engines[(size_t) j] = std::make_unique<LfoSahEngine2>(globalData, j);
}

ModEngineHandler2::~ModEngineHandler2() = default;

void ModEngineHandler2::prepare(const juce::dsp::ProcessSpec& newSpec)
{
    // The spec is kept, and every slot engine gets the same spec.
    spec = newSpec;
    for (auto& engine : engines)
        engine->prepare(newSpec);
}

void ModEngineHandler2::reset()
{
    for (auto& engine : engines)
        engine->reset();
}

void ModEngineHandler2::restoreConstructionState() noexcept
{
    // Clears a pending resync and turns every slot off before each engine restores itself. The
    // renderer and the begun block are left as they are.
    resyncRequest = false;
    slotOn.fill(false);
    for (auto& engine : engines)
        engine->restoreConstructionState();
}

void ModEngineHandler2::updateUnitOnOffStateList(const std::array<LfoData::SnapData, LfoData::numSnapshots>& snaps,
                                                 int snapshot)
{
    // An out-of-range snapshot is clamped, so -1 reads snapshot 0 and 9 reads snapshot 7.
    const auto& snap = snaps[(size_t) zu::clampInt(snapshot, 0, LfoData::numSnapshots - 1)];
    for (size_t j = 0; j < (size_t) numSlots; ++j)
        slotOn[j] = snap[j].pwr;
}

void ModEngineHandler2::processBlock(ModBlock& block, float ppq, bool flag, int loopWrapSample, bool nearLoopEnd,
                                     int numSamples)
{
    takeSlotStates();
    renderInTurn(block, ppq, flag, loopWrapSample, nearLoopEnd, numSamples);
}

void ModEngineHandler2::renderInTurn(ModBlock& block, float ppq, bool flag, int loopWrapSample, bool nearLoopEnd,
                                     int numSamples)
{
    // renderBlock returns true only when the fast renderer left stretches pending. They are run
    // here one at a time with no shared slides until none remain, and then the outputs are
    // published. When it returns false, renderBlock has already published them.
    if (renderBlock(block, ppq, flag, loopWrapSample, nearLoopEnd, numSamples))
    {
        while (renderer.hasStretch())
        {
            renderer.beginStretch(nullptr);
            renderer.endStretch(nullptr);
        }
        endBlock();
    }
}

void ModEngineHandler2::takeSlotStates() noexcept
{
    // The unit model's atomic mirror of the current snapshot, always 0..7.
    auto& snap = lfoData.getCurrentSnapData(engineIndex);
    // Power flags come from the live snapshot every block, so a power change takes effect at the
    // next block.
    for (size_t j = 0; j < (size_t) numSlots; ++j)
        slotOn[j] = snap[j].pwr;

    // A request is used up here even when no slot is on. Slots that are off never resync later
    // from it. Each slot that is on gets its rate from the snapshot first, then the forced resync.
    if (resyncRequest)
    {
        for (size_t j = 0; j < (size_t) numSlots; ++j)
        {
            if (!slotOn[j])
                continue;
            engines[j]->updatePhasorRate(snap[j]);
            engines[j]->forceToResync(snap[j]);
        }
        resyncRequest = false;
    }
}

bool ModEngineHandler2::rendersAhead(const ModBlock& block, int numSamples) const noexcept
{
    // Same clamps as renderBlock: at most the block's samples and at most eight channels.
    // Reference rendering never renders ahead.
    const int n = juce::jmin(numSamples, (int) block.getNumSamples());
    const auto channels = (int) juce::jmin((size_t) numSlots, block.getNumChannels());
    return !referenceRendering &&
           ModSlotRenderer::rendersAhead(n, channels, lfoData.getCurrentSnapData(engineIndex), slotOn, engines);
}

bool ModEngineHandler2::renderBlock(ModBlock& block, float ppq, bool flag, int loopWrapSample, bool nearLoopEnd,
                                    int numSamples, const ModBlock* found)
{
    auto& snap = lfoData.getCurrentSnapData(engineIndex);
    const int n = juce::jmin(numSamples, (int) block.getNumSamples());
    const auto channels = juce::jmin((size_t) numSlots, block.getNumChannels());
    // An empty block returns false without recording it, so a following endBlock finds nothing to
    // publish.
    if (n <= 0)
        return false;
    // Recorded before rendering so that endBlock, called here or later by the caller or the group,
    // knows which block and last sample to publish.
    blockBegun = &block;
    samplesBegun = n;
    if (!referenceRendering)
    {
        // True leaves stretches pending on a block that must stay alive; endBlock is then the
        // caller's job.
        if (renderer.beginBlock(block, n, (int) channels, snap, slotOn, engines, found))
            return true;
    }
    else
        renderReference(block, n, channels, snap, ppq, flag, loopWrapSample, nearLoopEnd);
    endBlock();
    return false;
}

void ModEngineHandler2::endBlock() noexcept
{
    if (blockBegun == nullptr)
        return;
    const auto channels = juce::jmin((size_t) numSlots, blockBegun->getNumChannels());
    auto& outputs = lfoData.lastOutputs[(size_t) engineIndex];
    // Each slot publishes the last sample it wrote. Slots that are off, and slots beyond the
    // block's channels, publish 0: with six channels, slots 6 and 7 publish 0.
    for (size_t j = 0; j < (size_t) numSlots; ++j)
        outputs[j] = slotOn[j] && j < channels ? blockBegun->getSample((int) j, samplesBegun - 1) : 0.0f;
    // Cleared so a second endBlock publishes nothing.
    blockBegun = nullptr;
}

void ModEngineHandler2::renderReference(ModBlock& block, int n, size_t channels, LfoData::SnapData& snap, float ppq,
                                        bool flag, int loopWrapSample, bool nearLoopEnd)
{
    // Every slot gets all channels over the n samples, so its knobs can read other slots'
    // channels. It writes only into its own sub-block.
    auto whole = block.getSubBlock(0, (size_t) n);
    // For n = 100 the calls are (0, 32, first), (32, 64), (96, 4). Within each sub-block the slots
    // run in order, so slot 3 sees slots 0 to 2 up to the current sub-block's end.
    forEachSubBlock(n,
                    [&](int offset, int length, bool first)
                    {
                        for (size_t j = 0; j < channels; ++j)
                        {
                            auto sub = block.getSingleChannelBlock(j).getSubBlock((size_t) offset, (size_t) length);
                            // A slot that is off gets zeros. Channels past the eighth are left
                            // untouched.
                            if (slotOn[j])
                                engines[j]->processBlock(whole, sub, snap[j], ppq, flag, loopWrapSample, nearLoopEnd,
                                                         first, length, n);
                            else
                                sub.clear();
                        }
                    });
}

//==============================================================================
void ModSlotGroup::begin(ModBlock& sharedBlock) noexcept
{
    // Finishes hosts still waiting on the previous shared block before the shared block changes.
    // Clearing last makes the next host find the new shared block.
    render();
    shared = &sharedBlock;
    last = nullptr;
}

void ModSlotGroup::add(ModEngineHandler2& host, ModBlock& block, float ppq, bool flag, int loopWrapSample,
                       bool nearLoopEnd, int numSamples)
{
    // All maxHosts block copies are in use. The waiting hosts are finished first so their copies
    // can be reused from the start.
    if (added == maxHosts)
        render();
    // Stored in the group because waiting renderers and the next host's found block point at this
    // copy.
    auto& hostBlock = blocks[(size_t) added++];
    hostBlock = block;
    host.takeSlotStates();
    if (shared == nullptr || !host.rendersAhead(hostBlock, numSamples))
    {
        // In turn, in the block as the hosts before have left it.
        finishWaiting();
        if (shared != nullptr)
            copySlotChannels(*shared, hostBlock, numSamples);
        host.renderInTurn(hostBlock, ppq, flag, loopWrapSample, nearLoopEnd, numSamples);
    }
    else if (host.renderBlock(hostBlock, ppq, flag, loopWrapSample, nearLoopEnd, numSamples,
                              last != nullptr ? last : shared))
        waiting[(size_t) count++] = &host;
    // Also set after the in-turn path, where finishWaiting had reset last to the shared block.
    last = &hostBlock;
    lastSamples = numSamples;
}

void ModSlotGroup::render() noexcept
{
    finishWaiting();
    added = 0;
}

void ModSlotGroup::finishWaiting() noexcept
{
    // Each round gathers one stretch from every waiting host that has one into the shared slides
    // and runs them together. It then runs all hosts' tails. The loop stops after a round in which
    // no host had a stretch, and it runs once even with no hosts waiting.
    for (bool stretches = true; stretches;)
    {
        stretches = false;
        slides.clear();
        for (int h = 0; h < count; ++h)
            if (auto& renderer = waiting[(size_t) h]->getRenderer(); renderer.hasStretch())
            {
                renderer.beginStretch(&slides);
                stretches = true;
            }
        slides.run();
        for (int h = 0; h < count; ++h)
            if (auto& renderer = waiting[(size_t) h]->getRenderer(); renderer.hasStretch())
                renderer.endStretch(&slides);
        slides.clear();
        for (int h = 0; h < count; ++h)
            waiting[(size_t) h]->getRenderer().beginTails(&slides);
        slides.run();
        for (int h = 0; h < count; ++h)
            waiting[(size_t) h]->getRenderer().endTails(&slides);
    }
    // Outputs are published in the order the hosts were added.
    for (int h = 0; h < count; ++h)
        waiting[(size_t) h]->endBlock();
    count = 0;
    // Skipped when no host was added or the last block is the shared one; the shared block then
    // already holds those channels.
    if (shared != nullptr && last != nullptr && last != shared)
        copySlotChannels(*last, *shared, lastSamples);
    last = shared;
}

void ModSlotGroup::copySlotChannels(const ModBlock& from, ModBlock& to, int numSamples) noexcept
{
    // Copies at most eight channels and the fewest samples of the three limits. A 10-channel
    // source into a 4-channel block copies four channels; n ≤ 0 copies nothing.
    const auto channels = juce::jmin((size_t) ModEngineHandler2::numSlots, from.getNumChannels(), to.getNumChannels());
    const int n = juce::jmin(numSamples, (int) from.getNumSamples(), (int) to.getNumSamples());
    if (n <= 0)
        return;
    for (size_t c = 0; c < channels; ++c)
        juce::FloatVectorOperations::copy(to.getChannelPointer(c), from.getChannelPointer(c), n);
}
