// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeqClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Stands in for the global model: the clock reads only these two tempo fields.
struct TestTempo
{
    // The defaults match 120 bpm, so a TestTempo that is never set gives 24000 samples a beat at
    // 48 kHz.
    double bpm = 120.0;
    double invBpm = 1.0 / 120.0;

    // Stores bpm as given but floors the inverse at 10 bpm, so set(3.0) keeps bpm at 3 while
    // invBpm becomes 0.1. Tests that need an unfloored inverse write the fields directly.
    void set(double newBpm)
    {
        bpm = newBpm;
        invBpm = 1.0 / std::max(newBpm, 10.0);
    }
};

// The same two tempo fields held as atomics, so the clock's tempo parameter can also be a type
// whose reads are atomic loads.
struct AtomicTempo
{
    std::atomic<double> bpm{120.0};
    std::atomic<double> invBpm{1.0 / 120.0};
};

using Clock = SeqClock<double, TestTempo>;
using FloatClock = SeqClock<float, TestTempo>;

constexpr double nanD = std::numeric_limits<double>::quiet_NaN();
constexpr double infD = std::numeric_limits<double>::infinity();

// Every clock here is prepared with 512-sample blocks and one channel. Only the sample rate
// varies.
juce::dsp::ProcessSpec specAt(double sampleRate)
{
    return {sampleRate, 512, 1};
}

// Collects what one processBlock call hands back: the per-sample phases written into the block,
// plus the two out-parameters, the increment and the step length in samples.
template <typename SampleType> struct BlockResult
{
    std::vector<SampleType> phases;
    SampleType inc = 0;
    double stepLen = 0.0;
};

// The sample type is deduced from getCurPhasePos, so one helper drives both the double and the
// float clock. The defaults are no loop wrap (-1), division 11 ("1/16"), clock type 0, no free
// rate, and synced to the host.
template <typename ClockType, typename SampleType = decltype(std::declval<ClockType>().getCurPhasePos())>
BlockResult<SampleType> runBlock(ClockType& clock, size_t numSamples, double ppq, int wrapSample = -1,
                                 int divIndex = 11, int clockType = 0, double rateHz = 0.0, bool synced = true)
{
    BlockResult<SampleType> result;
    // Pre-filled with -1, so any sample the clock leaves unwritten stays outside [0, 1) and fails
    // the range checks.
    result.phases.assign(numSamples, SampleType(-1));
    SampleType* channels[] = {result.phases.data()};
    juce::dsp::AudioBlock<SampleType> block(channels, 1, numSamples);
    // A ppq below zero makes the clock skip host sync. The free-running tests rely on this by
    // passing -1.0.
    clock.processBlock(block, result.inc, ppq, wrapSample, divIndex, clockType, rateHz, synced, result.stepLen);
    return result;
}

// The rounding the clock applies to each per-sample increment.
double single(double x)
{
    // Rounds through float and back, so expectations can be compared with EXPECT_EQ against the
    // clock's stored factor.
    return static_cast<double>(static_cast<float>(x));
}

// Where a host-synced clock places its phase: the position as if it had run at
// its single-precision increment since position 0.
double hostPhase(const Clock& clock, double ppq)
{
    // Tests use this as the expected host-followed position. The first written sample is this
    // value plus one increment.
    return Clock::wrapPhase(ppq * clock.getSamplesPerBeat() * clock.getPhIncFactor());
}

// Step length in 4/4 bars for each division index, "128/1" to "1/64".
constexpr double stepBars[14] = {128, 64, 32, 16, 8, 4, 2, 1, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625};
} // namespace

// Before prepare, every derived length and the increment factor read zero, yet host sync is
// already armed.
TEST(SeqClock, StartsAtPhaseZeroWithHostSyncArmed)
{
    TestTempo tempo;
    Clock clock(tempo);

    EXPECT_EQ(clock.getCurPhasePos(), 0.0);
    EXPECT_TRUE(clock.isHostSyncArmed());
    EXPECT_EQ(clock.get128NoteLengSamp(), 0);
    EXPECT_EQ(clock.getSamplesPerBeat(), 0.0);
    EXPECT_EQ(clock.getStepLenSamples(), 0.0);
    EXPECT_EQ(clock.getPhIncFactor(), 0.0);
}

TEST(SeqClock, PrepareDerivesBeatAnd128thLengths)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // 60 / 120 * 48000 = 24000 samples a beat. A 128th note is a thirty-second of a beat: 24000 /
    // 32 = 750.
    EXPECT_DOUBLE_EQ(clock.samplesPerBeat, 24000.0);
    EXPECT_EQ(clock.len128Samples, 750);
    EXPECT_EQ(clock.getSpec().sampleRate, 48000.0);
    EXPECT_EQ(clock.getSpec().maximumBlockSize, 512u);

    // updateSamplesPerBeat rereads the tempo: 60 / 90 * 48000 = 32000 a beat, and 32000 / 32 =
    // 1000 a 128th.
    tempo.set(90.0);
    clock.updateSamplesPerBeat();
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 32000.0);
    EXPECT_EQ(clock.get128NoteLengSamp(), 1000);

    // 44.1 kHz at 140 bpm: 18900 samples a beat, 590.625 truncated for a 128th.
    tempo.set(140.0);
    clock.prepare(specAt(44100.0));
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 18900.0);
    EXPECT_EQ(clock.get128NoteLengSamp(), 590);
}

