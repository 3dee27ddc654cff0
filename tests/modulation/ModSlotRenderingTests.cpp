// SPDX-License-Identifier: GPL-3.0-or-later
// The fast renderer of a unit's slots against the slots' own sample-by-sample
// processBlock: every waveform in every engine mode, free and synced, with
// macros moving rate and level and slots reading each other, block by block;
// then random set-ups of every kind; then the vector kernels.
#include "ModEngineHandler2.h"
#include "ModSlotKernels.h"

#include "LfoData.h"
#include "LfoSahShared.h"
#include "MirabelGlobalData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 512;
constexpr int macroChannel = 8;
// The fast renderer's kernels stand for the bell and the S-curve within 6e-7
// and 4e-7 of their formulas; squaring at most doubles such a difference and
// the saturation curve is at most 1.66 steep, so a slot's output stays this
// close to the reference's. Every other value is the same, bit for bit.
constexpr float waveBound = 2.5e-6f;

// One slot host per renderer, each with its own records (the probability
// mode lowers the weights flag of the record it reads), the same transport;
// prepared for blocks of up to prepared samples, its modulation block
// blockLength samples long.
struct Side
{
    Side(bool reference, MirabelGlobalData& global, double rate = sampleRate, int prepared = maxBlock,
         int blockLength = maxBlock, juce::int64 seed = 500)
        : host(global, lfo, 0), buffer(16, blockLength)
    {
        host.setReferenceRendering(reference);
        host.prepare({rate, (juce::uint32) prepared, 1});
        for (int j = 0; j < 8; ++j)
            host.getSlotEngine(j).seedRandom(seed + j);
        buffer.clear();
    }

    LfoData::ModUnitData& slot(int j) { return lfo.unitSnaps[0][0][(size_t) j]; }

    LfoData lfo;
    ModEngineHandler2 host;
    juce::AudioBuffer<float> buffer;
};

template <typename T> void setSource(ZuDataModelBase::MyParam<T>& param, int k, int source, float depth)
{
    param.modSource[k] = source;
    param.modDepth[k] = depth;
    param.updateModActive();
}

// The slots of one engine mode: slot j plays waveform j (or, in the other
// modes, holds or glides and draws among all eight), each with its own
// shaping; rate and level follow macros, and some knobs follow lower slots
// whose output is exact in both renderers (ramp, triangle, sample-and-hold).
void setUpSlots(LfoData::SnapData& snap, int mode, bool synced, bool levelsOnly = false)
{
    for (int j = 0; j < 8; ++j)
    {
        auto& s = snap[(size_t) j];
        s.pwr = true;
        s.engn = mode;
        s.bwf = j;
        s.bsahm = j % 2;
        s.csync = synced;
        s.clktyp = j % 3;
        s.ksr.value = 9 + j % 4;
        s.kfr.value = 0.3f + 0.08f * (float) j;
        s.bbi = j % 3 == 1;
        s.bphi = j == 2 || j == 6;
        s.bexp = j == 3 || j == 7;
        s.bsat = j == 4 || j == 1;
        s.kph.value = 0.1f * (float) (j % 3);
        s.kos.value = j == 5 ? 0.6f : 0.5f;
        s.ksm.value = j % 4 == 0 ? 0.2f : (j == 3 ? 0.05f : 0.0f);
        s.klv.value = 0.8f;
        for (size_t w = 0; w < s.prb.size(); ++w)
            s.prb[w] = 0.2f + 0.1f * (float) ((j + (int) w) % 4);
        s.weightsChanged = true;

        // Macros move the rate and the level.
        if (synced)
            setSource(s.ksr, 0, 9, 0.6f);
        else
            setSource(s.kfr, 0, 9, 0.6f);
        setSource(s.klv, 0, 10, -0.5f);
    }
    snap[1].prb[0] = 0.0f;
    snap[1].prb[3] = 0.0f;
    if (!levelsOnly)
    {
        // A level and an offset reading lower slots, and a phase, a rate and
        // a smoothing reading slot 1, whose output is exact in both renderers
        // (a triangle, held or glided values, or waveforms without cosine or
        // power).
        setSource(snap[3].klv, 1, 2, 0.7f);
        setSource(snap[6].kos, 0, 5, 0.3f);
        setSource(snap[4].kph, 0, 2, 0.4f);
        if (synced)
            setSource(snap[5].ksr, 1, 2, 0.5f);
        else
            setSource(snap[5].kfr, 1, 2, 0.5f);
        setSource(snap[7].ksm, 0, 2, 0.6f);
        return;
    }
    // Only levels read lower slots (short blocks then render whole): every
    // level follows the slot below, slot 0's level a higher slot, slot 2's
    // phase a higher slot and slot 1's smoothing its own output.
    for (int j = 1; j < 8; ++j)
        setSource(snap[(size_t) j].klv, 1, j, 0.3f);
    setSource(snap[0].klv, 1, 4, 0.5f);
    setSource(snap[2].kph, 1, 6, 0.2f);
    setSource(snap[1].ksm, 1, 2, 0.4f);
}

// The macro channels: macro 1 and 2 move with the block count.
void fillMacros(juce::AudioBuffer<float>& buffer, int block)
{
    for (int c = macroChannel; c < 16; ++c)
    {
        const float v = c == 8   ? 0.5f + 0.5f * std::sin(0.013f * (float) block)
                        : c == 9 ? 0.5f + 0.5f * std::cos(0.021f * (float) block)
                                 : 0.1f * (float) (c - 8);
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), v, maxBlock);
    }
}

// The register widths to test (256-bit only where the processor has them);
// the widest is allowed again at the end.
struct RegisterWidths
{
    RegisterWidths() { zu::lfo::simd::allowWideRegisters(true); }
    ~RegisterWidths() { zu::lfo::simd::allowWideRegisters(true); }
    std::vector<bool> available() const
    {
        if (zu::lfo::simd::usesWideRegisters())
            return {false, true};
        return {false};
    }
};

// Block b of n samples through both renderers (at 120 bpm), the host moving
// on; whether the first channels hold the same samples within waveBound.
testing::AssertionResult renderBothAlike(Side& reference, Side& fast, MirabelGlobalData& global, int b, int n,
                                         int channels)
{
    fillMacros(reference.buffer, b);
    fillMacros(fast.buffer, b);
    juce::dsp::AudioBlock<float> a(reference.buffer), f(fast.buffer);
    reference.host.processBlock(a, (float) global.ppq.load(), true, -1, false, n);
    fast.host.processBlock(f, (float) global.ppq.load(), true, -1, false, n);
    global.ppq = global.ppq.load() + n * 2.0 / sampleRate;
    for (int j = 0; j < channels; ++j)
        for (int i = 0; i < n; ++i)
        {
            const float x = reference.buffer.getSample(j, i), y = fast.buffer.getSample(j, i);
            if (std::abs(x - y) > waveBound)
                return testing::AssertionFailure()
                       << "channel " << j << " block " << b << ":" << i << ": " << x << " vs " << y;
        }
    return testing::AssertionSuccess();
}

// Waveforms whose output jumps: the square and the steps.
bool isStepWave(int w)
{
    return w == 5 || w == 6 || w == 7;
}
} // namespace

