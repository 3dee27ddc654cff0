// SPDX-License-Identifier: GPL-3.0-or-later
// The state holds whatever the host does: damaged documents are refused before
// any recursive parser reads them, host threads save and load while the
// message thread edits and the audio thread plays, and no snapshot is lost or
// misplaced on the way.
#include "ModelTreeCompare.h"
#include "SnapshotEdits.h"
#include "ProcessorTestHelpers.h"
#include "ProcessorWait.h"
#include "StateChunks.h"
#include "ZuTreeAccess.h"
#include "ZuXmlGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace
{
using zutest::chunkOfBytes;
using zutest::chunkOfText;
using zutest::load;
using zutest::loadBy;
using zutest::modelsAgainstTrees;
using zutest::nameOf;
using zutest::onHostThread;
using zutest::Route;
using zutest::save;
using zutest::settle;
using zutest::textOf;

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

juce::String nested(int depth)
{
    return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth);
}

// What snapshot s of a unit holds for one property: the live trees for the
// snapshot the trees hold, the stored snapshot otherwise.
juce::var snapshotValue(ZumiraboxAudioProcessor& p, const char* unit, const char* key, int s)
{
    if (s == p.liveSnapshotOfUnit(1))
        return live(p, unit).getProperty(key);
    return p.snapTree.getChildWithName(unit).getChildWithName("snap" + juce::String(s + 1)).getProperty(key);
}

int occurrences(const juce::String& text, const juce::String& piece)
{
    int count = 0;
    for (int at = text.indexOf(piece); at >= 0; at = text.indexOf(at + 1, piece))
        ++count;
    return count;
}

// The text with attribute key given a second time, with value, right after
// its first occurrence in the start tag found by following the tags in path.
juce::String withRepeat(const juce::String& text, std::initializer_list<const char*> path, const juce::String& key,
                        const juce::String& value)
{
    int at = 0;
    for (const auto* tag : path)
    {
        const juce::String open = juce::String("<") + tag;
        at = text.indexOf(at, open);
        while (at >= 0 && !juce::String(" />").containsChar(text[at + open.length()]))
            at = text.indexOf(at + 1, open);
    }
    const int end = text.indexOf(at, ">");
    const int first = text.indexOf(at, " " + key + "=\"");
    if (at < 0 || first < 0 || first > end)
        return {};
    const int close = text.indexOf(first + key.length() + 3, "\"");
    return text.substring(0, close + 1) + " " + key + "=\"" + value + "\"" + text.substring(close + 1);
}
} // namespace

TEST(StateSafety, DamagedMarkupBeforeDeepNestingIsRefusedUnchangedOnEveryRoute)
{
    ZumiraboxAudioProcessor p;
    setParam(p, "p0_gch", 5.0f);
    live(p, "ptchsq1").setProperty("p1m11_pch1", 7, nullptr);
    // The loads on a host thread pump the messages: the edits' pending
    // timers run before the state to compare with is taken, not during them.
    ASSERT_TRUE(zutest::settle(p));
    const auto before = save(p);

    const juce::String head = "<?xml version=\"1.0\"?>\n<ZUMIRA8 pluginVersion=\"1.1.82\" p0_gch=\"9\">";
    const auto deep = juce::String::repeatedString("<a>", 60000);
    juce::String crowded = "<param";
    for (size_t k = 0; k <= zu::maxXmlAttributes; ++k)
        crowded << " a" << (int) k << "=\"1\"";
    const juce::String texts[] = {
        head + nested(30000) + "</ZUMIRA8>",
        head + "<param>" + nested(200) + "</param></ZUMIRA8>",
        // Entities expand recursively in JUCE's parser, one of them without end.
        "<!DOCTYPE ZUMIRA8 [<!ENTITY e \"&e;\">]>" + head + "<param p9=\"&e;\"/></ZUMIRA8>",
        // JUCE skips a closing tag to its first '>', whatever it holds.
        head + "<b></b'>" + deep,
        head + "<b></b x=\"1\">" + deep,
        head + "<b></c>" + deep,
        // A gap after '<', and an unknown entity whose name JUCE parses as elements.
        head + "< a>" + deep,
        head + "<b>&" + deep + ";</b></ZUMIRA8>",
        head + "<b a='1'b='2'>" + deep,
        // More attributes in one node than any of ours holds: building it
        // would take a search per property.
        head + crowded + "/></ZUMIRA8>",
    };
    for (const auto route : {Route::chunk, Route::chunkOnHostThread, Route::text})
        for (const auto& text : texts)
        {
            SCOPED_TRACE(nameOf(route) + (": " + text.substring(0, 120)).toStdString());
            loadBy(route, p, text);
            EXPECT_EQ(param(p, "p0_gch"), 5.0f);
            EXPECT_EQ(save(p), before);
        }

    // A document as deep as a state gets is still read.
    load(p, chunkOfText(head + "<param>" + nested(20) + "</param></ZUMIRA8>"));
    EXPECT_EQ(param(p, "p0_gch"), 9.0f);
}

