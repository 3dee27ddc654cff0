// SPDX-License-Identifier: GPL-3.0-or-later
// The state holds whatever the host does: damaged documents are refused before
// any recursive parser reads them, host threads save and load while the
// message thread edits and the audio thread plays, and no snapshot is lost or
// misplaced on the way.
#include "ModelTreeCompare.h"
#include "ProcessorTestHelpers.h"
#include "ProcessorWait.h"
#include "StateChunks.h"
#include "ZuTreeAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <system_error>
#include <thread>

namespace
{
using zutest::load;
using zutest::modelsAgainstTrees;
using zutest::save;
using zutest::settle;

void setParam(ZumiraboxAudioProcessor& p, const char* id, float v)
{
    p.setValueToValueTree(p.paramProfile.getParamIndexFromString(id), v);
}

float param(ZumiraboxAudioProcessor& p, const char* id)
{
    float v = 0.0f;
    p.getValueFromValueTree(v, p.paramProfile.getParamIndexFromString(id));
    return v;
}

juce::ValueTree live(ZumiraboxAudioProcessor& p, const char* unit)
{
    return p.paramTree.getChildWithName("seqmain").getChildWithName(unit);
}

// A host chunk holding the text as JUCE frames it.
juce::MemoryBlock chunkOfText(const juce::String& text)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out(chunk, false);
    out.writeInt(0x21324356);
    out.writeInt((int) text.getNumBytesAsUTF8());
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte(0);
    return chunk;
}

juce::String nested(int depth)
{
    return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth);
}

// Runs what a host does on a thread of its own while the message thread
// goes on with its messages, as it does in a host.
template <class Fn> bool onHostThread(Fn&& fn)
{
    std::atomic<bool> done{false};
    std::thread host(
        [&]
        {
            fn();
            done = true;
        });
    const bool finished = zutest::pumpUntil([&] { return done.load(); }, 120000);
    host.join();
    return finished;
}

// Every unit with edits in several snapshots, so that the document holds
// stored snapshots of every kind besides the live trees.
void editEverySnapshot(ZumiraboxAudioProcessor& p, unsigned seed)
{
    std::mt19937 rng(seed);
    for (int round = 0; round < 4; ++round)
    {
        for (int kind = 0; kind < 5; ++kind)
            for (int index = 0; index < zu::units::unitsOfKind[(size_t) kind]; ++index)
                p.setValueToValueTree(p.kindSnapParamIndex[kind][index], (float) (rng() % 8));
        ASSERT_TRUE(settle(p));
        for (int i = 0; i < 60; ++i)
            zutest::randomEdit(p, rng);
        // Step 1 of every unit and knob 1 of every rack, away from its default.
        for (int kind = 0; kind < 5; ++kind)
            for (int index = 0; index < zu::units::unitsOfKind[(size_t) kind]; ++index)
            {
                auto node = p.paramTree.getChildWithName("seqmain").getChildWithName(zu::units::nodeName(kind, index));
                const auto prefix = zu::units::unitPrefix(kind, index);
                for (const auto* key : {"pch1", "sval1", "stp1", "kval1"})
                    if (const juce::Identifier id(prefix + key); node.hasProperty(id))
                        node.setProperty(id, 1 + (int) (rng() % 5), nullptr);
            }
    }
}

// What snapshot s of a unit holds for one property: the live trees for the
// snapshot the trees hold, the stored snapshot otherwise.
juce::var snapshotValue(ZumiraboxAudioProcessor& p, const char* unit, const char* key, int s)
{
    if (s == p.liveSnapshotOfUnit(1))
        return live(p, unit).getProperty(key);
    return p.snapTree.getChildWithName(unit).getChildWithName("snap" + juce::String(s + 1)).getProperty(key);
}
} // namespace

TEST(StateSafety, DocumentsNestedDeeperThanAnyStateAreRefusedUnchanged)
{
    ZumiraboxAudioProcessor p;
    setParam(p, "p0_gch", 5.0f);
    live(p, "ptchsq1").setProperty("p1m11_pch1", 7, nullptr);
    const auto before = save(p);

    const juce::String head = "<?xml version=\"1.0\"?>\n<ZUMIRA8 pluginVersion=\"1.1.82\" p0_gch=\"9\">";
    const juce::String texts[] = {
        head + nested(30000) + "</ZUMIRA8>",
        head + "<param>" + nested(200) + "</param></ZUMIRA8>",
        // Entities expand recursively in JUCE's parser, one of them without end.
        "<!DOCTYPE ZUMIRA8 [<!ENTITY e \"&e;\">]>" + head + "<param p9=\"&e;\"/></ZUMIRA8>",
    };
    for (const auto& text : texts)
    {
        load(p, chunkOfText(text));
        EXPECT_EQ(param(p, "p0_gch"), 5.0f);
        EXPECT_EQ(save(p), before);
    }

    // A document as deep as a state gets is still read.
    load(p, chunkOfText(head + "<param>" + nested(20) + "</param></ZUMIRA8>"));
    EXPECT_EQ(param(p, "p0_gch"), 9.0f);
}