TEST(ModSlotRendering, MatchesTheReferenceInEveryModeFreeAndSynced)
{
    // Block sizes that put the knobs' read position in the first, second
    // and third sub-block, short and odd ones, one stretch of two sub-blocks
    // (96) and blocks of several stretches (100 to 512).
    const int blockSizes[] = {64, 512, 100, 37, 20, 97, 256, 35, 1, 3, 96, 72};
    // With 128-bit registers and, where the processor has them, 256-bit ones.
    // With slots whose knobs read lower slots, and with only levels reading them.
    RegisterWidths widths;
    for (const bool wide : widths.available())
        for (const bool levelsOnly : {false, true})
            for (const int mode : {0, 1, 2})
                for (const bool synced : {false, true})
                {
                    zu::lfo::simd::allowWideRegisters(wide);
                    SCOPED_TRACE(testing::Message()
                                 << "mode " << mode << (synced ? " synced" : " free")
                                 << (wide ? ", 256-bit" : ", 128-bit") << (levelsOnly ? ", levels reading slots" : ""));
                    MirabelGlobalData global;
                    global.bpm = 132.0;
                    global.ppq = 0.0;
                    Side reference(true, global);
                    Side fast(false, global);
                    for (auto* side : {&reference, &fast})
                    {
                        setUpSlots(side->lfo.unitSnaps[0][0], mode, synced, levelsOnly);
                    }

                    float largest = 0.0f;
                    int samples = 0;
                    std::array<int, 8> switches{};
                    for (int b = 0; samples < 3 * (int) sampleRate; ++b)
                    {
                        const int n = blockSizes[(size_t) b % std::size(blockSizes)];
                        fillMacros(reference.buffer, b);
                        fillMacros(fast.buffer, b);
                        if (b == 700)
                        {
                            // The host jumps back and the unit asks for a resync.
                            global.ppq = 3.25;
                            reference.host.setResyncRequest();
                            fast.host.setResyncRequest();
                        }
                        juce::dsp::AudioBlock<float> a(reference.buffer), f(fast.buffer);
                        reference.host.processBlock(a, (float) global.ppq.load(), true, -1, false, n);
                        fast.host.processBlock(f, (float) global.ppq.load(), true, -1, false, n);
                        global.ppq = global.ppq.load() + n * global.bpm.load() / (60.0 * sampleRate);

                        for (int j = 0; j < 8; ++j)
                        {
                            const float* x = reference.buffer.getReadPointer(j);
                            const float* y = fast.buffer.getReadPointer(j);
                            for (int i = 0; i < n; ++i)
                            {
                                const float d = std::abs(x[i] - y[i]);
                                largest = std::max(largest, d);
                                ASSERT_LE(d, waveBound) << "slot " << j << " block " << b << " sample " << i << ": "
                                                        << x[i] << " vs " << y[i];
                                if (mode == 0 && isStepWave(j) && i > 0)
                                {
                                    ASSERT_EQ(x[i] != x[i - 1], y[i] != y[i - 1])
                                        << "slot " << j << " block " << b << ":" << i;
                                    switches[(size_t) j] += x[i] != x[i - 1] ? 1 : 0;
                                }
                            }
                            ASSERT_NEAR(reference.lfo.lastOutputs[0][(size_t) j].load(),
                                        fast.lfo.lastOutputs[0][(size_t) j].load(), waveBound);
                            const auto& rs = reference.slot(j);
                            const auto& fs = fast.slot(j);
                            ASSERT_NEAR(rs.dispValue.load(), fs.dispValue.load(), waveBound) << j;
                            ASSERT_NEAR(rs.dispHeldValue.load(), fs.dispHeldValue.load(), waveBound) << j;
                            ASSERT_EQ(rs.dispWaveIndex.load(), fs.dispWaveIndex.load()) << j;
                        }
                        samples += n;
                    }
                    for (int j = 0; j < 8; ++j)
                    {
                        const auto& p = reference.host.getSlotEngine(j).getPhasor();
                        const auto& q = fast.host.getSlotEngine(j).getPhasor();
                        EXPECT_EQ(p.getCurPhasePos(), q.getCurPhasePos()) << j;
                        EXPECT_EQ(p.getCurrentFrequency(), q.getCurrentFrequency()) << j;
                    }
                    if (mode == 0)
                    {
                        for (const int w : {5, 6, 7})
                            EXPECT_GT(switches[(size_t) w], 10) << w;
                    }
                    RecordProperty("largest difference", std::to_string(largest));
                }
}

TEST(ModSlotRendering, SlotsOffAndSnapshotsChangingMidRun)
{
    RegisterWidths widths;
    for (const bool wide : widths.available())
        for (const bool levelsOnly : {false, true})
        {
            zu::lfo::simd::allowWideRegisters(wide);
            SCOPED_TRACE(testing::Message()
                         << (wide ? "256-bit" : "128-bit") << (levelsOnly ? ", levels reading slots" : ""));
            MirabelGlobalData global;
            global.bpm = 120.0;
            Side reference(true, global);
            Side fast(false, global);
            for (auto* side : {&reference, &fast})
            {
                setUpSlots(side->lfo.unitSnaps[0][0], 2, true, levelsOnly);
                for (int j = 0; j < 8; ++j)
                    side->slot(j).engn = j % 3;
            }
            for (int b = 0; b < 600; ++b)
            {
                if (b % 50 == 25)
                    for (auto* side : {&reference, &fast})
                    {
                        // Slots go off and on, change mode and waveform.
                        auto& s = side->slot((b / 50) % 8);
                        s.pwr = !s.pwr.load();
                        side->slot((b / 50 + 3) % 8).engn = (b / 50) % 3;
                        side->slot((b / 50 + 5) % 8).bwf = (b / 50) % 8;
                        for (const int j : {(b / 50 + 3) % 8, (b / 50 + 5) % 8})
                            side->slot(j).noteEdited();
                    }
                ASSERT_TRUE(renderBothAlike(reference, fast, global, b, b % 3 == 0 ? 512 : 64, 16));
            }
        }
}

TEST(ModSlotRendering, EditsThroughTheModelAreHeardFromTheNextBlock)
{
    // The renderer keeps what a slot's record gives until the record is
    // written: every kind of write through the model must reach it.
    MirabelGlobalData global;
    global.bpm = 120.0;
    Side reference(true, global);
    Side fast(false, global);
    for (auto* side : {&reference, &fast})
    {
        side->lfo.createParamMap();
        setUpSlots(side->lfo.unitSnaps[0][0], 0, false, true);
    }
    // (slot, field index, value): mode, waveform, sync, clock, shaping and
    // polarity flags, every knob's value, source and depth.
    struct Edit
    {
        int slot, index;
        float value;
    };
    const Edit edits[] = {
        {1, LfoData::idxEngn, 2},       {2, LfoData::idxBwf, 3},      {3, LfoData::idxCsync, 1},
        {3, LfoData::idxClktyp, 2},     {4, LfoData::idxBbi, 1},      {5, LfoData::idxBphi, 1},
        {6, LfoData::idxBexp, 1},       {7, LfoData::idxBsat, 1},     {0, LfoData::idxKfr, 0.9f},
        {3, LfoData::idxKsr, 12},       {1, LfoData::idxKph, 0.4f},   {2, LfoData::idxKos, 0.7f},
        {4, LfoData::idxKsm, 0.3f},     {5, LfoData::idxKlv, 0.4f},   {6, LfoData::idxKlv + 1, 11},
        {6, LfoData::idxKlv + 3, 0.8f}, {0, LfoData::idxKph + 2, 12}, {0, LfoData::idxKph + 4, -0.6f},
        {2, LfoData::idxEngn, 1},       {2, LfoData::idxBsahm, 1},    {7, LfoData::idxKsm, 0.0f},
    };
    for (int b = 0; b < 400; ++b)
    {
        if (b % 16 == 8 && (size_t) (b / 16) < std::size(edits))
        {
            const auto& e = edits[(size_t) (b / 16)];
            for (auto* side : {&reference, &fast})
                side->lfo.setParamValAt(0, e.slot, e.index, e.value);
        }
        ASSERT_TRUE(renderBothAlike(reference, fast, global, b, b % 5 == 0 ? 256 : 64, 8));
    }
}

