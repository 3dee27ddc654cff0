// SPDX-License-Identifier: GPL-3.0-or-later
// Every value a state document brings is finite and bounded once loaded: a
// number that is not finite loads as the value that plays and is saved as
// that value, a name is held to the one length names have, and a chunk larger
// than any state of ours is refused whole.
#include "ModelTreeCompare.h"
#include "ProcessorWait.h"
#include "SnapshotEdits.h"
#include "StateChunks.h"
#include "ZuParamTrees.h"
#include "ZuTextBounds.h"
#include "ZuUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using zutest::chunkOfText;
using zutest::load;
using zutest::loadBy;
using zutest::modelsAgainstTrees;
using zutest::nameOf;
using zutest::Route;
using zutest::save;
using zutest::settle;
using zutest::textOf;
using zutest::valuesOutOfBounds;
using namespace zu::units;

// A place in the state document: the element types from the root's child
// down, and an attribute of the last one.
struct Place
{
    juce::StringArray path;
    juce::String key;
};

juce::XmlElement* elementAt(juce::XmlElement& root, const juce::StringArray& path)
{
    auto* e = &root;
    for (const auto& type : path)
        if (e = e->getChildByName(type); e == nullptr)
            return nullptr;
    return e;
}

juce::ValueTree nodeAt(const juce::ValueTree& top, const juce::StringArray& path)
{
    auto node = top;
    for (int i = 1; i < path.size() && node.isValid(); ++i)
        node = node.getChildWithName(path[i]);
    return node;
}

juce::ValueTree liveTree(ZumiraboxAudioProcessor& p, const juce::String& type)
{
    return type == "maintree" ? p.mainTree : type == "param" ? p.paramTree : p.snapTree;
}

juce::ValueTree layoutTree(const juce::String& type)
{
    return type == "maintree" ? ZuParamBase::layoutMainTree()
           : type == "param"  ? ZuParamBase::layoutParamTree()
                              : ZuParamBase::layoutSnapTree();
}

// What a new instance holds at a place; a stored snapshot holds its unit's defaults.
juce::var layoutValue(const Place& place)
{
    auto path = place.path;
    if (path[0] == "snapmain" && path.size() == 3 && path[2].startsWith("snap"))
        path.set(2, "snapdef");
    return nodeAt(layoutTree(path[0]), path).getProperty(place.key);
}

juce::var heldValue(ZumiraboxAudioProcessor& p, const Place& place)
{
    return nodeAt(liveTree(p, place.path[0]), place.path).getProperty(place.key);
}

// The document of a state with every unit edited in several snapshots, so
// that it holds live units, stored snapshots and modulation slots.
const juce::XmlElement& editedDocument()
{
    static const auto document = []
    {
        ZumiraboxAudioProcessor source;
        EXPECT_TRUE(zutest::editEverySnapshot(source, 5));
        juce::String text;
        source.getStateAsText(text);
        return juce::parseXML(text);
    }();
    return *document;
}

// A stored snapshot of a unit that the document holds and the unit does not
// play (a save writes the live unit over the one it plays).
juce::StringArray storedSnapshotPath(int kind, int index)
{
    const auto& document = editedDocument();
    const int playing = document.getIntAttribute(unitKey(kind, index, "snp"));
    if (const auto* unit = document.getChildByName("snapmain")->getChildByName(nodeName(kind, index)))
        for (int s = 0; s < numSnapshots; ++s)
            if (const auto* stored = unit->getChildByName(snapNodeName(s));
                s != playing && stored != nullptr && stored->getNumAttributes() > 0)
                return {"snapmain", nodeName(kind, index), snapNodeName(s)};
    ADD_FAILURE() << "no stored snapshot of " << nodeName(kind, index);
    return {};
}

juce::String documentWith(const std::vector<Place>& places, const juce::String& value)
{
    juce::XmlElement document(editedDocument());
    for (const auto& place : places)
    {
        auto* e = elementAt(document, place.path);
        EXPECT_NE(e, nullptr) << place.path.joinIntoString("/").toStdString();
        EXPECT_TRUE(e != nullptr && e->hasAttribute(place.key)) << place.key.toStdString();
        if (e != nullptr)
            e->setAttribute(place.key, value);
    }
    return document.toString();
}

} // namespace