TEST(StateSafety, ASettingsFileNestedTooDeepReadsAsNoSettingsAndIsReplacedWhole)
{
    ZumiraboxAudioProcessor first;
    const auto file = first.getSettingFileLocation();
    ASSERT_TRUE(file.getParentDirectory().createDirectory());

    // Nested elements, and nested text that a value would hand on to the parser.
    const auto escaped = juce::String::repeatedString("&lt;a&gt;", 40000);
    const juce::String bodies[] = {
        "<PROPERTIES>" + nested(40000) + "</PROPERTIES>",
        "<PROPERTIES><VALUE name=\"deep\" val=\"" + escaped + "\"/></PROPERTIES>",
    };
    for (const auto& body : bodies)
    {
        ASSERT_TRUE(file.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body));
        ZumiraboxAudioProcessor p;
        p.skinMode = 1;
        p.updateAndSaveSettingFile();
        ZumiraboxAudioProcessor after;
        EXPECT_EQ(after.skinMode, 1);
    }
    file.deleteFile();
}

TEST(StateSafety, LoadsUnderSnapshotAutomationNeverMisplaceASnapshot)
{
    // The song: pitch unit 1 holds s + 1 in step 1 of snapshot s.
    ZumiraboxAudioProcessor source;
    for (int s = 0; s < 8; ++s)
    {
        setParam(source, "p1m11_snp", (float) s);
        ASSERT_TRUE(settle(source));
        live(source, "ptchsq1").setProperty("p1m11_pch1", s + 1, nullptr);
    }
    setParam(source, "p1m11_snp", 2.0f);
    ASSERT_TRUE(settle(source));
    const auto song = save(source);

    ZumiraboxAudioProcessor p;
    auto* snapshot = p.getParameters()[p.kindSnapParamIndex[0][0]];
    int misplaced = 0;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::atomic<bool> loading{true};
        std::thread automation(
            [&]
            {
                std::mt19937 rng((unsigned) attempt);
                while (loading.load())
                    snapshot->setValueNotifyingHost((float) (rng() % 8) / 7.0f);
            });
        const bool loaded = onHostThread([&] { load(p, song); });
        loading = false;
        automation.join();
        ASSERT_TRUE(loaded);
        // Every switch the automation asked for is carried out.
        ASSERT_TRUE(zutest::pumpUntil(
            [&]
            { return !p.hasPendingSwitches() && !p.isTimerRunning(ZumiraboxAudioProcessor::snapshotSwitchTimer); }));

        for (int s = 0; s < 8; ++s)
            if ((int) snapshotValue(p, "ptchsq1", "p1m11_pch1", s) != s + 1)
            {
                ++misplaced;
                break;
            }
        ASSERT_EQ(modelsAgainstTrees(p), "") << "attempt " << attempt;
    }
    EXPECT_EQ(misplaced, 0);
}

TEST(StateSafety, AnEditRightAfterASwitchBelongsToTheSnapshotOnScreen)
{
    ZumiraboxAudioProcessor p;
    // The switch to B is asked for; before the trees switch, the user edits A.
    setParam(p, "p1m11_snp", 1.0f);
    live(p, "ptchsq1").setProperty("p1m11_pch1", 5, nullptr);
    live(p, "ptchsq1").setProperty("p1m11_vel1", 64.0, nullptr);
    ASSERT_TRUE(settle(p));

    EXPECT_EQ(p.liveSnapshotOfUnit(1), 1);
    const auto storedA = p.snapTree.getChildWithName("ptchsq1").getChildWithName("snap1");
    EXPECT_EQ((int) storedA.getProperty("p1m11_pch1"), 5);
    EXPECT_EQ(p.pitchSeqData.units[0].snaps[0].steps[0].pch.value.load(), 5);
    EXPECT_EQ(p.pitchSeqData.units[0].snaps[1].steps[0].pch.value.load(), 0);
    EXPECT_EQ(modelsAgainstTrees(p), "");

    // Back on A the edit is there, in the trees and in what plays.
    setParam(p, "p1m11_snp", 0.0f);
    ASSERT_TRUE(settle(p));
    EXPECT_EQ((int) live(p, "ptchsq1").getProperty("p1m11_pch1"), 5);
    EXPECT_EQ(modelsAgainstTrees(p), "");
}

