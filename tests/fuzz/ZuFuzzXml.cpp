// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFuzzXml.h"

#include <cstring>

namespace zufuzz::xml
{
namespace
{
bool isSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes from 0x80 up count as name characters, so a UTF-8 name is taken whole without decoding it.
bool isNameChar(uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || c >= 0x80;
}
} // namespace

// Rebuilds every list from scratch on each call. Only a pointer to the caller's bytes is kept in
// text, so the offsets and names it yields refer to those bytes only while they stay unchanged.
void Map::scan(const uint8_t* bytes, size_t n)
{
    elements.clear();
    attributes.clear();
    endTags.clear();
    open.clear();
    text = bytes;
    const std::string_view all(reinterpret_cast<const char*>(text), n);
    const auto startsWith = [&](size_t at, std::string_view s) { return all.compare(at, s.size(), s) == 0; };
    // Just after the first occurrence of s from at; the end when there is none.
    const auto after = [&](size_t at, std::string_view s)
    {
        const size_t found = all.find(s, at);
        // With no terminator the scan jumps to n and stops, so an unclosed comment or CDATA
        // section swallows the rest of the input.
        return found == npos ? n : found + s.size();
    };
    const auto nameFrom = [&](size_t at)
    {
        while (at < n && isNameChar(text[at]))
            ++at;
        return at;
    };

    size_t i = 0;
    while (i < n)
    {
        // Text between tags is skipped in one jump to the next '<'; only markup is mapped.
        const void* next = std::memchr(text + i, '<', n - i);
        if (next == nullptr)
            break;
        i = (size_t) (static_cast<const uint8_t*>(next) - text);
        // The longer "<!--" and "<![CDATA[" are tested before the bare "<!", or a '>' inside a
        // comment or CDATA section would end it early.
        if (startsWith(i, "<!--"))
            i = after(i + 4, "-->");
        else if (startsWith(i, "<![CDATA["))
            i = after(i + 9, "]]>");
        else if (startsWith(i, "<?"))
            i = after(i + 2, "?>");
        else if (startsWith(i, "<!"))
            i = after(i + 2, ">");
        else if (startsWith(i, "</"))
        {
            const size_t nameEnd = nameFrom(i + 2);
            const size_t end = after(nameEnd, ">");
            endTags.push_back({i, end});
            // An end tag closes the innermost open element only when the names match. In
            // "<a><b></a>" the "</a>" is still listed in endTags, but neither a nor b gets an end.
            if (!open.empty())
            {
                auto& top = elements[(size_t) open.back()];
                if (nameOf(top) == all.substr(i + 2, nameEnd - i - 2))
                {
                    top.closeStart = i;
                    top.end = end;
                    open.pop_back();
                }
            }
            i = end;
        }
        else
        {
            const size_t nameEnd = nameFrom(i + 1);
            // A '<' not followed by a name character, as in "< " or "<=", is not a tag; the scan
            // moves one byte on.
            if (nameEnd == i + 1)
            {
                ++i;
                continue;
            }
            Element e;
            e.start = i;
            e.nameEnd = nameEnd;
            e.firstAttribute = (uint32_t) attributes.size();
            e.parent = open.empty() ? -1 : open.back();
            const int index = (int) elements.size();
            size_t p = nameEnd;
            bool empty = false, complete = false;
            // The loop stops at the first attribute that is not name, '=', then a quoted value.
            // For "<a b>" it reads b, finds '>' instead of '=' and breaks, so the tag counts as
            // incomplete.
            while (p < n)
            {
                while (p < n && isSpace(text[p]))
                    ++p;
                if (p < n && text[p] == '>')
                {
                    complete = true;
                    ++p;
                    break;
                }
                if (p + 1 < n && text[p] == '/' && text[p + 1] == '>')
                {
                    complete = empty = true;
                    p += 2;
                    break;
                }
                Attribute a;
                a.nameStart = p;
                a.nameEnd = nameFrom(p);
                p = a.nameEnd;
                while (p < n && isSpace(text[p]))
                    ++p;
                if (a.nameEnd == a.nameStart || p >= n || text[p] != '=')
                    break;
                ++p;
                while (p < n && isSpace(text[p]))
                    ++p;
                if (p >= n || (text[p] != '"' && text[p] != '\''))
                    break;
                // A value runs to the next copy of its own opening quote, so in c='>' or c="'" the
                // '>' and the other quote belong to the value.
                const void* quote = std::memchr(text + p + 1, text[p], n - p - 1);
                if (quote == nullptr)
                    break;
                a.valueStart = p + 1;
                a.valueEnd = (size_t) (static_cast<const uint8_t*>(quote) - text);
                a.element = index;
                attributes.push_back(a);
                p = a.valueEnd + 1;
            }
            if (!complete)
            {
                // Not a start tag after all: its attributes go with it.
                attributes.resize(e.firstAttribute);
                ++i;
                continue;
            }
            e.numAttributes = (uint32_t) attributes.size() - e.firstAttribute;
            e.tagEnd = p;
            // A self-closing element ends right after its "/>", with closeStart and end at the
            // same offset.
            if (empty)
            {
                e.closeStart = p;
                e.end = p;
            }
            if (e.parent >= 0)
            {
                auto& parent = elements[(size_t) e.parent];
                e.inSnapshots = parent.inSnapshots;
                if (parent.lastChild >= 0)
                    elements[(size_t) parent.lastChild].nextSibling = index;
                parent.lastChild = index;
            }
            const auto name = all.substr(i + 1, nameEnd - i - 1);
            // Anything under a snapmain or modsnapmain element inherits the flag from its parent.
            e.inSnapshots = e.inSnapshots || name == "snapmain" || name == "modsnapmain";
            elements.push_back(e);
            // Only elements that can hold content go on the stack of open elements that end tags
            // close.
            if (!empty)
                open.push_back(index);
            i = p;
        }
    }
}
} // namespace zufuzz::xml
