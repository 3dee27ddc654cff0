// SPDX-License-Identifier: GPL-3.0-or-later
// What a host sees of processing, automation, MIDI input and the state chunk.
#include "ChunkText.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace
{
// These are fixed host parameter indices that the tests address directly. If the plug-in's
// parameter order changes, they point at other parameters.
constexpr int paramP1m11Snp = 2;
constexpr int paramP2m21Snp = 13;
constexpr int paramGtp = 61;
constexpr int paramGch = 66;
constexpr int paramMidiThru = 97;
constexpr int paramMidiTp = 98;

// Loads the plug-in and, only when that worked, opens it at 48 kHz with 512-frame blocks and
// resumes it. On failure the host is still returned, so the caller can assert on effect() and
// print error().
std::unique_ptr<VstHost> openPlugin()
{
    auto host = std::make_unique<VstHost>(ZU_PLUGIN_PATH);
    if (host->effect() != nullptr)
    {
        host->open(48000.0, 512);
        host->resume();
    }
    return host;
}

// Writes the plug-in's settings file under HOME, which the test process points away from the real
// one. It must run before openPlugin, because the file is read when the plug-in is made.
void writeSettingsFile(const std::string& body)
{
    const std::string home = std::getenv("HOME");
    // The result of mkdir is ignored, since a directory left by an earlier test already exists.
    // Each level is made in turn, parent first.
    for (const std::string& dir : {home + "/.config", home + "/.config/Zurvana", home + "/.config/Zurvana/ZU-MIRA8"})
        mkdir(dir.c_str(), 0755);
    std::ofstream out(home + "/.config/Zurvana/ZU-MIRA8/ZU-MIRA8.ini");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n" << body << "</PROPERTIES>\n";
}

// True when some event received from the plug-in matches the status byte, the first data byte and
// the frame offset. The second data byte is not compared.
bool hasEvent(const VstHost& host, unsigned char status, int data1, int delta)
{
    for (const auto& e : host.receivedEvents())
        if (e.bytes[0] == status && e.bytes[1] == data1 && e.deltaFrames == delta)
            return true;
    return false;
}
} // namespace