TEST(StateSafety, ABurstOfSwitchesOnEveryUnitEndsOnTheNewestOfEach)
{
    ZumiraboxAudioProcessor p;
    std::array<int, zu::units::numUnits> newest{};
    const bool done = onHostThread(
        [&]
        {
            std::mt19937 rng(7);
            auto params = p.getParameters();
            for (int i = 0; i < 1000; ++i)
            {
                const int unit = (int) (rng() % (unsigned) zu::units::numUnits);
                const int s = (int) (rng() % 8);
                const int kind = zu::units::kindOf(unit + 1);
                const int index = zu::units::indexOf(unit + 1);
                params[p.kindSnapParamIndex[kind][index]]->setValueNotifyingHost((float) s / 7.0f);
                newest[(size_t) unit] = s;
            }
        });
    ASSERT_TRUE(done);
    ASSERT_TRUE(settle(p));
    for (int unit = 1; unit <= zu::units::numUnits; ++unit)
        EXPECT_EQ(p.liveSnapshotOfUnit(unit), newest[(size_t) unit - 1]) << "unit " << unit;
    EXPECT_EQ(modelsAgainstTrees(p), "");
}

TEST(StateSafety, InitialiseAllResetsUnitsOnAnySnapshotInEverySnapshot)
{
    ZumiraboxAudioProcessor p;
    const auto seqMain = p.paramTree.getChildWithName("seqmain");
    // Every unit on one of B..H, with edited values stored in A and live.
    for (int unit = 1; unit <= zu::units::numUnits; ++unit)
    {
        const int kind = zu::units::kindOf(unit);
        const int index = zu::units::indexOf(unit);
        auto node = seqMain.getChildWithName(zu::units::nodeName(kind, index));
        const auto key = node.getPropertyName(node.getNumProperties() - 1);
        node.setProperty(key, 3, nullptr);
        p.setValueToValueTree(p.kindSnapParamIndex[kind][index], (float) (1 + unit % 7));
        ASSERT_TRUE(settle(p));
        node.setProperty(key, 3, nullptr);
    }

    p.initializeAllParamValues();
    ASSERT_TRUE(settle(p));

    for (int unit = 1; unit <= zu::units::numUnits; ++unit)
    {
        SCOPED_TRACE(unit);
        const int kind = zu::units::kindOf(unit);
        const int index = zu::units::indexOf(unit);
        const auto name = zu::units::nodeName(kind, index);
        EXPECT_EQ(p.liveSnapshotOfUnit(unit), 0);
        const auto unitSnaps = p.snapTree.getChildWithName(name);
        const auto defaults = unitSnaps.getChildWithName("snapdef");
        const auto liveNode = seqMain.getChildWithName(name);
        for (int i = 0; i < defaults.getNumProperties(); ++i)
        {
            const auto key = defaults.getPropertyName(i);
            EXPECT_EQ(liveNode.getProperty(key), defaults.getProperty(key)) << key.toString();
            for (int s = 0; s < 8; ++s)
                EXPECT_EQ(unitSnaps.getChildWithName("snap" + juce::String(s + 1)).getProperty(key),
                          defaults.getProperty(key))
                    << key.toString() << " in snapshot " << s;
        }
    }
    EXPECT_EQ(modelsAgainstTrees(p), "");
}