TEST(SeqClock, OneBarCycleAt120BpmIs96000Samples)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    double inc = 0.0;
    // Division 11, type 0: a step is 6000 samples and sixteen steps make a 96000-sample cycle, so
    // the increment is 1/96000.
    clock.calcPhseIncFactor(inc, 11, 0);
    EXPECT_DOUBLE_EQ(inc, 1.0 / 96000.0);
    EXPECT_EQ(clock.getPhIncFactor(), single(1.0 / 96000.0));
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 6000.0);

    // Type 1 multiplies the increment by 1.5 and the step length by 0.666665, giving 0.666665 *
    // 6000 = 3999.99 samples.
    clock.calcPhseIncFactor(inc, 11, 1);
    EXPECT_DOUBLE_EQ(inc, 1.5 / 96000.0);
    EXPECT_EQ(clock.getPhIncFactor(), single(1.5 / 96000.0));
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 0.666665 * (1.0 / 120.0) * 15.0 * 48000.0);
    EXPECT_NEAR(clock.getStepLenSamples(), 3999.99, 1e-6);
}

// One parameter set: an index into stepBars and a clock type of 0, 1 or 2.
struct DivisionCase
{
    int divIndex;
    int clockType;
};

class SeqClockDivisions : public ::testing::TestWithParam<DivisionCase>
{
};

// Every division and clock type at 120 bpm and 48 kHz, derived from the musical
// length of one step: a cycle is sixteen steps, a bar is four beats of 24000 samples.
TEST_P(SeqClockDivisions, IncrementAndStepLengthFollowTheStepLength)
{
    const auto [divIndex, clockType] = GetParam();
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // For example, divIndex 0 is 128 bars, so a step is 128 * 4 * 24000 = 12288000 samples.
    const double stepSamples = stepBars[divIndex] * 4.0 * 24000.0;
    // Type 1 raises the increment by 1.5 and shortens the step by 0.666665. Type 2 lowers the
    // increment by 0.666667 and lengthens the step by 1.5.
    const double incFactor = clockType == 1 ? 1.5 : clockType == 2 ? 0.666667 : 1.0;
    const double gateFactor = clockType == 1 ? 0.666665 : clockType == 2 ? 1.5 : 1.0;
    const double expectedInc = incFactor / (16.0 * stepSamples);

    double inc = 0.0;
    clock.calcPhseIncFactor(inc, divIndex, clockType);
    // The double increment is held to 1e-12 relative. The stored factor is held only to 1e-7,
    // because it has passed through single precision.
    EXPECT_NEAR(inc, expectedInc, expectedInc * 1e-12);
    EXPECT_NEAR(clock.getPhIncFactor(), expectedInc, expectedInc * 1e-7);
    EXPECT_EQ(clock.getPhIncFactor(), single(inc));
    EXPECT_NEAR(clock.getStepLenSamples(), gateFactor * stepSamples, gateFactor * stepSamples * 1e-12);

    // The same length again through the block operation's out-parameters.
    const auto block = runBlock(clock, 4, 0.0, -1, divIndex, clockType);
    EXPECT_DOUBLE_EQ(block.inc, inc);
    EXPECT_DOUBLE_EQ(block.stepLen, clock.getStepLenSamples());
}

// 14 divisions times 3 clock types gives 42 cases.
INSTANTIATE_TEST_SUITE_P(AllDivisionsAndTypes, SeqClockDivisions,
                         ::testing::ValuesIn(
                             []
                             {
                                 std::vector<DivisionCase> cases;
                                 for (int d = 0; d < 14; ++d)
                                     for (int type = 0; type < 3; ++type)
                                         cases.push_back({d, type});
                                 return cases;
                             }()));

TEST(SeqClock, UnknownClockTypeRunsNormal)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // -1, 3 and 99 all give the type-0 increment and step length.
    for (int type : {-1, 3, 99})
    {
        double inc = 0.0;
        clock.calcPhseIncFactor(inc, 11, type);
        EXPECT_DOUBLE_EQ(inc, 1.0 / 96000.0) << type;
        EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 6000.0) << type;
    }
}

TEST(SeqClock, StepLengthUsesTheGivenInverseTempo)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // With invBpm of 1/60 a beat is 48000 samples, so a "1/16" step is 12000. Division 9 is one
    // whole beat, 48000 samples, and type 2 stretches it by 1.5 to 72000.
    clock.calcBaseGateLeng(11, 0, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 12000.0);
    clock.calcBaseGateLeng(9, 2, 1.0 / 60.0); // dotted quarter at 60 bpm
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 72000.0);
}

TEST(SeqClock, FreeRunningRateGivesSixteenStepsPerCycle)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    double inc = 0.0;
    // The free rate is in steps per second. Two steps a second is a step of 24000 samples, and
    // over a sixteen-step cycle the increment is 0.0625 * 2 / 48000 per sample.
    clock.calcPhseIncFactor2(inc, 2.0);
    EXPECT_DOUBLE_EQ(inc, 0.0625 * 2.0 / 48000.0);
    EXPECT_EQ(clock.getPhIncFactor(), single(inc));
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 24000.0);

    // The slowest and fastest rates a unit's free-rate knob gives.
    clock.calcPhseIncFactor2(inc, 0.01);
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 4800000.0);
    // 48000 / 0.01 = 4800000 samples a step at the slowest rate, and 48000 / 20 = 2400 at the
    // fastest.
    clock.calcPhseIncFactor2(inc, 20.0);
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 2400.0);
}

