// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform table, the synced-rate table, the tempo phasor and the slide
// and smoother of the signal module.
#include "ZuKolt_ModEngineBase.h"
#include "ZuSsePhasor.h"
#include "zuWavetableHandler.h"
#include "zu_dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using Phasor = ZuSsePhasor<float>;

// Checks the signal module's helpers against numbers worked out by hand: the waveform table and
// its rendered form, the table of synced rates, the tempo phasor, the slide, the linear glide and
// the dynamic smoother. Each test builds one object, feeds it values or blocks and compares the
// output with exact or tight bounds. PhaseOut hands the phasor one-channel blocks that start
// either on a 16-byte boundary or one float past it, so both memory layouts are driven with the
// same numbers. Its spare floats are filled with -1 so a write past the block's end shows up.
// specAt builds a spec of one channel and 512-sample blocks at a chosen rate.
juce::dsp::ProcessSpec specAt(double sampleRate)
{
    return {sampleRate, 512, 1};
}

// A one-channel float buffer whose first sample sits on a 16-byte boundary,
// or one float past it.
struct PhaseOut
{
    // The n + 8 floats leave room for up to three floats of shift to reach the boundary, one more
    // for the unaligned case and a sentinel after the last sample, since data + n stays inside
    // storage.
    explicit PhaseOut(bool aligned, int n = 512) : storage((size_t) n + 8, -1.0f)
    {
        auto address = reinterpret_cast<std::uintptr_t>(storage.data());
        // The first term is the byte distance to the next 16-byte boundary. For an address ending
        // in 8 it is (16 - 8) & 15 = 8 bytes, two floats, so data is storage + 2 when aligned and
        // storage + 3 when not. An address already on the boundary gives (16 - 0) & 15 = 0.
        data = storage.data() + ((16u - (address & 15u)) & 15u) / sizeof(float) + (aligned ? 0 : 1);
        channel[0] = data;
        // The block only views the pointer held in channel and owns nothing, so storage must stay
        // alive and unresized while the block is used.
        block = juce::dsp::AudioBlock<float>(channel, 1, (size_t) n);
    }
    std::vector<float> storage;
    float* data = nullptr;
    float* channel[1]{};
    juce::dsp::AudioBlock<float> block;
};
} // namespace

//==============================================================================
TEST(WaveformTable, EachWaveformAtATableOfPhases)
{
    struct Case
    {
        int wave;
        float x;
        float expected;
    };
    // Each phase is checked through both the static waveValue and the function the shared handler
    // returns, so the two paths must agree to 1e-5.
    const Case cases[] = {
        {0, 0.0f, 0.0f},  {0, 0.25f, 0.42f},     {0, 0.5f, 1.0f},        {0, 0.75f, 0.42f},     {1, 0.0f, 0.0f},
        {1, 0.25f, 0.5f}, {1, 0.5f, 1.0f},       {1, 0.75f, 0.5f},       {2, 0.0f, 0.0f},       {2, 0.3f, 0.3f},
        {2, 0.9f, 0.9f},  {3, 0.0f, 0.0f},       {3, 0.25f, 0.0717936f}, {3, 0.5f, 0.5f},       {3, 0.75f, 0.9282064f},
        {4, 0.0f, 0.0f},  {4, 0.25f, 0.464285f}, {4, 0.5f, 0.5f},        {4, 0.75f, 0.535715f}, {5, 0.0f, 0.0f},
        {5, 0.5f, 0.0f},  {5, 0.75f, 1.0f},      {6, 0.0f, 0.0f},        {6, 0.333f, 0.0f},     {6, 0.5f, 0.5f},
        {6, 0.9f, 1.0f},  {7, 0.0f, 0.0f},       {7, 0.25f, 0.0f},       {7, 0.4f, 0.333333f},  {7, 0.7f, 0.666666f},
        {7, 0.8f, 1.0f},
    };
    // All SharedResourcePointers of one type share a single instance, created when the first one
    // appears.
    juce::SharedResourcePointer<zuWavetableHandler> handler;
    for (const auto& c : cases)
    {
        EXPECT_NEAR(zuWavetableHandler::waveValue(c.wave, c.x), c.expected, 1.0e-5f) << c.wave << " at " << c.x;
        EXPECT_NEAR(handler->getWavetableFunc(c.wave)(c.x), c.expected, 1.0e-5f) << c.wave << " at " << c.x;
    }
    // Both S-curve formulas meet at 0.5; the bell reaches exactly 1 through its clamp.
    EXPECT_EQ(zuWavetableHandler::waveValue(zuWavetableHandler::bell, 0.5f), 1.0f);
    EXPECT_NEAR(zuWavetableHandler::directValue(zuWavetableHandler::sCurve, 0.5f), 0.5f, 1.0e-6f);
}