TEST(BoundedValues, NumbersThatAreNotFiniteLoadAsTheValueThatPlaysOnEveryRoute)
{
    const juce::StringArray pitchUnit{"param", "seqmain", nodeName(pitch, 0)};
    const auto storedPitch = storedSnapshotPath(pitch, 0);
    const auto storedRack = storedSnapshotPath(ccRack, 1);
    const juce::StringArray slot{"param", "modmain", modNodeName(cc, 2), slotNodeName(0)};
    // A unit's steps, live and stored, the chainer, the chords, the set-all
    // values, the random ranges and a modulation slot.
    const std::vector<Place> places{
        {pitchUnit, stepKey(pitch, 0, "pch", 2)},
        {pitchUnit, unitKey(pitch, 0, "size")},
        {storedPitch, stepKey(pitch, 0, "vel", 3)},
        {storedRack, numberedKey(unitPrefix(ccRack, 1), "kval", 4)},
        {{"param"}, "p0_chrt1stp2"},
        {{"param"}, "p0_chrsize"},
        {{"param"}, "p9_chord_type3"},
        {{"param"}, "p9_chord2_cn4"},
        {{"maintree"}, "c_pchsq1_setall_val3"},
        {{"maintree"}, "c_prmsq2_rndrng1"},
        {slot, slotKey(cc, 2, 0, "kfr")},
    };
    // JUCE's reader takes the document with a comment in it, ours without.
    const auto withComment = [](const juce::String& t)
    { return t.replaceFirstOccurrenceOf("<param", "<!-- from outside --><param"); };
    for (const auto* value : {"nan", "-nan", "NaN", "inf", "-inf", "Infinity", "1e309", "-1e400"})
        for (const auto route : {Route::chunk, Route::chunkOnHostThread, Route::text})
            for (const bool comment : {false, true})
            {
                SCOPED_TRACE(std::string(value) + ", " + nameOf(route) + (comment ? ", with a comment" : ""));
                const auto damaged = documentWith(places, value);
                ZumiraboxAudioProcessor p;
                loadBy(route, p, comment ? withComment(damaged) : damaged);
                ASSERT_TRUE(settle(p));
                for (const auto& place : places)
                {
                    const auto held = heldValue(p, place);
                    EXPECT_EQ((double) held, (double) layoutValue(place)) << place.key;
                    EXPECT_TRUE(std::isfinite(held.toString().getDoubleValue())) << place.key;
                }
                EXPECT_EQ(valuesOutOfBounds(p), "");
                EXPECT_EQ(modelsAgainstTrees(p), "");

                // The save holds what plays, written as numbers are, and
                // another instance saves it again byte for byte.
                const auto saved = save(p);
                EXPECT_EQ(valuesOutOfBounds(saved), "");
                EXPECT_FALSE(textOf(saved).containsIgnoreCase("=\"" + juce::String(value)));
                ZumiraboxAudioProcessor again;
                load(again, saved);
                ASSERT_TRUE(settle(again));
                EXPECT_EQ(save(again), saved);
            }
}

// A number followed by text plays as that number; held as it stood, a long
// one would be saved again with every save (each character escaped, where
// it is not ASCII).
TEST(BoundedValues, TextLongerThanAnyNumberInANumbersPlaceLoadsAsTheNumberItStartsWith)
{
    const juce::StringArray pitchUnit{"param", "seqmain", nodeName(pitch, 0)};
    struct Case
    {
        Place place;
        juce::String text;
        double held;
    };
    const Case cases[] = {
        {{pitchUnit, stepKey(pitch, 0, "pch", 2)}, "7" + juce::String::repeatedString("x", 100000), 7.0},
        {{{"param"}, "p0_chrsize"}, "3.5" + juce::String::repeatedString("0", 100), 3.5},
        {{{"maintree"}, "c_pchsq1_setall_val3"}, "-2" + juce::String::repeatedString(" ", 40), -2.0},
        // Text that starts with no number plays as 0, as JUCE reads it.
        {{pitchUnit, stepKey(pitch, 0, "pch", 3)}, juce::String::repeatedString("x", 40), 0.0},
    };
    juce::XmlElement document(editedDocument());
    for (const auto& c : cases)
        elementAt(document, c.place.path)->setAttribute(c.place.key, c.text);
    const auto text = document.toString();
    ZumiraboxAudioProcessor clean;
    clean.setStateFromText(editedDocument().toString());
    ASSERT_TRUE(settle(clean));
    const auto cleanSize = save(clean).getSize();
    for (const auto route : {Route::chunk, Route::text})
    {
        SCOPED_TRACE(nameOf(route));
        ZumiraboxAudioProcessor p;
        loadBy(route, p, text);
        ASSERT_TRUE(settle(p));
        for (const auto& c : cases)
        {
            EXPECT_TRUE(heldValue(p, c.place).isDouble()) << c.place.key;
            EXPECT_EQ((double) heldValue(p, c.place), c.held) << c.place.key;
        }
        EXPECT_EQ(valuesOutOfBounds(p), "");
        EXPECT_EQ(modelsAgainstTrees(p), "");
        const auto saved = save(p);
        // The save is as long as the document's without the damage, give or
        // take the numbers' digits.
        EXPECT_LT(saved.getSize(), cleanSize + 64);
        ZumiraboxAudioProcessor again;
        load(again, saved);
        ASSERT_TRUE(settle(again));
        EXPECT_EQ(save(again), saved);
    }
}