TEST(SeqClock, BlockWritesOneIncrementPerSample)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));
    clock.setPosVal(0.5);

    // Odd length: the tail after the pairs takes the single-sample path.
    const auto block = runBlock(clock, 11, -1.0, -1, 11, 0, 3.0, false);
    // Each written sample holds the position after its own increment, so sample i is the start
    // plus (i + 1) increments.
    const double step = clock.getPhIncFactor();
    for (size_t i = 0; i < block.phases.size(); ++i)
        EXPECT_NEAR(block.phases[i], 0.5 + static_cast<double>(i + 1) * step, 1e-15) << i;
    // The stored position ends on the last written sample, which is where the next block starts
    // from.
    EXPECT_DOUBLE_EQ(clock.getCurPhasePos(), block.phases.back());
}

TEST(SeqClock, BlockOfOneSampleAdvancesByOneIncrement)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));
    clock.setPosVal(0.25);

    const auto block = runBlock(clock, 1, -1.0, -1, 11, 0, 5.0, false);
    // Five steps a second gives 0.0625 * 5 / 48000 per sample. It is rounded to single precision
    // and added exactly once.
    EXPECT_DOUBLE_EQ(block.phases[0], 0.25 + single(0.0625 * 5.0 / 48000.0));
    EXPECT_DOUBLE_EQ(clock.getCurPhasePos(), block.phases[0]);
}

TEST(SeqClock, PhaseWrapsIntoTheUnitInterval)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));
    clock.setPosVal(0.99999);

    // 15.36 Hz at 48 kHz is an increment of 0.00002.
    const auto block = runBlock(clock, 1, -1.0, -1, 11, 0, 15.36, false);
    // 0.99999 + 0.00002 = 1.00001, which wraps to 0.00001 rather than staying at or above 1.
    EXPECT_NEAR(block.phases[0], 0.00001, 1e-11);
    EXPECT_NEAR(clock.getCurPhasePos(), 0.00001, 1e-11);

    // Fast and long: every written phase stays in [0, 1), and it wraps.
    int wraps = 0;
    // A wrap is counted whenever a phase is lower than the one before it.
    double last = clock.getCurPhasePos();
    // 200 blocks of 64 are 12800 samples, a third of a 38400-sample cycle, so starting near zero
    // the phase cannot wrap yet.
    for (int b = 0; b < 200; ++b)
        for (double phase : runBlock(clock, 64, -1.0, -1, 11, 0, 20.0, false).phases)
        {
            ASSERT_GE(phase, 0.0);
            ASSERT_LT(phase, 1.0);
            wraps += phase < last ? 1 : 0;
            last = phase;
        }
    // 20 steps a second, sixteen steps a cycle: one cycle every 38400 samples.
    EXPECT_EQ(wraps, 0); // 12800 samples

    // 2000 more blocks add 128000 samples.
    for (int b = 0; b < 2000; ++b)
        for (double phase : runBlock(clock, 64, -1.0, -1, 11, 0, 20.0, false).phases)
        {
            wraps += phase < last ? 1 : 0;
            last = phase;
        }
    EXPECT_EQ(wraps, 3); // 140800 samples in all: 3.67 cycles
}

TEST(SeqClock, SyncedClockFollowsTheHostPosition)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // One beat into a one-bar cycle is a quarter of the cycle.
    auto block = runBlock(clock, 64, 1.0);
    // The single-precision increment of "1/16" at 120 bpm. Host sync multiplies the position in
    // samples by it, so the start only comes near 0.25.
    const double step = single(1.0 / 96000.0);
    const double start = 1.0 * 24000.0 * step;
    EXPECT_NEAR(start, 0.25, 1e-8);
    EXPECT_NEAR(block.phases[0], start + step, 1e-15);
    EXPECT_NEAR(block.phases[63], start + 64.0 * step, 1e-15);

    // Jumping elsewhere re-derives the phase from the host every block.
    block = runBlock(clock, 64, 6.5);
    // 6.5 beats of a four-beat cycle is 1.625 cycles, which wraps to 0.625.
    EXPECT_NEAR(hostPhase(clock, 6.5), 0.625, 1e-7);
    EXPECT_DOUBLE_EQ(block.phases[0], hostPhase(clock, 6.5) + step);
}

TEST(SeqClock, MasterClockTracksTicksThroughABar)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));
    // Reset first, so the bar starts from phase zero with host sync armed.
    clock.reset();

    // 64-sample blocks over one bar; at each block start the host position in
    // ticks (960 per quarter) must match the phase scaled by 3840.
    double ppq = 0.0;
    // 1500 blocks of 64 are 96000 samples, exactly one bar at 120 bpm.
    for (int b = 0; b < 1500; ++b)
    {
        const auto block = runBlock(clock, 64, ppq);
        const double ticksAtFirstSample = block.phases[0] * 3840.0;
        // The first sample lies one sample past the block's ppq, 1/24000 of a beat later. Ticks
        // wrap every 3840, which is one bar.
        const double hostTicks = std::fmod((ppq + 1.0 / 24000.0) * 960.0, 3840.0);
        ASSERT_NEAR(ticksAtFirstSample, hostTicks, 1e-3) << "block " << b;
        // Advance the host by one block: 64 samples are 64/24000 of a beat.
        ppq += 64.0 / 24000.0;
    }
}

