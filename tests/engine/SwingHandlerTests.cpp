// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitEngineTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace enginetest;

namespace
{
constexpr double step = 1.0 / 16.0;
} // namespace

TEST(SwingHandler, DepthMapTakesTheSquareOfTheAmount)
{
    SwingHandler swing;
    EXPECT_NEAR(swing.getDepth(-1.0), 0.0, 1.0e-12);
    EXPECT_NEAR(swing.getDepth(0.0), 0.5, 1.0e-4);
    EXPECT_NEAR(swing.getDepth(1.0), 1.0, 1.0e-12);
    EXPECT_NEAR(swing.getDepth(0.5), 0.625, 1.0e-4);
    EXPECT_NEAR(swing.getDepth(-0.5), 0.375, 1.0e-4);
    EXPECT_NEAR(swing.getDepth(3.0), 1.0, 1.0e-12);
    EXPECT_NEAR(swing.getDepth(std::numeric_limits<double>::quiet_NaN()), swing.getDepth(0.0), 1.0e-12);
}

TEST(SwingHandler, BreakpointFromTheDepth)
{
    SwingHandler swing;
    struct Case
    {
        double amount;
        double breakpoint;
    };
    // d = 1 + 0.49 sign(a) a^2, apart from the depth table's interpolation.
    const Case cases[] = {{1.0, 1.49}, {-1.0, 0.51}, {0.5, 1.1225}, {-0.5, 0.8775}};
    for (const auto& c : cases)
    {
        const double depth = swing.getDepth(c.amount);
        swing.swinger.setSwingDepth(depth, swing.depthRange);
        EXPECT_NEAR(swing.swinger.getBreakpoint(), c.breakpoint, 1.0e-3) << c.amount;
        EXPECT_DOUBLE_EQ(swing.getBreakpoint(depth), swing.swinger.getBreakpoint());
    }
    swing.swinger.setSwingDepth(0.5, swing.depthRange);
    EXPECT_EQ(swing.swinger.getBreakpoint(), 1.0);
    EXPECT_EQ(swing.getBreakpoint(0.5), 1.0);
}

TEST(SwingHandler, WarpsABlockInPlace)
{
    SwingHandler swing;
    std::vector<double> phases = {0.0, step, 1.49 * step, 0.5, -0.2, 0.99};
    double* channels[] = {phases.data()};
    juce::dsp::AudioBlock<double> block(channels, 1, phases.size());
    swing.processBlock(block, 1.0, 5);
    EXPECT_NEAR(phases[0], 0.0, 1.0e-9);
    EXPECT_NEAR(phases[1], step / 1.49, 2.0e-3);
    EXPECT_NEAR(phases[2], step, 2.0e-3);
    EXPECT_NEAR(phases[3], 0.5, 2.0e-3);
    EXPECT_NEAR(phases[4], 0.0, 1.0e-9); // negative positions read as 0
    EXPECT_EQ(phases[5], 0.99);          // beyond the n samples asked for
}

TEST(SwingHandler, AWarpKeptForTheNextUnitIsTakenOnlyForTheSameInputAndAmount)
{
    // Each call is compared with a handler that warps the block afresh.
    SwingHandler swing;
    const auto ramp = [](double start, int n)
    {
        std::vector<double> phases((size_t) n);
        for (int i = 0; i < n; ++i)
            phases[(size_t) i] = std::fmod(start + 0.0013 * i, 1.0);
        return phases;
    };
    const auto warped = [](SwingHandler& handler, std::vector<double> phases, double amount, int n)
    {
        double* channels[] = {phases.data()};
        handler.processBlock(juce::dsp::AudioBlock<double>(channels, 1, phases.size()), amount, n);
        return phases;
    };
    struct Call
    {
        double start;
        int length;
        int n;
        double amount;
    };
    const Call calls[] = {{0.1, 64, 64, 0.4},
                          {0.1, 64, 64, 0.4}, // the same input: the kept warp
                          {0.1, 64, 64, -0.7},
                          {0.1, 64, 64, 0.4}, // the same input, another table
                          {0.1, 64, 48, 0.4},
                          {0.1, 64, 64, 0.4}, // fewer samples asked for
                          {0.2, 64, 64, 0.4},
                          {0.1, 64, 64, 0.4}, // other phases
                          {0.3, SwingHandler::maxReusedSamples + 8, SwingHandler::maxReusedSamples + 8, 0.4},
                          {0.3, SwingHandler::maxReusedSamples + 8, SwingHandler::maxReusedSamples + 8, 0.4}};
    for (const auto& c : calls)
    {
        SwingHandler fresh;
        const auto input = ramp(c.start, c.length);
        EXPECT_EQ(warped(swing, input, c.amount, c.n), warped(fresh, input, c.amount, c.n))
            << c.start << " " << c.n << " " << c.amount;
    }
}