// Plays twenty 512-frame blocks, moving the transport on after each one so the plug-in sees time
// pass. The stopped blocks that follow do not advance it.
TEST(HostProcessing, PreparesPlaysStopsAndCloses)
{
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();
    host->transport.playing = true;
    for (int block = 0; block < 20; ++block)
    {
        host->process(512);
        host->advance(512);
    }
    host->transport.playing = false;
    for (int block = 0; block < 5; ++block)
        host->process(256);
    // A smaller block size and a new rate mid-session.
    host->dispatch(Vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    host->transport.playing = true;
    host->process(128);
    // The plug-in is expected to write no audio: every sample of both output channels must be
    // zero, even after the rate change.
    for (int ch = 0; ch < 2; ++ch)
        for (float s : host->output(ch))
            ASSERT_EQ(s, 0.0f);
    host->close();
}

TEST(HostProcessing, SnapshotAutomationSwitchesTheUnit)
{
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();

    // An edit of parameter unit 1 while it plays snapshot A.
    auto state = ChunkText::fromChunk(host->getChunk());
    ASSERT_TRUE(state.setAttribute({"param", "seqmain", "prmsq1"}, "p2m21_sval1", "0.5"));
    host->setChunk(state.toChunk());
    // setChunk takes effect later, so the test idles until a save shows the edited value.
    ASSERT_TRUE(host->idleUntil(
        [&] {
            return ChunkText::fromChunk(host->getChunk()).number({"param", "seqmain", "prmsq1"}, "p2m21_sval1") == 0.5;
        }));

    // The host automates the snapshot parameter to B; the switch is carried
    // out on the plug-in's message thread.
    // A save before the switch has run stores the last completed state (A
    // live), so wait until the saved document names B.
    host->setParameter(paramP2m21Snp, 1.0f / 7.0f);
    ASSERT_TRUE(host->idleUntil(
        [&]
        {
            const auto doc = ChunkText::fromChunk(host->getChunk());
            // Snapshot B is sent as 1/7, and the saved document holds its index, so B reads 1.
            return std::abs(doc.number({"ZUMIRA8"}, "p2m21_snp").value_or(-1.0) - 1.0) < 1.0e-6;
        }));

    const auto after = ChunkText::fromChunk(host->getChunk());
    EXPECT_EQ(after.number({"snapmain", "prmsq1", "snap1"}, "p2m21_sval1"), 0.5) << "A's edits are stored";
    EXPECT_EQ(after.number({"param", "seqmain", "prmsq1"}, "p2m21_sval1"), 0.0) << "B (never stored) is live";
    EXPECT_NEAR(after.number({"ZUMIRA8"}, "p2m21_snp").value_or(-1.0), 1.0, 1.0e-6);
    host->close();
}

TEST(HostState, ChunkRoundTripsIntoAFreshInstance)
{
    auto first = openPlugin();
    ASSERT_NE(first->effect(), nullptr) << first->error();
    // Some values are set through automation and two attributes are edited in the chunk itself, so
    // both paths must survive the round trip.
    first->setParameter(paramGch, 6.0f / 15.0f);
    first->setParameter(46, 0.25f); // swing
    first->setParameter(40, 0.5f);  // macro 3
    first->setParameter(paramP1m11Snp, 3.0f / 7.0f);
    // The snapshot switch runs on the message thread, so the value is polled until it reads back
    // exactly 3/7.
    ASSERT_TRUE(first->idleUntil([&] { return first->getParameter(paramP1m11Snp) == 3.0f / 7.0f; }));
    auto state = ChunkText::fromChunk(first->getChunk());
    state.setAttribute({"param", "seqmain", "ptchsq3"}, "p1m13_pch7", "11");
    state.setAttribute({"maintree"}, "ctstate", "CT:100 900 1400 ");
    first->setChunk(state.toChunk());
    ASSERT_TRUE(first->idleUntil(
        [&] {
            return ChunkText::fromChunk(first->getChunk()).number({"param", "seqmain", "ptchsq3"}, "p1m13_pch7") ==
                   11.0;
        }));
    const auto chunk = first->getChunk();
    // A save under 1000 bytes is taken as a failed save.
    ASSERT_GT(chunk.size(), 1000u);
    std::vector<float> saved;
    // Records parameters 0 to 99 as the first instance reports them after the load.
    for (int i = 0; i < 100; ++i)
        saved.push_back(first->getParameter(i));
    const auto text = ChunkText::fromChunk(chunk);
    EXPECT_NE(text.find({"ZUMIRA8"}), std::string::npos);
    EXPECT_TRUE(text.attribute({"ZUMIRA8"}, "pluginVersion").has_value());
    for (const char* tree : {"maintree", "param", "snapmain"})
        EXPECT_NE(text.find({tree}), std::string::npos) << tree;

    // "Dummy" (99) only signals changes: the first instance may still flip it
    // after its snapshot switch while the parameters are read.
    constexpr int numStateParams = 99;
    auto second = openPlugin();
    second->setChunk(chunk);
    // Loading is asynchronous, so the poll waits for all 99 to match. The loop after it then
    // reports each index that still differs.
    EXPECT_TRUE(second->idleUntil(
        [&]
        {
            for (int i = 0; i < numStateParams; ++i)
                if (second->getParameter(i) != saved[(size_t) i])
                    return false;
            return true;
        }));
    for (int i = 0; i < numStateParams; ++i)
        EXPECT_FLOAT_EQ(second->getParameter(i), saved[(size_t) i]) << i;
    // The XML text of the second save, not its raw bytes, must equal the first.
    EXPECT_EQ(ChunkText::fromChunk(second->getChunk()).xml, text.xml);
}

TEST(HostState, DamagedChunksLeaveThePluginPlaying)
{
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();
    host->setParameter(paramGch, 4.0f / 15.0f);
    const float before = host->getParameter(paramGch);
    const auto good = host->getChunk();

    // Five unusable chunks: an empty one, one cut in half, 300 bytes of 'x', a document whose root
    // element is renamed, and one claiming version 0.5 with a global channel of 16. Each must
    // leave the channel at the value set above.
    std::vector<std::vector<char>> bad = {
        {},
        std::vector<char>(good.begin(), good.begin() + (long) good.size() / 2),
        std::vector<char>(300, 'x'),
    };
    auto wrongRoot = ChunkText::fromChunk(good);
    // "<ZUMIRA8" is 8 characters, so only the name changes and the rest of the document stays as
    // it was.
    wrongRoot.xml.replace(wrongRoot.xml.find("<ZUMIRA8"), 8, "<ZUMIRA9");
    bad.push_back(wrongRoot.toChunk());
    auto old = ChunkText::fromChunk(good);
    old.setAttribute({"ZUMIRA8"}, "pluginVersion", "0.5");
    old.setAttribute({"ZUMIRA8"}, "p0_gch", "16");
    bad.push_back(old.toChunk());

    for (const auto& chunk : bad)
    {
        host->setChunk(chunk);
        host->idleFor(100); // a check that nothing happens
        EXPECT_FLOAT_EQ(host->getParameter(paramGch), before);
    }
    // After the bad loads, the plug-in must still process blocks.
    host->transport.playing = true;
    for (int block = 0; block < 4; ++block)
    {
        host->process(512);
        host->advance(512);
    }
    host->close();
}

TEST(HostState, DeeplyNestedDocumentsAreRefusedWithoutACrash)
{
    // Builds 40,000 "<a>" (3 characters each, 120,000 in all), then 40,000 "</a>" (4 characters
    // each, 160,000 in all).
    std::string deep;
    for (int i = 0; i < 40000; ++i)
        deep += "<a>";
    for (int i = 0; i < 40000; ++i)
        deep += "</a>";

    // A settings file nested 40,000 deep is read when the plug-in is made.
    writeSettingsFile("<VALUE name=\"skinmode\" val=\"3\"/>" + deep);
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();
    host->setParameter(paramGch, 4.0f / 15.0f);
    const float before = host->getParameter(paramGch);
    const auto good = host->getChunk();

    // A chunk with 30,000 nested elements under the root, and one whose
    // nesting follows a closing tag with a quote in it (JUCE's parser skips
    // such a tag to its first '>').
    for (const auto& inner :
         {deep.substr(0, 30000 * 3) + deep.substr(40000 * 3, 30000 * 4), "<b></b'>" + deep.substr(0, 40000 * 3)})
    {
        // The first inner text is 30,000 openings (90,000 characters) followed by 30,000 closings
        // taken from offset 120,000 (120,000 characters), so it is balanced. The second leaves all
        // 40,000 openings unclosed after the quoted tag.
        auto nested = ChunkText::fromChunk(good);
        const auto root = nested.xml.find("<ZUMIRA8");
        // Inserts right after the root's opening tag, so the nesting sits inside an otherwise
        // valid document.
        const auto rootEnd = nested.xml.find('>', root);
        ASSERT_NE(rootEnd, std::string::npos);
        nested.xml.insert(rootEnd + 1, inner);
        host->setChunk(nested.toChunk());
        host->idleFor(100); // a check that nothing happens
        EXPECT_FLOAT_EQ(host->getParameter(paramGch), before);
        // The refusal must be complete: the next save gives back exactly the earlier bytes.
        EXPECT_EQ(host->getChunk(), good);
    }

    host->transport.playing = true;
    for (int block = 0; block < 4; ++block)
    {
        host->process(512);
        host->advance(512);
    }
    host->close();
    // Empties the settings file so that later tests which make instances do not read the nested
    // document.
    writeSettingsFile("");
}

TEST(HostState, AGoodChunkAfterADamagedOneSavesTheSameBytes)
{
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();
    // One idle pass runs before the reference bytes are taken.
    host->setParameter(paramGch, 5.0f / 15.0f);
    host->idle();
    const auto good = host->getChunk();

    auto damaged = ChunkText::fromChunk(good);
    // Removes four attributes from different trees, the root among them. Each removal must
    // succeed, or the test would load an undamaged chunk.
    ASSERT_TRUE(damaged.removeAttribute({"maintree"}, "sq1_rndrng1"));
    ASSERT_TRUE(damaged.removeAttribute({"ZUMIRA8"}, "p0_swing"));
    ASSERT_TRUE(damaged.removeAttribute({"param", "seqmain", "ptchsq2"}, "p1m12_pch3"));
    ASSERT_TRUE(damaged.removeAttribute({"snapmain", "modsnapmain", "moddef"}, "kfr"));
    host->setChunk(damaged.toChunk());
    host->idle();

    host->setChunk(good);
    // Loading the good chunk must restore every attribute the damaged one lacked, so the save is
    // expected to match byte for byte.
    EXPECT_TRUE(host->idleUntil([&] { return host->getChunk() == good; }));
    EXPECT_EQ(host->getChunk(), good);
}

TEST(HostState, DestroyingAnInstanceLeavesAnotherPlaying)
{
    auto player = openPlugin();
    auto reference = openPlugin();
    ASSERT_NE(player->effect(), nullptr) << player->error();
    // Both instances get the same ctstate and start playing, so their output can be compared event
    // for event.
    for (auto* host : {player.get(), reference.get()})
    {
        auto state = ChunkText::fromChunk(host->getChunk());
        ASSERT_TRUE(state.setAttribute({"maintree"}, "ctstate", "CT:100 "));
        host->setChunk(state.toChunk());
        ASSERT_TRUE(host->idleUntil(
            [&] { return ChunkText::fromChunk(host->getChunk()).attribute({"maintree"}, "ctstate") == "CT:100 "; }));
        host->transport.playing = true;
    }

    // The reference plays alone; the player plays while another instance is
    // created, saved, restored and destroyed beside it, block by block.
    std::unique_ptr<VstHost> other;
    std::vector<char> otherChunk;
    size_t notes = 0;
    // The 96 blocks are eight rounds of twelve. In each round an instance is made in block 1,
    // saved in block 3, loaded back from that chunk in block 5, and closed and freed in block 7.
    for (int block = 0; block < 96; ++block)
    {
        switch (block % 12)
        {
        case 1:
            other = openPlugin();
            break;
        case 3:
            otherChunk = other->getChunk();
            break;
        case 5:
            other->setChunk(otherChunk);
            break;
        case 7:
            other->close();
            other.reset();
            break;
        default:
            break;
        }
        for (auto* host : {player.get(), reference.get()})
        {
            // Cleared before each block, so receivedEvents holds only this block's output.
            host->clearReceived();
            host->process(512);
            host->advance(512);
        }
        notes += player->receivedEvents().size();
        // The player, disturbed by the other instance, must emit exactly what the undisturbed
        // reference does: the same count, frame offsets and bytes.
        ASSERT_EQ(player->receivedEvents().size(), reference->receivedEvents().size()) << "block " << block;
        for (size_t e = 0; e < player->receivedEvents().size(); ++e)
        {
            const auto& a = player->receivedEvents()[e];
            const auto& b = reference->receivedEvents()[e];
            EXPECT_EQ(a.deltaFrames, b.deltaFrames);
            EXPECT_EQ(std::vector<unsigned char>(a.bytes, a.bytes + 3),
                      std::vector<unsigned char>(b.bytes, b.bytes + 3));
        }
    }
    // Guards against both instances being silent, which would pass the comparison with nothing
    // compared.
    EXPECT_GE(notes, 8u) << "the player played its steps all along";
}

TEST(HostMidi, ThruPassesIncomingEventsOnlyWhenOn)
{
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();
    // With MIDI thru at its starting value, the incoming note-on and controller must not come out.
    host->sendEvents({{10, {0x90, 60, 100}}, {20, {0xB0, 7, 64}}});
    host->process(512);
    EXPECT_TRUE(host->receivedEvents().empty());

    // With thru on, both events must come out at their own frame offsets, 10 and 20.
    host->setParameter(paramMidiThru, 1.0f);
    host->clearReceived();
    host->sendEvents({{10, {0x90, 60, 100}}, {20, {0xB0, 7, 64}}});
    host->process(512);
    EXPECT_TRUE(hasEvent(*host, 0x90, 60, 10));
    EXPECT_TRUE(hasEvent(*host, 0xB0, 7, 20));
    host->close();
}

TEST(HostMidi, LearntControllerMovesItsParameter)
{
    // Controller 20 learnt for pitch unit 1's snapshot, controller 21 for macro 1.
    writeSettingsFile("  <VALUE name=\"midimap21\" val=\"p1m11_snp\"/>\n"
                      "  <VALUE name=\"midimap22\" val=\"p7_macro1\"/>\n");
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();

    // Sends controller 20 at 127, then controller 21 twice in one block: 10 at frame 5 and 64 at
    // frame 9.
    host->sendEvents({{0, {0xB0, 20, 127}}, {5, {0xB0, 21, 10}}, {9, {0xB0, 21, 64}}});
    host->process(512);
    // The learnt values reach their parameters on the plug-in's message thread.
    EXPECT_TRUE(
        host->idleUntil([&] { return host->getParameter(paramP1m11Snp) == 1.0f && host->getParameter(38) > 0.0f; }));
    EXPECT_FLOAT_EQ(host->getParameter(paramP1m11Snp), 1.0f) << "127 gives snapshot H";
    EXPECT_NEAR(host->getParameter(38), 64.0f * 0.0078741f, 1.0e-5f) << "the last value in a block counts";

    host->sendEvents({{0, {0xB0, 20, 64}}});
    host->process(512);
    EXPECT_TRUE(host->idleUntil([&] { return host->getParameter(paramP1m11Snp) != 1.0f; }));
    // Snapshots A to H are spread as k/7, so E (index 4) is 4/7, about 0.571.
    EXPECT_NEAR(host->getParameter(paramP1m11Snp), 4.0f / 7.0f, 1.0e-6f) << "64 gives E";

    host->sendEvents({{0, {0xB0, 20, 0}}});
    host->process(512);
    EXPECT_TRUE(host->idleUntil([&] { return host->getParameter(paramP1m11Snp) == 0.0f; }));
    EXPECT_FLOAT_EQ(host->getParameter(paramP1m11Snp), 0.0f) << "0 gives A";
    host->close();
}

TEST(HostMidi, KeyboardTransposeMovesGlobalTranspose)
{
    writeSettingsFile("  <VALUE name=\"miditpnote\" val=\"48\"/>\n");
    auto host = openPlugin();
    ASSERT_NE(host->effect(), nullptr) << host->error();
    host->setParameter(paramMidiTp, 1.0f);

    // With transpose keys starting at 48, keys 48 to 72 map as (key - 48) / 24: 72 gives 1, 48
    // gives 0, and 60 gives 12/24 = 0.5. Keys 47 and 73 lie outside that range and are expected to
    // leave the 0.5 set by key 60.
    const std::pair<int, float> cases[] = {{72, 1.0f}, {48, 0.0f}, {60, 0.5f}, {47, 0.5f}, {73, 0.5f}};
    for (const auto& [key, normalised] : cases)
    {
        host->sendEvents({{0, {0x90, (unsigned char) key, 100}}});
        host->process(256);
        EXPECT_TRUE(host->idleUntil([&] { return host->getParameter(paramGtp) == normalised; }));
        EXPECT_FLOAT_EQ(host->getParameter(paramGtp), normalised) << key;
    }

    // With keyboard transpose off, key 72, which gave 1.0 above, must now change nothing.
    host->setParameter(paramMidiTp, 0.0f);
    host->sendEvents({{0, {0x90, 72, 100}}});
    host->process(256);
    host->idleFor(200); // a check that nothing happens
    EXPECT_FLOAT_EQ(host->getParameter(paramGtp), 0.5f) << "off: keys change nothing";
    host->close();
}
