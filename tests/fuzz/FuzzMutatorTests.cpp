// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz mutator builds the structures that byte mutations never reach,
// the archives it writes are what their headers say they are, as JUCE reads
// them, and a value it stretches to megabytes keeps its document readable.
#include "ZuFuzzMutator.h"
#include "ZuFuzzXml.h"
#include "ZuFuzzZip.h"
#include "ZuTextBounds.h"
#include "ZuXmlGuard.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace
{
using zufuzz::Bytes;
namespace xml = zufuzz::xml;
namespace zip = zufuzz::zip;

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// A small document in the layout of the state: a root with attributes, the
// live unit nodes and the stored snapshots.
Bytes stateLikeDocument()
{
    // The space after "CT:100" matters: structuresIn tells a stretched name from a stretched
    // number by these seven leading characters.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZUMIRA8 pluginVersion=\"1.1\" p1m11_snp=\"0\">";
    text += "<maintree ctstate=\"CT:100 \"/><param p0_x=\"1\"><seqmain>";
    // The same three unit names sit under seqmain here and under snapmain below, so the seed gives
    // each container a fixed child list to compare mutations against.
    for (const char* unit : {"ptchsq1", "prmsq1", "ccsq1"})
        text += std::string("<") + unit + " p_a1=\"0\" p_a2=\"0.5\"/>";
    text += "</seqmain><modmain><ptchsq1mod><mod1 k=\"1\"/></ptchsq1mod></modmain></param><snapmain>";
    for (const char* unit : {"ptchsq1", "prmsq1", "ccsq1"})
        text += std::string("<") + unit + "><snap1 p_a1=\"3\"/><snap2/><snapdef p_a1=\"0\"/></" + unit + ">";
    text += "<modsnapmain><seqmodtree1><snap1><unit1 kfr=\"0.5\"/></snap1></seqmodtree1></modsnapmain>";
    text += "</snapmain></ZUMIRA8>";
    return bytesOf(text);
}

// The element index must be valid for map.elements; it is cast to size_t unchecked.
std::string nameOf(const xml::Map& map, int element)
{
    return std::string(map.nameOf(map.elements[(size_t) element]));
}

// Which of the structures a mutated document holds, read back from its map.
std::set<std::string> structuresIn(const Bytes& doc, const std::map<std::string, std::string>& unitChildren)
{
    std::set<std::string> found;
    xml::Map map;
    map.scan(doc);
    // A depth can be taken from the parent's entry in one pass only because a parent's index is
    // lower than its children's, as the depth lookup below assumes; the root counts as depth 1.
    std::vector<int> depth(map.elements.size(), 0);
    for (size_t i = 0; i < map.elements.size(); ++i)
    {
        const auto& e = map.elements[i];
        depth[i] = e.parent < 0 ? 1 : depth[(size_t) e.parent] + 1;
        // A chain of more than 33 elements counts, however it was built.
        if (depth[i] > 33)
            found.insert("a run deeper than any guard allows");
        // A name is a duplicate when the set already holds it, so three copies of one name still
        // give a single finding.
        std::set<std::string_view> names;
        for (uint32_t a = 0; a < e.numAttributes; ++a)
            if (!names.insert(map.nameOf(map.attributes[e.firstAttribute + a])).second)
                found.insert(e.parent < 0    ? "an attribute twice in the root"
                             : e.inSnapshots ? "an attribute twice in a stored snapshot"
                                             : "an attribute twice in a live node");
    }
    for (const auto& a : map.attributes)
    {
        const auto value = map.valueOf(a);
        const auto& e = map.elements[(size_t) a.element];
        // The branches run in this order and a value lands in the first that matches. A long value
        // holding '&' counts as references before its length is weighed; for example, a 2 MiB
        // value without '&' and with a byte of 0x80 or more counts as characters of several bytes.
        if (value.size() > zu::maxXmlValueBytesWithReferences / 2 && value.find('&') != std::string_view::npos)
            found.insert("a value stretched with references");
        else if (value.size() >= size_t(1) << 20)
            found.insert(std::any_of(value.begin(), value.end(), [](char c) { return (uint8_t) c >= 0x80; })
                             ? "a value stretched with characters of several bytes"
                         : value.substr(0, 7) == "CT:100 " ? "a name stretched with its own text"
                                                           : "a number stretched with its own text");
        else if (value.size() > 300 &&
                 std::all_of(value.begin(), value.end(),
                             [](char c) { return std::isdigit((uint8_t) c) != 0 || c == '-' || c == 'e'; }))
            found.insert("a number of hundreds of digits");
        else if (zu::readsAsNonFiniteNumber(juce::String::fromUTF8(value.data(), (int) value.size())))
            found.insert(e.parent < 0    ? "a number in the root that reads as no finite number"
                         : e.inSnapshots ? "a number in a stored snapshot that reads as no finite number"
                                         : "a number in a live node that reads as no finite number");
    }
    for (const auto& e : map.elements)
    {
        int numbers = 0;
        for (uint32_t a = 0; a < e.numAttributes; ++a)
        {
            const auto value = map.valueOf(map.attributes[e.firstAttribute + a]);
            numbers += zu::readsAsNonFiniteNumber(juce::String::fromUTF8(value.data(), (int) value.size())) ? 1 : 0;
        }
        // At least two attributes are needed, and all of them must read as non-finite; an element
        // with one such attribute does not count.
        if (numbers >= 2 && (int) e.numAttributes == numbers)
            found.insert("every number of a node that reads as no finite number");
    }
    for (const auto& tag : map.endTags)
    {
        // An end tag's byte range [start, end) is read straight from the document, so the quote
        // may be anywhere inside the tag.
        const std::string_view text(reinterpret_cast<const char*>(doc.data()) + tag.start, tag.end - tag.start);
        if (text.find_first_of("'\"") != std::string_view::npos)
            found.insert("a quote inside an end tag");
    }
    // Child names are joined in document order with a trailing space each, so a removed, added or
    // reordered unit changes the string. If a container name occurs twice, both children lists run
    // together.
    std::map<std::string, std::string> children;
    for (size_t i = 0; i < map.elements.size(); ++i)
        if (const int parent = map.elements[i].parent; parent >= 0 && unitChildren.count(nameOf(map, parent)) > 0)
            children[nameOf(map, parent)] += nameOf(map, (int) i) + " ";
    for (const auto& [container, names] : unitChildren)
        if (children.count(container) > 0 && children[container] != names)
            found.insert("the unit nodes of " + container + " changed");
    return found;
}

Bytes archiveOf(const std::string& text)
{
    juce::ZipFile::Builder builder;
    // The stream copies the text, and the builder takes the stream. The fixed date keeps the
    // archive's bytes alike from run to run.
    builder.addEntry(new juce::MemoryInputStream(text.data(), text.size(), true), 6, "Doc.zumira8",
                     juce::Time(2024, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream(out, nullptr);
    const auto* p = static_cast<const uint8_t*>(out.getData());
    return Bytes(p, p + out.getDataSize());
}

// What JUCE's zip reader makes of an archive: the first entry's declared
// size and how many bytes its stream gives (read no further than limit).
struct ReadBack
{
    int entries = 0;
    // -1 in declared or inflated means the archive had no first entry, or no stream could be
    // opened for it.
    juce::int64 declared = -1;
    juce::int64 inflated = -1;
};
ReadBack readBack(const Bytes& archive, juce::int64 limit)
{
    // No copy is made, so the archive must outlive the zip reader, which it does within this call.
    juce::MemoryInputStream in(archive.data(), archive.size(), false);
    juce::ZipFile zip(in);
    ReadBack r;
    r.entries = zip.getNumEntries();
    if (const auto* entry = zip.getEntry(0))
    {
        r.declared = entry->uncompressedSize;
        if (std::unique_ptr<juce::InputStream> stream(zip.createStreamForEntry(0)); stream != nullptr)
        {
            r.inflated = 0;
            char buffer[65536];
            // Reading stops once more than limit bytes have come, so inflated can overshoot limit
            // by up to one buffer. This keeps a stream that inflates without end from being read
            // through.
            for (int n; r.inflated <= limit && (n = stream->read(buffer, sizeof(buffer))) > 0;)
                r.inflated += n;
        }
    }
    return r;
}
} // namespace

TEST(FuzzMutator, StructuralMutationsOfAStateBuildEveryStructureTheParsersMustSurvive)
{
    // The unit lists of the seed are what every mutated document is compared against.
    const auto seed = stateLikeDocument();
    std::map<std::string, std::string> unitChildren;
    for (const char* container : {"snapmain", "modsnapmain", "seqmain", "modmain"})
        unitChildren[container] = {};
    {
        xml::Map map;
        map.scan(seed);
        for (size_t i = 0; i < map.elements.size(); ++i)
            if (const int parent = map.elements[i].parent; parent >= 0 && unitChildren.count(nameOf(map, parent)) > 0)
                unitChildren[nameOf(map, parent)] += nameOf(map, (int) i) + " ";
    }
    // The seed itself must show none of the structures, so anything found afterwards was built by
    // a mutation.
    ASSERT_TRUE(structuresIn(seed, unitChildren).empty());

    // The fixed seed makes the 600 mutations the same on every run, so the expectations below test
    // a fixed sample.
    zufuzz::Mutator mutator(7);
    std::set<std::string> found;
    for (int i = 0; i < 600; ++i)
    {
        Bytes doc = seed;
        mutator.mutateOnce(doc, {seed});
        const auto here = structuresIn(doc, unitChildren);
        found.insert(here.begin(), here.end());
    }
    for (const char* wanted :
         {"a run deeper than any guard allows", "a quote inside an end tag", "an attribute twice in the root",
          "an attribute twice in a stored snapshot", "an attribute twice in a live node",
          "the unit nodes of snapmain changed", "the unit nodes of modsnapmain changed",
          "the unit nodes of seqmain changed", "the unit nodes of modmain changed",
          "a number in the root that reads as no finite number",
          "a number in a stored snapshot that reads as no finite number",
          "a number in a live node that reads as no finite number",
          "every number of a node that reads as no finite number", "a number of hundreds of digits",
          "a name stretched with its own text", "a number stretched with its own text",
          "a value stretched with characters of several bytes", "a value stretched with references"})
        EXPECT_EQ(found.count(wanted), 1u) << "never built: " << wanted;
}

TEST(FuzzMutator, AZeroStreamInflatesToTheZerosItStatesInJucesZipReader)
{
    uint64_t inflated = 0;
    zip::Archive archive;
    ASSERT_TRUE(zip::read(archiveOf("<a/>"), archive));
    // A 4096-byte stream that inflates to more than a thousand times its size.
    archive.data = zip::zeroDeflate(4096, inflated);
    // The header states 0 as the uncompressed size, as the check of declared below shows.
    archive.declareTrueSizes(0);
    EXPECT_GT(inflated, 4096u * 1000u);

    // The 1 GiB limit lets the whole stream be read, to show that JUCE's reader gives every
    // inflated byte despite a declared size of 0.
    const auto r = readBack(zip::write(archive), juce::int64(1) << 30);
    EXPECT_EQ(r.entries, 1);
    EXPECT_EQ(r.declared, 0);
    EXPECT_EQ(r.inflated, (juce::int64) inflated);
}

TEST(FuzzMutator, ArchiveMutationsMakeHeadersDisagreeWithTheData)
{
    // Twenty thousand repeats of one byte compress to little, so small changes to the data can
    // inflate far past the declared size.
    const std::string text(20000, 'x');
    const auto seed = archiveOf(text);
    // The untouched archive must read back whole, or nothing below means anything.
    ASSERT_EQ(readBack(seed, 1 << 20).inflated, (juce::int64) text.size());

    // Each way a damaged archive reads in JUCE's reader, at least once.
    std::set<std::string> found;
    zufuzz::Mutator mutator(11);
    for (int i = 0; i < 400; ++i)
    {
        Bytes bytes = seed;
        mutator.mutateOnce(bytes, {seed});
        const auto r = readBack(bytes, juce::int64(4) << 20);
        // The first matching case wins: for example, a declared size of 100 over a stream of more
        // than 1 MiB counts as a small declared size over a large stream, not as another declared
        // size.
        if (r.entries != 1)
            found.insert("another entry count");
        else if (r.declared >= 0 && r.declared < 4096 && r.inflated > (juce::int64) 1 << 20)
            found.insert("a small declared size over a large stream");
        else if (r.declared != (juce::int64) text.size())
            found.insert("another declared size");
        else if (r.inflated >= 0 && r.inflated < (juce::int64) text.size())
            found.insert("an entry cut short");
    }
    for (const char* wanted : {"another entry count", "a small declared size over a large stream",
                               "another declared size", "an entry cut short"})
        EXPECT_EQ(found.count(wanted), 1u) << "never built: " << wanted;
}

TEST(FuzzMutator, AStretchedValueKeepsItsDocumentReadableAndTheInputWithinItsBound)
{
    const auto seed = stateLikeDocument();
    // The unmutated seed must pass the screen, so any refusal below comes from the stretch.
    ASSERT_TRUE(zu::screenXml(reinterpret_cast<const char*>(seed.data()), seed.size()).accepted);

    // A stretch alone keeps whole characters and references within the
    // screen's bounds, so the screen takes what it took; the values it builds
    // of characters reach 1 to 16 MB.
    zufuzz::Mutator mutator(23);
    size_t stretches = 0, shortest = SIZE_MAX, longest = 0;
    for (int i = 0; i < 800; ++i)
    {
        Bytes doc = seed;
        mutator.mutateOnce(doc, {seed});
        // A stretched value, not a run of elements built into one.
        xml::Map map;
        map.scan(doc);
        // Only documents with a value longer than half the reference bound and free of '<' count
        // as stretches; a long run of elements merged into one value does not.
        if (std::none_of(map.attributes.begin(), map.attributes.end(),
                         [&map](const auto& a)
                         {
                             const auto value = map.valueOf(a);
                             return value.size() > zu::maxXmlValueBytesWithReferences / 2 &&
                                    value.find('<') == std::string_view::npos;
                         }))
            continue;
        ++stretches;
        // Only documents that grew by at least 1 MiB, less a little slack, take part in the size
        // range.
        if (doc.size() >= seed.size() + (size_t(1) << 20) - 64)
        {
            shortest = std::min(shortest, doc.size());
            longest = std::max(longest, doc.size());
        }
        EXPECT_TRUE(zu::screenXml(reinterpret_cast<const char*>(doc.data()), doc.size()).accepted)
            << "a stretch of " << doc.size() << " bytes made the document unreadable";
    }
    EXPECT_GE(stretches, 5u);
    // The spread must reach from under 3 MiB to over 12 MiB, so both ends of the stretch lengths
    // occur.
    EXPECT_LT(shortest, size_t(3) << 20);
    EXPECT_GT(longest, size_t(12) << 20);

    // Mutated inputs keep to the plain bound, but those holding a stretched
    // value, which keep to the larger one.
    for (int i = 0; i < 200; ++i)
        EXPECT_LE(mutator.mutate({seed}).size(), zufuzz::Mutator::maxStretchedSize);
}