TEST(BoundedValues, ADocumentOfOursLoadsAndSavesByteForByte)
{
    ZumiraboxAudioProcessor p;
    const auto text = editedDocument().toString();
    p.setStateFromText(text);
    ASSERT_TRUE(settle(p));
    const auto saved = save(p);
    ZumiraboxAudioProcessor q;
    load(q, saved);
    ASSERT_TRUE(settle(q));
    EXPECT_EQ(save(q), saved);
    EXPECT_EQ(valuesOutOfBounds(saved), "");
}

TEST(BoundedValues, NamesAreHeldToTheBoundAtAWholeCharacterAndANameAtTheBoundStaysWhole)
{
    const juce::StringArray rack{"param", "seqmain", nodeName(ccRack, 0)};
    const auto storedRack = storedSnapshotPath(ccRack, 0);
    const std::vector<Place> places{
        {{"param"}, "presetname"},
        {{"param"}, "scale_type1_presetname"},
        {{"maintree"}, unitLabelKey(1)},
        {{"maintree"}, "macrolabel3"},
        {rack, numberedKey(unitPrefix(ccRack, 0), "kname", 2)},
        {storedRack, numberedKey(unitPrefix(ccRack, 0), "kname", 5)},
    };
    const juce::String e(juce::CharPointer_UTF8("\xc3\xa9"));
    const juce::String emoji(juce::CharPointer_UTF8("\xf0\x9f\x98\x80"));
    const auto atBound = juce::String::repeatedString("a", zu::maxNameLength - 1) + emoji;
    struct Case
    {
        const char* what;
        juce::String name;
        juce::String held;
        std::vector<Place> where;
        std::vector<Route> routes;
    };
    const std::vector<Route> everyRoute{Route::chunk, Route::chunkOnHostThread, Route::text};
    // A preset name of 16 MB and a unit name of 8 MB, as a project may hold them.
    const auto eightMegabytes = juce::String::repeatedString("abcdefgh", 1024 * 1024);
    const Case cases[] = {
        {"two-byte characters past the bound", juce::String::repeatedString(e, 300),
         juce::String::repeatedString(e, zu::maxNameLength), places, everyRoute},
        {"a name at the bound", atBound, atBound, places, everyRoute},
        {"four-byte characters past the bound", juce::String::repeatedString(emoji, 1000),
         juce::String::repeatedString(emoji, zu::maxNameLength), places, everyRoute},
        {"16 MB",
         eightMegabytes + eightMegabytes,
         eightMegabytes.substring(0, zu::maxNameLength),
         {places[0]},
         {Route::chunk}},
        {"8 MB",
         eightMegabytes,
         eightMegabytes.substring(0, zu::maxNameLength),
         {places[2], places[4]},
         {Route::chunkOnHostThread}},
    };
    for (const auto& c : cases)
        for (const auto route : c.routes)
        {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(route));
            ZumiraboxAudioProcessor p;
            loadBy(route, p, documentWith(c.where, c.name));
            ASSERT_TRUE(settle(p));
            for (const auto& place : c.where)
                EXPECT_EQ(heldValue(p, place).toString(), c.held) << place.key;
            EXPECT_EQ(valuesOutOfBounds(p), "");
            EXPECT_EQ(modelsAgainstTrees(p), "");

            const auto saved = save(p);
            EXPECT_EQ(valuesOutOfBounds(saved), "");
            ZumiraboxAudioProcessor again;
            load(again, saved);
            ASSERT_TRUE(settle(again));
            for (const auto& place : c.where)
                EXPECT_EQ(heldValue(again, place).toString(), c.held) << place.key;
            EXPECT_EQ(save(again), saved);
        }
}