TEST(StateSafety, TheHostChunkTakesOnlyWhatTheScreenTakes)
{
    // A chunk without a comment is read by our own reader, one with a comment
    // by JUCE's behind the screen. Both must take the same documents: what
    // our reader took as it stands was saved as it stands, and a preset of
    // that save was then refused, or misread by JUCE's parser (a value of a
    // lone byte 0xb2 reads there as an attribute named by that byte).
    ZumiraboxAudioProcessor p;
    setParam(p, "p0_gch", 5.0f);
    ASSERT_TRUE(settle(p));
    const auto before = save(p);
    const auto text = textOf(before).replace("p0_gch=\"5\"", "p0_gch=\"9\"").toStdString();
    ASSERT_NE(text, textOf(before).toStdString());
    const auto inUnit = [&text](const std::string& attributes)
    {
        auto t = text;
        const auto at = t.find("<ptchsq1 ");
        return at == std::string::npos ? std::string() : t.insert(at + 8, " " + attributes);
    };
    // Beside the live units, three levels down.
    const auto inLive = [&text](const std::string& elements)
    {
        auto t = text;
        const auto at = t.find("<seqmain>");
        return at == std::string::npos ? std::string() : t.insert(at + 9, elements);
    };

    const std::pair<const char*, std::string> refused[] = {
        {"a byte that starts no character", inUnit("zz=\"\xb2\"")},
        {"an overlong form", inUnit("zz=\"\xc0\xb2\"")},
        {"a surrogate", inUnit("zz=\"\xed\xa0\x80\"")},
        {"a reference to a surrogate", inUnit("zz=\"&#55296;\"")},
        {"a byte-order mark", inUnit("zz=\"\xef\xbb\xbf\"")},
        {"an attribute name starting with a digit", inUnit("9z=\"1\"")},
        {"an element name starting with a digit", inLive("<9z/>")},
        {"elements nested past the bound", inLive(nested(zu::maxXmlNesting - 2).toStdString())},
    };
    for (const auto& [what, document] : refused)
        for (const bool comment : {false, true})
            for (const bool hostThread : {false, true})
            {
                SCOPED_TRACE(std::string(what) + (comment ? ", with a comment" : "") +
                             (hostThread ? ", on a host thread" : ""));
                ASSERT_FALSE(document.empty());
                auto t = document;
                if (comment)
                    t.insert(t.find("<param"), "<!-- from outside -->");
                EXPECT_FALSE(zu::screenXml(t.data(), t.size()).accepted);
                const auto chunk = chunkOfBytes(t);
                if (hostThread)
                    ASSERT_TRUE(onHostThread([&] { load(p, chunk); }));
                else
                    load(p, chunk);
                EXPECT_EQ(param(p, "p0_gch"), 5.0f);
                EXPECT_EQ(save(p), before);
            }

    // The same places holding what the screen takes: read, and saved so that
    // the screen and JUCE's parser read the save.
    const std::pair<const char*, std::string> taken[] = {
        {"characters of two, three and four bytes", inUnit("zz=\"\xc2\xb2 &#178; \xe2\x82\xac \xf0\x9f\x8e\xb9\"")},
        {"an element of no kind of ours", inLive("<zz/>")},
        {"elements nested to the bound", inLive(nested(zu::maxXmlNesting - 3).toStdString())},
    };
    for (const auto& [what, document] : taken)
    {
        SCOPED_TRACE(what);
        ZumiraboxAudioProcessor q;
        load(q, chunkOfBytes(document));
        ASSERT_TRUE(settle(q));
        EXPECT_EQ(param(q, "p0_gch"), 9.0f);
        const auto saved = save(q);
        const std::string savedText(static_cast<const char*>(saved.getData()) + 8, saved.getSize() - 9);
        EXPECT_TRUE(zu::screenXml(savedText.data(), savedText.size()).accepted);
        EXPECT_NE(juce::parseXML(juce::String::fromUTF8(savedText.data(), (int) savedText.size())), nullptr);
        load(q, saved);
        EXPECT_EQ(save(q), saved);
    }
}

