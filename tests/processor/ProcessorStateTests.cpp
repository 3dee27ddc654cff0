// SPDX-License-Identifier: GPL-3.0-or-later
// The state document: save, restore, version gate, locks and damaged input.
#include "ProcessorWait.h"

#include <gtest/gtest.h>

namespace
{
using zutest::settle;

// Each test gets two fresh processors: one saves a document and the other loads it or is damaged.
struct State : ::testing::Test
{
    void SetUp() override
    {
        a = std::make_unique<ZumiraboxAudioProcessor>();
        b = std::make_unique<ZumiraboxAudioProcessor>();
    }

    static void setParam(ZumiraboxAudioProcessor& p, const char* id, float v)
    {
        // The ID is turned into an index by exact lookup; an unknown ID gives -1.
        p.setValueToValueTree(p.paramProfile.getParamIndexFromString(id), v);
    }
    static float param(ZumiraboxAudioProcessor& p, const char* id)
    {
        float v = 0.0f;
        p.getValueFromValueTree(v, p.paramProfile.getParamIndexFromString(id));
        return v;
    }
    static juce::ValueTree live(ZumiraboxAudioProcessor& p, const char* unit)
    {
        // The per-unit trees sit under "seqmain" in paramTree.
        return p.paramTree.getChildWithName("seqmain").getChildWithName(unit);
    }
    static std::unique_ptr<juce::XmlElement> save(ZumiraboxAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation(chunk);
        // Returns null when the chunk cannot be read as XML.
        return juce::AudioProcessor::getXmlFromBinary(chunk.getData(), (int) chunk.getSize());
    }
    static void load(ZumiraboxAudioProcessor& p, const juce::XmlElement& document)
    {
        juce::MemoryBlock chunk;
        // Wraps the document in JUCE's binary chunk format before handing it to the processor.
        juce::AudioProcessor::copyXmlToBinary(document, chunk);
        p.setStateInformation(chunk.getData(), (int) chunk.getSize());
    }

    std::unique_ptr<ZumiraboxAudioProcessor> a, b;
};
} // namespace

TEST_F(State, DocumentLayout)
{
    auto doc = save(*a);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->hasTagName("ZUMIRA8"));
    // The version is compared as a number, within 1e-9.
    EXPECT_NEAR(doc->getDoubleAttribute("pluginVersion"), 1.182, 1.0e-9);
    EXPECT_EQ(doc->getAttributeName(0), "pluginVersion");
    // Host parameters come first in index order after the version, so attribute 1 is index 0 and
    // attribute 100 is index 99, 101 attributes in all.
    EXPECT_EQ(doc->getAttributeName(1), "p1m11_pwr");
    EXPECT_EQ(doc->getAttributeName(100), "dummy");
    EXPECT_EQ(doc->getNumAttributes(), 101);
    ASSERT_EQ(doc->getNumChildElements(), 3);
    EXPECT_EQ(doc->getChildElement(0)->getTagName(), "maintree");
    EXPECT_EQ(doc->getChildElement(1)->getTagName(), "param");
    EXPECT_EQ(doc->getChildElement(2)->getTagName(), "snapmain");
    // A fresh processor saves the global channel at its default of 1.
    EXPECT_DOUBLE_EQ(doc->getDoubleAttribute("p0_gch"), 1.0);
}