// Run it under ThreadSanitizer (ZU_SANITIZE=thread, the "tsan" preset) to
// check that hosts, the editor and the audio thread never race on the state.
TEST(StateSafety, HostThreadsSaveAndLoadWhileTheEditorEditsAndTheAudioPlays)
{
    ZumiraboxAudioProcessor p, other;
    PlayingHead head;
    p.setPlayHead(&head);
    p.prepareToPlay(48000.0, 256);
    const juce::String units = "CT:100 500 900 1300 1400 1500 ";
    p.mainTree.setProperty("ctstate", units, nullptr);
    p.globalData.loadCenterUnitStateFromString(units);
    const auto otherSong = save(other);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0}, saves{0}, loads{0};

    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            while (running.load())
            {
                midi.clear();
                p.processBlock(buffer, midi);
                head.ppq = head.ppq.load() + 256.0 * 2.0 / 48000.0;
                blocks.fetch_add(1);
            }
        });

    std::thread host(
        [&]
        {
            std::mt19937 rng(99);
            auto params = p.getParameters();
            juce::MemoryBlock chunk;
            while (running.load())
            {
                params[rng() % 99]->setValueNotifyingHost((float) (rng() % 100) / 100.0f);
                params[p.kindSnapParamIndex[rng() % 5][0]]->setValueNotifyingHost((float) (rng() % 8) / 7.0f);
                p.getStateInformation(chunk);
                saves.fetch_add(1);
                if (rng() % 4 == 0)
                {
                    load(p, rng() % 2 == 0 ? chunk : otherSong);
                    loads.fetch_add(1);
                }
            }
        });

    // The message thread edits, switches and copies, and runs its timers.
    std::mt19937 rng(5);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    while (
        !(zutest::millisecondsSince(start) > 2000.0 && blocks.load() > 300 && saves.load() > 20 && loads.load() > 3) &&
        zutest::millisecondsSince(start) < 120000.0)
    {
        for (int i = 0; i < 5; ++i)
            zutest::randomEdit(p, rng);
        const int kind = (int) (rng() % 3);
        p.setValueToValueTree(p.kindSnapParamIndex[kind][rng() % 4], (float) (rng() % 8));
        const int src = zu::units::firstIdOfKind[(size_t) kind] + (int) (rng() % 4);
        p.copyPasteSnapshot(src, src, (int) (rng() % 8), (int) (rng() % 8));
        if (rng() % 8 == 0)
            p.rndRstCenterSqParams(kind, (int) (rng() % 4), 0, (int) (rng() % 2));
        zutest::pumpFor(2);
    }

    running = false;
    audio.join();
    host.join();
    ASSERT_TRUE(settle(p));
    EXPECT_GT(blocks.load(), 100);
    EXPECT_GT(saves.load(), 0);
    EXPECT_EQ(modelsAgainstTrees(p), "");
    p.setPlayHead(nullptr);
}

TEST(StateSafety, AHostThreadNeverWaitsForeverForABlockedMessageThread)
{
    ZumiraboxAudioProcessor p, other;
    p.treeAccessWaitMs = 100;
    setParam(p, "p0_gch", 5.0f);
    const auto saved = save(p);
    setParam(other, "p0_gch", 9.0f);
    const auto song = save(other);

    // The message thread waits for the host's thread and runs no message:
    // the save hands out the last state saved, the load is left to it.
    juce::MemoryBlock handedOut;
    std::thread host(
        [&]
        {
            p.getStateInformation(handedOut);
            load(p, song);
        });
    host.join();
    EXPECT_EQ(handedOut, saved);
    EXPECT_EQ(param(p, "p0_gch"), 5.0f);

    // Once it runs again, it loads what the host handed over.
    EXPECT_TRUE(zutest::pumpUntil([&] { return param(p, "p0_gch") == 9.0f; }));
    ASSERT_TRUE(settle(p));
    EXPECT_EQ(modelsAgainstTrees(p), "");
}

TEST(StateSafety, ASaveRightAfterALoadLeftForTheMessageThreadHoldsThatLoad)
{
    ZumiraboxAudioProcessor p, other;
    p.treeAccessWaitMs = 100;
    setParam(p, "p0_gch", 5.0f);
    setParam(other, "p0_gch", 9.0f);
    const auto song = save(other);
    const auto loadLeftForTheMessageThread = [&]
    {
        setParam(p, "p0_gch", 5.0f);
        std::thread host([&] { load(p, song); });
        host.join();
        ASSERT_EQ(param(p, "p0_gch"), 5.0f) << "the load waits for the message thread";
    };
    const auto gchIn = [](const juce::MemoryBlock& chunk)
    {
        ZumiraboxAudioProcessor reader;
        load(reader, chunk);
        return param(reader, "p0_gch");
    };

    // The message thread saves (a preset, a host on that thread) before its
    // poll has applied the load...
    loadLeftForTheMessageThread();
    EXPECT_EQ(gchIn(save(p)), 9.0f);
    EXPECT_EQ(param(p, "p0_gch"), 9.0f);

    // ... or a host thread saves as soon as the message thread runs again.
    for (int round = 0; round < 10; ++round)
    {
        loadLeftForTheMessageThread();
        juce::MemoryBlock handedOut;
        ASSERT_TRUE(onHostThread([&] { p.getStateInformation(handedOut); }));
        EXPECT_EQ(gchIn(handedOut), 9.0f) << "round " << round;
        // The remembered chunk is the loaded state too.
        std::thread blocked([&] { p.getStateInformation(handedOut); });
        blocked.join();
        EXPECT_EQ(gchIn(handedOut), 9.0f) << "round " << round;
    }
    ASSERT_TRUE(settle(p));
    EXPECT_EQ(modelsAgainstTrees(p), "");
}

