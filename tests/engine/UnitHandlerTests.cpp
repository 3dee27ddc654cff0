// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnginePlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Bundles one handler with everything a block hands it, so each test can change the models and
// then run 64-sample blocks.
struct HandlerRig
{
    EngineModels m;
    CenterUnitHandler handler{m.global, m.pitch, m.param, m.cc, m.octTp, m.rack, m.scale, m.chord, m.lfo};
    juce::MidiBuffer input, output;
    CenterUnitHandler::Lanes lanes;
    SwingHandler swing;
    std::vector<NoteInfo> noteInfos;
    std::array<bool, 5> pitchUnitOn{};
    // 16 modulation channels of 64 samples share this vector. The constructor points into its
    // data, so it must not be resized afterwards.
    std::vector<float> modSamples = std::vector<float>(16 * 64, 0.0f);
    std::array<float*, 16> modChannels{};
    juce::dsp::AudioBlock<float> modBlock;
    PrmSqTargetEvents targetEvents;
    CenterUnitHandler::SnapshotRequests requests{};
    OctTpShift octTp;

    HandlerRig()
    {
        for (size_t ch = 0; ch < 16; ++ch)
            modChannels[ch] = modSamples.data() + ch * 64;
        modBlock = juce::dsp::AudioBlock<float>(modChannels.data(), 16, 64);
        // -1 means no chainer request. A unit left at -1 stays on snapshot 0, as the chainer test
        // shows.
        requests.fill(-1);
        // Prepared at 48 kHz with a largest block of 64, matching the modulation block and the 64
        // samples each run passes.
        handler.prepare({48000.0, 64, 0});
    }

    void run(bool recording = false)
    {
        // Only the recording flag varies between runs. The position is fixed at 0.0 and the length
        // at 64.
        UnitBlockContext block{input,       output,   recording,    lanes,    swing, noteInfos,
                               pitchUnitOn, modBlock, targetEvents, requests, octTp, 0.0,
                               false,       true,     false,        -1,       64};
        handler.processBlock(block);
    }
};
} // namespace

TEST(CenterUnitHandler, CopiesTheListAndGivesEveryListedUnitItsEngine)
{
    HandlerRig r;
    // Each listed number is a unit id times 100, so this lists units 1, 5, 9, 13 and 15.
    r.m.global.loadCenterUnitStateFromString("CT: 100 500 900 1300 1500");
    r.run();
    EXPECT_EQ(r.handler.getUnits().size(), 5);
    EXPECT_TRUE(r.handler.getUnits().contains(13));
    for (int id : {1, 5, 9, 13, 15})
        EXPECT_TRUE(r.handler.hasEngine(id)) << id;
    for (int id : {2, 6, 10, 14})
        EXPECT_FALSE(r.handler.hasEngine(id)) << id;
    ASSERT_NE(r.handler.getParamEngine(5), nullptr);
    // Engine ids are zero-based, so unit 5 reports 4.
    EXPECT_EQ(r.handler.getParamEngine(5)->getEngineId(), 4);
    EXPECT_NE(r.handler.getCcEngine(9), nullptr);
    EXPECT_NE(r.handler.getOctTpEngine(), nullptr);
    EXPECT_NE(r.handler.getRackEngine(15), nullptr);
    EXPECT_EQ(r.handler.getRackEngine(14), nullptr);
    EXPECT_FALSE(r.m.global.centerUnitsChanged.load()) << "nothing is left to create";
}

TEST(CenterUnitHandler, AnEmptyListRunsNothingAndLowersTheOctaveTransposeFlag)
{
    HandlerRig r;
    // "CT:" with no numbers gives an empty list.
    r.m.global.loadCenterUnitStateFromString("CT:");
    r.m.global.octTpOn = true;
    r.run();
    EXPECT_TRUE(r.handler.getUnits().isEmpty());
    EXPECT_FALSE(r.m.global.centerUnitsChanged.load());
    // With the octave-transpose unit (13) not listed, the handler lowers octTpOn. The next test
    // shows that listing 13 keeps it up.
    EXPECT_FALSE(r.m.global.octTpOn.load());
    EXPECT_TRUE(r.output.isEmpty());
    EXPECT_TRUE(r.noteInfos.empty());
}

TEST(CenterUnitHandler, AListedOctaveTransposeUnitKeepsItsFlag)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 1300");
    r.m.global.octTpOn = true;
    r.run();
    EXPECT_TRUE(r.m.global.octTpOn.load());
}