// A host position after a loop wrap, and whether the clock is expected to follow it again.
struct ResyncCase
{
    double ppq;
    bool resyncs;
};

class SeqClockLoopWrapGuard : public ::testing::TestWithParam<ResyncCase>
{
};

// After a host loop wrap the clock runs on from its own phase until the host
// position lies strictly between 0.1 and 0.9 of a beat.
TEST_P(SeqClockLoopWrapGuard, ResyncsOnlyInsideABeat)
{
    const auto [ppq, resyncs] = GetParam();
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    runBlock(clock, 64, 7.95, 30); // the block in which the loop wraps
    EXPECT_FALSE(clock.isHostSyncArmed());

    // Moving the clock off the host's phase shows whether the next block follows the host or runs
    // on from 0.7.
    clock.setPosVal(0.7);
    const auto block = runBlock(clock, 64, ppq);
    const double step = clock.getPhIncFactor();
    const double expectedStart = resyncs ? hostPhase(clock, ppq) : 0.7;
    EXPECT_NEAR(block.phases[0], expectedStart + step, 1e-12);
    EXPECT_EQ(clock.isHostSyncArmed(), resyncs);
}

// As fractions of a beat, 0.05, 0, exactly 0.1, exactly 0.9 and 0.95 lie outside the open band and
// keep the clock running on. 0.11, 0.5 and 0.89 lie inside it and resync.
INSTANTIATE_TEST_SUITE_P(Fractions, SeqClockLoopWrapGuard,
                         ::testing::Values(ResyncCase{3.05, false}, ResyncCase{3.0, false}, ResyncCase{0.1, false},
                                           ResyncCase{3.11, true}, ResyncCase{3.5, true}, ResyncCase{3.89, true},
                                           ResyncCase{0.9, false}, ResyncCase{3.95, false}));

TEST(SeqClock, GuardStaysDownUntilThePositionMovesIntoABeat)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // The loop wraps at sample 10. The next positions, 4.0 and 4.05, lie outside the band, so the
    // clock runs 128 samples on from 0.3.
    runBlock(clock, 64, 7.95, 10);
    clock.setPosVal(0.3);
    runBlock(clock, 64, 4.0);
    runBlock(clock, 64, 4.05);
    EXPECT_FALSE(clock.isHostSyncArmed());
    EXPECT_NEAR(clock.getCurPhasePos(), 0.3 + 128.0 * clock.getPhIncFactor(), 1e-12);

    // 4.2 is 0.2 of a beat, inside the band, so host sync is armed again.
    runBlock(clock, 64, 4.2);
    EXPECT_TRUE(clock.isHostSyncArmed());
    // Once armed it follows the host again, even at whole beats.
    const auto block = runBlock(clock, 64, 5.0);
    // 5 beats of a four-beat cycle wraps to 0.25.
    EXPECT_NEAR(hostPhase(clock, 5.0), 0.25, 1e-7);
    EXPECT_DOUBLE_EQ(block.phases[0], hostPhase(clock, 5.0) + clock.getPhIncFactor());
}

TEST(SeqClock, WrapBlockInsideABeatReArmsAtOnce)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // Even in the block where the loop wraps, a position half a beat in arms host sync and is
    // followed at once.
    const auto block = runBlock(clock, 64, 6.5, 20);
    EXPECT_TRUE(clock.isHostSyncArmed());
    EXPECT_DOUBLE_EQ(block.phases[0], hostPhase(clock, 6.5) + clock.getPhIncFactor());
}

TEST(SeqClock, ResetReturnsToZeroAndReArmsHostSync)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // A wrap block at a whole beat leaves host sync disarmed, while the phase has moved on from
    // zero.
    runBlock(clock, 64, 3.0, 5);
    ASSERT_FALSE(clock.isHostSyncArmed());
    ASSERT_GT(clock.getCurPhasePos(), 0.0);

    clock.reset();
    EXPECT_EQ(clock.getCurPhasePos(), 0.0);
    EXPECT_TRUE(clock.isHostSyncArmed());

    // Armed again, a whole-beat position is followed at once.
    const auto block = runBlock(clock, 64, 2.0);
    // 2 beats of a four-beat cycle is 0.5. The tolerance allows for the single-precision
    // increment.
    EXPECT_NEAR(block.phases[0], 0.5 + clock.getPhIncFactor(), 1e-8);
}

TEST(SeqClock, DisarmedHostSyncRunsOnFromItsOwnPhase)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    // Turning the flag off disarms host sync, so the host position 2.0 is ignored and the phase
    // runs on from 0.4.
    clock.setSyncToHostFlag(false);
    clock.setPosVal(0.4);
    const auto block = runBlock(clock, 64, 2.0);
    EXPECT_NEAR(block.phases[0], 0.4 + clock.getPhIncFactor(), 1e-15);
    EXPECT_FALSE(clock.isHostSyncArmed());
}

TEST(SeqClock, NegativePositionAndFreeRunningSkipHostSync)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    clock.setPosVal(0.4);
    // A negative host position skips host sync even while it is armed.
    auto block = runBlock(clock, 64, -0.5);
    EXPECT_NEAR(block.phases[0], 0.4 + clock.getPhIncFactor(), 1e-15);

    clock.setPosVal(0.4);
    // With synced false, the free-running path ignores ppq 2.0 and leaves the armed flag as it
    // was.
    block = runBlock(clock, 64, 2.0, -1, 11, 0, 4.0, false);
    EXPECT_TRUE(clock.isHostSyncArmed());
    EXPECT_NEAR(block.phases[0], 0.4 + clock.getPhIncFactor(), 1e-15);
}