TEST(BoundedValues, AStateDocumentAboveTheBoundIsRefusedWhole)
{
    ZumiraboxAudioProcessor p;
    p.setStateFromText(editedDocument().toString());
    ASSERT_TRUE(settle(p));
    const auto before = save(p);

    // The largest state this plug-in writes is far below the bound; one just
    // above it, however good its markup, is never read.
    const auto overBound =
        documentWith({{{"param"}, "presetname"}}, juce::String::repeatedString("x", (int) zu::maxStateDocumentBytes));
    ASSERT_GT(overBound.getNumBytesAsUTF8(), zu::maxStateDocumentBytes);
    for (const auto route : {Route::chunk, Route::text})
    {
        SCOPED_TRACE(nameOf(route));
        loadBy(route, p, overBound);
        ASSERT_TRUE(settle(p));
        EXPECT_EQ(save(p), before);
    }

    // A chunk whose host hands over more bytes than the bound, with a short
    // text in front, is refused too: a host gives back what it was given.
    auto padded = chunkOfText(documentWith({{{"param"}, "presetname"}}, "Padded"));
    padded.setSize(zu::maxStateDocumentBytes + 64, true);
    load(p, padded);
    ASSERT_TRUE(settle(p));
    EXPECT_EQ(save(p), before);
}

// The bound on state documents stays far above anything a save of ours can
// hold: every unit with all eight snapshots stored, every number as long as
// our writer writes one and every name at the bound in the characters that
// take the most bytes to write.
TEST(BoundedValues, TheLargestStateOfOursIsFarBelowTheBound)
{
    const juce::juce_wchar widestCharacter[] = {0x10fffd, 0};
    const auto widest =
        juce::String::repeatedString(juce::String(juce::CharPointer_UTF32(widestCharacter)), zu::maxNameLength);
    const juce::String longestNumber("-1.2345678901234567e-200");
    std::function<void(juce::XmlElement&, const juce::XmlElement*)> fill =
        [&](juce::XmlElement& e, const juce::XmlElement* defaults)
    {
        if (e.getNumAttributes() == 0 && e.getNumChildElements() == 0 && defaults != nullptr)
            for (int i = 0; i < defaults->getNumAttributes(); ++i)
                e.setAttribute(defaults->getAttributeName(i), defaults->getAttributeValue(i));
        for (int i = 0; i < e.getNumAttributes(); ++i)
        {
            const auto name = e.getAttributeName(i);
            if (name == "ctstate" || name == "pluginVersion")
                continue;
            const auto value = e.getAttributeValue(i);
            e.setAttribute(name, value.containsOnly("0123456789.-+e") ? longestNumber : widest);
        }
        const auto* below = e.getChildByName("snapdef");
        if (below == nullptr)
            below = e.getChildByName("moddef");
        for (auto* child : e.getChildIterator())
            fill(*child, below != nullptr ? below : defaults);
    };
    juce::XmlElement document(editedDocument());
    for (auto* child : document.getChildIterator())
        fill(*child, nullptr);
    document.getChildByName("maintree")
        ->setAttribute("ctstate", "CT:101 201 301 401 501 601 701 801 901 1001 1101 1201 1301 1401 1501 ");

    ZumiraboxAudioProcessor p;
    p.setStateFromText(document.toString());
    ASSERT_TRUE(settle(p));
    const auto chunk = save(p);
    ASSERT_TRUE(textOf(chunk).contains(juce::String::repeatedString("&#1114109;", zu::maxNameLength)));
    juce::MemoryOutputStream entry;
    p.getXmlStateForSaveingPreset(widest).writeTo(entry, juce::XmlElement::TextFormat());
    RecordProperty("chunk_bytes", (int) chunk.getSize());
    RecordProperty("preset_entry_bytes", (int) entry.getDataSize());
    EXPECT_LT(chunk.getSize(), zu::maxStateDocumentBytes / 4);
    EXPECT_LT(entry.getDataSize(), zu::maxStateDocumentBytes / 4);
}