TEST(StateSafety, AHostCallThatCannotStartAThreadThrowsNothingAndLosesNothing)
{
    ZumiraboxAudioProcessor p, other, fresh;
    setParam(p, "p0_gch", 5.0f);
    const auto saved = save(p);
    setParam(other, "p0_gch", 9.0f);
    const auto song = save(other);

    struct NoThreads
    {
        NoThreads()
        {
            ZuTreeAccess::threadStarter = [](std::function<void()>) -> std::thread
            { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); };
        }
        ~NoThreads() { ZuTreeAccess::threadStarter = &ZuTreeAccess::startThread; }
    };

    juce::MemoryBlock before, after, unsaved{16, true};
    bool threw = false;
    {
        const NoThreads noThreads;
        std::thread host(
            [&]
            {
                try
                {
                    // Nothing to hand out, and a message thread that may be
                    // writing the trees: no state rather than a torn one.
                    fresh.getStateInformation(unsaved);
                    p.getStateInformation(before);
                    load(p, song);
                    p.getStateInformation(after);
                }
                catch (...)
                {
                    threw = true;
                }
            });
        host.join();
    }
    EXPECT_FALSE(threw);
    EXPECT_EQ(unsaved.getSize(), 0u);
    EXPECT_GT(save(fresh).getSize(), 0u);
    EXPECT_EQ(before, saved);
    EXPECT_EQ(after, song);
    // The message thread takes up the load it could not hand over.
    EXPECT_TRUE(zutest::pumpUntil([&] { return param(p, "p0_gch") == 9.0f; }));
}

TEST(StateSafety, AfterADamagedLoadEveryModelHoldsWhatItsTreesHold)
{
    ZumiraboxAudioProcessor source;
    editEverySnapshot(source, 3);
    juce::String text;
    source.getStateAsText(text);
    const auto document = juce::parseXML(text);
    ASSERT_NE(document, nullptr);

    // Every number below the root replaced by one value.
    const auto withEveryNumber = [&](const juce::String& value)
    {
        auto damaged = std::make_unique<juce::XmlElement>(*document);
        std::function<void(juce::XmlElement&)> replace = [&](juce::XmlElement& e)
        {
            for (int i = 0; i < e.getNumAttributes(); ++i)
                if (e.getAttributeValue(i).containsOnly("0123456789.-eE+") && e.getAttributeValue(i).isNotEmpty())
                    e.setAttribute(e.getAttributeName(i), value);
            for (auto* child : e.getChildIterator())
                replace(*child);
        };
        for (auto* child : damaged->getChildIterator())
            replace(*child);
        return damaged->toString();
    };
    // A unit's stored snapshots, and all the modulation slots', left out.
    const auto without = [&](const juce::String& parent, const juce::String& node)
    {
        auto damaged = std::make_unique<juce::XmlElement>(*document);
        if (auto* main = damaged->getChildByName(parent))
            main->removeChildElement(main->getChildByName(node), true);
        return damaged->toString();
    };
    const std::pair<const char*, juce::String> cases[] = {
        {"pitch unit missing", without("snapmain", "ptchsq1")},
        {"rack missing", without("snapmain", "ccrk2")},
        {"slots missing", without("snapmain", "modsnapmain")},
        {"1e300", withEveryNumber("1e300")},
        {"-1e300", withEveryNumber("-1e300")},
        {"1e-300", withEveryNumber("1e-300")},
        {"3e9", withEveryNumber("3000000000")},
        {"-3e9", withEveryNumber("-3000000000")},
        {"0.5", withEveryNumber("0.5")},
        {"nan", withEveryNumber("nan")},
        {"inf", withEveryNumber("inf")},
        {"text", withEveryNumber("abc")},
    };
    // The state replaced holds other values in every kind of snapshot.
    ZumiraboxAudioProcessor other;
    editEverySnapshot(other, 11);
    const auto replaced = save(other);
    for (const auto& [what, damaged] : cases)
    {
        SCOPED_TRACE(what);
        // Through the editor's preset load and through the host's chunk.
        ZumiraboxAudioProcessor p, q;
        load(p, replaced);
        p.setStateFromText(damaged);
        load(q, replaced);
        load(q, chunkOfText(damaged));
        for (auto* loaded : {&p, &q})
        {
            ASSERT_TRUE(settle(*loaded));
            EXPECT_EQ(modelsAgainstTrees(*loaded), "");
        }
    }
}
