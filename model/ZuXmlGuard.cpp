// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuXmlGuard.h"
#include "ZuBoundedRead.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace zu
{
namespace
{
bool isSpace(unsigned char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStart(unsigned char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar(unsigned char c) noexcept
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

int hexValue(unsigned char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The subset's reader. Every step either moves on within the subset or
// refuses; nothing is read twice.
class Screen
{
public:
    Screen(const char* text, size_t length, int maxDepth, XmlScreen& out)
        : s(reinterpret_cast<const unsigned char*>(text)), n(length), limit(maxDepth), result(out)
    {
        // One terminating zero, as a host chunk or a C string carries it.
        if (n > 0 && s[n - 1] == 0)
            --n;
    }

    bool document()
    {
        if (limit < 1)
            return false;
        open.reserve((size_t) limit);
        skipSpace();
        if (startsWith("<?xml") && i + 5 < n && isSpace(s[i + 5]))
        {
            if (!skipPast(i + 5, "?>"))
                return false;
        }
        if (!misc() || !(at('<') && i + 1 < n && isNameStart(s[i + 1])))
            return false;
        if (!elements())
            return false;
        return misc() && i == n;
    }

private:
    bool startsWith(std::string_view prefix) const noexcept
    {
        return n - i >= prefix.size() && std::memcmp(s + i, prefix.data(), prefix.size()) == 0;
    }
    bool at(unsigned char c) const noexcept { return i < n && s[i] == c; }

    size_t skipSpace() noexcept
    {
        const size_t from = i;
        while (i < n && isSpace(s[i]))
            ++i;
        return i - from;
    }

    // Steps over one character of text: false at the end, at a zero byte, at
    // a byte-order mark and at anything that is not strict UTF-8 (JUCE steps
    // over a sequence by its first byte and decodes an overlong zero as the
    // end).
    bool character() noexcept
    {
        const size_t size = i < n ? utf8CharacterAt(s + i, n - i) : 0;
        if (size == 0 || (size == 3 && s[i] == 0xef && s[i + 1] == 0xbb && s[i + 2] == 0xbf))
            return false;
        i += size;
        return true;
    }

    // Moves past the first terminator at or after from, checking the
    // characters on the way; false when there is none.
    bool skipPast(size_t from, std::string_view terminator) noexcept
    {
        i = from;
        while (!startsWith(terminator))
            if (!character())
                return false;
        i += terminator.size();
        return true;
    }

    // Whitespace and comments, as between the declaration, the root and the end.
    bool misc() noexcept
    {
        for (;;)
        {
            skipSpace();
            if (!startsWith("<!--"))
                return true;
            if (!skipPast(i + 4, "-->"))
                return false;
        }
    }

    std::string_view name() noexcept
    {
        const size_t from = i;
        if (i < n && isNameStart(s[i]))
            while (i < n && isNameChar(s[i]))
                ++i;
        return {reinterpret_cast<const char*>(s + from), i - from};
    }

    // A reference after '&': a named entity of XML's five, or a numeric one
    // that JUCE reads in full and that names a character.
    bool reference() noexcept
    {
        ++i;
        for (std::string_view named : {"amp;", "lt;", "gt;", "quot;", "apos;"})
            if (startsWith(named))
            {
                i += named.size();
                return true;
            }
        if (!at('#'))
            return false;
        ++i;
        const bool hex = at('x');
        if (hex)
            ++i;
        const size_t maxDigits = hex ? 8 : 12;
        size_t digits = 0;
        long long code = 0;
        for (; i < n && s[i] != ';'; ++i, ++digits)
        {
            const int v = hex ? hexValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
            if (v < 0 || digits == maxDigits)
                return false;
            code = code * (hex ? 16 : 10) + v;
        }
        if (!at(';') || digits == 0 || code < 1 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        ++i;
        return true;
    }

    bool attributeValue() noexcept
    {
        if (!at('"') && !at('\''))
            return false;
        const unsigned char quote = s[i++];
        const size_t start = i;
        size_t references = 0;
        for (;;)
        {
            if (at(quote))
            {
                const size_t length = i++ - start;
                return references == 0 || length <= maxXmlValueBytesWithReferences;
            }
            if (at('<'))
                return false;
            if (at('&') ? ++references > maxXmlReferencesInValue || !reference() : !character())
                return false;
        }
    }

    // A start tag from its '<': its name goes on the open list unless it
    // closes itself.
    bool startTag()
    {
        ++i;
        const auto tag = name();
        if (tag.empty() || (int) open.size() >= limit)
            return false;
        attributes.clear();
        for (;;)
        {
            const size_t before = i;
            const bool spaced = skipSpace() > 0;
            if (startsWith("/>") || at('>'))
            {
                const bool closed = at('/');
                i += closed ? 2 : 1;
                findDuplicates();
                result.depth = std::max(result.depth, (int) open.size() + 1);
                ++result.elements;
                if (!closed)
                    open.push_back(tag);
                return true;
            }
            if (!spaced)
                return false;
            const auto attribute = name();
            if (attribute.empty())
                return false;
            skipSpace();
            if (!at('='))
                return false;
            ++i;
            skipSpace();
            if (!attributeValue() || attributes.size() >= maxXmlAttributes)
                return false;
            attributes.push_back({before, i, attribute});
        }
    }

    // Content up to the end tag of the root, without recursion: the open
    // elements are a list.
    bool elements()
    {
        if (!startTag())
            return false;
        while (!open.empty())
        {
            if (i >= n)
                return false;
            if (s[i] == '&')
            {
                if (!reference())
                    return false;
                continue;
            }
            if (s[i] != '<')
            {
                if (!character())
                    return false;
                continue;
            }
            if (startsWith("</"))
            {
                i += 2;
                if (name() != open.back())
                    return false;
                skipSpace();
                if (!at('>'))
                    return false;
                ++i;
                open.pop_back();
            }
            else if (startsWith("<!--"))
            {
                if (!skipPast(i + 4, "-->"))
                    return false;
            }
            else if (startsWith("<![CDATA["))
            {
                if (!skipPast(i + 9, "]]>"))
                    return false;
            }
            else if (!(i + 1 < n && isNameStart(s[i + 1]) && startTag()))
                return false;
        }
        return true;
    }

    struct Attribute
    {
        size_t from, to;
        std::string_view name;
    };

    // Marks the later repeats of a name among the tag's attributes: pair by
    // pair for a few, sorted by name otherwise, so that a tag with a million
    // attributes costs n log n, not n squared.
    void findDuplicates()
    {
        const size_t count = attributes.size();
        if (count < 2)
            return;
        const size_t firstNew = result.laterDuplicates.size();
        if (count <= 8)
        {
            for (size_t a = 1; a < count; ++a)
                for (size_t b = 0; b < a; ++b)
                    if (attributes[a].name == attributes[b].name)
                    {
                        result.laterDuplicates.emplace_back(attributes[a].from, attributes[a].to);
                        break;
                    }
            return;
        }
        order.resize(count);
        for (size_t k = 0; k < count; ++k)
            order[k] = k;
        std::sort(order.begin(), order.end(),
                  [this](size_t a, size_t b)
                  {
                      const auto ka = attributes[a].name, kb = attributes[b].name;
                      return ka != kb ? ka < kb : a < b;
                  });
        for (size_t k = 1; k < count; ++k)
            if (attributes[order[k]].name == attributes[order[k - 1]].name)
                result.laterDuplicates.emplace_back(attributes[order[k]].from, attributes[order[k]].to);
        std::sort(result.laterDuplicates.begin() + (std::ptrdiff_t) firstNew, result.laterDuplicates.end());
    }

    const unsigned char* s;
    size_t n;
    size_t i = 0;
    int limit;
    XmlScreen& result;
    std::vector<std::string_view> open;
    std::vector<Attribute> attributes;
    std::vector<size_t> order;
};

// The text less the ranges, in one copy.
juce::String without(const char* text, size_t length, const std::vector<std::pair<size_t, size_t>>& ranges)
{
    juce::MemoryOutputStream out(length);
    size_t from = 0;
    for (const auto& [cutFrom, cutTo] : ranges)
    {
        out.write(text + from, cutFrom - from);
        from = cutTo;
    }
    out.write(text + from, length - from);
    return juce::String::fromUTF8(static_cast<const char*>(out.getData()), (int) out.getDataSize());
}

// The guarded parse of a text of which original, when given, is the String.
std::unique_ptr<juce::XmlElement> parseScreened(const char* text, size_t length, const juce::String* original)
{
    if (text == nullptr || length >= (size_t) INT_MAX)
        return nullptr;
    const auto screen = screenXml(text, length);
    if (!screen.accepted)
        return nullptr;
    if (length > 0 && text[length - 1] == 0)
        --length;
    if (!screen.laterDuplicates.empty())
        return juce::parseXML(without(text, length, screen.laterDuplicates));
    if (original != nullptr)
        return juce::parseXML(*original);
    return juce::parseXML(juce::String::fromUTF8(text, (int) length));
}
} // namespace

size_t utf8CharacterAt(const unsigned char* s, size_t available) noexcept
{
    if (available == 0 || s[0] == 0)
        return 0;
    const unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    size_t size = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (c >= 0xc2 && c <= 0xdf)
        size = 2;
    else if (c >= 0xe0 && c <= 0xef)
    {
        size = 3;
        if (c == 0xe0)
            low = 0xa0;
        else if (c == 0xed)
            high = 0x9f;
    }
    else if (c >= 0xf0 && c <= 0xf4)
    {
        size = 4;
        if (c == 0xf0)
            low = 0x90;
        else if (c == 0xf4)
            high = 0x8f;
    }
    else
        return 0;
    if (available < size || s[1] < low || s[1] > high)
        return 0;
    for (size_t k = 2; k < size; ++k)
        if (s[k] < 0x80 || s[k] > 0xbf)
            return 0;
    return size;
}

juce::String withValidUtf8(const juce::String& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.toRawUTF8());
    const size_t n = text.getNumBytesAsUTF8();
    size_t i = 0;
    while (i < n && utf8CharacterAt(s + i, n - i) != 0)
        i += utf8CharacterAt(s + i, n - i);
    if (i == n)
        return text;
    juce::MemoryOutputStream out(n + 16);
    out.write(s, i);
    while (i < n)
    {
        if (const auto size = utf8CharacterAt(s + i, n - i); size != 0)
        {
            out.write(s + i, size);
            i += size;
        }
        else
        {
            out.write("\xef\xbf\xbd", 3); // U+FFFD
            ++i;
        }
    }
    return juce::String::fromUTF8(static_cast<const char*>(out.getData()), (int) out.getDataSize());
}

XmlScreen screenXml(const char* text, size_t length, int maxDepth)
{
    XmlScreen result;
    if (text == nullptr)
        return result;
    try
    {
        result.accepted = Screen(text, length, maxDepth, result).document();
    }
    catch (const std::bad_alloc&)
    {
        result.accepted = false;
    }
    if (!result.accepted)
        result.laterDuplicates.clear();
    return result;
}

std::unique_ptr<juce::XmlElement> parseXmlGuarded(const char* text, size_t length)
{
    if (text != nullptr && length >= 3 && juce::CharPointer_UTF8::isByteOrderMark(text))
    {
        text += 3;
        length -= 3;
    }
    return parseScreened(text, length, nullptr);
}

std::unique_ptr<juce::XmlElement> parseXmlGuarded(const juce::String& text)
{
    return parseScreened(text.toRawUTF8(), text.getNumBytesAsUTF8(), &text);
}

std::unique_ptr<juce::XmlElement> parseXmlGuarded(const juce::File& file)
{
    // A file larger than the bound is not read at all, and one that grows
    // while it is read is refused as surely.
    if (!file.existsAsFile())
        return nullptr;
    const auto bytes = readFileAtMost(file, maxXmlFileBytes);
    if (!bytes.has_value())
        return nullptr;
    return parseXmlGuarded(static_cast<const char*>(bytes->getData()), bytes->getSize());
}

namespace
{
// Takes element's attributes out as it reads them: JUCE finds an attribute by
// index (and counts them) through its list from the start, but the first one
// at once, so a node of thousands costs a walk of thousands, not millions.
juce::ValueTree takeTree(juce::XmlElement& element)
{
    if (element.isTextElement())
        return {};
    juce::ValueTree tree(element.getTagName());
    for (int left = element.getNumAttributes(); left > 0; --left)
    {
        const juce::Identifier name(element.getAttributeName(0));
        if (!tree.hasProperty(name))
            tree.setProperty(name, element.getAttributeValue(0), nullptr);
        element.removeAttribute(name);
    }
    for (auto* child : element.getChildIterator())
        if (auto node = takeTree(*child); node.isValid())
            tree.appendChild(node, nullptr);
    return tree;
}
} // namespace

juce::ValueTree treeFromXml(const juce::XmlElement& element)
{
    juce::XmlElement copy(element);
    return takeTree(copy);
}
} // namespace zu