TEST(SwingHandler, PhasesNamedAsTheLastInputTakeTheKeptWarpAndNoOtherDoes)
{
    // The caller names a ramp by a source and a serial that changes with the
    // ramp. Each call is compared with a handler that warps the block afresh.
    SwingHandler swing;
    const int sourceA = 0, sourceB = 0;
    const auto ramp = [](double start)
    {
        std::vector<double> phases(64);
        for (size_t i = 0; i < phases.size(); ++i)
            phases[i] = std::fmod(start + 0.0013 * (double) i, 1.0);
        return phases;
    };
    struct Call
    {
        double start;
        double amount;
        const void* source;
        std::uint64_t serial;
    };
    const Call calls[] = {{0.1, 0.4, &sourceA, 1},  {0.1, 0.4, &sourceA, 1}, // named as the last input: the kept warp
                          {0.2, 0.4, &sourceA, 2},                           // a new serial: other phases
                          {0.2, -0.7, &sourceA, 2},                          // the same phases, another table
                          {0.2, -0.7, &sourceB, 2},                          // another source with the same serial
                          {0.3, -0.7, nullptr, 0},                           // not named
                          {0.2, -0.7, &sourceB, 2},                          // named as an input before the last
                          {0.2, -0.7, &sourceA, 3},                          // the same phases under a new serial
                          {0.2, -0.7, &sourceA, 3}};
    for (const auto& c : calls)
    {
        auto kept = ramp(c.start);
        auto afresh = kept;
        double* keptChannels[] = {kept.data()};
        double* freshChannels[] = {afresh.data()};
        swing.processBlock(juce::dsp::AudioBlock<double>(keptChannels, 1, kept.size()), c.amount, 64, c.source,
                           c.serial);
        SwingHandler fresh;
        fresh.processBlock(juce::dsp::AudioBlock<double>(freshChannels, 1, afresh.size()), c.amount, 64);
        EXPECT_EQ(kept, afresh) << c.start << " " << c.amount << " " << c.serial;
    }
}

TEST(SwingHandler, ClocksSharingARampMemoNameTheRampTheyWrote)
{
    // Two clocks on one memo: the same division names the same ramp, another
    // division a new one, and a clock without a memo none.
    EngineModels models;
    SeqClock<double>::RampMemo memo;
    SeqClock<double> a(models.global), b(models.global), c(models.global), alone(models.global);
    std::vector<double> phases(64);
    double* channels[] = {phases.data()};
    const juce::dsp::AudioBlock<double> block(channels, 1, phases.size());
    for (auto* clock : {&a, &b, &c, &alone})
    {
        clock->prepare(specFor(48000.0, 64));
        clock->setRampMemo(clock == &alone ? nullptr : &memo);
    }
    double inc = 0.0, stepLen = 0.0;
    const auto run = [&](SeqClock<double>& clock, int division)
    {
        clock.processBlock(block, inc, -1.0, -1, division, 0, 1.0, true, stepLen);
        return phases;
    };
    const auto first = run(a, 8);
    const auto named = a.getLastRamp();
    EXPECT_EQ(named.memo, &memo);
    EXPECT_EQ(run(b, 8), first);
    EXPECT_EQ(b.getLastRamp().memo, named.memo);
    EXPECT_EQ(b.getLastRamp().serial, named.serial);
    EXPECT_NE(run(c, 5), first);
    EXPECT_EQ(c.getLastRamp().memo, &memo);
    EXPECT_NE(c.getLastRamp().serial, named.serial);
    run(alone, 8);
    EXPECT_EQ(alone.getLastRamp().memo, nullptr);
}