TEST(ModSlotRendering, KnobsFollowTheirMacrosAndTheTempoAfterHoldingStill)
{
    // Knobs that read only macros are worked out again only when a macro or
    // the tempo moved since the slot's last block: macros that hold still for
    // runs of blocks, then move one at a time (also one no knob reads), the
    // tempo moving, and a slot switched off while a macro moves.
    const int blockSizes[] = {64, 64, 37, 64, 128, 64, 300, 64};
    for (const int mode : {0, 1, 2})
        for (const bool synced : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (synced ? " synced" : " free"));
            MirabelGlobalData global;
            global.bpm = 120.0;
            Side reference(true, global);
            Side fast(false, global);
            for (auto* side : {&reference, &fast})
            {
                setUpSlots(side->lfo.unitSnaps[0][0], mode, synced, true);
                // The phase and the offset follow macros as well.
                for (int j = 0; j < 8; ++j)
                {
                    setSource(side->slot(j).kph, 0, 11 + j % 2, 0.4f);
                    setSource(side->slot(j).kos, 1, 12, -0.3f);
                }
            }
            int samples = 0;
            for (int b = 0; b < 420; ++b)
            {
                const int n = blockSizes[(size_t) b % std::size(blockSizes)];
                for (auto* side : {&reference, &fast})
                {
                    auto& buffer = side->buffer;
                    for (int c = macroChannel; c < 16; ++c)
                    {
                        // Channel 8 + k moves every 7 + 4k blocks.
                        const int held = b / (7 + 4 * (c - macroChannel));
                        const float v = 0.5f + 0.45f * std::sin(0.7f * (float) (held + c));
                        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), v, maxBlock);
                    }
                    // Slot 3 is off while macro 1 moves, and comes back after
                    // it held still again (switched as a host's snapshot
                    // would, its record not written).
                    if (b == 90 || b == 100)
                        side->slot(3).pwr = b == 100;
                }
                // In blocks where no macro moves.
                if (b == 151)
                    global.bpm = 97.0;
                if (b == 302)
                    global.bpm = 160.0;
                juce::dsp::AudioBlock<float> a(reference.buffer), f(fast.buffer);
                reference.host.processBlock(a, (float) global.ppq.load(), true, -1, false, n);
                fast.host.processBlock(f, (float) global.ppq.load(), true, -1, false, n);
                global.ppq = global.ppq.load() + n * global.bpm.load() / (60.0 * sampleRate);
                for (int j = 0; j < 8; ++j)
                    for (int i = 0; i < n; ++i)
                        ASSERT_NEAR(reference.buffer.getSample(j, i), fast.buffer.getSample(j, i), waveBound)
                            << "slot " << j << " block " << b << " sample " << i;
                samples += n;
            }
            for (int j = 0; j < 8; ++j)
            {
                const auto& p = reference.host.getSlotEngine(j).getPhasor();
                const auto& q = fast.host.getSlotEngine(j).getPhasor();
                EXPECT_EQ(p.getCurrentFrequency(), q.getCurrentFrequency()) << j;
                EXPECT_NEAR(p.getPhaseOffset(), q.getPhaseOffset(), 1.0e-6f) << j;
            }
        }
}

TEST(ModSlotRendering, SubBlocksWhosePhasesRunAsOneChainPlayAsTwo)
{
    // Rates holding still (no glide): both sub-blocks of a stretch take their
    // phases from one run. Fast rates draw often, also in first sub-blocks
    // (a synced draw re-aligns its phase there); second sub-blocks of 1 to 8
    // samples; a rate edit glides for a few blocks; a resync. Every phase
    // must stay exactly the reference's, block after block.
    const int blockSizes[] = {64, 33, 34, 35, 36, 39, 40, 96, 100, 160, 128, 64};
    RegisterWidths widths;
    for (const bool wide : widths.available())
        for (const bool synced : {false, true})
        {
            zu::lfo::simd::allowWideRegisters(wide);
            SCOPED_TRACE(testing::Message() << (synced ? "synced" : "free") << (wide ? ", 256-bit" : ", 128-bit"));
            MirabelGlobalData global;
            global.bpm = 132.0;
            Side reference(true, global);
            Side fast(false, global);
            for (auto* side : {&reference, &fast})
            {
                auto& snap = side->lfo.unitSnaps[0][0];
                setUpSlots(snap, 0, synced, true);
                for (int j = 0; j < 8; ++j)
                {
                    auto& s = side->slot(j);
                    s.engn = j % 3;
                    s.ksr.value = 11 + j % 3;
                    s.kfr.value = 0.7f + 0.03f * (float) j;
                    setSource(s.ksr, 0, 0, 0.0f);
                    setSource(s.kfr, 0, 0, 0.0f);
                }
            }
            for (int b = 0; b < 900; ++b)
            {
                const int n = blockSizes[(size_t) b % std::size(blockSizes)];
                if (b == 300)
                    for (auto* side : {&reference, &fast})
                    {
                        auto& s = side->slot(4);
                        s.ksr.value = 10;
                        s.kfr.value = 0.5f;
                        s.noteEdited();
                    }
                if (b == 600)
                {
                    global.ppq = 7.5;
                    reference.host.setResyncRequest();
                    fast.host.setResyncRequest();
                }
                ASSERT_TRUE(renderBothAlike(reference, fast, global, b, n, 8));
                for (int j = 0; j < 8; ++j)
                    ASSERT_EQ(reference.host.getSlotEngine(j).getPhasor().getCurPhasePos(),
                              fast.host.getSlotEngine(j).getPhasor().getCurPhasePos())
                        << "slot " << j << " block " << b;
            }
        }
}