TEST(CenterUnitHandler, TakesAndLowersTheClockOneShotsEveryBlock)
{
    HandlerRig r;
    r.m.global.clkReset = true;
    r.run();
    // The pair is (reset, resync). Each flag is read and lowered in the same block, so the third
    // run, with neither set again, reports both false.
    EXPECT_EQ(r.handler.getClockResetResync(), std::make_pair(true, false));
    EXPECT_FALSE(r.m.global.clkReset.load());
    r.m.global.clkResync = true;
    r.run();
    EXPECT_EQ(r.handler.getClockResetResync(), std::make_pair(false, true));
    r.run();
    EXPECT_EQ(r.handler.getClockResetResync(), std::make_pair(false, false));
}

TEST(CenterUnitHandler, StoppedBlocksCopyTheListOnlyAfterABlockHasRun)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 300");
    // Before any block has run, the check leaves both the list and the change flag as they are.
    r.handler.checkAndDeleteInactiveUnits();
    EXPECT_TRUE(r.m.global.centerUnitsChanged.load()) << "nothing has run yet";
    EXPECT_TRUE(r.handler.getUnits().isEmpty());

    r.run();
    r.m.global.loadCenterUnitStateFromString("CT: 300 900");
    // After one run, the same call copies the new two-unit list and lowers the flag.
    r.handler.checkAndDeleteInactiveUnits();
    EXPECT_FALSE(r.m.global.centerUnitsChanged.load());
    EXPECT_EQ(r.handler.getUnits().size(), 2);
}

TEST(CenterUnitHandler, RebuildsTheControllerLaneTargetsWhileRecording)
{
    HandlerRig r;
    // Each parameter name picks a lane and a unit: lane 1 targets units 5 and 9, and lane 4
    // targets unit 10.
    r.m.global.setParamVal("p0_rectrk1tarunit5", 1.0f);
    r.m.global.setParamVal("p0_rectrk1tarunit9", 1.0f);
    r.m.global.setParamVal("p0_rectrk4tarunit10", 1.0f);
    r.run(false);
    // When not recording, the targets are not rebuilt and stay empty.
    EXPECT_TRUE(r.handler.getCcLaneTargets()[0].empty());
    r.run(true);
    // Lanes are indexed from 0 and targets are kept as zero-based engine ids: units 5 and 9 become
    // 4 and 8, and unit 10 becomes 9.
    EXPECT_EQ(r.handler.getCcLaneTargets()[0], (std::vector<int>{4, 8}));
    EXPECT_EQ(r.handler.getCcLaneTargets()[3], (std::vector<int>{9}));
}

TEST(CenterUnitHandler, RunsTheOctaveTransposeUnitThenParameterUnitsThenTheOthers)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 100 500 1300");
    for (int block = 0; block < 3; ++block)
    {
        r.run();
        const auto& order = r.handler.getLastRunOrder();
        // Checked over three blocks, so the order holds on repeated runs and not only on the block
        // that creates the engines.
        ASSERT_EQ(order.size(), 3);
        EXPECT_EQ(order[0], 13);
        EXPECT_EQ(order[1], 5);
        EXPECT_EQ(order[2], 1);
    }

    r.m.global.loadCenterUnitStateFromString("CT: 1500 900 400 600 100 1300");
    r.run();
    const auto& order = r.handler.getLastRunOrder();
    // Traced: the octave-transpose unit 13 runs first, then parameter unit 6, then the rest in
    // ascending id (1, 4, 9, 15), whatever their order in the list.
    const std::vector<int> expected{13, 6, 1, 4, 9, 15};
    EXPECT_EQ(std::vector<int>(order.begin(), order.end()), expected);
}

TEST(CenterUnitHandler, APitchUnitGetsItsEngineAndPlays)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 200");
    r.run();
    EXPECT_TRUE(r.handler.hasEngine(2));
    EXPECT_FALSE(r.handler.hasEngine(1));
    EXPECT_FALSE(r.m.global.centerUnitsChanged.load());
    ASSERT_EQ(r.noteInfos.size(), 1u);
    EXPECT_EQ(r.noteInfos[0].unitNumber, 2);
    EXPECT_TRUE(r.pitchUnitOn[2]);
    EXPECT_FALSE(r.pitchUnitOn[1]);
}

