// SPDX-License-Identifier: GPL-3.0-or-later
// The swing warp of a 16-step phase ramp and the lookup table it is read from.
#include "zu_dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using zu::zudsp::ZuLookupTable;
using zu::zudsp::ZuSwinger;

// One step of the 16-step ramp in phase units, so a pair of steps spans 0.125 of the cycle.
constexpr double step = 1.0 / 16.0;

ZuSwinger<double> swingerAt(double breakpoint)
{
    // Depth d gives 0.51 + 0.98 d; pick the depth that gives the breakpoint.
    ZuSwinger<double> swinger;
    // Inverts the depth-to-breakpoint line inside the range {0.51, 1.49}. For example, a
    // breakpoint of 1.0 needs depth (1.0 - 0.51) / 0.98 = 0.5, and 1.49 needs depth 1.
    swinger.setSwingDepth((breakpoint - 0.51) / 0.98, {0.51, 1.49});
    // processSample reads the table, so it is rebuilt here for the new breakpoint.
    // calcSwingPosSample is checked exactly against the formula, while processSample is checked
    // only to the table's resolution.
    swinger.updateSwingTable();
    return swinger;
}

// Points 0, 10, 20, 30 over [0, 1].
ZuLookupTable<double> fourPoints()
{
    ZuLookupTable<double> t;
    t.initialise(4);
    // The four points lie evenly over [0, 1], at 0, 1/3, 2/3 and 1, and hold 0, 10, 20 and 30.
    for (int i = 0; i < 4; ++i)
        t.setTableValues(i, 10.0 * i);
    t.prepare();
    return t;
}
} // namespace

TEST(SwingWarp, LookupTableInterpolatesOrTakesThePointBelow)
{
    ZuLookupTable<double> t;
    EXPECT_FALSE(t.isInitialised());
    EXPECT_EQ(t.getNumPoints(), 0);

    t = fourPoints();
    EXPECT_TRUE(t.isInitialised());
    EXPECT_EQ(t.getNumPoints(), 4);
    // The guard slot sits one past the last point, which is why a 4-point table needs a buffer of
    // 5.
    EXPECT_EQ(t.getGuardIndex(), 4);
    EXPECT_EQ(ZuLookupTable<double>::getRequiredBufferSize(4), 5);
    EXPECT_TRUE(t.getIterpState());

    struct Case
    {
        double x;
        double interpolated;
        double nearestBelow;
    };
    // Traced: x = 0.5 falls at table position 0.5 * 3 = 1.5, halfway from 10 to 20, so
    // interpolation gives 15 and the point below gives 10. x = 0.9 falls at 2.7 and gives 20 + 0.7
    // * 10 = 27, or 20. x = 1/3 lands exactly on point 1, so both modes give 10.
    const Case cases[] = {
        {0.0, 0.0, 0.0}, {0.5, 15.0, 10.0}, {1.0 / 3.0, 10.0, 10.0}, {0.9, 27.0, 20.0}, {1.0, 30.0, 30.0}};
    for (const auto& c : cases)
    {
        // get and operator[] are checked with interpolation on and getUnchecked with it off, so
        // each mode is covered for every x.
        t.setInterp(true);
        EXPECT_NEAR(t.get(c.x), c.interpolated, 1.0e-9) << c.x;
        EXPECT_NEAR(t[c.x], c.interpolated, 1.0e-9) << c.x;
        t.setInterp(false);
        EXPECT_NEAR(t.getUnchecked(c.x), c.nearestBelow, 1.0e-9) << c.x;
    }
}

TEST(SwingWarp, LookupTableClampsInputsOutsideTheTable)
{
    auto t = fourPoints();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double x;
        double value;
    };
    // Anything below the table, including minus infinity and NaN, reads the first point, and
    // anything above reads the last. Both reads must give this exactly, not within a tolerance.
    const Case cases[] = {{-0.5, 0.0}, {-inf, 0.0}, {nan, 0.0}, {1.5, 30.0}, {inf, 30.0}, {1.0e300, 30.0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(t.get(c.x), c.value) << c.x;
        EXPECT_EQ(t.getUnchecked(c.x), c.value) << c.x;
    }

    // Writes outside the table change nothing.
    t.setTableValues(-1, 99.0);
    // Index 5 lies past the guard slot at 4 and -1 lies before the first point. The reads at both
    // ends show that neither 99 landed.
    t.setTableValues(5, 99.0);
    EXPECT_EQ(t.get(0.0), 0.0);
    EXPECT_EQ(t.get(1.0), 30.0);
}