TEST(ModSlotRendering, HostsRenderedTogetherGiveWhatEachGivesInTurn)
{
    // Hosts filling one shared block in turn, against the same hosts each
    // filling its own block (the macros shared) in a group, bit for bit. The
    // levels read lower slots, slot 0's a higher one: before its slots play, a
    // host reads what the host before left (bipolar slots move the levels).
    // Two hosts have a phase and a rate reading slots (they render in turn),
    // one goes off and on, resyncs come; blocks of one and of several stretches.
    const int blockSizes[] = {64, 512, 100, 37, 20, 97, 256, 35, 1, 96, 72, 64, 64, 128};
    constexpr int numHosts = 7;
    struct Hosts
    {
        explicit Hosts(MirabelGlobalData& global) : shared(16, maxBlock)
        {
            shared.clear();
            for (int u = 0; u < numHosts; ++u)
            {
                auto& host = hosts.emplace_back(std::make_unique<ModEngineHandler2>(global, lfo, u));
                host->prepare({sampleRate, (juce::uint32) maxBlock, 1});
                for (int j = 0; j < 8; ++j)
                    host->getSlotEngine(j).seedRandom(100 * u + j);
                auto& snap = lfo.unitSnaps[(size_t) u][0];
                setUpSlots(snap, u % 3, u % 2 == 0, true);
                for (int j = 0; j < 8; ++j)
                    snap[(size_t) j].bbi = (j + u) % 3 == 1;
                if (u != 2 && u != 5)
                {
                    setSource(snap[2].kph, 1, 0, 0.0f);
                    setSource(snap[1].ksm, 1, 0, 0.0f);
                }
            }
        }

        LfoData lfo;
        std::vector<std::unique_ptr<ModEngineHandler2>> hosts;
        juce::AudioBuffer<float> shared;
    };
    RegisterWidths widths;
    for (const bool wide : widths.available())
    {
        zu::lfo::simd::allowWideRegisters(wide);
        SCOPED_TRACE(wide ? "256-bit" : "128-bit");
        MirabelGlobalData global;
        global.bpm = 132.0;
        Hosts inTurn(global), together(global);
        // Each host of the group its own slot channels, the macros shared.
        juce::AudioBuffer<float> slotChannels(8 * numHosts, maxBlock);
        slotChannels.clear();
        std::array<std::array<float*, 16>, numHosts> pointers{};
        std::vector<juce::dsp::AudioBlock<float>> blocks;
        for (int u = 0; u < numHosts; ++u)
        {
            for (int c = 0; c < 16; ++c)
                pointers[(size_t) u][(size_t) c] =
                    c < 8 ? slotChannels.getWritePointer(8 * u + c) : together.shared.getWritePointer(c);
            blocks.emplace_back(pointers[(size_t) u].data(), 16, (size_t) maxBlock);
        }
        ModSlotGroup group;
        juce::AudioBuffer<float> expected(8 * numHosts, maxBlock);
        for (int b = 0; b < 700; ++b)
        {
            const int n = blockSizes[(size_t) b % std::size(blockSizes)];
            fillMacros(inTurn.shared, b);
            fillMacros(together.shared, b);
            if (b % 100 == 50)
                for (auto* side : {&inTurn, &together})
                {
                    auto& on = side->lfo.unitSnaps[3][0][(size_t) (b / 100)].pwr;
                    on = !on.load();
                    side->hosts[(size_t) (b / 100) % numHosts]->setResyncRequest();
                }
            const float ppq = (float) global.ppq.load();
            juce::dsp::AudioBlock<float> sharedBlock(inTurn.shared);
            for (int u = 0; u < numHosts; ++u)
            {
                inTurn.hosts[(size_t) u]->processBlock(sharedBlock, ppq, true, -1, false, n);
                for (int c = 0; c < 8; ++c)
                    expected.copyFrom(8 * u + c, 0, inTurn.shared, c, 0, n);
            }
            juce::dsp::AudioBlock<float> groupShared(together.shared);
            group.begin(groupShared);
            for (int u = 0; u < numHosts; ++u)
                group.add(*together.hosts[(size_t) u], blocks[(size_t) u], ppq, true, -1, false, n);
            group.render();
            global.ppq = global.ppq.load() + n * global.bpm.load() / (60.0 * sampleRate);

            for (int u = 0; u < numHosts; ++u)
                for (int j = 0; j < 8; ++j)
                {
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(slotChannels.getSample(8 * u + j, i), expected.getSample(8 * u + j, i))
                            << "host " << u << " slot " << j << " block " << b << " sample " << i;
                    ASSERT_EQ(together.lfo.lastOutputs[(size_t) u][(size_t) j].load(),
                              inTurn.lfo.lastOutputs[(size_t) u][(size_t) j].load());
                    const auto& x = inTurn.lfo.unitSnaps[(size_t) u][0][(size_t) j];
                    const auto& y = together.lfo.unitSnaps[(size_t) u][0][(size_t) j];
                    ASSERT_EQ(x.dispValue.load(), y.dispValue.load()) << u << " " << j;
                    ASSERT_EQ(x.dispHeldValue.load(), y.dispHeldValue.load()) << u << " " << j;
                }
            // The shared block's slot channels as the last host left them.
            for (int c = 0; c < 8; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(together.shared.getSample(c, i), inTurn.shared.getSample(c, i)) << c << " " << i;
        }
    }
}

//==============================================================================
// Random set-ups against the reference

namespace
{
// The set-ups the differential test tries: ZU_SLOT_DIFF_CASES of them (for a
// run by hand, e.g. 10000), 300 otherwise.
int differentialCases()
{
    const char* text = std::getenv("ZU_SLOT_DIFF_CASES");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 300;
}

// What a kind of set-up favours; every slot is drawn at random, a kind
// changes the odds.
struct SetUpKind
{
    const char* name;
    float follows;      // that a knob follows a source
    float followsSlot;  // that such a source is a slot (else a macro)
    float timingBelow;  // that rate and phase follow the slot below
    float levelsFollow; // that the level follows a slot
    float smooths;      // that a slot smooths
    float longSlide;    // that a smoothing lies in 0.6..1
    float heldOrDrawn;  // that a slot samples and holds or draws its waveforms
    bool fast;          // rates of 4 to 20 Hz, divisions down to 1/64: many draws and edges
    bool badInputs;     // not-a-number, infinite and denormal macros, knob values and depths
};

const SetUpKind setUpKinds[] = {
    {"mixed", 0.3f, 0.5f, 0.0f, 0.1f, 0.4f, 0.3f, 0.5f, false, false},
    {"rates and phases follow the slot below", 0.2f, 0.5f, 0.7f, 0.1f, 0.5f, 0.5f, 0.5f, false, false},
    {"levels follow slots", 0.1f, 0.0f, 0.0f, 0.9f, 0.5f, 0.5f, 0.4f, false, false},
    {"fast draws and edges", 0.3f, 0.6f, 0.3f, 0.2f, 0.3f, 0.2f, 0.8f, true, false},
    {"long slides read by other slots", 0.4f, 0.8f, 0.4f, 0.3f, 0.9f, 0.8f, 0.4f, false, false},
    {"bad inputs", 0.4f, 0.4f, 0.1f, 0.2f, 0.4f, 0.3f, 0.5f, false, true},
};

struct Draw
{
    explicit Draw(juce::int64 seed) : r(seed) {}
    bool chance(float p) { return r.nextFloat() < p; }
    float unit() { return r.nextFloat(); }
    // A value no knob, depth or macro should hold.
    float bad()
    {
        const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                1.0e-40f,
                                -3.0e-42f,
                                1.0e30f};
        return values[r.nextInt((int) std::size(values))];
    }
    juce::Random r;
};

void drawSlot(Draw& d, const SetUpKind& kind, int j, LfoData::ModUnitData& s)
{
    s.pwr = d.chance(0.9f);
    s.engn = d.chance(kind.heldOrDrawn) ? (d.chance(0.5f) ? 2 : (d.chance(0.1f) ? 3 : 1)) : 0;
    s.bwf = d.r.nextInt(8);
    s.bsahm = d.r.nextInt(2);
    s.csync = d.r.nextBool();
    s.clktyp = d.r.nextInt(3);
    s.ksr.value = kind.fast ? 9 + d.r.nextInt(5) : d.r.nextInt(14);
    s.kfr.value = kind.fast ? 0.75f + 0.25f * d.unit() : d.unit();
    s.bbi = d.r.nextBool();
    s.bphi = d.chance(0.3f);
    s.bexp = d.chance(0.3f);
    s.bsat = d.chance(0.3f);
    s.kph.value = d.chance(0.5f) ? 0.0f : d.unit();
    s.kos.value = d.chance(0.5f) ? 0.5f : d.unit();
    s.ksm.value = !d.chance(kind.smooths)    ? 0.0f
                  : d.chance(kind.longSlide) ? (d.chance(0.2f) ? 1.0f : 0.6f + 0.4f * d.unit())
                                             : 0.6f * d.unit();
    s.klv.value = d.chance(0.5f) ? 1.0f : d.unit();
    const bool noWeights = d.chance(0.1f);
    for (auto& w : s.prb)
        w = noWeights || d.chance(0.3f) ? 0.0f : d.unit();
    s.weightsChanged = true;

    const auto follow = [&](auto& param, float odds)
    {
        for (int k = 0; k < 2; ++k)
        {
            param.modSource[k] = 0;
            param.modDepth[k] = 0.0f;
            if (!d.chance(k == 0 ? odds : 0.3f * odds))
                continue;
            param.modSource[k] = d.chance(kind.followsSlot) ? 1 + d.r.nextInt(8) : 9 + d.r.nextInt(8);
            param.modDepth[k] = d.chance(0.1f) ? 0.0f : 2.0f * d.unit() - 1.0f;
        }
    };
    follow(s.ksr, kind.follows);
    follow(s.kfr, kind.follows);
    follow(s.kph, kind.follows);
    follow(s.kos, kind.follows);
    follow(s.ksm, kind.follows);
    follow(s.klv, kind.follows);
    if (j > 0 && d.chance(kind.timingBelow))
    {
        auto& rate = s.csync ? s.ksr.modSource : s.kfr.modSource;
        auto& rateDepth = s.csync ? s.ksr.modDepth : s.kfr.modDepth;
        rate[0] = j;
        rateDepth[0] = 2.0f * d.unit() - 1.0f;
        s.kph.modSource[0] = j;
        s.kph.modDepth[0] = 2.0f * d.unit() - 1.0f;
    }
    if (d.chance(kind.levelsFollow))
    {
        s.klv.modSource[1] = 1 + d.r.nextInt(8);
        s.klv.modDepth[1] = 2.0f * d.unit() - 1.0f;
    }
    if (kind.badInputs)
    {
        for (auto* knob : {&s.kfr, &s.kph, &s.kos, &s.ksm, &s.klv})
        {
            if (d.chance(0.1f))
                knob->value = d.bad();
            if (d.chance(0.1f))
                knob->modDepth[d.r.nextInt(2)] = d.bad();
        }
        if (d.chance(0.1f))
            s.prb[(size_t) d.r.nextInt(8)] = d.bad();
    }
    for (auto* knob : {&s.kfr, &s.kph, &s.kos, &s.ksm, &s.klv})
        knob->updateModActive();
    s.ksr.updateModActive();
}

// How a slot's output compares with the reference's. The fast renderer
// computes every phase, draw, table reading, slide and finish with the same
// float operations as the reference; only the bell (a polynomial) and the
// S-curve (a finer table) stand for their formulas, within waveBound after
// the shaping. So:
// - a slot that plays neither and reads no slot that is near or parts is the
//   same, bit for bit: its samples, display values, phase, rate, held value,
//   waveform drawn and hold-off. Slides included, at any smoothing;
// - a slot that plays one, or whose offset, smoothing or level reads a slot
//   that is near, is near: its samples and display values lie within its
//   bound (waveBound for the waveform, plus for each such knob 4 times its
//   source's bound: an offset moves the output by twice its change, a level
//   scales it by at most 1, a smoothing's change moves a slide by at most 3.4
//   times it; all of it times the slot's own level where a stored level lies
//   beyond 1); its timing is the same, bit for bit;
// - a slot whose rate or phase reads a slot that is not the same, or any of
//   whose knobs reads one that parts, may part: a rate or phase a hair apart
//   moves a square's edge, a draw or a wrap by a sample once it falls within
//   that hair of a threshold, and from there the held values, the drawn
//   waveforms and the hold-offs go their own ways. Until the first block in
//   which such a source differs it agrees as above; from then on its samples
//   are only numbers within the output's range.
struct Agreement
{
    bool near = false;
    float bound = 0.0f;
    float range = 1.0f;     // the largest output: 1, or a stored level beyond it
    unsigned partsFrom = 0; // the slots whose differences make it part
};

bool playsApproximation(const LfoData::ModUnitData& s)
{
    if (s.engn == 0)
        return s.bwf == 0 || s.bwf == 3;
    if (s.engn != 2)
        return false;
    std::array<int, 8> weights{};
    zu::lfo::buildWeights(s, weights);
    int total = 0;
    for (const int w : weights)
        total += w;
    return total == 0 || weights[0] > 0 || weights[3] > 0;
}

// The slots the knobs of s read (bit j: slot j), those that move its timing
// and those that move only its values.
void slotsRead(const LfoData::ModUnitData& s, unsigned& timing, unsigned& values)
{
    const auto reads = [](const auto& param)
    {
        unsigned bits = 0;
        if (param.modActive)
            for (int k = 0; k < 2; ++k)
                if (param.modSource[k] >= 1 && param.modSource[k] <= 8 && param.modDepth[k] != 0.0f &&
                    std::isfinite(param.modDepth[k]))
                    bits |= 1u << (param.modSource[k] - 1);
        return bits;
    };
    const bool held = s.engn != 0 && s.engn != 2;
    timing = s.csync ? reads(s.ksr) : reads(s.kfr);
    values = reads(s.ksm) | reads(s.klv);
    // The sample-and-hold mode's draws ignore the phase; it has no offset.
    if (!held)
    {
        timing |= reads(s.kph);
        values |= reads(s.kos);
    }
}

std::array<Agreement, 8> agreements(const LfoData::SnapData& snap)
{
    std::array<Agreement, 8> a{};
    std::array<unsigned, 8> timing{}, values{};
    for (int j = 0; j < 8; ++j)
    {
        const auto& s = snap[(size_t) j];
        slotsRead(s, timing[(size_t) j], values[(size_t) j]);
        a[(size_t) j].near = playsApproximation(s);
        a[(size_t) j].bound = a[(size_t) j].near ? waveBound : 0.0f;
        // A level without active modulation keeps its stored value.
        if (!s.klv.modActive && std::isfinite(s.klv.value))
            a[(size_t) j].range = std::max(1.0f, std::abs(s.klv.value));
    }
    // Until nothing changes: eight rounds reach along any chain of slots.
    for (int round = 0; round < 9; ++round)
        for (int j = 0; j < 8; ++j)
        {
            auto& aj = a[(size_t) j];
            bool near = playsApproximation(snap[(size_t) j]);
            float bound = near ? waveBound : 0.0f;
            for (int s = 0; s < 8; ++s)
            {
                const auto& as = a[(size_t) s];
                if ((timing[(size_t) j] >> s & 1u) != 0 && (as.near || as.partsFrom != 0))
                    aj.partsFrom |= 1u << s;
                if ((values[(size_t) j] >> s & 1u) != 0)
                {
                    if (as.partsFrom != 0)
                        aj.partsFrom |= 1u << s;
                    if (as.near)
                    {
                        near = true;
                        bound += 4.0f * as.bound;
                    }
                }
            }
            // A level or offset following its own output can feed a
            // difference back: the bound then stops at the output's range.
            aj.near = near;
            aj.bound = std::min(bound * aj.range, aj.range);
        }
    return a;
}

// A slot's set-up for a failure's message.
std::string describe(const LfoData::ModUnitData& s)
{
    std::ostringstream text;
    text << "on " << s.pwr.load() << " mode " << s.engn.load() << " wave " << s.bwf.load() << " glide "
         << s.bsahm.load() << (s.csync.load() ? " synced " : " free ") << s.ksr.value << "/" << s.clktyp.load() << " "
         << s.kfr.value << " bipolar " << s.bbi.load() << " shaping " << s.bphi.load() << s.bexp.load()
         << s.bsat.load();
    const auto knob = [&](const char* name, const auto& param)
    {
        text << " " << name << " " << param.value;
        for (int k = 0; k < 2; ++k)
            if (param.modSource[k] != 0)
                text << " [" << param.modSource[k] << " " << param.modDepth[k] << "]";
    };
    knob("ksr", s.ksr);
    knob("kfr", s.kfr);
    knob("kph", s.kph);
    knob("kos", s.kos);
    knob("ksm", s.ksm);
    knob("klv", s.klv);
    return text.str();
}

struct DifferentialTally
{
    int cases = 0;
    long long blocks = 0;
    int same = 0, near = 0, parts = 0, parted = 0, slides = 0, longSlides = 0;
    // The largest difference of a near slot whose level lies within 1, and
    // as a share of its bound.
    float largestNear = 0.0f;
    float largestNearShare = 0.0f;
};

// One set-up: both renderers over blocks of random lengths; whether every
// slot agrees with the reference as its agreement says.
testing::AssertionResult runDifferentialCase(int index, DifferentialTally& tally)
{
    Draw d(0x5107d1ffLL + 7919LL * index);
    const auto& kind = setUpKinds[(size_t) index % std::size(setUpKinds)];
    const double rates[] = {44100.0, 48000.0, 96000.0};
    const double rate = rates[d.r.nextInt(3)];
    constexpr int longestBlock = 700;
    const int preparedSizes[] = {1, 16, 37, 64, 100, 128, 256, 512, 700};
    const int prepared = preparedSizes[d.r.nextInt((int) std::size(preparedSizes))];

    MirabelGlobalData global;
    global.bpm = 40.0 + 200.0 * d.unit();
    global.ppq = d.chance(0.2f) ? 0.0 : 64.0 * d.unit();
    Side reference(true, global, rate, prepared, longestBlock, index * 8LL);
    Side fast(false, global, rate, prepared, longestBlock, index * 8LL);
    for (int j = 0; j < 8; ++j)
        drawSlot(d, kind, j, reference.slot(j));
    for (int j = 0; j < 8; ++j)
    {
        // The same records on both sides.
        auto& to = fast.slot(j);
        const auto& from = reference.slot(j);
        to = from;
        to.weightsChanged = true;
    }
    const auto agreement = agreements(reference.lfo.unitSnaps[0][0]);
    for (const auto& a : agreement)
        (a.partsFrom != 0 ? tally.parts : a.near ? tally.near : tally.same) += 1;
    for (int j = 0; j < 8; ++j)
    {
        const float ksm = reference.slot(j).ksm.value;
        if (std::isfinite(ksm) && ksm > 0.0f)
            (ksm >= 0.6f ? tally.longSlides : tally.slides) += 1;
    }

    // Macros that hold still for a while, then move; with bad inputs, now
    // and then a value that is not a number, infinite or denormal.
    std::array<float, 8> macros{};
    for (auto& m : macros)
        m = d.unit();

    // The first block in which each slot's channel differed (-1: not yet).
    std::array<int, 8> firstDifference{};
    firstDifference.fill(-1);
    std::array<bool, 8> parted{};
    const int blocks = 20 + d.r.nextInt(100);
    for (int b = 0; b < blocks; ++b)
    {
        const int n = d.chance(0.2f) ? 1 + d.r.nextInt(8) : 1 + d.r.nextInt(longestBlock);
        for (auto& m : macros)
            if (d.chance(0.15f))
                m = kind.badInputs && d.chance(0.2f) ? d.bad() : d.unit();
        if (d.chance(0.03f))
            global.ppq = 64.0 * d.unit(); // the host jumps
        const bool resync = d.chance(0.02f);
        if (d.chance(0.02f))
            global.bpm = 40.0 + 200.0 * d.unit();
        if (d.chance(0.03f))
        {
            // A slot goes off or on, as a snapshot switch would switch it.
            const int j = d.r.nextInt(8);
            const bool on = !reference.slot(j).pwr.load();
            reference.slot(j).pwr = on;
            fast.slot(j).pwr = on;
        }
        for (auto* side : {&reference, &fast})
        {
            for (int c = 8; c < 16; ++c)
                juce::FloatVectorOperations::fill(side->buffer.getWritePointer(c), macros[(size_t) c - 8],
                                                  longestBlock);
            if (resync)
                side->host.setResyncRequest();
            juce::dsp::AudioBlock<float> block(side->buffer);
            side->host.processBlock(block, (float) global.ppq.load(), true, -1, false, n);
        }
        global.ppq = global.ppq.load() + n * global.bpm.load() / (60.0 * rate);

        // A slot may read a higher slot's output of this block.
        for (int j = 0; j < 8; ++j)
        {
            const float* x = reference.buffer.getReadPointer(j);
            const float* y = fast.buffer.getReadPointer(j);
            for (int i = 0; i < n && firstDifference[(size_t) j] < 0; ++i)
                if (x[i] != y[i])
                    firstDifference[(size_t) j] = b;
        }
        for (int j = 0; j < 8; ++j)
        {
            const float* x = reference.buffer.getReadPointer(j);
            const float* y = fast.buffer.getReadPointer(j);
            const auto& a = agreement[(size_t) j];
            // Once a source that parts it has differed, the slot may part.
            bool mayPart = false;
            for (int s = 0; s < 8; ++s)
                mayPart = mayPart || ((a.partsFrom >> s & 1u) != 0 && firstDifference[(size_t) s] >= 0);
            const auto where = [&](int i)
            {
                return testing::Message() << "case " << index << " (" << kind.name << ", " << rate << " Hz, prepared "
                                          << prepared << "), slot " << j << " (" << describe(reference.slot(j))
                                          << "), block " << b << " of " << n << " samples, sample " << i << ": ";
            };
            for (int i = 0; i < n; ++i)
            {
                if (mayPart)
                {
                    if (!std::isfinite(y[i]) || std::abs(y[i]) > a.range)
                        return testing::AssertionFailure() << where(i) << y[i] << " out of range";
                    continue;
                }
                const float diff = std::abs(x[i] - y[i]);
                if (a.near && a.range == 1.0f)
                {
                    tally.largestNear = std::max(tally.largestNear, diff);
                    tally.largestNearShare = std::max(tally.largestNearShare, diff / a.bound);
                }
                if (!(diff <= a.bound) && !(std::isnan(x[i]) && std::isnan(y[i])))
                    return testing::AssertionFailure()
                           << where(i) << x[i] << " vs " << y[i] << " (bound " << a.bound << ")";
            }
            parted[(size_t) j] = parted[(size_t) j] || (mayPart && firstDifference[(size_t) j] >= 0);
            if (mayPart)
                continue;

            const auto& rs = reference.slot(j);
            const auto& fs = fast.slot(j);
            const auto& re = reference.host.getSlotEngine(j);
            const auto& fe = fast.host.getSlotEngine(j);
            const float last = reference.lfo.lastOutputs[0][(size_t) j].load();
            if (!(std::abs(last - fast.lfo.lastOutputs[0][(size_t) j].load()) <= a.bound) ||
                !(std::abs(rs.dispValue.load() - fs.dispValue.load()) <= a.bound) ||
                !(std::abs(rs.dispHeldValue.load() - fs.dispHeldValue.load()) <= a.bound) ||
                rs.dispWaveIndex.load() != fs.dispWaveIndex.load())
                return testing::AssertionFailure()
                       << where(n - 1) << "display values " << rs.dispValue.load() << ", " << rs.dispHeldValue.load()
                       << ", " << rs.dispWaveIndex.load() << " vs " << fs.dispValue.load() << ", "
                       << fs.dispHeldValue.load() << ", " << fs.dispWaveIndex.load();
            if (re.getPhasor().getCurPhasePos() != fe.getPhasor().getCurPhasePos() ||
                re.getPhasor().getCurrentFrequency() != fe.getPhasor().getCurrentFrequency() ||
                re.getSahValue() != fe.getSahValue() || re.getProbWave() != fe.getProbWave() ||
                re.getDrawHoldoff() != fe.getDrawHoldoff())
                return testing::AssertionFailure()
                       << where(n - 1) << "phase " << re.getPhasor().getCurPhasePos() << " vs "
                       << fe.getPhasor().getCurPhasePos() << ", rate " << re.getPhasor().getCurrentFrequency() << " vs "
                       << fe.getPhasor().getCurrentFrequency() << ", held " << re.getSahValue() << " vs "
                       << fe.getSahValue() << ", waveform " << re.getProbWave() << " vs " << fe.getProbWave()
                       << ", hold-off " << re.getDrawHoldoff() << " vs " << fe.getDrawHoldoff();
        }
        ++tally.blocks;
    }
    for (const bool p : parted)
        tally.parted += p ? 1 : 0;
    ++tally.cases;
    return testing::AssertionSuccess();
}
} // namespace

