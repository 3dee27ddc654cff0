// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the elements, attributes and end tags of an XML text lie, for the
// fuzz mutator's structural mutations. One pass over the text without
// recursion, tolerant of anything: what does not read as markup is skipped,
// and an element whose end tag never comes stays open (end == npos). The
// lists are kept between scans, so a scan of a large document allocates
// nothing once they have grown.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zufuzz::xml
{
constexpr size_t npos = std::string::npos;

struct Element
{
    size_t start = 0;      // its '<'
    size_t nameEnd = 0;    // just after its tag name
    size_t tagEnd = 0;     // just after its start tag's '>'
    size_t closeStart = 0; // its end tag's '<' (tagEnd for "<a/>")
    size_t end = npos;     // just after its end tag; npos while open
    int parent = -1;
    int nextSibling = -1;
    int lastChild = -1;
    uint32_t firstAttribute = 0;
    uint32_t numAttributes = 0;
    // Inside one of the stored snapshot trees ("snapmain", "modsnapmain").
    bool inSnapshots = false;
};

struct Attribute
{
    size_t nameStart = 0, nameEnd = 0;
    size_t valueStart = 0, valueEnd = 0; // inside the quotes
    int element = 0;
};

// An end tag from "</" to just after its '>'.
struct EndTag
{
    size_t start = 0, end = 0;
};

class Map
{
public:
    // Reads the bytes, which must outlive the names and values asked for.
    void scan(const uint8_t* bytes, size_t length);
    void scan(const std::vector<uint8_t>& bytes) { scan(bytes.data(), bytes.size()); }

    std::string_view nameOf(const Element& e) const
    {
        return {reinterpret_cast<const char*>(text) + e.start + 1, e.nameEnd - e.start - 1};
    }
    std::string_view nameOf(const Attribute& a) const
    {
        return {reinterpret_cast<const char*>(text) + a.nameStart, a.nameEnd - a.nameStart};
    }
    std::string_view valueOf(const Attribute& a) const
    {
        return {reinterpret_cast<const char*>(text) + a.valueStart, a.valueEnd - a.valueStart};
    }
    bool isClosed(int e) const { return elements[(size_t) e].end != npos; }

    std::vector<Element> elements;
    std::vector<Attribute> attributes;
    std::vector<EndTag> endTags;

private:
    const uint8_t* text = nullptr;
    std::vector<int> open;
};
} // namespace zufuzz::xml
