// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFuzzMutator.h"

#include "ZuFuzzZip.h"
#include "ZuXmlGuard.h"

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

// Numbers as text that no value may keep as it stands: not finite as a double
// in every spelling a reader of numbers takes (signs, cases, a payload, a
// space before or after, a hexadecimal float), or finite as a double but not
// as a float.
const std::array<const char*, 22> nonFiniteNumbers{"nan",   "-nan",    "NaN",    "NAN",      "+nan",     "nan(0x7ff)",
                                                   "inf",   "-inf",    "+inf",   "INF",      "Infinity", "-Infinity",
                                                   "1e309", "-1e400",  "1E+999", "1.8e308",  " nan",     "inf ",
                                                   "1e39",  "-3.5e38", "1e309x", "-0x1p9999"};
// Integers beyond the integer types a reader may convert to.
const std::array<const char*, 3> hugeIntegers{"18446744073709551616", "-9223372036854775809", "2147483648"};

// What a value is stretched with, besides its own text: characters that take
// two to four bytes, and references that a reader expands.
const std::array<const char*, 5> wideCharacters{"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e", "\xef\xbf\xbd",
                                                "\xd0\x96"};
const std::array<const char*, 4> references{"&amp;", "&#233;", "&#x1D11E;", "&quot;"};

bool isNumberByte(uint8_t c)
{
    return std::isdigit(c) != 0 || c == '.' || c == '-' || c == 'e' || c == '+';
}

bool isNumber(std::string_view value)
{
    return !value.empty() && std::all_of(value.begin(), value.end(), isNumberByte);
}

// A value that reads as a name: text with a letter in it.
bool isName(std::string_view value)
{
    return std::any_of(value.begin(), value.end(), [](char c) { return std::isalpha((unsigned char) c) != 0; });
}

bool anyValue(std::string_view)
{
    return true;
}

void insertAt(Bytes& bytes, size_t at, std::string_view text)
{
    bytes.insert(bytes.begin() + (std::ptrdiff_t) std::min(at, bytes.size()), text.begin(), text.end());
}

// The bytes from..to replaced by text.
void replaceRange(Bytes& bytes, size_t from, size_t to, std::string_view text)
{
    bytes.erase(bytes.begin() + (std::ptrdiff_t) from, bytes.begin() + (std::ptrdiff_t) to);
    insertAt(bytes, from, text);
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
    stretched = false;
    for (size_t i = 0; i < count; ++i)
        mutateOnce(bytes, seeds);
    if (const size_t bound = stretched ? maxStretchedSize : maxSize; bytes.size() > bound)
        bytes.resize(bound);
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
    // Each mutation as often as it stands in the table.
    using Mutation = bool (Mutator::*)(Bytes&);
    static constexpr Mutation mutations[] = {
        &Mutator::junkInEndTag,    &Mutator::nestingBehind, &Mutator::duplicateAttribute, &Mutator::nonFiniteNumber,
        &Mutator::nonFiniteNumber, &Mutator::stretchValue,  &Mutator::moveElement,        &Mutator::moveElement};
    const bool changed = (this->*pick(mutations))(bytes);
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
    // A value stretched to megabytes is not copied: the copy would double
    // the input.
    if (!isNumber(value))
        return below(2) == 0 && value.size() <= 4096 ? std::string(value) + "x" : std::string("1");
    if (below(4) == 0)
        return awkwardNumbers[below(awkwardNumbers.size())];
    for (;;)
        if (const std::string_view other = pick(otherNumbers); other != value)
            return std::string(other);
}

// One of the attributes whose value passes fits, at random: a third of the
// time one of the root's (the host parameters of a state), a third one of a
// stored snapshot's, otherwise any; any where the place has none. Null when
// no value fits.
const xml::Attribute* Mutator::someAttribute(bool (*fits)(std::string_view))
{
    const auto place = below(3);
    const auto pickWhere = [&](auto&& inPlace)
    {
        // One of them at random, in one pass.
        const xml::Attribute* chosen = nullptr;
        size_t seen = 0;
        for (const auto& a : map.attributes)
            if (inPlace(a) && fits(map.valueOf(a)) && below(++seen) == 0)
                chosen = &a;
        return chosen;
    };
    const xml::Attribute* chosen = nullptr;
    if (place == 0)
        chosen = pickWhere([](const xml::Attribute& a) { return a.element == 0; });
    else if (place == 1)
        chosen = pickWhere([this](const xml::Attribute& a) { return map.elements[(size_t) a.element].inSnapshots; });
    return chosen != nullptr ? chosen : pickWhere([](const xml::Attribute&) { return true; });
}