TEST(ModSlotRendering, RandomSetUpsAgreeWithTheReference)
{
    // Random slots of every kind (the table above) at 44.1, 48 and 96 kHz,
    // prepared for 1 to 700 samples and given host blocks of 1 to 700 (often
    // more than prepared), the host jumping, resyncing and changing tempo,
    // slots going off and on; with 128-bit and 256-bit registers in turn.
    // ZU_SLOT_DIFF_CASE=k runs set-up k alone, as a failure names it.
    RegisterWidths widths;
    const auto available = widths.available();
    const char* only = std::getenv("ZU_SLOT_DIFF_CASE");
    const int first = only != nullptr ? std::atoi(only) : 0;
    const int end = only != nullptr ? first + 1 : differentialCases();
    DifferentialTally tally;
    const auto started = std::chrono::steady_clock::now();
    for (int index = first; index < end; ++index)
    {
        zu::lfo::simd::allowWideRegisters(available[(size_t) index % available.size()]);
        ASSERT_TRUE(runDifferentialCase(index, tally));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ differential ] %d set-ups, %lld blocks in %.1f s; slots: %d the same, %d near (largest "
                "difference %.3g, %.2f of its bound), %d that may part (%d parted); %d short and %d long slides\n",
                tally.cases, tally.blocks, seconds, tally.same, tally.near, (double) tally.largestNear,
                (double) tally.largestNearShare, tally.parts, tally.parted, tally.slides, tally.longSlides);
    // A whole run meets every kind of agreement.
    if (only == nullptr)
    {
        EXPECT_GT(tally.same, 0);
        EXPECT_GT(tally.near, 0);
        EXPECT_GT(tally.parts, 0);
    }
}

