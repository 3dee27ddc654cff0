// SPDX-License-Identifier: GPL-3.0-or-later
// Host automation that changes nothing must change nothing a listener hears:
// the processor plays four pitch units with a host transport, and a burst of
// writes that set every host parameter to the value it already has leaves
// the MIDI exactly as it was.
#include "ProcessorWait.h"
#include "SteadyHead.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using zutest::SteadyHead;

constexpr int blockSize = 512;

struct Event
{
    int64_t sample = 0;
    std::vector<juce::uint8> bytes;
    bool operator==(const Event& other) const { return sample == other.sample && bytes == other.bytes; }
};

struct Player
{
    Player()
    {
        processor->setPlayHead(&head);
        processor->prepareToPlay(48000.0, blockSize);
    }
    ~Player() { processor->setPlayHead(nullptr); }

    void setHostParam(const char* id, float plainValue)
    {
        const int index = processor->paramProfile.getParamIndexFromString(id);
        ASSERT_GE(index, 0) << id;
        processor->setValueToValueTree(index, plainValue);
    }

    // Four pitch units with their own melodies, one on snapshot B, one on its
    // own channel, one playing chords; velocities moved by each unit's first
    // modulation slot; swing, global octave and transpose, a macro and the
    // scale root away from their defaults.
    void buildState()
    {
        setHostParam("p1m12_snp", 1.0f);
        ASSERT_TRUE(zutest::settle(*processor));

        const char* units = "CT:100 200 300 400 ";
        processor->mainTree.setProperty("ctstate", units, nullptr);
        processor->globalData.loadCenterUnitStateFromString(units);
        auto seqmain = processor->paramTree.getChildWithName("seqmain");
        for (int u = 1; u <= 4; ++u)
        {
            auto unit = seqmain.getChildWithName("ptchsq" + juce::String(u));
            const auto prefix = "p1m1" + juce::String(u) + "_";
            for (int k = 1; k <= 16; ++k)
            {
                const auto step = juce::String(k);
                unit.setProperty(prefix + "pch" + step, (k * 5 + u * 2) % 13, nullptr);
                unit.setProperty(prefix + "vel" + step + "_ms1", 1, nullptr);
                unit.setProperty(prefix + "vel" + step + "_md1", 0.6, nullptr);
            }
        }

        setHostParam("p0_swing", 0.3f);
        setHostParam("p0_goct", 1.0f);
        setHostParam("p0_gtp", 3.0f);
        setHostParam("p7_macro2", 0.37f);
        setHostParam("p8_scale_root", 2.0f);
        setHostParam("p9_chordtar2", 1.0f);
        setHostParam("p1m13_ch", 5.0f);
        ASSERT_TRUE(zutest::settle(*processor));
    }

    void play(int numBlocks)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            juce::MidiBuffer midi;
            processor->processBlock(audio, midi);
            for (const auto m : midi)
                events.push_back({head.sample + m.samplePosition, {m.data, m.data + m.numBytes}});
            head.sample += blockSize;
        }
    }

    // Every host parameter written with the value it holds: through the
    // parameter, as a host or the editor writes it, and straight to the
    // listener, as the parameter state calls it for a first write even when
    // the value stays.
    void writeEveryParameterUnchanged()
    {
        for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
        {
            const auto id = processor->paramProfile.getParamID(i);
            auto* param = processor->paramState.getParameter(id);
            ASSERT_NE(param, nullptr) << id;
            param->setValueNotifyingHost(param->getValue());
            processor->parameterChanged(id, processor->paramState.getRawParameterValue(id)->load());
        }
    }

    std::unique_ptr<ZumiraboxAudioProcessor> processor = std::make_unique<ZumiraboxAudioProcessor>();
    SteadyHead head;
    juce::AudioBuffer<float> audio{2, blockSize};
    std::vector<Event> events;
};
} // namespace

TEST(AutomationPlayback, WritingEveryParameterItsOwnValueLeavesTheMidiUnchanged)
{
    Player reference, automated;
    reference.buildState();
    automated.buildState();

    // Bursts on the first block, mid-play and on a block that starts a step.
    constexpr int burstBlocks[] = {0, 37, 94, 188};
    int played = 0;
    for (const int at : burstBlocks)
    {
        reference.play(at - played);
        automated.play(at - played);
        played = at;
        automated.writeEveryParameterUnchanged();
        // Whatever the writes handed to the message thread is carried out.
        ASSERT_TRUE(zutest::settle(*automated.processor));
    }
    reference.play(400 - played);
    automated.play(400 - played);

    ASSERT_GT(reference.events.size(), 100u) << "the units play";
    ASSERT_EQ(automated.events.size(), reference.events.size());
    for (size_t i = 0; i < reference.events.size(); ++i)
        ASSERT_TRUE(automated.events[i] == reference.events[i])
            << "event " << i << " at sample " << reference.events[i].sample;
}

TEST(AutomationPlayback, ANewSnapshotStillSwitchesAfterWritesOfTheCurrentOne)
{
    Player p;
    p.buildState();
    p.play(10);
    p.writeEveryParameterUnchanged();
    ASSERT_TRUE(zutest::settle(*p.processor));

    auto& processor = *p.processor;
    for (const int snapshot : {3, 0})
    {
        p.setHostParam("p1m11_snp", (float) snapshot);
        ASSERT_TRUE(zutest::settle(processor));
        EXPECT_EQ(processor.currentSnapshotOfUnit(1), snapshot);
        EXPECT_EQ(processor.liveSnapshotOfUnit(1), snapshot) << "the trees switched";
        p.play(2);
    }
    EXPECT_EQ(processor.currentSnapshotOfUnit(2), 1) << "the other units stay where they were";
    EXPECT_EQ(processor.liveSnapshotOfUnit(2), 1);
}