bool Mutator::duplicateAttribute(Bytes& bytes)
{
    const auto* chosen = someAttribute(anyValue);
    if (chosen == nullptr)
        return false;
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

// Text in place of a number that reads as no finite number: mostly one of
// the spellings above, sometimes hundreds of digits, beyond a double's range
// as an integer or brought back into it by an exponent only after a reader
// that takes the digits first has overflowed, or an integer too large.
std::string Mutator::nonFiniteText()
{
    if (below(4) != 0)
        return pick(nonFiniteNumbers);
    const size_t digits = 309 + below(700);
    switch (below(4))
    {
    case 0:
        return std::string(digits, '9');
    case 1:
        return "-1" + std::string(digits, '0');
    case 2:
        return "1" + std::string(digits, '0') + "e-" + std::to_string(digits - 10);
    default:
        return pick(hugeIntegers);
    }
}

bool Mutator::nonFiniteNumber(Bytes& bytes)
{
    const auto* chosen = someAttribute(isNumber);
    if (chosen == nullptr)
        return false;
    if (below(4) != 0)
    {
        replaceRange(bytes, chosen->valueStart, chosen->valueEnd, nonFiniteText());
        return true;
    }
    // Every number of its element, in one pass over the bytes.
    const auto& element = map.elements[(size_t) chosen->element];
    Bytes out;
    out.reserve(bytes.size() + 16 * element.numAttributes);
    size_t from = 0;
    for (uint32_t i = 0; i < element.numAttributes; ++i)
    {
        const auto& a = map.attributes[element.firstAttribute + i];
        if (!isNumber(map.valueOf(a)))
            continue;
        const std::string_view text = pick(nonFiniteNumbers);
        out.insert(out.end(), bytes.begin() + (std::ptrdiff_t) from, bytes.begin() + (std::ptrdiff_t) a.valueStart);
        out.insert(out.end(), text.begin(), text.end());
        from = a.valueEnd;
    }
    out.insert(out.end(), bytes.begin() + (std::ptrdiff_t) from, bytes.end());
    bytes = std::move(out);
    return true;
}

bool Mutator::stretchValue(Bytes& bytes)
{
    if (stretches.count == 0)
        return false;
    const auto* chosen = below(2) == 0 ? someAttribute(isName) : someAttribute(anyValue);
    if (chosen == nullptr)
        return false;
    const std::string value(map.valueOf(*chosen));
    // Room for the mutations after this one within the bound.
    const size_t rest = bytes.size() - value.size();
    const size_t room = maxStretchedSize - (1 << 20);
    if (rest + (1 << 20) > room)
        return false;
    // From 1 to 16 MB, as many below 4 MB as above (with four bands): the
    // value's own text repeated, or a character of several bytes; or as many
    // references as the screen takes in one value, spaced by such characters
    // over as many bytes as it takes with them (more would only test the
    // screen, which its own tests and a kept regression do).
    const size_t band = size_t(1 << 20) << below((size_t) std::max(1, stretches.bands));
    size_t length = std::min(band + below(band), room - rest);
    std::string unit;
    switch (below(3))
    {
    case 0:
        unit = value.empty() ? std::string("x") : value;
        break;
    case 1:
        unit = pick(wideCharacters);
        break;
    default:
    {
        const size_t already = (size_t) std::count(value.begin(), value.end(), '&');
        const size_t allowed = zu::maxXmlReferencesInValue - std::min(zu::maxXmlReferencesInValue, already);
        length = zu::maxXmlValueBytesWithReferences;
        const std::string filler = pick(wideCharacters);
        if (allowed == 0)
        {
            unit = filler;
            break;
        }
        unit = pick(references);
        while (length > value.size() && (length - value.size()) / unit.size() > allowed)
            unit += filler;
        break;
    }
    }
    // A value stretched before may be longer already.
    if (length <= value.size())
        return false;
    std::string longer = value;
    longer.reserve(length);
    while (longer.size() + unit.size() <= length)
        longer += unit;
    replaceRange(bytes, chosen->valueStart, chosen->valueEnd, longer);
    stretched = true;
    if (stretches.count > 0)
        --stretches.count;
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
