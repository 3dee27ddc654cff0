// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI input filter: chord note entry, keyboard transpose, MIDI learn and
// learnt controllers, and the block's MIDI thru.
#include "ProcessorWait.h"

#include <gtest/gtest.h>

#if ZU_COUNTS_ALLOCATIONS
#include "AllocationCounter.h"
#endif

namespace
{
using zutest::pumpUntil;

struct MidiInput : ::testing::Test
{
    void SetUp() override
    {
        processor = std::make_unique<ZumiraboxAudioProcessor>();
        processor->prepareToPlay(48000.0, 256);
    }

    // Runs one block with the given events and returns what leaves the plug-in.
    juce::MidiBuffer run(std::initializer_list<std::pair<juce::MidiMessage, int>> events, int numSamples = 256)
    {
        juce::MidiBuffer midi;
        for (const auto& [message, position] : events)
            midi.addEvent(message, position);
        juce::AudioBuffer<float> audio(2, numSamples);
        processor->processBlock(audio, midi);
        return midi;
    }

    float param(const char* id)
    {
        float v = 0.0f;
        processor->getValueFromValueTree(v, processor->paramProfile.getParamIndexFromString(id));
        return v;
    }

    std::unique_ptr<ZumiraboxAudioProcessor> processor;
};

juce::MidiMessage noteOn(int key)
{
    return juce::MidiMessage::noteOn(1, key, (juce::uint8) 100);
}
juce::MidiMessage cc(int number, int value)
{
    return juce::MidiMessage::controllerEvent(1, number, value);
}
} // namespace

// With thru off, the note and the controller are both consumed, so the block hands nothing back to
// the host.
TEST_F(MidiInput, ThruOffGivesOnlyEngineOutputThruOnPassesEverything)
{
    // Each event is placed at its own sample position (3 and 4), so the later event count shows
    // whether both survived rather than one replacing the other.
    auto out = run({{noteOn(60), 3}, {cc(7, 10), 4}});
    EXPECT_TRUE(out.isEmpty());

    processor->globalData.midiThru = true;
    processor->chordNoteTarget = 2; // even notes taken for chords pass through
    out = run({{noteOn(60), 3}, {cc(7, 10), 4}});
    EXPECT_EQ(out.getNumEvents(), 2);

    // A block of 0 samples leaves the host's MIDI as it came.
    processor->globalData.midiThru = false;
    juce::MidiBuffer midi;
    midi.addEvent(noteOn(61), 0);
    // A two-channel buffer with zero samples is the case under test; the MIDI buffer is checked in
    // place after processBlock.
    juce::AudioBuffer<float> empty(2, 0);
    processor->processBlock(empty, midi);
    EXPECT_EQ(midi.getNumEvents(), 1);
}

TEST_F(MidiInput, ChordNoteEntryTakesNoteOnsAwayFromTheEngine)
{
    // A chordNoteTarget of 3 sends note-ons to the chord capture; every note-on is kept in arrival
    // order, including the repeated 64, while the note-off adds nothing.
    processor->chordNoteTarget = 3;
    run({{noteOn(60), 0}, {noteOn(64), 1}, {noteOn(67), 2}, {noteOn(64), 3}, {juce::MidiMessage::noteOff(1, 60), 4}});
    EXPECT_EQ(processor->globalData.capturedChordNotes.takeAll(), juce::Array<int>({60, 64, 67, 64}));
}