TEST(SeqClock, ClocksSharingARampMemoWriteWhatTheyWriteAlone)
{
    // Three clocks share a memo, three twins run alone; each block goes to a
    // clock and its twin alike and must give the same ramp and end phase.
    TestTempo tempo;
    // Set on each shared clock before prepare. The twins in alone never get a memo, so they
    // compute every ramp themselves.
    Clock::RampMemo memo;
    std::vector<std::unique_ptr<Clock>> shared, alone;
    for (int k = 0; k < 3; ++k)
    {
        shared.push_back(std::make_unique<Clock>(tempo));
        alone.push_back(std::make_unique<Clock>(tempo));
        shared.back()->setRampMemo(&memo);
        shared.back()->prepare(specAt(48000.0));
        alone.back()->prepare(specAt(48000.0));
    }
    struct Call
    {
        int clock;
        size_t length;
        double ppq;
        int division;
        bool synced;
    };
    // Three samples longer than the memo holds, to cover blocks the memo cannot store whole.
    const size_t longBlock = Clock::RampMemo::capacity + 3;
    const Call calls[] = {
        {0, 64, 1.0, 11, true},        {1, 64, 1.0, 11, true},   // the same ramp
        {2, 64, 1.0, 9, true},         {0, 64, 1.0, 11, true},   // another division, then the first again
        {1, 48, 1.0, 11, true},        {2, 64, 1.03, 11, false}, // shorter, free-running
        {0, 64, 3.99, 13, true},       {1, 64, 3.99, 13, true},  // wrapping inside the block
        {2, longBlock, 5.0, 11, true}, {0, longBlock, 5.0, 11, true}};
    for (const auto& c : calls)
    {
        // The rate of 3.0 only matters for the one free-running call.
        const auto a = runBlock(*shared[(size_t) c.clock], c.length, c.ppq, -1, c.division, 0, 3.0, c.synced);
        const auto b = runBlock(*alone[(size_t) c.clock], c.length, c.ppq, -1, c.division, 0, 3.0, c.synced);
        // EXPECT_EQ on whole vectors: the shared and lone ramps have to match bit for bit, not
        // just closely.
        EXPECT_EQ(a.phases, b.phases) << c.clock << " " << c.length << " " << c.ppq;
        EXPECT_EQ(shared[(size_t) c.clock]->getCurPhasePos(), alone[(size_t) c.clock]->getCurPhasePos());
    }
}

TEST(SeqClock, IncrementStepLengthAndBeatFollowTheLatestInputsWhateverCameBefore)
{
    // One clock takes every call in turn; after each, a new clock that takes
    // only that call must agree with it.
    enum Kind
    {
        synced,
        freeRunning,
        gateOnly,
        prepared
    };
    struct Call
    {
        Kind kind;
        double bpm;
        int division;
        int type;
        double value; // the free rate in Hz, or the new sample rate
    };
    // The calls cover a repeat, division and type changes, a free-running call, a gate-only call,
    // tempo 97, a new sample rate of 44100 and a NaN tempo, each followed by an ordinary synced
    // call.
    const Call calls[] = {{synced, 120.0, 11, 0, 0.0},     {synced, 120.0, 11, 0, 0.0},     {synced, 120.0, 9, 0, 0.0},
                          {synced, 120.0, 9, 1, 0.0},      {freeRunning, 120.0, 9, 1, 3.0}, {synced, 120.0, 9, 1, 0.0},
                          {gateOnly, 120.0, 5, 2, 0.0},    {synced, 120.0, 9, 1, 0.0},      {synced, 97.0, 9, 1, 0.0},
                          {prepared, 97.0, 9, 1, 44100.0}, {synced, 97.0, 9, 1, 0.0},       {synced, nanD, 9, 1, 0.0},
                          {synced, 97.0, 9, 1, 0.0}};
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));
    // Carries the latest prepared sample rate, so each fresh clock is prepared at the rate the
    // long-lived clock runs at.
    double rate = 48000.0;
    for (const auto& c : calls)
    {
        // Both tempos go through set(), so both clocks see the same floored inverse.
        tempo.set(c.bpm);
        TestTempo freshTempo;
        freshTempo.set(c.bpm);
        Clock fresh(freshTempo);
        if (c.kind == prepared)
            rate = c.value;
        fresh.prepare(specAt(rate));
        double inc = 0.0;
        double freshInc = 0.0;
        switch (c.kind)
        {
        case synced:
            clock.calcPhseIncFactor(inc, c.division, c.type);
            fresh.calcPhseIncFactor(freshInc, c.division, c.type);
            EXPECT_EQ(inc, freshInc);
            break;
        case freeRunning:
            clock.calcPhseIncFactor2(inc, c.value);
            fresh.calcPhseIncFactor2(freshInc, c.value);
            break;
        case gateOnly:
            clock.calcBaseGateLeng(c.division, c.type, tempo.invBpm);
            fresh.calcBaseGateLeng(c.division, c.type, freshTempo.invBpm);
            break;
        case prepared:
            clock.prepare(specAt(rate));
            break;
        }
        // Refreshed every round, so the beat and 128th lengths can be compared with the fresh
        // clock's, which came from prepare.
        clock.updateSamplesPerBeat();
        const auto label = std::to_string(c.kind) + " " + std::to_string(c.bpm) + " " + std::to_string(c.division);
        // gateOnly and prepared calls do not compute an increment, and the fresh clock made no
        // earlier call, so only the other kinds compare it.
        if (c.kind != gateOnly && c.kind != prepared)
        {
            EXPECT_EQ(clock.getPhIncFactor(), fresh.getPhIncFactor()) << label;
        }
        // A prepared call makes the fresh clock compute no step length, so that comparison is
        // skipped.
        if (c.kind != prepared)
        {
            EXPECT_EQ(clock.getStepLenSamples(), fresh.getStepLenSamples()) << label;
        }
        EXPECT_EQ(clock.getSamplesPerBeat(), fresh.getSamplesPerBeat()) << label;
        EXPECT_EQ(clock.get128NoteLengSamp(), fresh.get128NoteLengSamp()) << label;
    }
}