TEST_F(State, RoundTripOfParametersTreesAndSnapshots)
{
    auto& p = *a;
    setParam(p, "p0_gch", 7.0f);
    setParam(p, "p0_swing", -0.5f);
    setParam(p, "p7_macro8", 0.75f);
    p.mainTree.setProperty("ctstate", "CT:100 500 1300 ", nullptr);
    p.mainTree.setProperty("extra_editor_key", 3, nullptr);
    live(p, "ptchsq2").setProperty("p1m12_pch5", 9.0, nullptr);
    live(p, "ccrack1").setProperty("p5m51_kname2", "Cutoff", nullptr);
    p.paramTree.setProperty("p9_chord_type4", 6.0, nullptr);
    // Snapshot B of CC unit 1 holds an edit, then back to A with other edits.
    setParam(p, "p3m31_snp", 1.0f);
    ASSERT_TRUE(settle(p));
    live(p, "ccsq1").setProperty("p3m31_sval3", 0.5, nullptr);
    setParam(p, "p3m31_snp", 0.0f);
    ASSERT_TRUE(settle(p));
    // Back on A, the same step gets a different value, so A and B can be told apart after the
    // load.
    live(p, "ccsq1").setProperty("p3m31_sval3", 0.25, nullptr);
    // The edit flips "Dummy" once its debounce ends; compare after that.
    ASSERT_TRUE(settle(p));

    auto doc = save(p);
    load(*b, *doc);
    ASSERT_TRUE(settle(*b));

    // All 100 host parameters must load with equal values, compared by index.
    for (int i = 0; i < 100; ++i)
    {
        float va = 0.0f, vb = 0.0f;
        a->getValueFromValueTree(va, i);
        b->getValueFromValueTree(vb, i);
        EXPECT_EQ(va, vb) << a->paramIds[i];
    }
    EXPECT_EQ(b->mainTree.getProperty("ctstate").toString(), "CT:100 500 1300 ");
    EXPECT_EQ((int) b->mainTree.getProperty("extra_editor_key"), 3) << "editor keys survive whole";
    EXPECT_DOUBLE_EQ((double) live(*b, "ptchsq2").getProperty("p1m12_pch5"), 9.0);
    EXPECT_EQ(live(*b, "ccrack1").getProperty("p5m51_kname2").toString(), "Cutoff");
    // Unit and step names count from 1 while the model's arrays count from 0: "ptchsq2" is
    // units[1] and "pch5" is steps[4]; snaps[0] is snapshot A.
    EXPECT_EQ(b->pitchSeqData.units[1].snaps[0].steps[4].pch.value.load(), 9) << "the models follow the load";
    EXPECT_EQ(b->globalData.getCenterUnits().size(), 3);
    // Snapshot B reloads into the model.
    EXPECT_FLOAT_EQ(b->ccSeqData.units[0].snaps[1].steps[2].sval.value.load(), 0.5f);
    EXPECT_FLOAT_EQ(b->ccSeqData.units[0].snaps[0].steps[2].sval.value.load(), 0.25f);

    // Saving the restored instance gives the same document again.
    auto again = save(*b);
    // The comparison keeps attribute order, so the second save must match the first in order as
    // well as in values.
    EXPECT_TRUE(again->isEquivalentTo(doc.get(), false));
}

TEST_F(State, DamagedChunksAreIgnored)
{
    auto& p = *b;
    setParam(p, "p0_gch", 5.0f);
    // startUpFlag shows whether a load ran at all: a load that reaches its end clears it, as the
    // refused root below shows.
    p.startUpFlag = true;

    const char garbage[] = "definitely not a chunk";
    // A chunk that is not JUCE's format, a null pointer, and a zero length.
    p.setStateInformation(garbage, (int) sizeof(garbage));
    p.setStateInformation(nullptr, 0);
    p.setStateInformation(garbage, 0);
    EXPECT_EQ(param(p, "p0_gch"), 5.0f);
    EXPECT_TRUE(p.startUpFlag.load()) << "an unreadable chunk changes nothing at all";

    // A truncated chunk.
    auto doc = save(*a);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary(*doc, chunk);
    // Cutting the chunk in half leaves the declared length pointing past the end.
    p.setStateInformation(chunk.getData(), (int) chunk.getSize() / 2);
    EXPECT_EQ(param(p, "p0_gch"), 5.0f);

    // Wrong root, old version, missing version: refused, but the load ends.
    juce::XmlElement wrong("SOMETHING");
    wrong.setAttribute("pluginVersion", 1.182);
    wrong.setAttribute("p0_gch", 9.0);
    load(p, wrong);
    EXPECT_EQ(param(p, "p0_gch"), 5.0f);
    // The wrong root is refused, yet the load still finishes and ends the start-up phase.
    EXPECT_FALSE(p.startUpFlag.load());

    // "0.998" is below the accepted minimum, which the "0.9981" case below still passes; "0.9.981"
    // and "nan" are not usable numbers; the empty entry leaves the attribute out.
    for (const char* version : {"0.998", "0.9.981", "", "nan"})
    {
        juce::XmlElement old("ZUMIRA8");
        if (*version != 0)
            old.setAttribute("pluginVersion", version);
        old.setAttribute("p0_gch", 9.0);
        load(p, old);
        EXPECT_EQ(param(p, "p0_gch"), 5.0f) << version;
    }

    juce::XmlElement ok("zumira8"); // the tag is compared without regard to case
    // "0.9981" is the lowest version used here that loads.
    ok.setAttribute("pluginVersion", "0.9981");
    ok.setAttribute("p0_gch", 9.0);
    ok.setAttribute("p0_swing", "nan");
    ok.setAttribute("p0_gtp", 1.0e30);
    load(p, ok);
    EXPECT_EQ(param(p, "p0_gch"), 9.0f);
    EXPECT_EQ(param(p, "p0_swing"), 0.0f) << "a non-finite value counts as missing";
    // 1e30 is clamped down to the range end of 12.
    EXPECT_EQ(param(p, "p0_gtp"), 12.0f) << "clamped into the range";
    // p1m11_pwr is absent from this document, so it takes its default of 1.
    EXPECT_EQ(param(p, "p1m11_pwr"), 1.0f) << "a missing attribute takes the default";
}