TEST(WaveformTable, TheRenderedFormsDifferOnlyWhereIntended)
{
    // The square is high from 0.5 on when rendered, above 0.5 in the table.
    EXPECT_EQ(zuWavetableHandler::directValue(zuWavetableHandler::square, 0.5f), 1.0f);
    // The table keeps the square low at exactly 0.5, while the rendered form is already high
    // there.
    EXPECT_EQ(zuWavetableHandler::waveValue(zuWavetableHandler::square, 0.5f), 0.0f);
    for (int w = 0; w < zuWavetableHandler::numWaveforms; ++w)
        for (float x = 0.01f; x < 1.0f; x += 0.0731f)
        {
            if (w != zuWavetableHandler::square || x != 0.5f)
            {
                // Away from that single point both forms must agree to 2e-5 for every waveform at
                // every sampled phase.
                EXPECT_NEAR(zuWavetableHandler::directValue(w, x), zuWavetableHandler::waveValue(w, x), 2.0e-5f)
                    << w << " at " << x;
            }
        }
}

//==============================================================================
TEST(SyncedRates, EveryDivisionAt120Bpm)
{
    // Division 0 lasts 512 beats and each next index halves the cycle. At 120 bpm two beats pass
    // each second, so hz = 2 / beats: index 9 is one beat, 2 Hz.
    const float beatsPerCycle[] = {512, 256, 128, 64, 32, 16, 8, 4, 2, 1, 0.5f, 0.25f, 0.125f, 0.0625f};
    for (int d = 0; d < 14; ++d)
    {
        const float hz = 2.0f / beatsPerCycle[d]; // two beats per second
        EXPECT_NEAR(ZuKolt_ModEngineBase::getSyncedRateHz(d, 0, 120.0f), hz, hz * 1.0e-6f) << d;
        // Type 1 multiplies the rate by 1.5, type 2 divides it by 1.5, and type 3 gives exactly
        // the type 0 value.
        EXPECT_NEAR(ZuKolt_ModEngineBase::getSyncedRateHz(d, 1, 120.0f), hz * 1.5f, hz * 1.0e-5f) << d;
        EXPECT_NEAR(ZuKolt_ModEngineBase::getSyncedRateHz(d, 2, 120.0f), hz / 1.5f, hz * 1.0e-6f) << d;
        EXPECT_EQ(ZuKolt_ModEngineBase::getSyncedRateHz(d, 3, 120.0f),
                  ZuKolt_ModEngineBase::getSyncedRateHz(d, 0, 120.0f));
    }
    EXPECT_NEAR(ZuKolt_ModEngineBase::getSyncedRateHz(9, 1, 120.0f), 3.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ(ZuKolt_ModEngineBase::getSyncedRateHz(7, 0, 120.0f), 0.5f);
    EXPECT_FLOAT_EQ(ZuKolt_ModEngineBase::getSyncedRateHz(13, 0, 120.0f), 32.0f);
    // Divisions outside 0 to 13 give 1 Hz whatever the tempo, as 77 and 300 bpm both show.
    EXPECT_EQ(ZuKolt_ModEngineBase::getSyncedRateHz(14, 0, 77.0f), 1.0f);
    EXPECT_EQ(ZuKolt_ModEngineBase::getSyncedRateHz(-1, 0, 300.0f), 1.0f);
}

//==============================================================================
TEST(TempoPhasor, AdvancesBeforeItWrites)
{
    Phasor p;
    // At 48 kHz the glide lasts 14 calls, so the 14 calls below of no samples bring the rate to 1
    // Hz before the reset.
    p.prepare(specAt(48000.0));
    p.setFrequency(1.0f); // glides from its default rate ...
    for (int i = 0; i < 14; ++i)
    {
        PhaseOut scratch(true);
        p.process(scratch.block, 0);
    }
    p.reset(); // ... and stands at 1 Hz from phase 0
    PhaseOut out(true);
    p.process(out.block, 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR(out.data[i], (float) (i + 1) / 48000.0f, 1.0e-7f) << i;
    EXPECT_NEAR(p.getCurPhasePos(), 32.0f / 48000.0f, 1.0e-7f);
}

TEST(TempoPhasor, OffsetIsAddedAfterTheWrap)
{
    Phasor p; // not prepared: 48 kHz and no glide
    // Without prepare the rate is 48 kHz, so 9600 Hz is an increment of 0.2 per sample.
    p.setFrequency(0.2f * 48000.0f);
    p.setPos(0.9f);
    p.setPhaseOffset(0.25f);
    PhaseOut out(false);
    p.process(out.block, 1);
    // 0.9 + 0.2 wraps to 0.1, then the offset of 0.25 gives 0.35 in the output. The stored
    // position keeps 0.1, without the offset.
    EXPECT_NEAR(out.data[0], 0.35f, 1.0e-5f);
    EXPECT_NEAR(p.getCurPhasePos(), 0.1f, 1.0e-5f);
}

TEST(TempoPhasor, GlideTakesOneStepPerCall)
{
    Phasor p;
    p.setFrequency(1.0f); // before prepare: at once
    EXPECT_EQ(p.getCurrentFrequency(), 1.0f);
    p.prepare(specAt(48000.0));
    // Going from 1 Hz to 15 Hz over 14 calls is a rise of 1 Hz per call: call k reads 1 + k, and
    // call 14 lands on 15.
    EXPECT_EQ(p.getGlideLength(), 14);
    p.setFrequency(15.0f);
    PhaseOut out(true);
    for (int call = 1; call <= 14; ++call)
    {
        // A call of no samples still advances the glide and leaves the phase.
        const float before = p.getCurPhasePos();
        p.process(out.block, call == 5 ? 0 : 32);
        if (call == 5)
        {
            EXPECT_EQ(p.getCurPhasePos(), before);
        }
        EXPECT_NEAR(p.getCurrentFrequency(), call < 14 ? 1.0f + (float) call : 15.0f, 1.0e-4f) << call;
    }
    // The same target, or its negative, starts no glide.
    p.setFrequency(-15.0f);
    p.process(out.block, 32);
    EXPECT_EQ(p.getCurrentFrequency(), 15.0f);

    Phasor at44;
    at44.prepare(specAt(44100.0));
    Phasor at96;
    at96.prepare(specAt(96000.0));
    // The glide length depends on the sample rate: 13 calls at 44.1 kHz and 28 at 96 kHz.
    EXPECT_EQ(at44.getGlideLength(), 13);
    EXPECT_EQ(at96.getGlideLength(), 28);
}

TEST(TempoPhasor, ClampsWhereValuesEnter)
{
    Phasor p;
    // The tempo is clamped up to at least 10 bpm, and the phase offset is kept within 0 to 0.9999.
    p.setBpm(5.0f);
    EXPECT_EQ(p.getBpm(), 10.0f);
    p.setPhaseOffset(1.5f);
    EXPECT_EQ(p.getPhaseOffset(), 0.9999f);
    p.setPhaseOffset(-0.2f);
    EXPECT_EQ(p.getPhaseOffset(), 0.0f);
    // Values that are not numbers are ignored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    p.setFrequency(3.0f);
    p.setFrequency(nan);
    p.setFrequency(inf);
    p.setBpm(nan);
    p.setPhaseOffset(nan);
    p.setPos(inf);
    p.syncToHost(nan);
    // After the NaN and infinite calls each value is still the last one accepted: 3 Hz, 10 bpm and
    // the offset of 0 left by the -0.2 clamp.
    EXPECT_EQ(p.getFrequency(), 3.0f);
    EXPECT_EQ(p.getBpm(), 10.0f);
    EXPECT_EQ(p.getPhaseOffset(), 0.0f);
    EXPECT_TRUE(std::isfinite(p.getCurPhasePos()));
}

TEST(TempoPhasor, HostSyncFollowsTheQuarterNotePosition)
{
    Phasor p;
    p.prepare(specAt(48000.0));
    p.setBpm(120.0f);
    p.setFrequency(0.5f);
    PhaseOut out(true);
    for (int i = 0; i < 15; ++i)
        p.process(out.block, 64);
    const float before = p.getCurPhasePos();
    // Until setSyncedState is called, syncToHost leaves the phase alone.
    p.syncToHost(3.0f); // not synced: nothing changes
    EXPECT_EQ(p.getCurPhasePos(), before);

    p.setSyncedState(1.0f);
    p.syncToHost(3.0f); // 0.5 Hz at 120 bpm: four beats a cycle
    // At 120 bpm, 0.5 Hz lasts four beats, so quarter note 3 is phase 3 / 4 = 0.75.
    EXPECT_NEAR(p.getCurPhasePos(), 0.75f, 1.0e-4f);
    p.syncToHost(-2.0f);
    const float negative = p.getCurPhasePos();
    p.syncToHost(2.0f);
    EXPECT_EQ(p.getCurPhasePos(), negative);
    // A negative position wraps into the cycle: -2 beats is -0.5 of a cycle, which gives the same
    // 0.5 as position 2.
    EXPECT_NEAR(negative, 0.5f, 1.0e-4f);
}

TEST(TempoPhasor, OneShotStopsAtTheTop)
{
    for (const bool aligned : {true, false})
    {
        Phasor p;
        // An increment of 0.01 per sample takes 0.99 to the top on the first sample, and one-shot
        // then holds 0.9999 for the whole block and in the stored position.
        p.setFrequency(0.01f * 48000.0f);
        p.setOneshotState(true);
        p.setPos(0.99f);
        PhaseOut out(aligned);
        p.process(out.block, 64);
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(out.data[i], 0.9999f) << i << (aligned ? " aligned" : " unaligned");
        EXPECT_EQ(p.getCurPhasePos(), 0.9999f);
        p.setPos(0.2f);
        p.process(out.block, 1);
        // A new position restarts the motion from there: 0.2 advances to 0.21, so the hold does
        // not stay latched.
        EXPECT_NEAR(out.data[0], 0.21f, 1.0e-5f);
    }
}

TEST(TempoPhasor, AlignedAndUnalignedBlocksAgree)
{
    // The lengths are 3 (below four samples), 64 (a multiple of four) and 61 (one with a
    // remainder). 7.3 * 48 = 350.4 Hz is an increment of 0.0073 per sample.
    for (const int n : {3, 64, 61})
    {
        Phasor a;
        Phasor b;
        for (auto* p : {&a, &b})
        {
            p->setFrequency(7.3f * 48000.0f / 1000.0f);
            p->setPos(0.37f);
            p->setPhaseOffset(0.6f);
        }
        PhaseOut alignedOut(true);
        PhaseOut unalignedOut(false);
        a.process(alignedOut.block, n);
        b.process(unalignedOut.block, n);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(alignedOut.data[i], unalignedOut.data[i], 2.0e-6f) << n << " " << i;
        // data[n] is the first float after the block and must still hold the -1 fill.
        EXPECT_EQ(alignedOut.data[n], -1.0f) << "wrote past " << n;
        EXPECT_NEAR(a.getCurPhasePos(), b.getCurPhasePos(), 2.0e-6f);
    }
}

TEST(TempoPhasor, StereoFormShiftsOrCopiesTheSecondChannel)
{
    juce::AudioBuffer<float> buffer(2, 16);
    juce::dsp::AudioBlock<float> block(buffer);
    Phasor p;
    // At the default 48 kHz, 480 Hz moves 0.01 per sample. With no width set, the second channel
    // is a copy of the first.
    p.setFrequency(480.0f); // 0.01 per sample
    p.processStereo(block, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(buffer.getSample(1, i), buffer.getSample(0, i));
    p.setWidth2(0.5f);
    p.processStereo(block, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(buffer.getSample(1, i), buffer.getSample(0, i) + 0.5f, 1.0e-6f);
}

//==============================================================================
TEST(Slide, CoefficientsFollowTheTimeInSamples)
{
    zu::zudsp::ZuSlide<float> slide;
    // The coefficient is one over the slide time in samples: 1 s at the unprepared 1000 Hz gives
    // 1/1000, and 0.01 s at 48 kHz is 480 samples, which gives 1/480.
    slide.setSlideUp(1.0f); // before prepare: 1000 Hz
    EXPECT_FLOAT_EQ(slide.getRiseCoefficient(), 1.0f / 1000.0f);
    slide.prepare(specAt(48000.0));
    slide.setSlideUp(0.01f);
    EXPECT_FLOAT_EQ(slide.getRiseCoefficient(), 1.0f / 480.0f);
    slide.setSlideUp(0.0f);
    slide.setSlideDown(0.0001f);
    // Both a time of zero and 0.0001 s (4.8 samples) give 0.1, so the coefficient tops out there,
    // for the rise and the fall alike.
    EXPECT_FLOAT_EQ(slide.getRiseCoefficient(), 0.1f);
    EXPECT_FLOAT_EQ(slide.getFallCoefficient(), 0.1f);
}

TEST(Slide, SlewsTowardsItsInputAndFlushesTinyStates)
{
    zu::zudsp::ZuSlide<float> slide;
    slide.setSlideUp(0.0f);
    juce::AudioBuffer<float> buffer(1, 3);
    juce::dsp::AudioBlock<float> block(buffer);
    block.fill(1.0f);
    slide.processBlock(block, 3);
    // Each sample covers a tenth of the remaining gap to 1: 0.1, then 0.1 + 0.09 = 0.19, then 0.19
    // + 0.081 = 0.271.
    EXPECT_NEAR(buffer.getSample(0, 0), 0.1f, 1.0e-7f);
    EXPECT_NEAR(buffer.getSample(0, 1), 0.19f, 1.0e-7f);
    EXPECT_NEAR(buffer.getSample(0, 2), 0.271f, 1.0e-6f);

    // An input equal to the state leaves it unchanged.
    slide.setState(0.5f, 0);
    block.fill(0.5f);
    slide.processBlock(block, 3);
    EXPECT_EQ(buffer.getSample(0, 2), 0.5f);

    slide.setState(5.0e-9f, 0);
    slide.setState(-5.0e-9f, 1);
    // Even a call of no samples flushes states of ±5e-9 to 0, on both channels.
    slide.processBlock(block, 0);
    EXPECT_EQ(slide.getState(0), 0.0f);
    EXPECT_EQ(slide.getState(1), 0.0f);
}

// The glide must give JUCE's linear ramp bit for bit: its runs of samples
// skip the chain of adds only where the adds would give the same floats.
TEST(LinearGlide, FillsExactlyAsJuceRampsSampleBySample)
{
    struct Case
    {
        const char* what;
        float from, to;
        int steps;
    };
    const Case cases[] = {
        {"up inside one binade", 0.55f, 0.9f, 96000},
        {"down across binades", 0.95f, 0.02f, 48000},
        {"up from 0", 0.0f, 0.7f, 5000},
        {"a step below half the spacing", 0.75f, 0.7500001f, 200000},
        {"a step of exactly half the spacing", 0.75f, 0.75f + 0x1p-25f * 64.0f, 128},
        {"a step of exactly one and a half spacings", 0.5f, 0.5f + 0x1p-24f * 1.5f * 64.0f, 64},
        // Steps of 3.4 spacings down from 0.5 + 9 spacings: the third sum lies
        // below 0.5, where the spacing halves, and rounds there.
        {"down onto a binade's edge", 0.5f + 9.0f * 0x1p-24f, 0.5f - 25.0f * 0x1p-24f, 10},
        {"negative values", -0.2f, -0.9f, 3000},
        {"through 0", -0.3f, 0.3f, 777},
        {"a short ramp that ends inside a block", 0.3f, 0.6f, 45},
        {"no ramp", 0.4f, 0.1f, 0},
        {"large values", 3.0e6f, -7.0e5f, 20000},
    };
    // A fixed seed makes every run use the same block lengths and start samples.
    juce::Random random(7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::SmoothedValue<float> juceRamp;
        zu::zudsp::ZuLinearGlide glide;
        juceRamp.reset(c.steps);
        glide.reset(c.steps);
        juceRamp.setCurrentAndTargetValue(c.from);
        glide.setCurrentAndTargetValue(c.from);
        juceRamp.setTargetValue(c.to);
        glide.setTargetValue(c.to);
        std::vector<float> expected(64), filled(64);
        for (int block = 0; block < 400; ++block)
        {
            // Blocks of any length, filled from any sample on.
            const int n = 1 + random.nextInt(64);
            // Only samples from index from to n - 1 are filled, so the glide must step exactly as
            // many times as JUCE's ramp is read.
            const int from = random.nextInt(n);
            for (int i = from; i < n; ++i)
                expected[(size_t) i] = juceRamp.getNextValue();
            glide.fill(filled.data(), from, n);
            for (int i = from; i < n; ++i)
                ASSERT_EQ(filled[(size_t) i], expected[(size_t) i]) << "block " << block << ", sample " << i;
            // The value and the smoothing flag must also match after each block, so the count of
            // steps left agrees with JUCE's and not just the written samples.
            ASSERT_EQ(glide.getCurrentValue(), juceRamp.getCurrentValue());
            ASSERT_EQ(glide.isSmoothing(), juceRamp.isSmoothing());
            // The new target is set while the ramp is under way, so the glide must restart from
            // its current value the way JUCE does.
            if (block == 200)
            {
                // A new target half way, from where the ramp stands.
                juceRamp.setTargetValue(c.from);
                glide.setTargetValue(c.from);
            }
        }
    }

    // Many ramps between random values over random lengths.
    for (int ramp = 0; ramp < 3000; ++ramp)
    {
        juce::SmoothedValue<float> juceRamp;
        zu::zudsp::ZuLinearGlide glide;
        // The length runs from 0 to 199999 steps. A length of 0 makes JUCE jump to the target at
        // once, and the glide must do the same.
        const int steps = random.nextInt(200000);
        juceRamp.reset(steps);
        glide.reset(steps);
        const float from = random.nextFloat(), to = random.nextFloat();
        juceRamp.setCurrentAndTargetValue(from);
        glide.setCurrentAndTargetValue(from);
        juceRamp.setTargetValue(to);
        glide.setTargetValue(to);
        float expected[64], filled[64];
        for (int block = 0; block < 20; ++block)
        {
            for (float& e : expected)
                e = juceRamp.getNextValue();
            glide.fill(filled, 0, 64);
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(filled[i], expected[i]) << "ramp " << ramp << " from " << from << " to " << to << " in "
                                                  << steps << ", block " << block << ", sample " << i;
        }
    }
}

TEST(DynSmoother, CoefficientAndStages)
{
    zu::zudsp::ZuDynSmoother<float> s;
    s.prepare(specAt(48000.0));
    // The expected coefficient is 2t / (1 + t) with t = tan(2π / 48000), checked at float
    // precision.
    const double t = std::tan((double) (juce::MathConstants<float>::pi * 2.0f * (1.0f / 48000.0f)));
    EXPECT_FLOAT_EQ(s.getCoefficient(), (float) (2.0 * t / (1.0 + t)));

    juce::AudioBuffer<float> a(1, 32);
    juce::AudioBuffer<float> b(1, 32);
    a.clear();
    b.clear();
    a.setSample(0, 0, 1.0f);
    b.setSample(0, 0, 1.0f);
    juce::dsp::AudioBlock<float> blockA(a);
    juce::dsp::AudioBlock<float> blockB(b);
    zu::zudsp::ZuDynSmoother<float> other;
    other.prepare(specAt(48000.0));
    other.setSens(3.0f); // no output depends on it
    s.process(blockA);
    other.process(blockB);
    // The outputs must match bit for bit, so the sensitivity of 3 has no effect on this impulse.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(a.getSample(0, i), b.getSample(0, i));

    // Between a quarter and a half of the sample rate each stage follows its input.
    s.setBaseFreqHz(18000.0f);
    // At 18 kHz the coefficient exceeds 1, and a single sample returns its input exactly.
    EXPECT_GT(s.getCoefficient(), 1.0f);
    EXPECT_EQ(s.processSample(0.7f, 0), 0.7f);

    s.setState(0.3f, 0);
    s.fixHistDif();
    // After the state of channel 0 is set to 0.3 and fixHistDif runs, element 1 of both stage
    // arrays reads 0.3.
    EXPECT_EQ(s.getFirstStage()[1], 0.3f);
    EXPECT_EQ(s.getSecondStage()[1], 0.3f);
}