TEST(SeqClock, SyncToHostUsesTheCurrentIncrement)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    double inc = 0.0;
    clock.calcPhseIncFactor(inc, 10, 0); // "1/8": a cycle of two bars
    // With a cycle of eight beats, 3 beats is 3/8 = 0.375.
    clock.syncToHost(3.0);
    EXPECT_NEAR(clock.getCurPhasePos(), 0.375, 1e-8);
    clock.syncToHost(-3.0); // the magnitude counts
    EXPECT_NEAR(clock.getCurPhasePos(), 0.375, 1e-8);
    // 17 / 8 = 2.125, which wraps to 0.125.
    clock.syncToHost(17.0);
    EXPECT_NEAR(clock.getCurPhasePos(), 0.125, 1e-7);
}

TEST(SeqClock, TempoChangeReachesBeatLengthThroughBpmChanged)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    tempo.set(60.0);
    // At 60 bpm, the stored beat length keeps its 120 bpm value until bpmChanged is called.
    runBlock(clock, 64, 1.0);
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 24000.0); // not asked to refresh yet

    clock.bpmChanged();
    runBlock(clock, 64, 1.0);
    // 60 / 60 * 48000 = 48000 samples a beat and 48000 / 32 = 1500 a 128th. Four such beats make
    // the 192000-sample cycle behind the increment.
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 48000.0);
    EXPECT_EQ(clock.get128NoteLengSamp(), 1500);
    // The increment follows the tempo in every block regardless.
    EXPECT_EQ(clock.getPhIncFactor(), single(1.0 / 192000.0));
}

TEST(SeqClock, ReadsAtomicTempoFields)
{
    AtomicTempo tempo;
    // The clock is a template over its tempo source. Here it reads the atomic fields and gets the
    // same 120 bpm results as with TestTempo.
    SeqClock<double, AtomicTempo> clock(tempo);
    clock.prepare(specAt(48000.0));

    double inc = 0.0;
    clock.calcPhseIncFactor(inc, 11, 0);
    EXPECT_DOUBLE_EQ(inc, 1.0 / 96000.0);
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 6000.0);
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 24000.0);
}

// ---- Bad input ---------------------------------------------------------------

TEST(SeqClockBadInput, SlowTempoTakesItsFloors)
{
    TestTempo tempo;
    Clock clock(tempo);
    // set already floors invBpm at 10 bpm, while bpm itself stays 3.
    tempo.set(3.0);
    clock.prepare(specAt(48000.0));

    // 5 bpm for the beat length, 10 bpm for the increment and the step length.
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 12.0 * 48000.0);
    double inc = 0.0;
    clock.calcPhseIncFactor(inc, 11, 0);
    // At 10 bpm a beat is 288000 samples, so a four-beat cycle is 1152000 = 24 * 48000 samples.
    EXPECT_DOUBLE_EQ(inc, (1.0 / 48000.0) / 24.0);
    // 0.1 * 15 * 48000 = 72000 samples, a quarter of that 10 bpm beat.
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 0.1 * 15.0 * 48000.0);
}

TEST(SeqClockBadInput, MissingOrNonPositiveTempoTakesTheFloors)
{
    for (double bpm : {nanD, infD, -infD, 0.0, -120.0})
    {
        TestTempo tempo;
        tempo.bpm = bpm;
        // Writing the raw fields bypasses set(), so the clock sees unfloored values: an infinite
        // inverse for 0 bpm, and NaN, zero or negative inverses for the rest.
        tempo.invBpm = bpm == 0.0 ? infD : 1.0 / bpm;
        Clock clock(tempo);
        clock.prepare(specAt(48000.0));

        EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 12.0 * 48000.0) << bpm;
        double inc = 0.0;
        clock.calcPhseIncFactor(inc, 11, 0);
        EXPECT_DOUBLE_EQ(inc, (1.0 / 48000.0) / 24.0) << bpm;
        EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 0.1 * 15.0 * 48000.0) << bpm;
    }
}

TEST(SeqClockBadInput, MissingInverseTempoMeansTheSlowestTempo)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    for (double invBpm : {nanD, infD, 0.0, -1.0, 5.0})
    {
        // Every value, including 5.0 (slower than 10 bpm), gives the 10 bpm step length of 72000
        // samples.
        clock.calcBaseGateLeng(11, 0, invBpm);
        EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 0.1 * 15.0 * 48000.0) << invBpm;
    }
}