TEST(StateSafety, TextThatIsNotUtf8SavesAsTextEveryReaderTakes)
{
    // A file's name is whatever bytes the file system holds, and JUCE keeps
    // them in a String as they are. Every writer gives such bytes as the
    // replacement character: written as they stand they made a save that
    // the screen refuses (so a whole project failed to load) or that JUCE's
    // parser reads as other attributes.
    // As JUCE keeps a file's name: the bytes as they are.
    const auto bytes = [](const char* b) { return juce::String(juce::CharPointer_UTF8(b)); };
    const std::pair<const char*, juce::String> cases[] = {
        {"a byte that starts no character", bytes("A\xb2"
                                                  "B")},
        {"an overlong form", bytes("A\xc0\xb2"
                                   "B")},
        {"a surrogate", bytes("A\xed\xa0\x80"
                              "B")},
        {"past U+10FFFF", bytes("A\xf5\x80\x80\x80"
                                "B")},
        {"a character cut short", bytes("A\xe2\x82")},
    };
    const juce::String fffd = juce::String::fromUTF8("\xef\xbf\xbd");
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE(what);
        ASSERT_NE(zu::withValidUtf8(text), text);
        ZumiraboxAudioProcessor p;
        p.paramTree.setProperty("presetname", text, nullptr);
        live(p, "ptchsq1").setProperty("p1m11_pch1", text, nullptr);
        ASSERT_TRUE(settle(p));
        const auto saved = save(p);
        juce::String asText;
        p.getStateAsText(asText);
        const auto preset = p.getXmlStateForSaveingPreset(text).toString();
        for (const auto& document : {std::string(static_cast<const char*>(saved.getData()) + 8, saved.getSize() - 9),
                                     asText.toStdString(), preset.toStdString()})
        {
            EXPECT_GT(document.size(), 100000u);
            EXPECT_TRUE(zu::screenXml(document.data(), document.size()).accepted);
        }

        ZumiraboxAudioProcessor q;
        load(q, saved);
        ASSERT_TRUE(settle(q));
        const auto name = q.paramTree.getProperty("presetname").toString();
        EXPECT_TRUE(name.startsWith("A") && name.contains(fffd)) << name;
        EXPECT_EQ(zu::withValidUtf8(name), name);
        EXPECT_EQ(live(q, "ptchsq1").getProperty("p1m11_pch1").toString(), name);
        EXPECT_EQ(modelsAgainstTrees(q), "");
        EXPECT_EQ(save(q), saved);
    }
}