namespace
{
// A unit engine of one kind and index, and the swing targets that are on.
struct SwingUnit
{
    int unitType = zu::units::param;
    int unitIndex = 0;
    std::array<bool, MirabelGlobalData::numSeqUnits> targets{};
};

SwingUnit targeted(bool on)
{
    SwingUnit u;
    u.targets[4] = on;
    return u;
}

// Step starts of a unit over one bar at 120 bpm, 48 kHz, "1/16".
std::vector<int64_t> swungStarts(const SwingUnit& unit, float amount, int macroSource = 0, float macroValue = 0.0f)
{
    EngineModels models;
    for (size_t n = 0; n < unit.targets.size(); ++n)
        models.global.swgTar[n] = unit.targets[n];
    models.global.swing.value = amount;
    if (macroSource > 0)
    {
        models.global.swing.modSource[0] = macroSource;
        models.global.swing.modDepth[0] = 1.0f;
        models.global.swing.updateModActive();
    }
    TestUnitEngine engine(models, unit.unitType, unit.unitIndex);
    engine.prepare(specFor(48000.0, 512));
    engine.setStartFlag();
    ModBuffer mod(512);
    if (macroSource > 0)
        mod.fill(macroSource - 1, macroValue);
    SwingHandler swing;
    Transport transport;
    std::vector<int64_t> starts;
    for (const auto& e : play(engine, mod, swing, transport, 187, 512))
        starts.push_back(e.startSample);
    return starts;
}

// The shift of every second step against the straight grid, checked for all steps.
void expectSwung(const std::vector<int64_t>& starts, const std::vector<int64_t>& straight, double shift,
                 const std::string& name)
{
    ASSERT_EQ(starts.size(), straight.size()) << name;
    for (size_t i = 0; i < straight.size(); ++i)
    {
        const double expectedShift = (i % 2 == 1) ? shift : 0.0;
        // The warp is read from a table of 512 points a bar, 188 samples apart here;
        // interpolating across a bend of the warp moves a boundary by less than half of that.
        EXPECT_NEAR((double) (starts[i] - straight[i]), expectedShift, 94.0) << name << " step " << i;
    }
}
} // namespace

TEST(SwingHandler, SwingDelaysOrAdvancesEverySecondStep)
{
    const auto straight = swungStarts(targeted(true), 0.0f);
    ASSERT_EQ(straight.size(), 16u);

    struct Case
    {
        const char* name;
        std::vector<int64_t> starts;
        double shift; // of every second step, in samples
    };
    const Case cases[] = {
        {"amount 1", swungStarts(targeted(true), 1.0f), 0.49 * 6000},
        {"amount -1", swungStarts(targeted(true), -1.0f), -0.49 * 6000},
        {"amount 0.5", swungStarts(targeted(true), 0.5f), 0.1225 * 6000},
        {"amount 0 moved to 0.5 by a macro", swungStarts(targeted(true), 0.0f, 9, 0.25f), 0.1225 * 6000},
        {"not a target", swungStarts(targeted(false), 1.0f), 0.0},
    };
    for (const auto& c : cases)
        expectSwung(c.starts, straight, c.shift, c.name);
}

TEST(SwingHandler, EachTargetSwingsItsOwnUnitOnly)
{
    // Targets 1 to 13: pitch units 1-4, parameter units 1-4, CC units 1-4, the octave-transpose unit.
    for (int n = 0; n < MirabelGlobalData::numSeqUnits; ++n)
    {
        SwingUnit own;
        own.unitType = n / 4;
        own.unitIndex = n % 4;
        own.targets[(size_t) n] = true;
        SwingUnit others = own;
        others.targets.fill(true);
        others.targets[(size_t) n] = false;

        const std::string name = "target " + std::to_string(n + 1);
        const auto straight = swungStarts(own, 0.0f);
        expectSwung(swungStarts(own, 1.0f), straight, 0.49 * 6000, name + " on");
        expectSwung(swungStarts(others, 1.0f), straight, 0.0, name + " off, all others on");
    }
}