// The chunk's text runs to its terminating zero, and the length the chunk
// declares names exactly that text (with or without the zero): one that lies
// is unreadable, and an unreadable chunk changes nothing at all.
TEST_F(State, AChunkWhoseLengthLiesAboutItsTextIsRefusedWhole)
{
    setParam(*a, "p0_gch", 7.0f);
    juce::MemoryBlock good;
    a->getStateInformation(good);
    // JUCE's chunk is a 4-byte magic number, a 4-byte text length and then the text with its
    // terminating zero, so the text alone is 9 bytes shorter than the chunk.
    const auto textBytes = (juce::int64) good.getSize() - 9;
    // Takes its own copy of the chunk and overwrites the second 32-bit word, the length field, in
    // little-endian order.
    const auto withLength = [](juce::MemoryBlock chunk, juce::int64 length)
    {
        static_cast<juce::uint32*>(chunk.getData())[1] = juce::ByteOrder::swapIfBigEndian((juce::uint32) length);
        return chunk;
    };
    // Drops the last byte, the terminating zero, and keeps the length unchanged.
    juce::MemoryBlock noZero(good.getData(), good.getSize() - 1);
    juce::MemoryBlock zeroInside(good);
    // Appends "<more/>" with its own zero, so the original zero now falls inside a length of
    // textBytes + 8.
    zeroInside.append("<more/>", 8);

    auto& p = *b;
    setParam(p, "p0_gch", 5.0f);
    p.startUpFlag = true;
    struct Case
    {
        const char* what;
        juce::MemoryBlock chunk;
    };
    // Read as a signed 32-bit count, 0x80000000 is negative.
    const Case cases[] = {
        {"a negative length", withLength(good, 0x80000000)},
        {"a length past the data", withLength(good, textBytes + 2)},
        {"a length short of the text", withLength(good, textBytes - 1)},
        {"no terminating zero", withLength(noZero, textBytes)},
        {"a zero before the declared end", withLength(zeroInside, textBytes + 8)},
    };
    for (const auto& c : cases)
    {
        p.setStateInformation(c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_EQ(param(p, "p0_gch"), 5.0f) << c.what;
        // Each refused chunk must also leave the start-up phase running, since it counts as no
        // load at all.
        EXPECT_TRUE(p.startUpFlag.load()) << c.what;
    }

    // JUCE writes a length without the zero; a length that counts the zero is accepted too.
    const Case loadable[] = {{"JUCE's length", good},
                             {"a length that counts the zero", withLength(good, textBytes + 1)}};
    for (const auto& c : loadable)
    {
        // Resetting to 5 before each case makes a loaded 7 come from that case alone.
        setParam(p, "p0_gch", 5.0f);
        p.setStateInformation(c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_EQ(param(p, "p0_gch"), 7.0f) << c.what;
    }
}

TEST_F(State, LocksKeepChannelsAndScaleAfterStartUp)
{
    auto& p = *b;
    // Instance state: locks on, channel 3, scale root 4, CC rack 1 knob 3 on channel 6.
    p.paramTree.setProperty("p0_midichlock", 1, nullptr);
    p.paramTree.setProperty("p0_scalelock", 1, nullptr);
    setParam(p, "p1m11_ch", 3.0f);
    setParam(p, "p8_scale_root", 4.0f);
    p.paramTree.setProperty("p8_scale_type1_wkey1", 0, nullptr);
    live(p, "ccrack1").setProperty("p5m51_kch3", 6.0, nullptr);

    // Document: channel 5, root 7, key on, knob channel 9, locks off.
    auto doc = save(*a);
    // Host parameters are top-level attributes, while tree properties such as the locks and scale
    // keys live on the "param" child.
    doc->setAttribute("p1m11_ch", 5.0);
    doc->setAttribute("p8_scale_root", 7.0);
    auto* paramChild = doc->getChildByName("param");
    paramChild->setAttribute("p0_midichlock", 0);
    paramChild->setAttribute("p0_scalelock", 0);
    paramChild->setAttribute("p8_scale_type1_wkey1", 1);
    paramChild->getChildByName("seqmain")->getChildByName("ccrack1")->setAttribute("p5m51_kch3", 9);

    // Within the start-up phase every stored value loads, the locks included.
    p.startUpFlag = true;
    auto copy = std::make_unique<juce::XmlElement>(*doc);
    // While start-up runs, the document's lock values of 0 are loaded too, so the channel comes in
    // as 5.
    load(p, *copy);
    EXPECT_EQ(param(p, "p1m11_ch"), 5.0f);
    EXPECT_FALSE(p.globalData.midiChLock.load());

    // Locks back on, start-up over: the instance keeps its values.
    p.paramTree.setProperty("p0_midichlock", 1, nullptr);
    p.paramTree.setProperty("p0_scalelock", 1, nullptr);
    setParam(p, "p1m11_ch", 3.0f);
    setParam(p, "p8_scale_root", 4.0f);
    p.paramTree.setProperty("p8_scale_type1_wkey1", 0, nullptr);
    live(p, "ccrack1").setProperty("p5m51_kch3", 6.0, nullptr);
    // The previous load ended the start-up phase, so this one runs with the locks on.
    load(p, *doc);

    EXPECT_EQ(param(p, "p1m11_ch"), 3.0f);
    EXPECT_EQ(param(p, "p8_scale_root"), 4.0f);
    EXPECT_EQ((int) p.paramTree.getProperty("p8_scale_type1_wkey1"), 0);
    EXPECT_EQ((int) p.paramTree.getProperty("p0_midichlock"), 1);
    EXPECT_EQ((int) p.paramTree.getProperty("p0_scalelock"), 1);
    // The knob channel may be stored as text or number, so it is compared as an integer read from
    // its string form.
    EXPECT_EQ(live(p, "ccrack1").getProperty("p5m51_kch3").toString().getIntValue(), 6);
}

TEST_F(State, ScaleKeysOfAnyIntegerLoadAsZeroOrOneAndTheScaleReadsThemSo)
{
    struct Case
    {
        const char *key, *stored, *loaded;
        int pitchClass;
    };
    // Any nonzero integer loads as "1", zero as "0", and text that is no number as "0"; pitchClass
    // gives the position in the 12-entry table that each key controls.
    const Case cases[] = {{"p8_scale_type1_wkey1", "0", "0", 0},
                          {"p8_scale_type1_bkey1", "-1", "1", 1},
                          {"p8_scale_type1_wkey2", "2", "1", 2},
                          {"p8_scale_type1_bkey2", "1", "1", 3},
                          {"p8_scale_type1_wkey3", "x", "0", 4}};
    auto doc = save(*a);
    auto* paramChild = doc->getChildByName("param");
    for (const auto& c : cases)
        paramChild->setAttribute(c.key, c.stored);
    auto& p = *b;
    load(p, *doc);

    std::array<bool, 12> flags{};
    // Keys this test leaves alone keep what the first processor saved, and the expected table
    // assumes them on.
    flags.fill(true);
    for (const auto& c : cases)
    {
        EXPECT_EQ(p.paramTree[c.key].toString(), c.loaded) << c.key;
        flags[(size_t) c.pitchClass] = juce::String(c.loaded) == "1";
    }
    // The scale list is rebuilt from the tree before the table is compared with one built from the
    // expected flags.
    p.scaleData.updateType1ScaleList();
    EXPECT_EQ(p.scaleData.getScaleTable(), ScaleData::buildScaleTable(flags));
}

TEST_F(State, PresetNamesAndSaveDuringAQueuedSwitch)
{
    auto& p = *a;
    // Saving a preset with a name stores the name both in the tree and in the returned document.
    auto preset = p.getXmlStateForSaveingPreset("My Song");
    EXPECT_EQ(p.paramTree.getProperty("presetname").toString(), "My Song");
    EXPECT_EQ(preset.getChildByName("param")->getStringAttribute("presetname"), "My Song");
    auto plain = save(p);
    EXPECT_EQ(p.paramTree.getProperty("presetname").toString(), "My Song") << "an empty name keeps the old one";

    // A switch still queued when the host saves: the live values of A must not
    // end up in B.
    live(p, "prmsq1").setProperty("p2m21_sval1", 0.5, nullptr);
    setParam(p, "p2m21_snp", 1.0f);
    auto doc = save(p);
    auto* snaps = doc->getChildByName("snapmain")->getChildByName("prmsq1");
    // In the document, snap1 is A and keeps 0.5, while snap2 (B) stays at 0.0, so the live values
    // were not copied into B.
    EXPECT_EQ(snaps->getChildByName("snap1")->getStringAttribute("p2m21_sval1").getDoubleValue(), 0.5);
    EXPECT_EQ(snaps->getChildByName("snap2")->getStringAttribute("p2m21_sval1").getDoubleValue(), 0.0);
}

TEST_F(State, TextAndNumbersReadBackWhateverWroteThem)
{
    auto& p = *a;
    // The name holds XML special characters, both kinds of quote, a non-ASCII letter and a
    // newline, so escaping is exercised both ways.
    const juce::String name = juce::CharPointer_UTF8("Cut & <Res> \"x\" \xc3\xa9\n'1'");
    live(p, "ccrack1").setProperty("p5m51_kname2", name, nullptr);
    setParam(p, "p0_swing", -0.3f);
    // The float 0.3 is widened to double, which makes it slightly off 0.3; the save must still
    // write the shortest text that reads back as that float.
    live(p, "ptchsq1").setProperty("p1m11_gate3", (double) 0.3f, nullptr);

    // Our chunk read by JUCE's parser; numbers as short as they read back.
    auto doc = save(p);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->getStringAttribute("p0_swing"), "-0.3");
    auto* pitch = doc->getChildByName("param")->getChildByName("seqmain")->getChildByName("ptchsq1");
    EXPECT_EQ(pitch->getStringAttribute("p1m11_gate3"), "0.3");
    EXPECT_EQ(pitch->getStringAttribute("p1m11_gate3").getFloatValue(), 0.3f);

    // JUCE's chunk of the same document read by ours.
    load(*b, *doc);
    EXPECT_EQ(live(*b, "ccrack1").getProperty("p5m51_kname2").toString(), name);
    EXPECT_EQ(param(*b, "p0_swing"), -0.3f);
    EXPECT_EQ(b->pitchSeqData.units[0].snaps[0].steps[2].gate.value.load(), 0.3f);

    // Markup our reader leaves to JUCE's still loads.
    auto text = doc->toString();
    // An XML comment before maintree, and a new swing value, which proves this edited text is the
    // one that loaded.
    text = text.replace("<maintree", "<!-- a comment --><maintree");
    text = text.replace("p0_swing=\"-0.3\"", "p0_swing=\"0.25\"");
    juce::MemoryBlock chunk;
    {
        // The stream writes into chunk from its start; when it closes at the end of the block, the
        // block is trimmed to the bytes written, so the size is final only after that.
        juce::MemoryOutputStream out(chunk, false);
        out.writeInt(0x21324356); // JUCE's chunk for an XML text
        out.writeInt(0);
        // writeString writes the text as UTF-8 followed by a terminating zero.
        out.writeString(text);
    }
    // Sets the length field to the text length without the header and the zero, the same count
    // JUCE writes.
    static_cast<juce::uint32*>(chunk.getData())[1] = (juce::uint32) chunk.getSize() - 9;
    b->setStateInformation(chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ(param(*b, "p0_swing"), 0.25f);
}