TEST(CenterUnitHandler, APitchUnitReadsItsOwnChainerRequest)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 100 200");
    // Requests are indexed by zero-based id, so slot 1 is unit 2, which takes snapshot 3. Unit 1
    // keeps -1 and stays on 0.
    r.requests[1] = 3;
    r.run();
    EXPECT_EQ(r.handler.getPitchEngine(1)->getSnapIndex(), 0);
    EXPECT_EQ(r.handler.getPitchEngine(2)->getSnapIndex(), 3);
}

TEST(CenterUnitHandler, ParameterUnitsFillThePitchUnitsListsAndStopAtOnceWhenRemoved)
{
    HandlerRig r;
    // units[1] is the model behind unit 6, and snapshot 4 is the one the request below selects.
    auto& snap = r.m.param.units[1].snaps[4];
    // With only the second target on, the entry lands in targetEvents[1] while targetEvents[0]
    // stays empty.
    snap.tar = {false, true, false, false};
    snap.steps[0].emenu = 5;
    snap.steps[0].sval.value = 0.7f;
    r.requests[5] = 4; // unit 6 plays the chainer's snapshot 4
    r.m.global.loadCenterUnitStateFromString("CT: 200 600");
    r.run();
    EXPECT_EQ(r.handler.getParamEngine(6)->getSnapIndex(), 4);
    EXPECT_EQ(r.targetEvents[1], (std::vector<PrmSqTargetEntry>{{5, 0.7f}}));
    EXPECT_TRUE(r.targetEvents[0].empty());

    r.m.global.loadCenterUnitStateFromString("CT: 200");
    // The test clears the list itself, so an empty list afterwards shows that the removed unit
    // sent nothing new.
    r.targetEvents[1].clear();
    r.run();
    EXPECT_TRUE(r.targetEvents[1].empty()) << "a removed unit stops sending in the next block";
    ASSERT_TRUE(r.handler.hasEngine(6)) << "its engine idles until the host stops";
    EXPECT_TRUE(r.handler.getParamEngine(6)->getLastOutput().empty());
    EXPECT_TRUE(r.handler.getParamEngine(6)->isStartFlagSet());
}

TEST(CenterUnitHandler, ARemovedUnitIdlesUntilTheFirstStoppedBlock)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 100 300");
    r.run();
    auto* engine = r.handler.getPitchEngine(3);
    ASSERT_NE(engine, nullptr);

    // A table that the engine has, and a newer one it would take only if it were built anew.
    ScaleData::Table first{0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11};
    ScaleData::Table second{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    r.m.scale.publishTable(first);
    r.handler.updateScaleTableType1();
    r.m.scale.publishTable(second);

    r.m.global.loadCenterUnitStateFromString("CT: 100");
    for (int block = 0; block < 3; ++block)
    {
        r.noteInfos.clear();
        r.pitchUnitOn.fill(false);
        // curSteps is zero-based, so index 2 is unit 3. The marker 99 survives only if unit 3 runs
        // no block.
        r.m.global.curSteps[2] = 99;
        r.run();
        EXPECT_TRUE(r.handler.hasEngine(3)) << "idle, not deleted, while playing";
        EXPECT_TRUE(engine->isStartFlagSet());
        EXPECT_FALSE(r.pitchUnitOn[3]);
        EXPECT_EQ(r.m.global.curSteps[2].load(), 99) << "it runs no block";
        for (const auto& n : r.noteInfos)
            EXPECT_NE(n.unitNumber, 3);
    }

    // Listed again before the stop: the same engine carries on.
    r.m.global.loadCenterUnitStateFromString("CT: 100 300");
    r.run();
    EXPECT_EQ(r.handler.getPitchEngine(3), engine);
    // Still holding the first table shows that this is the engine kept idle, not a rebuilt one.
    EXPECT_EQ(engine->getScaleTable(), first);

    r.m.global.loadCenterUnitStateFromString("CT: 100");
    r.run();
    // The first stopped block after a run deletes the engines of unlisted units.
    r.handler.checkAndDeleteInactiveUnits();
    EXPECT_FALSE(r.handler.hasEngine(3));
    EXPECT_TRUE(r.handler.hasEngine(1));

    // Back in the list after its deletion: a new engine, with the table as it is now.
    r.m.global.loadCenterUnitStateFromString("CT: 100 300");
    r.run();
    ASSERT_TRUE(r.handler.hasEngine(3));
    // The new engine takes the table published last.
    EXPECT_EQ(r.handler.getPitchEngine(3)->getScaleTable(), second);
}