//==============================================================================
// The vector kernels

TEST(ModSlotKernels, WaveformsFollowTheirFormulas)
{
    for (int w = 0; w < 8; ++w)
    {
        float largest = 0.0f;
        for (int i = 0; i < 200000; i += 4)
        {
            alignas(16) float phase[4];
            alignas(16) float out[4];
            for (int k = 0; k < 4; ++k)
                phase[k] = (float) (i + k) / 200000.0f;
            zu::lfo::simd::renderWaveform(w, phase, out, 4);
            for (int k = 0; k < 4; ++k)
            {
                const float expected = zuWavetableHandler::directValue(w, phase[k]);
                largest = std::max(largest, std::abs(out[k] - expected));
                if (w != 0 && w != 3)
                {
                    ASSERT_EQ(out[k], expected) << w << " at " << phase[k];
                }
            }
        }
        // The bell's polynomial and the S-curve's table (ModSlotPass.h).
        EXPECT_LE(largest, w == 0 ? 6.0e-7f : 4.0e-7f) << w;
    }
    // The bell's ends and middle, the S-curve's halves meeting.
    EXPECT_NEAR(zu::lfo::simd::waveformValue(0, 0.0f), 0.0f, 1.0e-7f);
    EXPECT_NEAR(zu::lfo::simd::waveformValue(0, 0.5f), 1.0f, 1.0e-6f);
    EXPECT_NEAR(zu::lfo::simd::waveformValue(3, 0.5f), 0.5f, 1.0e-6f);
}