TEST(StateSafety, AnAttributeGivenTwiceKeepsItsFirstValueOnEveryRoute)
{
    // Pitch unit 1 holds 3 in step 1 of the stored snapshot 1 and 4 in the
    // live snapshot 0.
    ZumiraboxAudioProcessor source;
    setParam(source, "p1m11_snp", 1.0f);
    ASSERT_TRUE(settle(source));
    live(source, "ptchsq1").setProperty("p1m11_pch1", 3, nullptr);
    setParam(source, "p1m11_snp", 0.0f);
    ASSERT_TRUE(settle(source));
    live(source, "ptchsq1").setProperty("p1m11_pch1", 4, nullptr);
    setParam(source, "p0_gch", 5.0f);
    const auto written = save(source);
    const auto text = textOf(written);

    const std::pair<const char*, juce::String> cases[] = {
        {"in the root", withRepeat(text, {"ZUMIRA8"}, "p0_gch", "9")},
        {"in a live unit", withRepeat(text, {"param", "seqmain", "ptchsq1"}, "p1m11_pch1", "9")},
        {"in a stored snapshot", withRepeat(text, {"snapmain", "ptchsq1", "snap2"}, "p1m11_pch1", "9")},
    };
    // Our own reader takes the chunk; JUCE's takes one with a comment, and the text.
    const auto withComment = [](const juce::String& t)
    { return t.replaceFirstOccurrenceOf("<param", "<!-- from outside --><param"); };
    for (const auto& [where, twice] : cases)
        for (const bool comment : {false, true})
            for (const auto route : {Route::chunk, Route::chunkOnHostThread, Route::text})
            {
                if (route == Route::text && !comment)
                    continue;
                SCOPED_TRACE(std::string(where) + ", " + nameOf(route) + (comment ? ", with a comment" : ""));
                ASSERT_TRUE(twice.isNotEmpty());
                ZumiraboxAudioProcessor p;
                loadBy(route, p, comment ? withComment(twice) : twice);
                ASSERT_TRUE(settle(p));
                EXPECT_EQ(param(p, "p0_gch"), 5.0f);
                EXPECT_EQ((int) live(p, "ptchsq1").getProperty("p1m11_pch1"), 4);
                EXPECT_EQ((int) snapshotValue(p, "ptchsq1", "p1m11_pch1", 1), 3);
                EXPECT_EQ(modelsAgainstTrees(p), "");

                // The save holds each attribute once, and saves again as it loads.
                const auto saved = save(p);
                for (const char* key : {" p0_gch=\"", " p1m11_pch1=\""})
                    EXPECT_EQ(occurrences(textOf(saved), key), occurrences(text, key)) << key;
                load(p, saved);
                EXPECT_EQ(save(p), saved);
            }
}

TEST(StateSafety, StatesOfNewAndEditedInstancesPassTheXmlScreen)
{
    ZumiraboxAudioProcessor fresh, edited;
    ASSERT_TRUE(zutest::editEverySnapshot(edited, 5));
    std::mt19937 rng(9);
    for (auto* parameter : edited.getParameters())
        parameter->setValueNotifyingHost((float) (rng() % 1000) / 999.0f);
    ASSERT_TRUE(settle(edited));
    for (auto* p : {&fresh, &edited})
    {
        const auto chunk = save(*p);
        juce::String text;
        p->getStateAsText(text);
        const auto preset = p->getXmlStateForSaveingPreset("A <name> & \"quotes\" \xc3\xa9").toString();
        for (const auto& document : {std::string(static_cast<const char*>(chunk.getData()) + 8, chunk.getSize() - 8),
                                     text.toStdString(), preset.toStdString()})
        {
            // The whole state, not the empty document a refused parse leaves.
            EXPECT_GT(document.size(), 100000u);
            const auto screen = zu::screenXml(document.data(), document.size());
            EXPECT_TRUE(screen.accepted) << document.substr(0, 200);
            EXPECT_TRUE(screen.laterDuplicates.empty());
        }
    }
}

TEST(StateSafety, ASettingsFileTooDeepOrDamagedReadsAsNoSettingsAndIsReplacedWhole)
{
    ZumiraboxAudioProcessor first;
    const auto file = first.getSettingFileLocation();
    ASSERT_TRUE(file.getParentDirectory().createDirectory());

    // Nested elements, and nested text that a value would hand on to the parser.
    const auto escaped = juce::String::repeatedString("&lt;a&gt;", 40000);
    const juce::String bodies[] = {
        "<PROPERTIES>" + nested(40000) + "</PROPERTIES>",
        "<PROPERTIES><VALUE name=\"deep\" val=\"" + escaped + "\"/></PROPERTIES>",
        // A quote in a closing tag, which once hid the nesting after it.
        "<PROPERTIES><VALUE name=\"skinmode\" val=\"2\"></VALUE'>" + juce::String::repeatedString("<a>", 60000),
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
    ASSERT_TRUE(zutest::editEverySnapshot(source, 3));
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
    ASSERT_TRUE(zutest::editEverySnapshot(other, 11));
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