TEST(CenterUnitHandler, AUnitAddedWhileStoppedGetsItsEngineWhenPlayStarts)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 100");
    r.run();
    r.handler.checkAndDeleteInactiveUnits(); // the first stopped block
    r.m.global.loadCenterUnitStateFromString("CT: 100 300");
    // Once that first stopped block has passed, a changed list is not acted on while stopped: no
    // engine appears and the change flag stays up.
    r.handler.checkAndDeleteInactiveUnits();
    EXPECT_FALSE(r.handler.hasEngine(3));
    EXPECT_TRUE(r.m.global.centerUnitsChanged.load());

    // updateUnitStates creates the missing engine.
    r.handler.updateUnitStates(); // the start of play
    EXPECT_TRUE(r.handler.hasEngine(3));
    r.run();
    EXPECT_TRUE(r.pitchUnitOn[3]);
}

TEST(CenterUnitHandler, ScaleTablesAndResyncReachEveryPitchEngine)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 100 200 400");
    r.run();

    ScaleData::Table table{0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11};
    r.m.scale.publishTable(table);
    r.handler.updateScaleTableType1();
    // Copying the table to the engines lowers the change flag.
    EXPECT_FALSE(r.m.scale.scaleTableChanged.load());
    for (const int id : {1, 2, 4})
        EXPECT_EQ(r.handler.getPitchEngine(id)->getScaleTable(), table) << id;

    r.handler.forceAllToResync();
    for (const int id : {1, 2, 4})
        EXPECT_TRUE(r.handler.getPitchEngine(id)->isResyncFlagSet()) << id;
    // Unit 3 is not listed, so it has no engine to resync.
    EXPECT_EQ(r.handler.getPitchEngine(3), nullptr);
}

TEST(CenterUnitHandler, ANewEngineTakesTheScaleWithoutHidingTheChangeFromTheOthers)
{
    HandlerRig r;
    r.m.global.loadCenterUnitStateFromString("CT: 100");
    r.run();
    ScaleData::Table table{0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11};
    r.m.scale.publishTable(table);

    r.m.global.loadCenterUnitStateFromString("CT: 100 200");
    // A newly created engine copies the current table as it is built.
    r.handler.updateUnitStates();
    EXPECT_EQ(r.handler.getPitchEngine(2)->getScaleTable(), table);
    EXPECT_TRUE(r.m.scale.scaleTableChanged.load()) << "unit 1 has still to copy it";
}

namespace
{
template <typename T> void setSource(ZuDataModelBase::MyParam<T>& param, int k, int source, float depth)
{
    param.modSource[k] = source;
    param.modDepth[k] = depth;
    // updateModActive runs after both the source and the depth are written, so it sees the final
    // slot.
    param.updateModActive();
}

// Every unit listed, its slots on in mixed modes (bipolar ones among them),
// each level following the slot below and slot 0's a higher one, one unit's
// phase following a slot (its slots render in turn); the units' values, the
// global octave and transpose follow slots.
void setUpSlotsEverywhere(EngineModels& m)
{
    // Lists all fifteen units.
    m.global.loadCenterUnitStateFromString("CT:100 200 300 400 500 600 700 800 900 1000 1100 1200 1300 1400 1500 ");
    for (size_t u = 0; u < (size_t) LfoData::numUnits; ++u)
        for (size_t j = 0; j < (size_t) LfoData::numSlots; ++j)
        {
            auto& s = m.lfo.unitSnaps[u][0][j];
            // k numbers each unit-slot pair. The modes, shapes, rates and weights below are drawn
            // from it by different moduli, so neighbouring slots differ.
            const int k = (int) (u * 8 + j);
            s.pwr = true;
            s.engn = k % 3;
            s.bwf = (k * 3) % 8;
            s.bsahm = (k / 3) % 2;
            s.csync = k % 2 == 0;
            s.ksr.value = 7 + k % 5;
            s.kfr.value = 0.4f + 0.1f * (float) (k % 5);
            s.bbi = k % 3 == 1;
            s.ksm.value = k % 4 == 0 ? 0.3f : 0.0f;
            for (size_t w = 0; w < s.prb.size(); ++w)
                s.prb[w] = 0.1f * (float) ((k + (int) w) % 5);
            s.weightsChanged = true;
            setSource(s.klv, 0, j == 0 ? 5 : (int) j, 0.6f);
        }
    setSource(m.lfo.unitSnaps[6][0][3].kph, 0, 2, 0.5f);
    for (auto& unit : m.pitch.units)
    {
        setSource(unit.snaps[0].tp, 0, 2, 0.8f);
        for (auto& step : unit.snaps[0].steps)
            setSource(step.vel, 0, 4, 0.7f);
    }
    for (auto& unit : m.cc.units)
    {
        unit.snaps[0].tarcc = 20;
        for (auto& step : unit.snaps[0].steps)
            setSource(step.sval, 0, 3, 0.9f);
    }
    for (auto& rack : m.rack.units)
        for (auto& knob : rack.snaps[0].knobs)
        {
            knob.ktarcc = 30;
            setSource(knob.kval, 0, 6, 0.9f);
        }
    for (auto& step : m.octTp.units[0].snaps[0].steps)
        setSource(step.stp, 0, 7, 0.8f);
    setSource(m.global.goct, 0, 8, 0.6f);
    setSource(m.global.gtp, 0, 1, 0.7f);
}
} // namespace

