// SPDX-License-Identifier: GPL-3.0-or-later
// Modulation slots through the processor with a playing host: a slot moves a
// pitch unit's notes, and switching it off brings them back.
#include "PluginProcessor.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;
constexpr double beatsPerBlock = blockSize * 2.0 / sampleRate; // 120 bpm

struct Player
{
    Player()
    {
        processor.setPlayHead(&head);
        processor.prepareToPlay(sampleRate, blockSize);
        processor.mainTree.setProperty("ctstate", "CT:100 ", nullptr);
        processor.globalData.loadCenterUnitStateFromString("CT:100 ");
    }
    ~Player() { processor.setPlayHead(nullptr); }

    juce::ValueTree unitNode() { return processor.paramTree.getChildWithName("seqmain").getChildWithName("ptchsq1"); }
    juce::ValueTree slotNode()
    {
        return processor.paramTree.getChildWithName("modmain").getChildWithName("ptchsq1mod").getChildWithName("mod1");
    }
    void setUnit(const char* key, float v) { unitNode().setProperty(juce::String("p1m11_") + key, v, nullptr); }
    void setSlot(const char* key, float v) { slotNode().setProperty(juce::String("p6m111_") + key, v, nullptr); }

    // Plays one block; returns the note-ons with the beat they start on.
    std::vector<std::pair<double, int>> block()
    {
        juce::AudioBuffer<float> audio(2, blockSize);
        juce::MidiBuffer midi;
        processor.processBlock(audio, midi);
        std::vector<std::pair<double, int>> notes;
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                notes.emplace_back(head.ppq.load() + m.samplePosition * 2.0 / sampleRate,
                                   m.getMessage().getNoteNumber());
        head.ppq = head.ppq.load() + beatsPerBlock;
        return notes;
    }

    // The pitches of the notes played over the next n blocks.
    std::set<int> pitchesOver(int n)
    {
        std::set<int> pitches;
        for (int b = 0; b < n; ++b)
            for (const auto& [beat, note] : block())
                pitches.insert(note);
        return pitches;
    }

    ZumiraboxAudioProcessor processor;
    PlayingHead head;
};

// A step per beat, and the unit's transpose following slot 1 at full depth:
// a square, synced to two beats a cycle (one beat high, one low), a quarter
// cycle ahead so that each beat's note reads the middle of its half.
void squareOnTranspose(Player& p)
{
    p.setUnit("sclk", 9.0f);
    p.setSlot("pwr", 1.0f);
    p.setSlot("engn", 0.0f);
    p.setSlot("bwf", 5.0f);
    p.setSlot("csync", 1.0f);
    p.setSlot("ksr", 8.0f);
    p.setSlot("kph", 0.25f);
    p.setUnit("tp_ms1", 1.0f);
    p.setUnit("tp_md1", 1.0f);
}
} // namespace

TEST(ModulationSlots, ASquareSlotAlternatesThePitchBeatByBeatUntilSwitchedOff)
{
    Player p;
    squareOnTranspose(p);

    std::map<int, int> pitchByBeat;
    for (int b = 0; b < 950; ++b) // about twenty beats
        for (const auto& [beat, note] : p.block())
            pitchByBeat[(int) std::lround(beat)] = note;
    ASSERT_GE(pitchByBeat.size(), 16u);
    std::set<int> pitches;
    for (const auto& [beat, note] : pitchByBeat)
    {
        pitches.insert(note);
        const auto next = pitchByBeat.find(beat + 1);
        const auto afterNext = pitchByBeat.find(beat + 2);
        EXPECT_TRUE(next == pitchByBeat.end() || next->second != note) << "beat " << beat;
        EXPECT_TRUE(afterNext == pitchByBeat.end() || afterNext->second == note) << "beat " << beat;
    }
    ASSERT_EQ(pitches.size(), 2u);
    const int low = *pitches.begin();
    EXPECT_EQ(*pitches.rbegin(), low + 12);

    // Switched off: the slot's channel is 0 from the next block on, so every
    // later note is the unmodulated one.
    p.setSlot("pwr", 0.0f);
    EXPECT_EQ(p.pitchesOver(300), std::set<int>{low}); // six beats
}

TEST(ModulationSlots, EditsOfASlotInTheTreesAreHeardFromTheNextBlock)
{
    // The slot works out what it plays from its record only when the record
    // was written: edits as the editor makes them must reach it.
    Player p;
    squareOnTranspose(p);
    const auto both = p.pitchesOver(300); // six beats
    ASSERT_EQ(both.size(), 2u);
    const int low = *both.begin();

    p.setSlot("klv", 0.0f); // level 0: the square no longer moves the pitch
    EXPECT_EQ(p.pitchesOver(300), std::set<int>{low});
    p.setSlot("klv", 1.0f);
    EXPECT_EQ(p.pitchesOver(300), both);
    // A ramp: one of the two beats reads it a quarter up, between the
    // square's two pitches.
    p.setSlot("bwf", 2.0f);
    const auto ramp = p.pitchesOver(300);
    EXPECT_TRUE(std::any_of(ramp.begin(), ramp.end(), [&](int note) { return note > low && note < low + 12; }));
}