TEST(SeqClockBadInput, MissingOrNonPositiveSampleRateTakesTheFloor)
{
    for (double rate : {nanD, infD, 0.0, -48000.0})
    {
        TestTempo tempo;
        Clock clock(tempo);
        clock.prepare(specAt(rate));

        // With an unusable rate the results match a 1000 Hz rate: 60 / 120 * 1000 = 500 samples a
        // beat, a 2000-sample cycle (increment 0.0005), a 125-sample step, and 1000 / 2 = 500
        // samples a step at two steps a second.
        EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 500.0) << rate;
        double inc = 0.0;
        clock.calcPhseIncFactor(inc, 11, 0);
        EXPECT_DOUBLE_EQ(inc, 0.0005) << rate;
        EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 125.0) << rate;
        clock.calcPhseIncFactor2(inc, 2.0);
        EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 500.0) << rate;
    }
}

TEST(SeqClockBadInput, LowSampleRateIsFlooredForTheIncrementOnly)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(500.0));

    // The beat uses the 500 Hz rate as given, 60 / 120 * 500 = 250 samples, but the increment
    // 0.0005 is the one a 1000 Hz rate gives.
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 250.0);
    double inc = 0.0;
    clock.calcPhseIncFactor(inc, 11, 0);
    EXPECT_DOUBLE_EQ(inc, 0.0005);
}

TEST(SeqClockBadInput, AbsurdSampleRateAndTempoKeepEveryValueFinite)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(1.0e308));
    // The beat length is derived from the rate capped at maxSampleRate.
    EXPECT_DOUBLE_EQ(clock.getSamplesPerBeat(), 60.0 * Clock::maxSampleRate / 120.0);

    // The slowest division with a position of 1e300 beats still writes phases in [0, 1) and
    // returns a finite step length.
    auto block = runBlock(clock, 16, 1.0e300, -1, 0, 0);
    EXPECT_TRUE(std::isfinite(block.stepLen));
    for (double phase : block.phases)
        ASSERT_TRUE(phase >= 0.0 && phase < 1.0);

    // A tempo of 1e300 makes a 128th note shorter than one sample, which truncates to 0.
    tempo.set(1.0e300);
    clock.bpmChanged();
    block = runBlock(clock, 16, 2.5, -1, 13, 1);
    EXPECT_TRUE(std::isfinite(block.inc));
    for (double phase : block.phases)
        ASSERT_TRUE(phase >= 0.0 && phase < 1.0);
    EXPECT_EQ(clock.get128NoteLengSamp(), 0);
}

TEST(SeqClockBadInput, DivisionOutsideTheTableIsClampedForTheIncrementAndGivesNoStepLength)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    double inc = 0.0;
    // 14 is clamped to 13 for the increment: sixteen steps of 0.0625 beat make one 24000-sample
    // beat, which is (1/48000) / 0.5. The step length stays 0.
    clock.calcPhseIncFactor(inc, 14, 0);
    EXPECT_DOUBLE_EQ(inc, (1.0 / 48000.0) / 0.5);
    EXPECT_EQ(clock.getStepLenSamples(), 0.0);

    // -3 is clamped to 0: 16 * 128 bars * 96000 samples = 196608000 = 4096 * 48000.
    clock.calcPhseIncFactor(inc, -3, 0);
    EXPECT_DOUBLE_EQ(inc, (1.0 / 48000.0) / 4096.0);
    EXPECT_EQ(clock.getStepLenSamples(), 0.0);

    clock.calcPhseIncFactor(inc, 1000000, 2);
    EXPECT_TRUE(std::isfinite(inc));
    EXPECT_EQ(clock.getStepLenSamples(), 0.0);
}

TEST(SeqClockBadInput, MissingOrNonPositiveFreeRateTakesTheSlowestRate)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    for (double rate : {nanD, -infD, infD, 0.0, -3.0, 1.0e-300})
    {
        double inc = 0.0;
        clock.calcPhseIncFactor2(inc, rate);
        // Each value, including infinity and 1e-300, falls back to 0.01 steps a second, a step of
        // 4800000 samples.
        EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 48000.0 / 0.01) << rate;
        EXPECT_DOUBLE_EQ(inc, 0.0625 * 0.01 / 48000.0) << rate;
    }
}

TEST(SeqClockBadInput, NonFiniteHostPositionLeavesThePhaseRunning)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));

    for (double ppq : {nanD, infD, -infD})
    {
        // Reset to 0.4 each time, so the first sample shows whether the host position was used.
        clock.setPosVal(0.4);
        const auto block = runBlock(clock, 8, ppq);
        EXPECT_NEAR(block.phases[0], 0.4 + clock.getPhIncFactor(), 1e-15) << ppq;
    }
    // A huge but finite position still gives a phase in [0, 1).
    const auto block = runBlock(clock, 8, 1.0e200);
    for (double phase : block.phases)
        ASSERT_TRUE(phase >= 0.0 && phase < 1.0);
}

