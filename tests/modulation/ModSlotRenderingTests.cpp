// SPDX-License-Identifier: GPL-3.0-or-later
// The fast renderer of a unit's slots against the slots' own sample-by-sample
// processBlock: every waveform in every engine mode, free and synced, with
// macros moving rate and level and slots reading each other, block by block.
#include "ModEngineHandler2.h"
#include "ModSlotKernels.h"

#include "LfoData.h"
#include "MirabelGlobalData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 512;
constexpr int macroChannel = 8;

// One slot host per renderer, each with its own records (the probability
// mode lowers the weights flag of the record it reads), the same transport.
struct Side
{
    explicit Side(bool reference, MirabelGlobalData& global) : host(global, lfo, 0)
    {
        host.setReferenceRendering(reference);
        host.prepare({sampleRate, (juce::uint32) maxBlock, 1});
        for (int j = 0; j < 8; ++j)
            host.getSlotEngine(j).seedRandom(500 + j);
        buffer.clear();
    }

    LfoData::ModUnitData& slot(int j) { return lfo.unitSnaps[0][0][(size_t) j]; }

    LfoData lfo;
    ModEngineHandler2 host;
    juce::AudioBuffer<float> buffer{16, maxBlock};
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
// on; whether the first channels hold the same samples within 1e-5.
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
            if (std::abs(x - y) > 1.0e-5f)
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
                                ASSERT_LE(d, 1.0e-5f) << "slot " << j << " block " << b << " sample " << i << ": "
                                                      << x[i] << " vs " << y[i];
                                if (mode == 0 && isStepWave(j) && i > 0)
                                {
                                    ASSERT_EQ(x[i] != x[i - 1], y[i] != y[i - 1])
                                        << "slot " << j << " block " << b << ":" << i;
                                    switches[(size_t) j] += x[i] != x[i - 1] ? 1 : 0;
                                }
                            }
                            ASSERT_NEAR(reference.lfo.lastOutputs[0][(size_t) j].load(),
                                        fast.lfo.lastOutputs[0][(size_t) j].load(), 1.0e-5f);
                            const auto& rs = reference.slot(j);
                            const auto& fs = fast.slot(j);
                            ASSERT_NEAR(rs.dispValue.load(), fs.dispValue.load(), 1.0e-5f) << j;
                            ASSERT_NEAR(rs.dispHeldValue.load(), fs.dispHeldValue.load(), 1.0e-5f) << j;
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
                        ASSERT_NEAR(reference.buffer.getSample(j, i), fast.buffer.getSample(j, i), 1.0e-5f)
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
        EXPECT_LE(largest, 1.0e-6f) << w;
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