TEST(CenterUnitHandler, SlotsRenderedTogetherPlayWhatEachUnitsSlotsInTurnPlay)
{
    // All units' slots render before the units step, each into its own
    // channels: every unit must read the values it read when each unit's
    // slots filled the shared block in its turn, also what the unit before
    // left there, and the shared block must end as the last unit left it.
    EnginePlayer together, inTurn;
    // Only inTurn switches the mode; together keeps the handler's default.
    inTurn.engine.getUnitHandler().setSlotsRenderedTogether(false);
    for (auto* p : {&together, &inTurn})
    {
        setUpSlotsEverywhere(p->models);
        // The units' engines built now, their draws fixed.
        p->engine.reset();
        for (int id = 1; id <= LfoData::numUnits; ++id)
            if (auto* unit = p->engine.getUnitHandler().getEngine(id))
            {
                // Fixed seeds per unit and per slot, the same in both players, so any difference
                // comes from render order and not from random draws.
                unit->seedRandom(1000 + id);
                for (int j = 0; j < LfoData::numSlots; ++j)
                    unit->getModSlots().getSlotEngine(j).seedRandom(100 * id + j);
            }
    }
    // Twelve sizes, including 1 and odd lengths, are cycled over 400 blocks so that block edges
    // fall at many different phases.
    const int blockSizes[] = {64, 512, 100, 37, 64, 97, 256, 35, 1, 96, 72, 128};
    double ppq = 0.0;
    for (int b = 0; b < 400; ++b)
    {
        const int n = blockSizes[(size_t) b % std::size(blockSizes)];
        // Halfway through, both players resync at once, so the render order is also compared
        // across a resync.
        if (b == 200)
            for (auto* p : {&together, &inTurn})
                p->engine.getUnitHandler().forceAllToResync();
        const auto expected = notesOf(inTurn.play(ppq, n));
        std::vector<std::pair<int, int>> expectedControllers, controllers;
        // Controller messages are gathered as (sample position, value) pairs and compared in
        // order.
        for (const auto m : inTurn.output)
            if (m.getMessage().isController())
                expectedControllers.emplace_back(m.samplePosition, m.getMessage().getControllerValue());
        ASSERT_EQ(notesOf(together.play(ppq, n)), expected) << "block " << b;
        for (const auto m : together.output)
            if (m.getMessage().isController())
                controllers.emplace_back(m.samplePosition, m.getMessage().getControllerValue());
        ASSERT_EQ(controllers, expectedControllers) << "block " << b;
        // The first 8 modulation channels are compared exactly, sample by sample.
        for (int c = 0; c < 8; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(together.modSample(c, i), inTurn.modSample(c, i)) << "block " << b << " channel " << c;
        for (size_t u = 0; u < (size_t) LfoData::numUnits; ++u)
            for (size_t j = 0; j < (size_t) LfoData::numSlots; ++j)
                ASSERT_EQ(together.models.lfo.lastOutputs[u][j].load(), inTurn.models.lfo.lastOutputs[u][j].load())
                    << "unit " << u << " slot " << j << " block " << b;
        // Two quarter notes per second is 120 bpm at 48 kHz. A 64-sample block advances ppq by 64
        // * 2 / 48000, about 0.00267.
        ppq += n * 2.0 / 48000.0;
    }
}