TEST_F(MidiInput, KeyboardTransposeRecordsKeysInsideTwoOctaves)
{
    // Keyboard transpose needs both midiTp on and a base key; with midiTpNote 48 the test expects
    // keys 48 to 72 inclusive to be recorded.
    processor->globalData.midiTp = true;
    processor->midiTpNote = 48;
    // Keys 47 and 73 fall just outside the 48 to 72 range, so only 48, 60 and 72 leave records; in
    // these records the third element equals the event's sample position.
    run({{noteOn(47), 0}, {noteOn(48), 1}, {noteOn(60), 2}, {noteOn(72), 3}, {noteOn(73), 4}});
    ASSERT_EQ(processor->inputNoteRecords.size(), 3u);
    EXPECT_EQ(processor->inputNoteRecords[0], std::make_tuple(48, 1, 1, 0));
    EXPECT_EQ(processor->inputNoteRecords[2], std::make_tuple(72, 1, 3, 0));
    EXPECT_TRUE(pumpUntil([&] { return param("p0_gtp") == 12.0f; })) << "the last key wins";
    // Once the parameter has reached its value, the transpose queue is expected to be drained.
    EXPECT_TRUE(processor->keyTransposeQueue.isEmpty());

    processor->globalData.midiTp = false;
    run({{noteOn(60), 0}});
    // With midiTp off, the next block leaves no records, so records from an earlier block do not
    // outlive it.
    EXPECT_TRUE(processor->inputNoteRecords.empty());
}

TEST_F(MidiInput, LearnThenControlAParameter)
{
    auto& p = *processor;
    // Controller 5 already holds the same parameter id, so the learn below can show that older
    // mappings for that id are dropped.
    p.midiMap[5] = "p1m11_snp"; // an older duplicate from the settings file

    p.startMidiLearn("p1m11_snp");
    EXPECT_TRUE(p.learnArmed.load());
    // The first controller message while learning is armed is taken as the mapping and disarms
    // learning.
    run({{cc(20, 99), 0}});
    EXPECT_FALSE(p.learnArmed.load());
    EXPECT_EQ(param("p1m11_snp"), 0.0f) << "the learning message's value is not applied";
    EXPECT_TRUE(pumpUntil([&] { return p.midiMap[20] == "p1m11_snp"; }));
    EXPECT_TRUE(p.midiMap[5].isEmpty()) << "a parameter keeps only its newest controller";
    EXPECT_TRUE(p.getSettingFileLocation().existsAsFile()) << "the settings are saved";

    // 127 gives H at once in the unit's pending snapshot, the host value follows.
    run({{cc(20, 127), 0}});
    // Snapshot indices here run from 0 to 7, and -1 means no snapshot is pending.
    EXPECT_EQ(p.pitchSeqData.units[0].pendingSnapshot.load(), 7);
    EXPECT_TRUE(pumpUntil([&] { return param("p1m11_snp") == 7.0f; }));
    // settle lets the pending switch be applied, after which the unit's pendingSnapshot returns to
    // -1.
    ASSERT_TRUE(zutest::settle(p));
    EXPECT_EQ(p.pitchSeqData.units[0].pendingSnapshot.load(), -1) << "the switch clears it";

    // Two values for the same controller in one block (positions 0 and 5); only the later 64
    // decides the snapshot.
    run({{cc(20, 10), 0}, {cc(20, 64), 5}});
    EXPECT_EQ(p.pitchSeqData.units[0].pendingSnapshot.load(), 4) << "the last value of a block counts";
    EXPECT_TRUE(pumpUntil([&] { return param("p1m11_snp") == 4.0f; }));

    p.midiUnLearn("p1m11_snp");
    EXPECT_TRUE(p.midiMap[20].isEmpty());
    run({{cc(20, 0), 0}});
    // Pumping for a while gives any stray change time to land before the value is checked.
    zutest::pumpFor(200);
    EXPECT_EQ(param("p1m11_snp"), 4.0f) << "unlearnt: the controller moves nothing";
}

TEST_F(MidiInput, LearntRackSnapshotSetsOnlyThatRack)
{
    auto& p = *processor;
    p.startMidiLearn("p5m52_snp");
    // The first message, value 1, only completes the learn for p5m52_snp; the second, 127, drives
    // rack unit 1's pending snapshot.
    run({{cc(21, 1), 0}});
    run({{cc(21, 127), 0}});
    EXPECT_EQ(p.ccRackData.units[1].pendingSnapshot.load(), 7);
    // No CC sequencer unit takes the change, although the rack and those sequencers both have
    // pending snapshots.
    for (int u = 0; u < 4; ++u)
        EXPECT_EQ(p.ccSeqData.units[(size_t) u].pendingSnapshot.load(), -1);
}