TEST(ModSlotKernels, WideAndNarrowSlidesGiveTheSameValues)
{
    using namespace zu::lfo::simd;
    RegisterWidths widths;
    if (!usesWideRegisters())
        GTEST_SKIP() << "the processor has no 256-bit registers";
    for (const int n : {1, 3, 4, 5, 8, 12, 31, 32, 37, 64, 96, 128})
        for (const int used : {1, 2, 5, 8})
        {
            alignas(16) float rows[2][maxLanes][rowLength]{};
            SlideLanes slides[2];
            for (int w = 0; w < 2; ++w)
            {
                for (int l = 0; l < maxLanes; ++l)
                {
                    for (int i = 0; i < rowLength; ++i)
                        rows[w][l][i] = std::sin(0.37f * (float) (i + 11 * l)) * (l % 2 == 0 ? 1.0f : 0.3f);
                    slides[w].state[(size_t) l] = 0.05f * (float) l;
                    slides[w].rise[(size_t) l] = 0.001f + 0.03f * (float) (l % used);
                    slides[w].fall[(size_t) l] = slides[w].rise[(size_t) l];
                    slides[w].rows[(size_t) l] = rows[w][l];
                }
                allowWideRegisters(w == 1);
                runSlides(slides[w], used, n);
            }
            for (int l = 0; l < used; ++l)
            {
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(rows[0][l][i], rows[1][l][i])
                        << "n " << n << ", lanes " << used << ", lane " << l << ", sample " << i;
                ASSERT_EQ(slides[0].state[(size_t) l], slides[1].state[(size_t) l]);
                ASSERT_EQ(slides[1].state[(size_t) l], rows[1][l][n - 1]);
            }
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

TEST(ModSlotKernels, AFinishingPassThatSlidesIsTheShapedRowSlidThenFinished)
{
    // The slide built into the finishing pass against the three steps it
    // stands for: the shaped values into a row, the row slid (runSlides),
    // the row finished. The same values, bit for bit, and the same last
    // output of the slide; every waveform and the row, each shaping, one
    // sub-block or two, with 128-bit and 256-bit registers.
    using namespace zu::lfo::simd;
    RegisterWidths widths;
    PhaseChains chains;
    for (int l = 0; l < maxLanes; ++l)
    {
        chains.base[(size_t) l] = 0.13f * (float) l;
        chains.inc[(size_t) l] = 0.0009f * (float) (l + 1);
        chains.offset[(size_t) l] = l % 2 == 0 ? 0.0f : 0.25f;
    }
    alignas(16) float row[rowLength];
    for (int i = 0; i < rowLength; ++i)
        row[i] = 0.011f * (float) i - 0.3f;
    struct Shape
    {
        int n, split;
    };
    for (const bool wide : widths.available())
        for (const auto [n, split] : {Shape{1, 0}, Shape{5, 0}, Shape{32, 0}, Shape{37, 0}, Shape{64, 32},
                                      Shape{96, 32}, Shape{100, 64}, Shape{128, 64}})
        {
            allowWideRegisters(wide);
            PhaseChains c = chains;
            if (split == 0)
                runPhaseChains(c, maxLanes, n);
            else
            {
                runPhaseChains(c, maxLanes, split);
                runPhaseChains(c, maxLanes, n - split, split / lanes);
            }
            for (int wave = SlotPass::fromRow; wave < 8; ++wave)
                for (int variant = 0; variant < 4; ++variant)
                {
                    const int l = (wave + variant + 8) % maxLanes;
                    SCOPED_TRACE(testing::Message() << "wave " << wave << ", variant " << variant << ", n " << n
                                                    << (wide ? ", 256-bit" : ", 128-bit"));
                    SlotPass pass;
                    pass.chains = &c;
                    pass.lane = l;
                    pass.inc = c.inc[(size_t) l];
                    pass.inc2 = c.inc[(size_t) l];
                    pass.offset = c.offset[(size_t) l];
                    pass.split = split > 0 ? split : maxBlockSamples;
                    pass.wave = wave;
                    pass.row = row;
                    pass.squareOnce = true;
                    pass.invert = variant == 1;
                    pass.square = variant == 2;
                    pass.saturate = variant == 3;
                    pass.shift = variant == 3 ? 0.1f : 0.0f;
                    pass.n = n;
                    const float coefficient = 0.002f + 0.05f * (float) variant;
                    const float state = variant == 0 ? -0.0f : 0.3f;

                    // The three steps.
                    alignas(16) float shaped[rowLength]{};
                    pass.out = shaped;
                    renderSlot(pass);
                    SlideLanes slide;
                    slide.state[0] = state;
                    slide.rise[0] = coefficient;
                    slide.fall[0] = coefficient;
                    slide.rows[0] = shaped;
                    runSlides(slide, 1, n);
                    SlotPass finishing;
                    finishing.wave = SlotPass::fromRow;
                    finishing.row = shaped;
                    finishing.split = pass.split;
                    finishing.finish = true;
                    finishing.bias = variant == 2 ? 0.5f : 0.0f;
                    finishing.low = variant == 2 ? -0.5f : 0.0f;
                    finishing.high = variant == 2 ? 0.5f : 1.0f;
                    finishing.level = 0.8f;
                    finishing.level2 = 0.6f;
                    finishing.n = n;
                    alignas(16) float apart[rowLength + 1]{};
                    finishing.out = apart + 1;
                    renderSlot(finishing);

                    // The one pass.
                    alignas(16) float together[rowLength + 1]{};
                    float end = -1.0f;
                    pass.finish = true;
                    pass.bias = finishing.bias;
                    pass.low = finishing.low;
                    pass.high = finishing.high;
                    pass.level = finishing.level;
                    pass.level2 = finishing.level2;
                    pass.slide = true;
                    pass.slideCoefficient = coefficient;
                    pass.slideState = state;
                    pass.slideEnd = &end;
                    pass.out = together + 1;
                    renderSlot(pass);

                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(juce::readUnaligned<uint32_t>(apart + 1 + i),
                                  juce::readUnaligned<uint32_t>(together + 1 + i))
                            << "sample " << i << ": " << apart[1 + i] << " vs " << together[1 + i];
                    ASSERT_EQ(together[n + 1], 0.0f);
                    ASSERT_EQ(end, slide.state[0]);
                }
        }
}

// Different rise and fall times take the sample-by-sample form. Only the lanes
// asked for are read and written: the rows of the others stay as they were.
TEST(ModSlotKernels, SlidesWithTwoTimesFollowEachSampleAndOnlyTheLanesUsed)
{
    using namespace zu::lfo::simd;
    for (const int n : {1, 5, 32, 64})
        for (const int used : {1, 3, 4, 6, 8})
        {
            alignas(16) float rows[maxLanes][rowLength]{};
            SlideLanes slides;
            std::vector<std::vector<float>> expected((size_t) used);
            for (int l = 0; l < maxLanes; ++l)
            {
                for (int i = 0; i < rowLength; ++i)
                    rows[l][i] = l < used ? std::sin(0.29f * (float) (i + 7 * l)) : 99.0f;
                slides.state[(size_t) l] = l < used ? 0.1f * (float) l : 55.0f;
                slides.rise[(size_t) l] = l < used ? 0.02f + 0.01f * (float) l : 7.0f;
                slides.fall[(size_t) l] = l < used ? 0.005f : 7.0f;
                slides.rows[(size_t) l] = rows[l];
                if (l >= used)
                    continue;
                float y = slides.state[(size_t) l];
                for (int i = 0; i < n; ++i)
                {
                    const float x = rows[l][i];
                    y = y + (x - y) * (x > y ? slides.rise[(size_t) l] : slides.fall[(size_t) l]);
                    expected[(size_t) l].push_back(y);
                }
            }
            runSlides(slides, used, n);
            for (int l = 0; l < maxLanes; ++l)
                for (int i = 0; i < n; ++i)
                {
                    if (l < used)
                        ASSERT_EQ(rows[l][i], expected[(size_t) l][(size_t) i])
                            << "n " << n << ", lanes " << used << ", lane " << l << ", sample " << i;
                    else
                        ASSERT_EQ(rows[l][i], 99.0f) << "lane " << l << " not asked for was written";
                }
            for (int l = 0; l < used; ++l)
                ASSERT_EQ(slides.state[(size_t) l], expected[(size_t) l].back());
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