TEST(ModSlotKernels, SaturationReadsTheSlotsTable)
{
    const auto& table = zu::lfo::SharedCurves::get().satCurve;
    for (int i = -30000; i <= 30000; ++i)
    {
        const float y = (float) i / 20000.0f;
        ASSERT_EQ(zu::lfo::simd::saturationValue(y), table.processSample(y)) << y;
    }
}

TEST(ModSlotKernels, WideAndNarrowPhaseChainsGiveTheSameValues)
{
    // Phases and increments that take the chains across 1 at every step
    // (and exactly onto it), each sub-block length, a first group past 0.
    using namespace zu::lfo::simd;
    RegisterWidths widths;
    if (!usesWideRegisters())
        GTEST_SKIP() << "the processor has no 256-bit registers";
    for (const int n : {1, 4, 7, 32, 33, 64})
        for (const int used : {1, 4, 5, 8})
            for (const int firstGroup : {0, 8})
            {
                PhaseChains chains[2];
                for (int w = 0; w < 2; ++w)
                {
                    for (int l = 0; l < maxLanes; ++l)
                    {
                        chains[w].base[(size_t) l] = l < used ? (l == 0 ? 0.75f : 0.9999f - 0.13f * (float) l) : 0.0f;
                        chains[w].inc[(size_t) l] = l < used ? (l == 0 ? 0.0625f : 0.0013f + 0.021f * (float) l) : 0.0f;
                        chains[w].offset[(size_t) l] = 0.1f * (float) l;
                    }
                    allowWideRegisters(w == 1);
                    runPhaseChains(chains[w], used, n, firstGroup);
                }
                for (int l = 0; l < used; ++l)
                {
                    SCOPED_TRACE(testing::Message() << "n " << n << ", lanes " << used << ", lane " << l);
                    for (int g = 0; g < n / lanes; ++g)
                        ASSERT_EQ(chains[0].groupBase[firstGroup + g][l], chains[1].groupBase[firstGroup + g][l]);
                    ASSERT_EQ(chains[0].base[(size_t) l], chains[1].base[(size_t) l]);
                    for (int i = 0; i < n % lanes; ++i)
                        ASSERT_EQ(chains[0].tail[l][i], chains[1].tail[l][i]);
                }
            }
}