TEST(SwingHandler, UnitsSwingingByDifferentAmountsInTurnWarpAsEachAlone)
{
    // Four pitch units on one clock share the handler, as in the main engine;
    // each unit's own first slot moves the swing amount, so the units hand
    // in different depths one after the other, and the depths change from
    // block to block. Every block, each unit's warped phases must be those of
    // the same unit playing alone.
    constexpr int numUnits = 4;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 420; // past the end of the 16-step cycle
    const auto setUp = [](EngineModels& models)
    {
        models.global.swing = modulated(0.1f, 1, 1.0f);
        for (int u = 0; u < numUnits; ++u)
            models.global.swgTar[(size_t) u] = true;
    };

    EngineModels shared;
    setUp(shared);
    std::vector<std::unique_ptr<TestUnitEngine>> together;
    std::vector<std::unique_ptr<EngineModels>> aloneModels;
    std::vector<std::unique_ptr<TestUnitEngine>> alone;
    std::vector<SwingHandler> aloneSwing(numUnits);
    for (int u = 0; u < numUnits; ++u)
    {
        together.push_back(std::make_unique<TestUnitEngine>(shared, zu::units::pitch, u));
        aloneModels.push_back(std::make_unique<EngineModels>());
        setUp(*aloneModels.back());
        alone.push_back(std::make_unique<TestUnitEngine>(*aloneModels.back(), zu::units::pitch, u));
        // The first slot (on in a new snapshot) runs free at a rate of its own.
        for (auto* models : {&shared, aloneModels.back().get()})
            models->lfo.unitSnaps[(size_t) together.back()->getEngineId()][0][0].kfr.value = 0.3f + 0.15f * (float) u;
    }
    for (auto* list : {&together, &alone})
        for (auto& engine : *list)
        {
            engine->prepare(specFor(48000.0, blockSize));
            engine->setStartFlag();
        }

    SwingHandler swing;
    ModBuffer mod(blockSize);
    Transport transport;
    int differingBlocks = 0;
    for (int b = 0; b < numBlocks; ++b)
    {
        HostBlock host;
        host.ppq = transport.ppq();
        host.numSamples = blockSize;
        std::vector<std::vector<double>> phases;
        for (int u = 0; u < numUnits; ++u)
        {
            auto block = mod.block(blockSize);
            together[(size_t) u]->processBlock(block, swing, host);
            const auto& storage = together[(size_t) u]->phaseStorage;
            phases.emplace_back(storage.begin(), storage.begin() + blockSize);
        }
        for (int u = 0; u < numUnits; ++u)
        {
            auto block = mod.block(blockSize);
            alone[(size_t) u]->processBlock(block, aloneSwing[(size_t) u], host);
            const auto& storage = alone[(size_t) u]->phaseStorage;
            ASSERT_EQ(phases[(size_t) u], std::vector<double>(storage.begin(), storage.begin() + blockSize))
                << "unit " << u + 1 << " block " << b;
        }
        differingBlocks += phases[0] != phases[1] ? 1 : 0;
        transport.sample += blockSize;
    }
    // The units really swung by different depths, and each new depth made a new table.
    EXPECT_GT(differingBlocks, numBlocks / 2);
    EXPECT_GT(swing.swinger.getNumTableBuilds(), 2 * numBlocks);
}

TEST(SwingHandler, UnitSwingStateFollowsTheGlobalValueAndTargets)
{
    EngineModels models;
    TestUnitEngine engine(models, zu::units::cc, 2);
    models.global.swgTar[10] = true;
    models.global.swing.value = 0.0f;
    engine.updateSwingState(10);
    EXPECT_TRUE(engine.swingOn);
    EXPECT_FALSE(engine.isSwingActiveForThisUnit());

    models.global.swing.value = -0.4f;
    engine.updateSwingState(10);
    EXPECT_NEAR(engine.swingAmount, -0.4, 1.0e-7);
    EXPECT_TRUE(engine.isSwingActiveForThisUnit());

    models.global.swgTar[9] = false;
    engine.updateSwingState(9);
    EXPECT_FALSE(engine.swingOn);
    EXPECT_FALSE(engine.isSwingActiveForThisUnit());

    // The racks have no swing target.
    engine.updateSwingState(13);
    EXPECT_FALSE(engine.swingOn);
    engine.updateSwingState(-1);
    EXPECT_FALSE(engine.swingOn);
}