TEST(SeqClockBadInput, SetPosValWrapsAndTreatsNaNAsZero)
{
    TestTempo tempo;
    Clock clock(tempo);

    // 1.25 wraps to 0.25, and -0.25 wraps to 0.75.
    clock.setPosVal(1.25);
    EXPECT_DOUBLE_EQ(clock.getCurPhasePos(), 0.25);
    clock.setPosVal(-0.25);
    EXPECT_DOUBLE_EQ(clock.getCurPhasePos(), 0.75);
    // 1 - 1e-20 rounds to 1.0, which is outside [0, 1), so the stored phase has to read 0. NaN and
    // infinity read 0 as well.
    clock.setPosVal(-1.0e-20);
    EXPECT_EQ(clock.getCurPhasePos(), 0.0);
    clock.setPosVal(nanD);
    EXPECT_EQ(clock.getCurPhasePos(), 0.0);
    clock.setPosVal(infD);
    EXPECT_EQ(clock.getCurPhasePos(), 0.0);
}

TEST(SeqClockBadInput, BlockWithoutChannelsStillAdvances)
{
    TestTempo tempo;
    Clock clock(tempo);
    clock.prepare(specAt(48000.0));
    clock.setPosVal(0.1);

    double inc = 0.0;
    double stepLen = 0.0;
    // A 32-sample block with no channel pointers. Nothing is written, but with ppq -1 skipping
    // host sync the position still moves 32 increments on from 0.1.
    juce::dsp::AudioBlock<double> empty(static_cast<double* const*>(nullptr), 0, 32);
    clock.processBlock(empty, inc, -1.0, -1, 11, 0, 0.0, true, stepLen);
    EXPECT_NEAR(clock.getCurPhasePos(), 0.1 + 32.0 * clock.getPhIncFactor(), 1e-15);
}

// ---- Single-precision twin --------------------------------------------------

TEST(SeqClockFloat, IncrementsAreSinglePrecision)
{
    TestTempo tempo;
    FloatClock clock(tempo);
    clock.prepare(specAt(48000.0));

    // The float clock works from 1/48000 in single precision, so the expected increments are built
    // from that float.
    const float invSampleRate = static_cast<float>(1.0 / 48000.0);
    float inc = 0.0f;
    clock.calcPhseIncFactor(inc, 11, 0);
    EXPECT_EQ(inc, static_cast<float>(static_cast<double>(invSampleRate) / 2.0));
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 6000.0);

    // Type 2 scales the increment by the float of 0.666667 and the step by 1.5: 6000 * 1.5 = 9000.
    clock.calcPhseIncFactor(inc, 11, 2);
    EXPECT_EQ(inc, static_cast<float>(static_cast<double>(invSampleRate) / 2.0 * static_cast<double>(0.666667f)));
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 9000.0);

    clock.calcPhseIncFactor(inc, 11, 1);
    EXPECT_EQ(inc, static_cast<float>(static_cast<double>(invSampleRate) / 2.0 * 1.5));
    EXPECT_DOUBLE_EQ(clock.getStepLenSamples(), 0.666665 * (1.0 / 120.0) * 15.0 * 48000.0);
}

TEST(SeqClockFloat, ConstructedInverseSampleRateIsTheFloatOf44100)
{
    TestTempo tempo;
    FloatClock clock(tempo);
    // Unprepared, the increment uses the constructed 1/44100.
    float inc = 0.0f;
    // 0.0625 * 16 = 1, so the increment equals the constructed inverse sample rate itself.
    clock.calcPhseIncFactor2(inc, 16.0);
    EXPECT_EQ(inc, static_cast<float>(0.0625 * 16.0 * static_cast<double>(static_cast<float>(1.0 / 44100.0))));
}

TEST(SeqClockFloat, QuadsAndTailAdvanceOneIncrementPerSample)
{
    TestTempo tempo;
    FloatClock clock(tempo);
    clock.prepare(specAt(48000.0));
    clock.setPosVal(0.99986);

    const auto block = runBlock(clock, 11, -1.0, -1, 11, 0, 19.2, false); // inc 0.000025, wraps at sample 5
    const float step = clock.getPhIncFactor();
    // Expected phases are accumulated in float, as the clock's are, and wrapped by subtracting 1.
    // The 2e-6 tolerance covers rounding. Eleven samples leave a tail past any groups of four.
    float expected = 0.99986f;
    for (size_t i = 0; i < block.phases.size(); ++i)
    {
        expected += step;
        if (expected >= 1.0f)
            expected -= 1.0f;
        EXPECT_NEAR(block.phases[i], expected, 2e-6f) << i;
        EXPECT_GE(block.phases[i], 0.0f);
        EXPECT_LT(block.phases[i], 1.0f);
    }
}

TEST(SeqClockFloat, FollowsTheHostAndGuardsLoopWraps)
{
    TestTempo tempo;
    FloatClock clock(tempo);
    clock.prepare(specAt(48000.0));

    auto block = runBlock(clock, 8, 1.0);
    const float step = clock.getPhIncFactor();
    // One beat of a four-beat cycle is 0.25.
    EXPECT_NEAR(block.phases[0], 0.25f + step, 1e-6f);

    // The loop wraps at sample 3 and host sync is disarmed. 3.05 lies outside the band, so the
    // clock runs on from 0.5. 3.5 re-arms it, and 3.5 / 4 = 0.875.
    runBlock(clock, 8, 7.95, 3);
    clock.setPosVal(0.5);
    block = runBlock(clock, 8, 3.05);
    EXPECT_NEAR(block.phases[0], 0.5f + step, 1e-6f);
    block = runBlock(clock, 8, 3.5);
    EXPECT_NEAR(block.phases[0], 0.875f + step, 1e-6f);
}
