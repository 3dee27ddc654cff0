// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFuzzMutator.h"

#include "ZuFuzzZip.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>

namespace zufuzz
{
namespace
{
constexpr size_t maxSize = 1 << 20;

const std::array<const char*, 16> awkwardNumbers{
    "0",    "-1",        "2147483647",  "-2147483648", "2147483648", "1e309",      "nan", "inf",
    "-inf", "0.0000001", "99999999999", "-0",          "1e-320",     "0x7fffffff", "",    "3.40282e+39"};
const std::array<const char*, 12> markup{"<",    ">",         "\"",       "&amp;",
                                         "&#0;", "<![CDATA[", "<!--",     "<a b=\"",
                                         "</a>", "<x/>",      "\xff\xfe", "<!DOCTYPE a [<!ENTITY e \"x\">]>"};

// Put before the '>' of an end tag: what a reader of start tags would take
// for the start of an attribute or a quoted value.
const std::array<const char*, 12> endTagJunk{"'",      "\"",  " '",  "'\"", " a='", " a=\"x\"",
                                             " a='>'", "'>'", " \"", "''",  "/",    " \"/a\""};

// What a deep run of elements is put behind: every construct that a reader
// of the text has to step over whole (comments, CDATA, processing
// instructions, references, quotes in text, end tags with junk, attribute
// values holding '>' or the other quote).
const std::array<const char*, 19> constructs{"",
                                             "<!-- ' \" -->",
                                             "<!-- <a> -->",
                                             "<![CDATA[ ' \" <a> ]]>",
                                             "<?zu ' \" ?>",
                                             "&amp;",
                                             "&#39;",
                                             "&quot;",
                                             "&lt;a&gt;",
                                             "'",
                                             "\"",
                                             "<b></b'>",
                                             "<b></b \">",
                                             "<b></b a='>'>",
                                             "<b c='>'/>",
                                             "<b c=\"'\"/>",
                                             "<b c='\"'></b>",
                                             "</b'>",
                                             "<b\n/>"};

// Deeper than any document's guard allows, and deep enough to overflow the
// stack of a recursive parser.
const std::array<size_t, 4> runDepths{33, 100, 2000, 60000};

// The containers of the units' nodes in the state's trees.
const std::array<std::string_view, 4> unitContainers{"snapmain", "modsnapmain", "seqmain", "modmain"};

const std::array<const char*, 8> otherNumbers{"0", "1", "4", "9", "-1", "0.5", "127", "2.5"};

bool isNumberByte(uint8_t c)
{
    return std::isdigit(c) != 0 || c == '.' || c == '-' || c == 'e' || c == '+';
}

void insertAt(Bytes& bytes, size_t at, std::string_view text)
{
    bytes.insert(bytes.begin() + (std::ptrdiff_t) std::min(at, bytes.size()), text.begin(), text.end());
}

// A host chunk as JUCE writes XML into one (AudioProcessor::copyXmlToBinary):
// a magic number, the text's length, the text and a zero. A structural
// mutation states the new length, or the reader would cut the document at
// the old one and never see what the mutation built.
void fitChunkLength(Bytes& bytes)
{
    constexpr uint8_t magic[] = {0x56, 0x43, 0x32, 0x21};
    if (bytes.size() < 9 || !std::equal(std::begin(magic), std::end(magic), bytes.begin()))
        return;
    const auto length = (uint32_t) (bytes.size() - 8 - (bytes.back() == 0 ? 1 : 0));
    for (int i = 0; i < 4; ++i)
        bytes[4 + (size_t) i] = (uint8_t) (length >> (8 * i));
}

Bytes slice(const Bytes& bytes, size_t from, size_t to)
{
    return Bytes(bytes.begin() + (std::ptrdiff_t) from, bytes.begin() + (std::ptrdiff_t) to);
}
} // namespace

Bytes Mutator::mutate(const std::vector<Bytes>& seeds)
{
    Bytes bytes = seeds.empty() ? Bytes() : seeds[below(seeds.size())];
    const size_t count = 1 + below(4);
    for (size_t i = 0; i < count; ++i)
        mutateOnce(bytes, seeds);
    if (bytes.size() > maxSize)
        bytes.resize(maxSize);
    return bytes;
}

void Mutator::mutateOnce(Bytes& bytes, const std::vector<Bytes>& seeds)
{
    if (below(2) == 0 && mutateStructure(bytes))
        return;
    mutateBytes(bytes, seeds);
}

void Mutator::insertText(Bytes& bytes, const std::string& text)
{
    insertAt(bytes, below(bytes.size() + 1), text);
}

void Mutator::mutateBytes(Bytes& bytes, const std::vector<Bytes>& seeds)
{
    switch (below(10))
    {
    case 0: // a bit flipped
        if (!bytes.empty())
            bytes[below(bytes.size())] ^= (uint8_t) (1u << below(8));
        break;
    case 1: // a byte set
        if (!bytes.empty())
            bytes[below(bytes.size())] = (uint8_t) random();
        break;
    case 2: // bytes inserted
    {
        Bytes extra(1 + below(8));
        for (auto& b : extra)
            b = (uint8_t) random();
        bytes.insert(bytes.begin() + (std::ptrdiff_t) below(bytes.size() + 1), extra.begin(), extra.end());
        break;
    }
    case 3: // a range deleted
        if (!bytes.empty())
        {
            const size_t from = below(bytes.size());
            const size_t length = 1 + below(std::min<size_t>(bytes.size() - from, 64));
            bytes.erase(bytes.begin() + (std::ptrdiff_t) from, bytes.begin() + (std::ptrdiff_t)(from + length));
        }
        break;
    case 4: // truncated
        bytes.resize(below(bytes.size() + 1));
        break;
    case 5: // a range repeated elsewhere
        if (!bytes.empty())
        {
            const size_t from = below(bytes.size());
            const size_t length = 1 + below(std::min<size_t>(bytes.size() - from, 256));
            const Bytes piece = slice(bytes, from, from + length);
            bytes.insert(bytes.begin() + (std::ptrdiff_t) below(bytes.size() + 1), piece.begin(), piece.end());
        }
        break;
    case 6: // spliced: the head of this one and the tail of another
        if (!seeds.empty())
        {
            const auto& other = seeds[below(seeds.size())];
            bytes.resize(below(bytes.size() + 1));
            const size_t from = below(other.size() + 1);
            bytes.insert(bytes.end(), other.begin() + (std::ptrdiff_t) from, other.end());
        }
        break;
    case 7: // a number in the text made awkward
    case 8:
    {
        size_t at = below(bytes.size());
        while (at < bytes.size() && !isNumberByte(bytes[at]))
            ++at;
        if (at >= bytes.size())
        {
            insertText(bytes, awkwardNumbers[below(awkwardNumbers.size())]);
            break;
        }
        size_t end = at;
        while (end < bytes.size() && isNumberByte(bytes[end]))
            ++end;
        const std::string number = awkwardNumbers[below(awkwardNumbers.size())];
        bytes.erase(bytes.begin() + (std::ptrdiff_t) at, bytes.begin() + (std::ptrdiff_t) end);
        bytes.insert(bytes.begin() + (std::ptrdiff_t) at, number.begin(), number.end());
        break;
    }
    default: // markup inserted
        insertText(bytes, markup[below(markup.size())]);
        break;
    }
}

bool Mutator::mutateStructure(Bytes& bytes)
{
    if (below(4) != 0 && damageArchive(bytes))
        return true;
    map.scan(bytes);
    if (map.elements.empty())
        return false;
    bool changed = false;
    switch (below(5))
    {
    case 0:
        changed = junkInEndTag(bytes);
        break;
    case 1:
        changed = nestingBehind(bytes);
        break;
    case 2:
        changed = duplicateAttribute(bytes);
        break;
    default:
        changed = moveElement(bytes);
        break;
    }
    if (changed)
        fitChunkLength(bytes);
    return changed;
}

std::string Mutator::runOfElements()
{
    const size_t depth = pick(runDepths);
    // The deepest runs are kept short per level, to stay inside the size
    // bound beside a large document.
    const std::string_view element = depth > 2000 || below(2) == 0 ? "<a>" : "<a b='1'>";
    std::string run;
    run.reserve(element.size() * depth);
    for (size_t i = 0; i < depth; ++i)
        run += element;
    if (depth <= 2000 && below(4) == 0)
        for (size_t i = 0; i < depth; ++i)
            run += "</a>";
    return run;
}

bool Mutator::junkInEndTag(Bytes& bytes)
{
    if (map.endTags.empty())
        return false;
    const auto tag = pick(map.endTags);
    const size_t at = bytes[tag.end - 1] == '>' ? tag.end - 1 : tag.end;
    const std::string_view junk = pick(endTagJunk);
    insertAt(bytes, at, junk);
    if (below(2) == 0)
        insertAt(bytes, tag.end + junk.size(), runOfElements());
    return true;
}

bool Mutator::nestingBehind(Bytes& bytes)
{
    const auto& root = map.elements.front();
    const auto& element = map.elements[below(map.elements.size())];
    switch (below(4))
    {
    case 0: // first thing inside the root
        insertAt(bytes, root.tagEnd, pick(constructs) + runOfElements());
        return true;
    case 1: // first thing inside any element
        insertAt(bytes, element.tagEnd, pick(constructs) + runOfElements());
        return true;
    case 2: // last thing inside any element
        insertAt(bytes, element.end != xml::npos ? element.closeStart : element.tagEnd,
                 pick(constructs) + runOfElements());
        return true;
    default: // inside an attribute value
    {
        if (map.attributes.empty())
            return false;
        const auto& a = pick(map.attributes);
        insertAt(bytes, a.valueStart + below(a.valueEnd - a.valueStart + 1), runOfElements());
        return true;
    }
    }
}

std::string Mutator::otherValue(std::string_view value)
{
    const bool number = !value.empty() && std::all_of(value.begin(), value.end(), isNumberByte);
    if (!number)
        return below(2) == 0 ? std::string(value) + "x" : std::string("1");
    if (below(4) == 0)
        return awkwardNumbers[below(awkwardNumbers.size())];
    for (;;)
        if (const std::string_view other = pick(otherNumbers); other != value)
            return std::string(other);
}

bool Mutator::duplicateAttribute(Bytes& bytes)
{
    if (map.attributes.empty())
        return false;
    const xml::Attribute* chosen = &pick(map.attributes);
    const auto& root = map.elements.front();
    switch (below(3))
    {
    case 0: // one of the root's
        if (root.numAttributes > 0)
            chosen = &map.attributes[root.firstAttribute + below(root.numAttributes)];
        break;
    case 1: // one of a stored snapshot's, where the document has any
        for (int tries = 0; tries < 32; ++tries)
        {
            const auto& a = pick(map.attributes);
            if (map.elements[(size_t) a.element].inSnapshots)
            {
                chosen = &a;
                break;
            }
        }
        break;
    default: // any
        break;
    }
    const auto a = *chosen;
    const auto& element = map.elements[(size_t) a.element];
    const std::string copy = std::string(map.nameOf(a)) + "=\"" + otherValue(map.valueOf(a)) + "\"";
    switch (below(3))
    {
    case 0: // after the attribute
        insertAt(bytes, a.valueEnd + 1, " " + copy);
        break;
    case 1: // before it
        insertAt(bytes, a.nameStart, copy + " ");
        break;
    default: // last in the start tag
        insertAt(bytes, element.tagEnd - (bytes[element.tagEnd - 2] == '/' ? 2 : 1), " " + copy);
        break;
    }
    return true;
}

// A unit's node: a child of one of the containers of the units' nodes that
// is closed; -1 when the document has none.
int Mutator::unitNode()
{
    size_t seen = 0;
    int chosen = -1;
    for (size_t i = 1; i < map.elements.size(); ++i)
    {
        const auto& e = map.elements[i];
        if (e.parent < 0 || e.end == xml::npos)
            continue;
        const auto parent = map.nameOf(map.elements[(size_t) e.parent]);
        if (std::find(unitContainers.begin(), unitContainers.end(), parent) == unitContainers.end())
            continue;
        // One of them at random, in one pass.
        if (below(++seen) == 0)
            chosen = (int) i;
    }
    return chosen;
}

bool Mutator::moveElement(Bytes& bytes)
{
    int chosen = below(4) != 0 ? unitNode() : -1;
    for (int tries = 0; chosen < 0 && tries < 16 && map.elements.size() > 1; ++tries)
        if (const int e = 1 + (int) below(map.elements.size() - 1); map.isClosed(e))
            chosen = e;
    if (chosen < 0)
        return false;
    const auto e = map.elements[(size_t) chosen];
    const Bytes node = slice(bytes, e.start, e.end);
    switch (below(3))
    {
    case 0: // removed
        bytes.erase(bytes.begin() + (std::ptrdiff_t) e.start, bytes.begin() + (std::ptrdiff_t) e.end);
        return true;
    case 1: // repeated
        bytes.insert(bytes.begin() + (std::ptrdiff_t) e.end, node.begin(), node.end());
        return true;
    default: // swapped with the next sibling, or moved to the front of its parent
        if (e.nextSibling >= 0 && map.isClosed(e.nextSibling))
        {
            const auto& next = map.elements[(size_t) e.nextSibling];
            Bytes swapped = slice(bytes, next.start, next.end);
            swapped.insert(swapped.end(), bytes.begin() + (std::ptrdiff_t) e.end,
                           bytes.begin() + (std::ptrdiff_t) next.start);
            swapped.insert(swapped.end(), node.begin(), node.end());
            std::copy(swapped.begin(), swapped.end(), bytes.begin() + (std::ptrdiff_t) e.start);
            return true;
        }
        if (e.parent < 0)
            return false;
        bytes.erase(bytes.begin() + (std::ptrdiff_t) e.start, bytes.begin() + (std::ptrdiff_t) e.end);
        const size_t front = map.elements[(size_t) e.parent].tagEnd;
        bytes.insert(bytes.begin() + (std::ptrdiff_t) front, node.begin(), node.end());
        return true;
    }
}

bool Mutator::damageArchive(Bytes& bytes)
{
    zip::Archive archive;
    if (!zip::read(bytes, archive))
        return false;
    const uint32_t size = archive.localCompressed;
    const uint32_t uncompressed = archive.localUncompressed;
    switch (below(6))
    {
    case 0: // one declared size off
    {
        const std::array<uint32_t, 9> sizes{
            0u, 1u, 2u, size - 1, size + 1, 2 * uncompressed, 0x7fffffffu, 0xffffffffu, (uint32_t) random()};
        uint32_t* fields[] = {&archive.localCompressed, &archive.localUncompressed, &archive.centralCompressed,
                              &archive.centralUncompressed};
        *pick(fields) = pick(sizes);
        break;
    }
    case 1: // a small declared size over a large stream of zeros
    {
        const std::array<size_t, 3> streamBytes{16 << 10, 256 << 10, (1 << 20) - 4096};
        const std::array<uint32_t, 5> declared{0u, 1u, 16u, 100u, 4096u};
        uint64_t inflated = 0;
        archive.data = zip::zeroDeflate(pick(streamBytes), inflated);
        archive.method = 8;
        archive.declareTrueSizes(pick(declared));
        if (below(4) == 0)
            archive.centralUncompressed = (uint32_t) inflated;
        break;
    }
    case 2: // the entry cut short, its sizes as they were
        archive.data.resize(below(archive.data.size() + 1));
        break;
    case 3: // a wrong entry count
    {
        const std::array<uint16_t, 4> counts{0, 2, 3, 0xffff};
        if (below(2) == 0)
            archive.entriesOnDisk = pick(counts);
        if (below(2) == 0)
            archive.entriesTotal = pick(counts);
        else
            archive.entriesOnDisk = archive.entriesTotal = pick(counts);
        break;
    }
    case 4: // a wrong offset or directory size
    {
        const std::array<int64_t, 9> deltas{1, -1, 4, -4, 30, -30, -(int64_t) bytes.size(), 1 << 20, 0x7fffffff};
        int64_t* fields[] = {&archive.localOffsetDelta, &archive.directoryOffsetDelta, &archive.directorySizeDelta};
        *pick(fields) = pick(deltas);
        break;
    }
    default: // another compression method
        archive.method = archive.method == 8 ? (below(2) == 0 ? 0 : 99) : 8;
        break;
    }
    bytes = zip::write(archive);
    return true;
}
} // namespace zufuzz