// Events are read as long as they are: a note or controller cut short is
// left out, and a system exclusive message of any length is passed over.
TEST_F(MidiInput, NotesAndControllersCutShortAreLeftOut)
{
    auto& p = *processor;
    // Three short raw events: a lone note-on status byte, a note-on missing its velocity, and a
    // controller missing its value.
    const juce::uint8 statusOnly[] = {0x90};
    const juce::uint8 noVelocity[] = {0x90, 60};
    const juce::uint8 noValue[] = {0xb0, 20};
    // A 4000-byte system exclusive message framed by 0xf0 and 0xf7, with filler bytes in between.
    std::vector<juce::uint8> sysex(4000, 0x11);
    sysex.front() = 0xf0;
    sysex.back() = 0xf7;
    // play adds the raw events at positions 0, 1 and so on, then the sysex, then one well-formed
    // message last, so that message is seen only if the filter steps correctly past everything
    // before it.
    const auto play = [&](std::initializer_list<std::pair<const juce::uint8*, int>> raw, const juce::MidiMessage& last)
    {
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& [data, size] : raw)
            midi.addEvent(data, size, position++);
        midi.addEvent(sysex.data(), (int) sysex.size(), position++);
        midi.addEvent(last, position);
        juce::AudioBuffer<float> audio(2, 256);
        p.processBlock(audio, midi);
    };

    p.chordNoteTarget = 3;
    play({{statusOnly, 1}, {noVelocity, 2}}, noteOn(64));
    // Only 64 is captured: the two cut-short note-ons yield no notes.
    EXPECT_EQ(p.globalData.capturedChordNotes.takeAll(), juce::Array<int>({64}));
    p.chordNoteTarget = -1;

    p.startMidiLearn("p1m11_snp");
    // The cut-short controller 20 must not be learnt; the complete controller 21 after the sysex
    // is.
    play({{noValue, 2}}, cc(21, 1));
    EXPECT_TRUE(pumpUntil([&] { return p.midiMap[21] == "p1m11_snp"; }));
    EXPECT_TRUE(p.midiMap[20].isEmpty());
}

// A system exclusive message is as long as the host makes it: the filter
// reads it where it lies, and a block that carries one allocates nothing.
TEST_F(MidiInput, ABlockWithALongSystemExclusiveMessageAllocatesNothing)
{
#if ZU_COUNTS_ALLOCATIONS
    std::vector<juce::uint8> sysex(4000, 0x11);
    sysex.front() = 0xf0;
    sysex.back() = 0xf7;
    juce::AudioBuffer<float> audio(2, 256);
    juce::MidiBuffer midi;
    // Reserving 16384 bytes up front lets each refill of the buffer in play fit without growing it
    // inside the counted block.
    midi.ensureSize(16384);
    const auto play = [&](bool counted)
    {
        midi.clear();
        midi.addEvent(sysex.data(), (int) sysex.size(), 0);
        midi.addEvent(noteOn(60), 1);
        midi.addEvent(cc(7, 100), 2);
        if (!counted)
        {
            processor->processBlock(audio, midi);
            return zubench::AllocationCounts{};
        }
        zubench::ScopedAllocationCount counting;
        processor->processBlock(audio, midi);
        return counting.countsSoFar();
    };
    // Three uncounted blocks run first, so any first-use allocations happen before counting
    // starts.
    for (int i = 0; i < 3; ++i)
        play(false);
    EXPECT_EQ(play(true).total(), 0u);
#else
    GTEST_SKIP() << "allocations are not counted under a sanitizer";
#endif
}