namespace
{
// Lanes used of a set of slides against the slide sample by sample, bit for
// bit: only the lanes asked for are read and written.
template <int capacity> void checkSlides(int n, int used, bool twoTimes)
{
    using namespace zu::lfo::simd;
    SCOPED_TRACE(testing::Message() << "n " << n << ", lanes " << used << " of " << capacity
                                    << (twoTimes ? ", two times" : ""));
    const float times[] = {zu::lfo::slideSeconds(0.0f), zu::lfo::slideSeconds(0.2f), zu::lfo::slideSeconds(0.6f),
                           zu::lfo::slideSeconds(1.0f)};
    struct alignas(16) Row
    {
        float samples[rowLength];
    };
    std::vector<Row> rows((size_t) capacity);
    SlideLaneSet<capacity> lanes;
    std::vector<std::vector<float>> expected((size_t) used);
    std::vector<float> lastOutput((size_t) used);
    for (int l = 0; l < capacity; ++l)
    {
        float* row = rows[(size_t) l].samples;
        for (int i = 0; i < rowLength; ++i)
            row[i] = l < used ? 0.5f + 0.45f * std::sin(0.29f * (float) (i + 7 * l)) : 99.0f;
        lanes.rows[(size_t) l] = row;
        if (l >= used)
        {
            lanes.state[(size_t) l] = 55.0f;
            lanes.rise[(size_t) l] = lanes.fall[(size_t) l] = 7.0f;
            continue;
        }
        zu::zudsp::ZuSlide<float> slide;
        slide.prepare({l % 2 == 0 ? 96000.0 : 44100.0, 128, 1});
        slide.setSlideUp(times[(size_t) l % std::size(times)]);
        // Lanes of one coefficient and of two in one run.
        slide.setSlideDown(twoTimes && l % 3 != 2 ? 0.01f : times[(size_t) l % std::size(times)]);
        slide.setState(0.1f * (float) (l % 11), 0);
        lanes.state[(size_t) l] = slide.getState(0);
        lanes.rise[(size_t) l] = slide.getRiseCoefficient();
        lanes.fall[(size_t) l] = slide.getFallCoefficient();
        auto& e = expected[(size_t) l];
        e.assign(row, row + n);
        float* data = e.data();
        juce::dsp::AudioBlock<float> block(&data, 1, (size_t) n);
        slide.processBlock(block, n);
        lastOutput[(size_t) l] = e.back();
    }
    runSlides(lanes, used, n);
    for (int l = 0; l < capacity; ++l)
        for (int i = 0; i < n; ++i)
        {
            const float value = rows[(size_t) l].samples[i];
            if (l < used)
                ASSERT_EQ(value, expected[(size_t) l][(size_t) i]) << "lane " << l << ", sample " << i;
            else
                ASSERT_EQ(value, 99.0f) << "lane " << l << " not asked for was written";
        }
    for (int l = 0; l < used; ++l)
        ASSERT_EQ(lanes.state[(size_t) l], lastOutput[(size_t) l]) << "lane " << l;
}
} // namespace

TEST(ModSlotKernels, SlidesAreTheSlideSampleBySample)
{
    // The slides run side by side give each lane the values of the slide
    // sample by sample (the slots' own, and so the reference's): a unit's
    // lanes, and those of all units together, run sixteen at a time.
    using namespace zu::lfo::simd;
    for (const int n : {1, 5, 32, 64, 96, 128})
        for (const bool twoTimes : {false, true})
        {
            for (const int used : {1, 3, 4, 6, 8})
                ASSERT_NO_FATAL_FAILURE(checkSlides<maxLanes>(n, used, twoTimes));
            for (const int used : {1, 15, 16, 17, 30, 33, 64, 119, 120, maxSharedLanes})
                ASSERT_NO_FATAL_FAILURE(checkSlides<maxSharedLanes>(n, used, twoTimes));
        }
}

TEST(ModSlotKernels, WideAndNarrowPassesGiveTheSameValues)
{
    using namespace zu::lfo::simd;
    RegisterWidths widths;
    if (!usesWideRegisters())
        GTEST_SKIP() << "the processor has no 256-bit registers";
    PhaseChains chains;
    for (int l = 0; l < maxLanes; ++l)
    {
        chains.base[(size_t) l] = 0.11f * (float) l;
        chains.inc[(size_t) l] = 0.0007f * (float) (l + 1) + (l == 7 ? 0.2f : 0.0f);
        chains.offset[(size_t) l] = l % 2 == 0 ? 0.0f : 0.3f;
    }
    // Slow phases, whose table reads stay within a few points: one of them
    // through the S-curve's last point at phase 0.5.
    chains.inc[0] = 0.00001f;
    chains.inc[1] = 0.00004f;
    chains.base[1] = 0.4995f;
    chains.offset[1] = 0.0f;
    alignas(16) float row[rowLength];
    for (int i = 0; i < rowLength; ++i)
        row[i] = 0.013f * (float) i - 0.2f;
    // Passes over one sub-block of n samples, and over two (from split on
    // the second's increment and level), as blocks rendered whole take them.
    struct Shape
    {
        int n, split;
    };
    for (const auto [n, split] :
         {Shape{1, 0}, Shape{3, 0}, Shape{4, 0}, Shape{5, 0}, Shape{8, 0}, Shape{12, 0}, Shape{31, 0}, Shape{32, 0},
          Shape{33, 0}, Shape{60, 0}, Shape{63, 0}, Shape{64, 0}, Shape{37, 32}, Shape{48, 32}, Shape{56, 40},
          Shape{96, 32}, Shape{100, 64}, Shape{128, 64}})
    {
        PhaseChains c = chains;
        if (split == 0)
            runPhaseChains(c, maxLanes, n);
        else
        {
            runPhaseChains(c, maxLanes, split);
            for (int l = 0; l < maxLanes; ++l)
                c.inc[(size_t) l] *= 1.5f;
            runPhaseChains(c, maxLanes, n - split, split / lanes);
        }
        for (int wave = SlotPass::fromRow; wave < 8; ++wave)
            for (int variant = 0; variant < 4; ++variant)
                for (int l = 0; l < maxLanes; ++l)
                {
                    alignas(16) float narrow[rowLength + 1]{};
                    alignas(16) float wide[rowLength + 1]{};
                    alignas(16) float narrowPhases[rowLength]{};
                    alignas(16) float widePhases[rowLength]{};
                    SlotPass pass;
                    pass.chains = &c;
                    pass.lane = l;
                    pass.inc = split == 0 ? c.inc[(size_t) l] : c.inc[(size_t) l] / 1.5f;
                    pass.inc2 = c.inc[(size_t) l];
                    pass.offset = c.offset[(size_t) l];
                    if (split > 0)
                        pass.split = split;
                    pass.wave = wave;
                    pass.row = row;
                    pass.squareOnce = variant % 2 == 0;
                    pass.invert = variant == 1;
                    pass.square = variant == 2;
                    pass.saturate = variant >= 2;
                    pass.shift = variant == 3 ? 0.1f : 0.0f;
                    pass.finish = variant >= 2;
                    pass.bias = variant == 3 ? 0.5f : 0.0f;
                    pass.level = variant == 2 ? 0.7f : 1.0f;
                    pass.level2 = variant >= 2 ? 0.9f : 1.0f;
                    pass.low = variant == 3 ? -0.5f : 0.0f;
                    pass.high = variant == 3 ? 0.5f : 1.0f;
                    pass.n = n;
                    // An output one float off alignment when finishing, as a channel may be.
                    pass.out = pass.finish ? narrow + 1 : narrow;
                    pass.phases = narrowPhases;
                    allowWideRegisters(false);
                    renderSlot(pass);
                    pass.out = pass.finish ? wide + 1 : wide;
                    pass.phases = widePhases;
                    allowWideRegisters(true);
                    renderSlot(pass);
                    for (int i = 0; i < n; ++i)
                    {
                        const int at = pass.finish ? i + 1 : i;
                        ASSERT_EQ(narrow[at], wide[at]) << "wave " << wave << " variant " << variant << " lane " << l
                                                        << " n " << n << " sample " << i;
                        if (wave != SlotPass::fromRow)
                        {
                            ASSERT_EQ(narrowPhases[i], widePhases[i]) << wave << " " << l << " " << n << " " << i;
                        }
                    }
                    if (pass.finish)
                    {
                        // Nothing written past the n samples.
                        ASSERT_EQ(narrow[n + 1], 0.0f);
                        ASSERT_EQ(wide[n + 1], 0.0f);
                    }
                }
    }
}
