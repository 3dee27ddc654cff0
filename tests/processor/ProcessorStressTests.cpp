// SPDX-License-Identifier: GPL-3.0-or-later
// The audio thread plays while another thread automates parameters and
// snapshots and the message thread carries out the switches. However the
// threads interleave, every block's output stays well formed, no note is
// left sounding once the transport stops, and the models end equal to the
// trees. Run it under ThreadSanitizer too (the "tsan" preset) to check the
// hand-offs for races.
#include "MessagePump.h"
#include "ModelTreeCompare.h"
#include "SnapshotEdits.h"
#include "PluginProcessor.h"
#include "ProcessorTestHelpers.h"
#include "ProcessorWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr double beatsPerBlock = blockSize * 2.0 / 48000.0; // 120 bpm
// 16 s of song: each unit plays a few hundred steps. A count of blocks, not
// a time, so that a slow machine or a sanitizer stresses as much.
constexpr int playedBlocks = 3000;
constexpr int stoppedBlocks = 4;

// What the blocks hand the host, checked block by block on the thread that
// plays them and read once that thread has ended.
struct OutputCheck
{
    int eventsOutsideTheBlock = 0;
    int eventsOutOfOrder = 0;
    int nonFiniteSamples = 0;
    int noteOns = 0;
    // Keys sounding, by channel. A note-off ends its key, as a synth takes it:
    // a unit that starts a key another unit holds takes that note over, with
    // no note-off for the first.
    std::array<std::array<bool, 128>, 17> sounding{};

    void check(const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
    {
        const int n = audio.getNumSamples();
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < n; ++i)
                if (!std::isfinite(audio.getSample(ch, i)))
                    ++nonFiniteSamples;

        int previous = 0;
        for (const auto event : midi)
        {
            if (event.samplePosition < 0 || event.samplePosition >= n)
                ++eventsOutsideTheBlock;
            if (event.samplePosition < previous)
                ++eventsOutOfOrder;
            previous = event.samplePosition;

            const auto message = event.getMessage();
            if (!message.isNoteOnOrOff())
                continue;
            sounding[(size_t) message.getChannel()][(size_t) message.getNoteNumber()] = message.isNoteOn();
            if (message.isNoteOn())
                ++noteOns;
        }
    }

    int numSounding() const
    {
        int n = 0;
        for (const auto& keys : sounding)
            n += (int) std::count(keys.begin(), keys.end(), true);
        return n;
    }

    std::string notesLeftOn() const
    {
        std::string left;
        for (size_t ch = 0; ch < sounding.size(); ++ch)
            for (size_t key = 0; key < 128; ++key)
                if (sounding[ch][key])
                    left += " channel " + std::to_string(ch) + " key " + std::to_string(key) + ";";
        return left;
    }
};

// A host's buffer holds whatever it held before: the block must leave only
// numbers in it.
void fillWithNaN(juce::AudioBuffer<float>& audio)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill(audio.getWritePointer(ch), std::numeric_limits<float>::quiet_NaN(),
                                          audio.getNumSamples());
}
} // namespace

TEST(ProcessorStress, AutomationWhilePlayingLeavesWellFormedOutputNoNoteOnAndModelsEqualToTrees)
{
    ZumiraboxAudioProcessor processor;
    PlayingHead head;
    processor.setPlayHead(&head);
    processor.prepareToPlay(48000.0, blockSize);
    const char* units = "CT:100 200 300 400 500 900 1300 1400 ";
    processor.mainTree.setProperty("ctstate", units, nullptr);
    processor.globalData.loadCenterUnitStateFromString(units);
    // Snapshots that differ, so that a switch changes what the units play.
    ASSERT_TRUE(zutest::editEverySnapshot(processor, 5));

    OutputCheck output;
    juce::AudioBuffer<float> audio(2, blockSize);
    juce::MidiBuffer midi;
    const auto playBlock = [&](int b)
    {
        fillWithNaN(audio);
        midi.clear();
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 20, b % 128), 0);
        processor.processBlock(audio, midi);
        output.check(audio, midi);
    };

    // The two threads pace each other by counts, not by time: the automation
    // changes a random parameter and a random unit's snapshot whenever a block
    // has been played since its last change, and the audio thread lets it
    // fall no more than changeSpacing blocks behind, so that the changes
    // spread over the whole song however the threads are scheduled.
    constexpr int changeSpacing = 8;
    std::atomic<int> blocks{0}, changes{0};
    std::thread audioThread(
        [&]
        {
            for (int b = 0; b < playedBlocks; ++b)
            {
                while (changes.load() < b / changeSpacing)
                    std::this_thread::yield();
                playBlock(b);
                head.ppq = head.ppq.load() + beatsPerBlock;
                blocks.store(b + 1);
            }
        });

    std::thread automation(
        [&]
        {
            std::mt19937 rng(1234);
            std::uniform_int_distribution<int> index(0, 98);
            std::uniform_real_distribution<float> value(0.0f, 1.0f);
            auto params = processor.getParameters();
            for (int seen = 0;;)
            {
                const int played = blocks.load();
                if (played == playedBlocks)
                    break;
                if (played == seen && changes.load() > played / changeSpacing)
                {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    continue;
                }
                seen = played;
                params[index(rng)]->setValueNotifyingHost(value(rng));
                params[processor.kindSnapParamIndex[index(rng) % 5][0]]->setValueNotifyingHost(value(rng));
                changes.fetch_add(1);
            }
        });

    // The message thread runs its switches and timers meanwhile.
    const bool played = zutest::pumpUntil([&] { return blocks.load() == playedBlocks; }, 600000);
    audioThread.join();
    automation.join();
    ASSERT_TRUE(played);
    ASSERT_TRUE(zutest::settle(processor));

    // Whatever the automation left, the stop must find a note to end: unmuted,
    // with every pitch unit on, the song plays on (four bars at the most)
    // until one sounds.
    const auto setHostParam = [&](const juce::String& id, float value)
    { processor.getParameters()[processor.paramProfile.getParamIndexFromString(id)]->setValueNotifyingHost(value); };
    setHostParam("p0_midimute", 0.0f);
    for (int index = 0; index < zu::units::unitsOfKind[zu::units::pitch]; ++index)
        setHostParam(zu::units::unitPrefix(zu::units::pitch, index) + "pwr", 1.0f);
    constexpr int blocksPerBar = 4 * 24000 / blockSize;
    int sounding = 0;
    for (int b = playedBlocks; sounding == 0 && b < playedBlocks + 4 * blocksPerBar; ++b)
    {
        playBlock(b);
        head.ppq = head.ppq.load() + beatsPerBlock;
        sounding = output.numSounding();
    }
    ASSERT_GT(sounding, 0) << "a note sounds as the transport stops";

    head.playing = false;
    for (int b = 0; b < stoppedBlocks; ++b)
        playBlock(b);

    EXPECT_EQ(output.nonFiniteSamples, 0);
    EXPECT_EQ(output.eventsOutsideTheBlock, 0);
    EXPECT_EQ(output.eventsOutOfOrder, 0);
    EXPECT_GT(output.noteOns, 100) << "the units played";
    EXPECT_EQ(output.notesLeftOn(), "");
    EXPECT_EQ(zutest::modelsAgainstTrees(processor), "");
    processor.setPlayHead(nullptr);
}