TEST(SwingWarp, LookupTableFromAnArrayTakesTheFirstValueAsGuard)
{
    ZuLookupTable<float> t;
    t.initialise(3);
    t.setTableFromArray(juce::Array<float>({1.0f, 2.0f, 4.0f}));
    EXPECT_EQ(t.getNumPoints(), 3);
    // The three points sit at 0, 0.5 and 1, so 0.25 is halfway between the first two: 1 + 0.5 * (2
    // - 1) = 1.5.
    EXPECT_FLOAT_EQ(t.get(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(t.get(1.0f), 4.0f);

    std::vector<float> samples{0.0f, 0.75f, 7.0f, -1.0f};
    float* channels[] = {samples.data()};
    juce::dsp::AudioBlock<float> block(channels, 1, samples.size());
    // Only the first 3 samples are processed, so the trailing -1 stays untouched.
    t.processBlock(block, 3);
    // Traced: 0 reads the first point, 1. 0.75 sits at position 1.5, halfway from 2 to 4, giving
    // 3. 7 lies above the table and clamps to 4.
    EXPECT_EQ(samples, (std::vector<float>{1.0f, 3.0f, 4.0f, -1.0f}));
}

TEST(SwingWarp, LookupTableBlockReadsEverySampleAsASingleRead)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN, like the other out-of-range inputs, reads the first point, so the exact comparison
    // below still holds for it.
    const std::vector<double> inputs{0.0, 0.1, 1.0 / 3.0, 0.5, 0.77, 0.9999, 1.0, -0.0, -0.3, 1.7, nan};
    for (const bool interpolate : {true, false})
    {
        auto t = fourPoints();
        t.setInterp(interpolate);
        auto samples = inputs;
        double* channels[] = {samples.data()};
        // The block read must equal a single getUnchecked read bit for bit, in both interpolation
        // modes.
        t.processBlock(juce::dsp::AudioBlock<double>(channels, 1, samples.size()), (int) samples.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(samples[i], t.getUnchecked(inputs[i])) << inputs[i] << " " << interpolate;
    }
}

TEST(SwingWarp, WarpMovesTheMiddleOfEachPairOnly)
{
    struct Case
    {
        double breakpoint;
        double x;
        double warped;
    };
    // Traced by the remainder formula with breakpoint 1.49: x = step is half a pair (f = 1), below
    // the breakpoint, so it maps to 1 / 1.49 of a step. x = 3.49 steps sits 1.49 steps into the
    // second pair and lands on that pair's middle, 3 steps. Pair ends stay where they are, and
    // breakpoint 1.0 leaves any x unchanged.
    const Case cases[] = {
        {1.49, step, step / 1.49}, // about 0.6711 of a step: still inside the first step
        {1.49, 1.49 * step, step},  {0.51, 0.51 * step, step},    {1.49, 0.0, 0.0}, {1.49, 1.0, 1.0},
        {1.49, 6 * step, 6 * step}, {0.51, 10 * step, 10 * step}, {1.0, 0.3, 0.3},  {1.49, 3.49 * step, 3 * step},
    };
    for (const auto& c : cases)
    {
        const auto swinger = swingerAt(c.breakpoint);
        EXPECT_NEAR(swinger.calcSwingPosSample(c.x), c.warped, 1.0e-12) << c.breakpoint << " at " << c.x;
        // The table follows the warp to within its resolution.
        EXPECT_NEAR(swinger.processSample(c.x), c.warped, 2.0e-3) << c.breakpoint << " at " << c.x;
    }
    // 1 / 1.49 is about 0.67114, so the end of the first step moves to roughly two thirds of a
    // step.
    EXPECT_NEAR(swingerAt(1.49).calcSwingPosSample(step) * 16.0, 0.6711, 1.0e-4);
}

TEST(SwingWarp, WarpIsTheSameNumberAsTheRemainderFormula)
{
    // The warp written with the remainder of y over 1 taken by fmod: every
    // table point and every other position gives the very same number.
    const auto byRemainder = [](double breakpoint, double x)
    {
        // Multiplying by 8 counts pairs of steps, since one pair spans 1/8 of the cycle.
        const double y = 8.0 * x;
        // e is the fraction through the current pair, and f is that fraction in steps, running
        // from 0 up to 2.
        const double e = std::fmod(y, 1.0);
        const double f = 2.0 * e;
        // base is the start of the pair in steps: two steps per whole pair.
        const double base = 2.0 * (y - e);
        // A piecewise-linear map sends f in [0, breakpoint) onto [0, 1) and f in [breakpoint, 2)
        // onto [1, 2), so the breakpoint becomes the pair's middle. For breakpoint 1.49 and f = 1,
        // g = 1 / 1.49, about 0.671.
        const double g = breakpoint > f ? 0.0 + (f - 0.0) * (1.0 - 0.0) / (breakpoint - 0.0)
                                        : 1.0 + (f - breakpoint) * (2.0 - 1.0) / (2.0 - breakpoint);
        return (base + g) / 16.0;
    };
    std::vector<double> positions;
    const int points = ZuSwinger<double>::tablePoints;
    // Every table point j / (points - 1) is included, followed by positions outside the cycle and
    // one just below 1.
    for (int j = 0; j < points; ++j)
        positions.push_back((double) j * (1.0 / (double) (points - 1)));
    for (const double x : {-1.0, -0.25, -0.0, 0.125, 0.3333, 0.999999999, 1.0, 1.75, 3.0})
        positions.push_back(x);
    for (const double breakpoint : {0.51, 0.8, 1.0, 1.2345, 1.49})
    {
        const auto swinger = swingerAt(breakpoint);
        // The swinger's own breakpoint is fed to the formula, so rounding in the
        // depth-to-breakpoint conversion cannot spoil the exact comparison.
        const double b = swinger.getBreakpoint();
        for (const double x : positions)
            EXPECT_EQ(swinger.calcSwingPosSample(x), byRemainder(b, x)) << breakpoint << " at " << x;
    }
}

TEST(SwingWarp, PairBoundariesAndTheCycleEndsStayPut)
{
    for (const double breakpoint : {0.51, 0.8, 1.0, 1.3, 1.49})
    {
        const auto swinger = swingerAt(breakpoint);
        for (int k = 0; k <= 8; ++k)
        {
            // x runs over every pair start, 0, 2, ..., 16 steps. Only k = 0 and k = 8, the cycle's
            // ends 0 and 1, fall on table points, so only they are held exact for processSample.
            const double x = 2 * k * step;
            EXPECT_NEAR(swinger.calcSwingPosSample(x), x, 1.0e-12) << breakpoint << " pair " << k;
            // The table's points are 1/511 apart, so a boundary between them is interpolated.
            EXPECT_NEAR(swinger.processSample(x), x, k % 8 == 0 ? 1.0e-12 : 2.0e-3) << breakpoint << " pair " << k;
        }
    }
}

TEST(SwingWarp, TableIsRebuiltOnlyWhenTheBreakpointChanges)
{
    ZuSwinger<double> swinger;
    EXPECT_EQ(swinger.getNumTableBuilds(), 0);
    swinger.setSwingDepth(0.8, {0.51, 1.49});
    swinger.updateSwingTable();
    // Setting the same depth again leaves the breakpoint unchanged, so the second update builds
    // nothing.
    swinger.setSwingDepth(0.8, {0.51, 1.49});
    swinger.updateSwingTable();
    EXPECT_EQ(swinger.getNumTableBuilds(), 1);
    // A different depth moves the breakpoint and triggers the second build.
    swinger.setSwingDepth(0.2, {0.51, 1.49});
    swinger.updateSwingTable();
    EXPECT_EQ(swinger.getNumTableBuilds(), 2);

    // The first call builds the straight table, since nothing was built for it yet.
    ZuSwinger<float> straight;
    straight.setSwingDepthAndUpdateTable(0.5f);
    // A breakpoint of 1.0 is the straight warp, so the table reads 0.3 back as 0.3.
    EXPECT_EQ(straight.getBreakpoint(), 1.0f);
    EXPECT_EQ(straight.getNumTableBuilds(), 1);
    EXPECT_NEAR(straight.processSample(0.3f), 0.3f, 1.0e-6f);
}

TEST(SwingWarp, TableReadsExactlyAsAWholeTableBuiltForEachBreakpointInTurn)
{
    // One swinger taking breakpoint after breakpoint, as the units hand theirs
    // in one after the other, against a whole table built afresh for each.
    const auto wholeTable = [](double breakpoint)
    {
        // The reference table samples the exact warp at every table point and is loaded through
        // setTableFromArray, so it shares no state with the swinger under test.
        const auto exact = swingerAt(breakpoint);
        const int points = ZuSwinger<double>::tablePoints;
        juce::Array<double> values;
        for (int j = 0; j < points; ++j)
            values.add(exact.calcSwingPosSample((double) j * (1.0 / (double) (points - 1))));
        ZuLookupTable<double> table;
        table.initialise(points);
        table.setTableFromArray(values);
        return table;
    };
    // Blocks inside one table interval, across many, across the wrap, and
    // stray positions (out of range, not a number).
    const auto block = [](double start, double increment, int n)
    {
        std::vector<double> phases((size_t) n);
        for (int i = 0; i < n; ++i)
            phases[(size_t) i] = std::fmod(start + increment * i, 1.0);
        return phases;
    };
    const std::vector<std::vector<double>> blocks = {
        block(0.1, 1.0e-5, 64),
        block(0.37, 0.003, 64),
        block(0.98, 0.001, 64),
        block(0.0, 1.0 / 511.0, 512),
        {0.5, -0.3, 1.0, 1.7, std::numeric_limits<double>::quiet_NaN(), 0.999999, 0.0, 0.25},
        {0.2, -0.0, 0.7, 1.0, 0.00001, 0.6, 0.95}, // an odd length: a last sample alone
    };
    // Repeated values (1.3, 0.51) and 0.9000001 followed by 0.9 require the swinger to read
    // exactly the current table after returning to an earlier or nearly equal breakpoint.
    const double breakpoints[] = {0.51, 1.3, 0.8, 1.3, 1.0, 1.49, 0.51, 0.9000001, 0.9};

    ZuSwinger<double> swinger;
    int round = 0;
    for (const double breakpoint : breakpoints)
    {
        auto expected = wholeTable(breakpoint);
        // Uses the same conversion as swingerAt, on one swinger reused across all rounds.
        swinger.setSwingDepth((breakpoint - 0.51) / 0.98, {0.51, 1.49});
        swinger.updateSwingTable();
        for (size_t b = 0; b < blocks.size(); ++b)
        {
            // Each breakpoint meets the blocks in another order, so that the
            // points a block needs were filled for another table before.
            auto phases = blocks[(b + (size_t) round) % blocks.size()];
            auto want = phases;
            double* channels[] = {phases.data()};
            double* wantChannels[] = {want.data()};
            swinger.processBlock(juce::dsp::AudioBlock<double>(channels, 1, phases.size()), (int) phases.size());
            expected.processBlock(juce::dsp::AudioBlock<double>(wantChannels, 1, want.size()), (int) want.size());
            EXPECT_EQ(phases, want) << breakpoint << " block " << b;
        }
        for (const double x : {0.0, 0.3333, 0.75, 1.0, -2.0})
            EXPECT_EQ(swinger.processSample(x), expected.get(x)) << breakpoint << " at " << x;
        ++round;
    }
}

TEST(SwingWarp, DepthsWithoutARangeAndOddDepthsKeepBothStepsOfAPair)
{
    ZuSwinger<double> swinger;
    swinger.setSwingDepth(0.0);
    // Without a range, depth 0 gives 0.3 and depth 1 gives 1.8.
    EXPECT_DOUBLE_EQ(swinger.getBreakpoint(), 0.3);
    swinger.setSwingDepth(1.0);
    EXPECT_DOUBLE_EQ(swinger.getBreakpoint(), 1.8);

    for (const double depth : {-5.0, 5.0, std::numeric_limits<double>::quiet_NaN()})
    {
        // Out-of-range and NaN depths must still give a breakpoint strictly inside (0, 2). Then
        // neither half of a pair shrinks to zero length, and the divisions by b and 2 - b in the
        // warp stay finite.
        swinger.setSwingDepth(depth, {0.51, 1.49});
        const double b = swinger.getBreakpoint();
        EXPECT_GT(b, 0.0) << depth;
        EXPECT_LT(b, 2.0) << depth;
        swinger.updateSwingTable();
        // Steps of 1/64 are exact in binary, so the loop visits 65 positions and reaches 1.0
        // exactly.
        for (double x = 0.0; x <= 1.0; x += 1.0 / 64.0)
            EXPECT_TRUE(std::isfinite(swinger.processSample(x))) << depth << " at " << x;
    }
}
