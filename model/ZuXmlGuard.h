// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Every document this system reads (state chunks, presets, chord and scale
// files, the settings file) comes from outside, and JUCE's XML parser reads
// it recursively: once per nested element, once more for every entity whose
// text starts with "<" (an unknown entity expands to its own name, which is
// then parsed as elements), with DTD entities expanding into each other, and
// for ever on some processing instructions. Where its reading of damaged
// markup differs from a guard's (a quote inside a closing tag, a gap after
// "<"), a guard that counts tags is blind to whatever follows.
//
// So the screen below admits only a strict subset of XML in which JUCE's
// reading is plain: one root element, names of ASCII name characters, quoted
// attribute values, the five named entities and numeric references,
// comments and CDATA, end tags that name the open element. Within it JUCE
// recurses exactly once per element level, which the screen bounds. Every
// document our own writers produce lies within it; anything else is refused
// before JUCE's parser sees it.
namespace zu
{
// Deeper than any document of ours can be, far below what overflows a stack.
constexpr int maxXmlNesting = 32;

// More attributes than any element of ours holds (a unit's node holds under
// a thousand). A value tree finds a property by a search through those it
// holds, so a node of a million attributes would take minutes to build.
constexpr size_t maxXmlAttributes = 4096;

// JUCE's parser appends each reference (entity or character reference) in
// an attribute value, and the text before it, to the whole value read so
// far, copying it: the cost grows with the references times the value's
// length, so a value of a million references takes it most of a minute, and
// so does one of 16 MB with a few thousand. Bounded below both, it stays
// under a second. A name of ours has at most zu::maxNameLength characters,
// each written as at most one reference, and no value of ours that holds
// one comes near 64 KB (a path, the longest, is under 4 KB).
constexpr size_t maxXmlReferencesInValue = 4096;
// The longest attribute value, in bytes, that may hold a reference.
constexpr size_t maxXmlValueBytesWithReferences = 64 * 1024;

// The largest XML file read from disk (unit, chord and scale presets). A unit
// preset holds one unit of the fifteen a whole state holds, and a whole state
// with every value and snapshot filled is under 3 MB; chord and scale presets
// are far smaller. Whole states come through the host or an archive instead.
constexpr size_t maxXmlFileBytes = 8u << 20;

struct XmlScreen
{
    // Whether the text lies within the subset and nests no deeper than asked.
    bool accepted = false;
    // The deepest element level (1 for a root without children), and the
    // number of elements.
    int depth = 0;
    int elements = 0;
    // The byte ranges [first, second) of attributes that repeat a name
    // already given in the same start tag, each with the whitespace before
    // it, in text order: cut out, they leave the first value of each name
    // (what JUCE's getStringAttribute reads) and a text still within the
    // subset. Names are compared as written (treeFromXml keeps "base64:x"
    // as a name of its own).
    std::vector<std::pair<size_t, size_t>> laterDuplicates;
};

// Checks the text in one pass, without recursion. The subset:
// - valid UTF-8 without a byte-order mark or a zero byte, but for one
//   terminating zero as the last byte;
// - leading whitespace (space, tab, CR, LF), an optional "<?xml ...?>"
//   declaration, whitespace and comments, one root element, then whitespace
//   and comments only: no DOCTYPE, no other "<!" and no processing
//   instruction;
// - names of ASCII letters, digits, '_', ':', '-' and '.', starting with a
//   letter, '_' or ':', right after "<" or "</";
// - attributes each after whitespace, name = "value" or 'value' (whitespace
//   around '=' allowed), nothing else inside a tag, at most maxXmlAttributes
//   in one tag;
// - no '<' in values, '&' only as &amp; &lt; &gt; &quot; &apos; (lower case)
//   or &#digits; (at most 12) or &#xhex; (at most 8) naming a character from
//   1 to U+10FFFF that is not a surrogate, and at most
//   maxXmlReferencesInValue of them in one attribute value, which is then
//   at most maxXmlValueBytesWithReferences long;
// - content of text, elements, comments ("<!--" to the first "-->"), CDATA
//   ("<![CDATA[" to the first "]]>"), closed by "</name>" naming the open
//   element, with optional whitespace before '>'.
XmlScreen screenXml(const char* text, size_t length, int maxDepth = maxXmlNesting);

// The length of the character that starts at s, of at most available bytes,
// when it is strict UTF-8 (no overlong form, no surrogate, nothing past
// U+10FFFF); 0 for anything else and for a zero byte.
size_t utf8CharacterAt(const unsigned char* s, size_t available) noexcept;

// The text with each byte that starts no such character replaced by U+FFFD.
// File names are bytes that need not be UTF-8: kept as they are in a tree,
// they would reach a save that no reader takes.
juce::String withValidUtf8(const juce::String& text);

// juce::parseXML for untrusted text: null for a text the screen refuses, as
// for one that does not parse. Later repeats of an attribute in a start tag
// are dropped before JUCE reads the text, so every element holds each name
// once, with its first value. The byte form skips one leading UTF-8
// byte-order mark, as JUCE's file reading does.
std::unique_ptr<juce::XmlElement> parseXmlGuarded(const char* text, size_t length);
std::unique_ptr<juce::XmlElement> parseXmlGuarded(const juce::String& text);
// The same for a file, read through a bound: null when it holds more than
// maxXmlFileBytes, whatever size the file system reports.
std::unique_ptr<juce::XmlElement> parseXmlGuarded(const juce::File& file);

// juce::ValueTree::fromXml for a document from outside: every attribute
// becomes the text property of its own name, the first of a name given twice
// wins, and text elements are left out. JUCE's own conversion decodes an
// attribute named "base64:x" into a binary property "x", which the models
// read as 0 on a change and as its text on a load, and which then sits
// beside an "x" of the same node; our own state reader keeps such a name as
// written, and so does this.
juce::ValueTree treeFromXml(const juce::XmlElement& element);
} // namespace zu
