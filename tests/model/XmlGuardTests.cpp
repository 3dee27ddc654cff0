// SPDX-License-Identifier: GPL-3.0-or-later
// Untrusted XML is screened before JUCE's recursive parser reads it: what the
// screen accepts parses on a small stack no deeper than the bound, whatever
// the text holds, and repeated attributes keep their first value.
#include "ZuXmlGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
std::string repeated(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * (size_t) times);
    for (int k = 0; k < times; ++k)
        out += piece;
    return out;
}

std::string nested(int depth, const std::string& open = "<a>", const std::string& close = "</a>")
{
    return repeated(open, depth) + repeated(close, depth);
}

bool accepted(const std::string& text)
{
    return zu::screenXml(text.data(), text.size()).accepted;
}

int depthOf(const juce::XmlElement& e)
{
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        deepest = std::max(deepest, depthOf(*child));
    return e.isTextElement() ? 0 : deepest + 1;
}

int elementsOf(const juce::XmlElement& e)
{
    int count = e.isTextElement() ? 0 : 1;
    for (auto* child : e.getChildIterator())
        count += elementsOf(*child);
    return count;
}

// Random documents from a grammar of everything JUCE's tokenizer knows: the
// plain subset, and in "hostile" documents every other construct at any
// point, often followed by nesting thousands of levels deep.
class DocumentMaker
{
public:
    explicit DocumentMaker(uint32_t seed) : rng(seed) {}

    struct Document
    {
        std::string text;
        bool plain = false; // only the subset's constructs
        int depth = 0;      // element depth, for a plain document
    };

    Document make()
    {
        out.clear();
        deepest = 0;
        hostile = chance(500);
        // Most hostile documents hold one or two odd pieces, some many.
        static const int rates[] = {10, 30, 150};
        slotRate = oneOf(rates);
        if (chance(300))
            space();
        if (chance(500))
            out += chance(500) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "<?xml version='1.0'?>";
        slot();
        misc();
        if (chance(80))
            chain(28 + pick(9));
        else
            element(1);
        misc();
        slot();
        if (chance(100))
            out.push_back('\0');
        return {out, !hostile, deepest};
    }

private:
    bool chance(int perMille) { return (int) (rng() % 1000) < perMille; }
    int pick(int n) { return (int) (rng() % (uint32_t) n); }
    template <class T, size_t N> const T& oneOf(const T (&items)[N]) { return items[(size_t) pick((int) N)]; }

    void space()
    {
        static const char* const spaces[] = {" ", "\t", "\n", "\r\n", "  \t", "\r"};
        out += oneOf(spaces);
    }

    // Where a hostile document may hold anything.
    void slot()
    {
        if (!hostile || !chance(slotRate))
            return;
        static const char* const pieces[] = {
            // Closing tags as JUCE skips them: to the first '>', whatever they hold.
            "</b'>", "</b\">", "</b x='1'>", "</zz>", "</>", "</ a>", "</a<>", "</a>>", "</a\v>",
            // Tags with gaps, stray brackets, broken names.
            "< a>", "<\ta>", "<\n/a>", "<>", "<<", ">", "<", "<a", "<1a>", "<-a>", "<\xc3\xa9>", "<a\xc3\xa9>",
            // Processing instructions and declarations anywhere.
            "<?x y?>", "<?x", "<?xml version='1.0'?>", "<?>",
            "<?"
            "?>",
            "<?x?>text",
            // Document types, with entity definitions and internal subsets.
            "<!DOCTYPE r [<!ENTITY e \"<a><a><a>\">]>", "<!DOCTYPE r [<!ENTITY e \"&e;\">]>", "<!DOCTYPE r>",
            "<!DOCTYPE r SYSTEM \"x.dtd\">", "<!ENTITY e 'x'>", "<!x>", "<!>",
            // Comments and CDATA, damaged or odd.
            "<!-", "<!--", "<!-- open", "<!-- a -- b -->", "<!--->", "<!---->", "<![CDATA[", "<![CDATA[ open",
            "<![cdata[x]]>", "<![CDATA[<a><a>]]>", "]]>",
            // Entities: case, numbers good and bad, unknown, holding tags.
            "&e;", "&<a>;", "&<a><a><a>;", "&<a/>;", "&AMP;", "&Lt;", "&GT;", "&amp", "&lt", "&", "& ;", "&#", "&#;",
            "&#x;", "&#65", "&#x41", "&#xZZ;", "&#0;", "&#x0;", "&#xD800;", "&#55296;", "&#1114112;", "&#x110000;",
            "&#0000000000065;", "&#x000000041;", "&#X41;", "&#6a;", "&#-1;", "&#x41", "&#65;", "&#x1F600;",
            // Bytes: zero, not UTF-8, overlong, surrogates, past U+10FFFF, a byte-order mark.
            "", "\xff", "\xc3", "\xe2\x82", "\xc0\x80", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
            "\xf8\x88\x80\x80\x80", "\xef\xbb\xbf", "\x85",
            // Every whitespace character.
            "\v", "\f", " ", "\t",
            // Attribute shapes JUCE takes or skips.
            "a=1", "a", "=", "a='1'b='2'", "a = \"1\"", "'", "\"", "/", "/>", "a=\"<a>\"", "a=\"&e;\"",
            // Content after the root.
            "<b/>", "text"};
        const std::string piece = oneOf(pieces);
        if (piece.empty())
            out.push_back('\0'); // the zero byte, which a C string cannot hold
        else
            out += piece;
        if (chance(500))
            deep();
    }

    // Nesting far past the bound, in the forms JUCE recurses on.
    void deep()
    {
        static const int depths[] = {33, 40, 64, 200, 1000, 3000};
        const int n = oneOf(depths);
        switch (pick(5))
        {
        case 0:
            out += repeated("<a>", n);
            break;
        case 1:
            out += nested(n);
            break;
        case 2:
            out += repeated("<a x='1'>", n);
            break;
        case 3:
            out += "&" + repeated("<a>", n) + ";"; // an unknown entity's name, parsed as elements
            break;
        default:
            out += repeated("<a><!-- -->", n) + repeated("</a >", n);
            break;
        }
    }

    void misc()
    {
        for (int k = pick(3); k > 0; --k)
        {
            if (chance(500))
                space();
            else
                comment();
            slot();
        }
    }

    std::string name()
    {
        static const char* const names[] = {"a", "b", "r", "ZUMIRA8", "p1m11_pch1", "x:y", "_u", "n-1", "v.2", "A"};
        return oneOf(names);
    }

    std::string attributeName()
    {
        static const char* const names[] = {"a", "b", "c", "p1m11_pch1", "base64:a", "id", "val", "x.y"};
        return oneOf(names);
    }

    // A character or reference allowed in text and values alike.
    void plainPiece(char quote)
    {
        static const char* const pieces[] = {
            "x",      "Z",         "0",         " ",
            "\t",     ">",         "\xc3\xa9",  "\xe2\x82\xac",
            "&amp;",  "&lt;",      "&gt;",      "&quot;",
            "&apos;", "&#65;",     "&#x41;",    "&#233;",
            "&#10;",  "&#x1F600;", "&#000065;", "\xf0\x9f\x98\x80",
            "=",      "/",         "?",         "]",
        };
        const std::string piece = oneOf(pieces);
        out += piece;
        if (quote != 0)
            out.push_back(quote == '"' ? '\'' : '"');
    }

    void comment()
    {
        out += "<!--";
        for (int k = pick(6); k > 0; --k)
        {
            static const char* const pieces[] = {"x", " ", "<a>", "--", "-", "&e;", "\xc3\xa9", "<?x?>", "]]>"};
            out += oneOf(pieces);
            slot();
        }
        out += " -->";
    }

    void attribute()
    {
        space();
        slot();
        out += attributeName();
        if (chance(200))
            space();
        out += "=";
        if (chance(200))
            space();
        const char quote = chance(500) ? '"' : '\'';
        out.push_back(quote);
        for (int k = pick(5); k > 0; --k)
        {
            plainPiece(chance(200) ? quote : 0);
            slot();
        }
        out.push_back(quote);
    }

    void content(int depth)
    {
        for (int k = pick(5); k > 0; --k)
        {
            slot();
            switch (pick(6))
            {
            case 0:
                if (depth < 6)
                    element(depth + 1);
                break;
            case 1:
                comment();
                break;
            case 2:
                out += "<![CDATA[";
                for (int c = pick(4); c > 0; --c)
                {
                    static const char* const pieces[] = {"x", "<a>", "&e;", "]]", "]", "<!--", "\xc3\xa9"};
                    out += oneOf(pieces);
                }
                out += "]]>";
                break;
            case 3:
                space();
                break;
            default:
                for (int c = 1 + pick(4); c > 0; --c)
                    plainPiece(0);
                break;
            }
        }
    }

    void element(int depth)
    {
        deepest = std::max(deepest, depth);
        const auto tag = name();
        out += "<" + tag;
        slot();
        for (int k = pick(4); k > 0; --k)
            attribute();
        if (chance(200))
            space();
        slot();
        if (chance(300))
        {
            out += "/>";
            return;
        }
        out += ">";
        content(depth);
        slot();
        out += "</" + tag;
        slot();
        if (chance(200))
            space();
        out += ">";
    }

    // Plain nesting about as deep as the bound, on either side of it.
    void chain(int levels)
    {
        for (int k = 0; k < levels; ++k)
            out += k % 3 == 0 ? "<a b='1'>" : "<a>";
        deepest = std::max(deepest, levels);
        content(levels);
        for (int k = 0; k < levels; ++k)
            out += "</a>";
    }

    std::mt19937 rng;
    std::string out;
    bool hostile = false;
    int slotRate = 0;
    int deepest = 0;
};

int documentsToTry()
{
    if (const char* n = std::getenv("ZU_XML_SCREEN_DOCS"))
        return std::max(1, std::atoi(n));
    return 3000;
}

uint32_t firstSeed()
{
    if (const char* n = std::getenv("ZU_XML_SCREEN_SEED"))
        return (uint32_t) std::strtoul(n, nullptr, 10);
    return 20240611u;
}

// The attributes of a raw parse with every later repeat of a name left out.
std::vector<std::pair<juce::String, juce::String>> firstOfEachName(const juce::XmlElement& e)
{
    std::vector<std::pair<juce::String, juce::String>> kept;
    for (int k = 0; k < e.getNumAttributes(); ++k)
    {
        const auto& key = e.getAttributeName(k);
        bool seen = false;
        for (const auto& [name, value] : kept)
            seen = seen || name == key;
        if (!seen)
            kept.emplace_back(e.getAttributeName(k), e.getAttributeValue(k));
    }
    return kept;
}

// Whether the guarded parse is the raw one with later repeats left out.
std::string compareGuarded(const juce::XmlElement& raw, const juce::XmlElement& guarded)
{
    if (raw.isTextElement() != guarded.isTextElement() || raw.getTagName() != guarded.getTagName() ||
        raw.getText() != guarded.getText() || raw.getNumChildElements() != guarded.getNumChildElements())
        return "the guarded parse differs in " + raw.getTagName().toStdString();
    const auto kept = firstOfEachName(raw);
    if ((int) kept.size() != guarded.getNumAttributes())
        return "element " + raw.getTagName().toStdString() + " keeps " + std::to_string(guarded.getNumAttributes()) +
               " attributes, not " + std::to_string(kept.size());
    for (int k = 0; k < guarded.getNumAttributes(); ++k)
        if (guarded.getAttributeName(k) != kept[(size_t) k].first ||
            guarded.getAttributeValue(k) != kept[(size_t) k].second)
            return "element " + raw.getTagName().toStdString() + " keeps another value of " +
                   kept[(size_t) k].first.toStdString();
    for (int k = 0; k < raw.getNumChildElements(); ++k)
        if (auto difference = compareGuarded(*raw.getChildElement(k), *guarded.getChildElement(k)); !difference.empty())
            return difference;
    return {};
}

// Runs a job on a thread with a small stack, as a host's worker may have:
// a recursion the screen let through overflows it long before the main
// thread's eight megabytes.
class SmallStackThread : public juce::Thread
{
public:
    explicit SmallStackThread(std::function<void()> work)
        : juce::Thread("small stack", 256 * 1024), job(std::move(work))
    {
    }
    void run() override { job(); }

private:
    std::function<void()> job;
};
} // namespace

TEST(XmlGuard, PlainXmlWithinTheBoundIsAcceptedAndEverythingElseRefused)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool accepted;
    };
    const std::string root = "<ROOT a=\"1\">";
    const Case cases[] = {
        {"declaration, comments, self-closing and nested children",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><ROOT a=\"1\" b = 'x&amp;&#233;&#x1F600;'><b/>"
         "<c>t &lt; &gt; > <![CDATA[<a>]]><!-- <a> --></c ></ROOT>\n<!-- end -->\n",
         true},
        {"a terminating zero", std::string("<r/>\0", 5), true},
        {"bounded depth", nested(32), true},
        {"one level past the bound", nested(33), false},
        {"self-closing past the bound", repeated("<a>", 32) + "<b/>" + repeated("</a>", 32), false},
        {"empty text", "", false},
        {"no root", "<?xml version=\"1.0\"?><!-- c -->", false},
        {"two roots", "<r/><r/>", false},
        {"text after the root", "<r/>x", false},
        {"unclosed root", "<r><a><b", false},
        // Closing tags JUCE reads to their first '>': anything but the open name is refused.
        {"a quote in a closing tag", root + "<b></b'>" + repeated("<a>", 2000), false},
        {"a closing tag of another name", "<r><b></c></r>", false},
        {"junk in a closing tag", "<r><b></b x></r>", false},
        {"a gap after '<'", "<r>< a/></r>", false},
        {"a bare '<' in text", "<r>a < b</r>", false},
        // Entities: JUCE parses an unknown one's name as elements.
        {"an unknown entity holding tags", "<r>&" + repeated("<a>", 2000) + ";</r>", false},
        {"an unknown entity", "<r>&e;</r>", false},
        {"an entity in upper case", "<r>&AMP;</r>", false},
        {"a numeric entity without ';'", "<r>&#x41</r>", false},
        {"a decimal entity with a letter", "<r>&#6a;</r>", false},
        {"a numeric entity of zero", "<r a='&#0;'/>", false},
        {"a surrogate", "<r>&#xD800;</r>", false},
        {"past U+10FFFF", "<r>&#x110000;</r>", false},
        {"thirteen decimal digits", "<r>&#0000000000065;</r>", false},
        {"twelve decimal digits", "<r>&#000000000065;</r>", true},
        // DTDs, instructions, other declarations.
        {"a document type", "<!DOCTYPE r [<!ENTITY e \"&e;\">]><r>&e;</r>", false},
        {"an instruction after the declaration", "<?xml version=\"1.0\"?><?other x?><r/>", false},
        {"an instruction inside", "<r><?x?>text</r>", false},
        {"an instruction in a tag", "<r <?x?> a='1'/>", false},
        {"a comment in a tag", "<r <!-- c --> a='1'/>", false},
        {"an unterminated comment", "<r><!-- </r>", false},
        {"an unterminated CDATA section", "<r><![CDATA[ </r>", false},
        // Attributes.
        {"no whitespace between attributes", "<r a='1'b='2'/>", false},
        {"an unquoted value", "<r a=1/>", false},
        {"no '='", "<r a/>", false},
        {"'<' in a value", "<r a='<'/>", false},
        {"a vertical tab between attributes", "<r\va='1'/>", false},
        // JUCE copies a value read so far at each reference in it; text it
        // reads in one pass.
        {"as many references in a value as a value may hold",
         "<r a='" + repeated("&#233;", (int) zu::maxXmlReferencesInValue / 2) +
             repeated("&amp;", (int) zu::maxXmlReferencesInValue / 2) + "'/>",
         true},
        {"a reference more in a value", "<r a='" + repeated("&#233;", (int) zu::maxXmlReferencesInValue + 1) + "'/>",
         false},
        {"as many references in each of two values",
         "<r a='" + repeated("&quot;", (int) zu::maxXmlReferencesInValue) + "' b=\"" +
             repeated("&#233;", (int) zu::maxXmlReferencesInValue) + "\"/>",
         true},
        {"a reference at the end of the longest value that may hold one",
         "<r a='" + std::string(zu::maxXmlValueBytesWithReferences - 5, 'x') + "&amp;'/>", true},
        {"a byte more in a value with a reference",
         "<r a='&amp;" + std::string(zu::maxXmlValueBytesWithReferences - 4, 'x') + "'/>", false},
        {"a long value without a reference", "<r a='" + std::string(8u << 20, 'x') + "'/>", true},
        {"many more references in text", "<r>" + repeated("&#233;", 100000) + "</r>", true},
        // Bytes.
        {"a zero inside", std::string("<r>\0</r>", 8), false},
        {"two zeros at the end", std::string("<r/>\0\0", 6), false},
        {"a byte-order mark", "\xef\xbb\xbf<r/>", false},
        {"a byte-order mark in text", "<r>\xef\xbb\xbf</r>", false},
        {"UTF-8 in text and values", "<r a=\"\xc3\xa9\xe2\x82\xac\">\xf0\x9f\x98\x80</r>", true},
        {"a cut character at the end", "<r>\xe2\x82", false},
        {"a stray continuation byte", "<r>\x85</r>", false},
        {"an overlong zero", "<r>\xc0\x80</r>", false},
        {"an encoded surrogate", "<r>\xed\xa0\x80</r>", false},
        {"a name past ASCII", "<r\xc3\xa9/>", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(accepted(c.text), c.accepted);
    }
}

TEST(XmlGuard, AnyDocumentTheScreenAcceptsParsesOnASmallStackNoDeeperThanTheBound)
{
    // ZU_XML_SCREEN_DOCS=N tries more documents by hand, ZU_XML_SCREEN_SEED
    // other ones.
    const int count = documentsToTry();
    std::vector<std::string> failures;
    int acceptedCount = 0, hostileAccepted = 0, withRepeats = 0;
    SmallStackThread thread(
        [&]
        {
            DocumentMaker maker(firstSeed());
            for (int n = 0; n < count && failures.size() < 5; ++n)
            {
                const auto document = maker.make();
                const auto& text = document.text;
                const auto screen = zu::screenXml(text.data(), text.size());
                const auto fail = [&](const std::string& why)
                { failures.push_back("document " + std::to_string(n) + ": " + why + "\n" + text.substr(0, 300)); };
                if (document.plain && document.depth <= zu::maxXmlNesting && !screen.accepted)
                    fail("a plain document within the bound is refused");
                if (!screen.accepted)
                {
                    // The byte form skips a leading byte-order mark, which the screen refuses.
                    const bool mark = text.rfind("\xef\xbb\xbf", 0) == 0;
                    if ((!mark || !zu::screenXml(text.data() + 3, text.size() - 3).accepted) &&
                        zu::parseXmlGuarded(text.data(), text.size()) != nullptr)
                        fail("the guarded parse reads a refused document");
                    continue;
                }
                ++acceptedCount;
                hostileAccepted += document.plain ? 0 : 1;
                withRepeats += screen.laterDuplicates.empty() ? 0 : 1;
                const size_t length = !text.empty() && text.back() == '\0' ? text.size() - 1 : text.size();
                const auto raw = juce::parseXML(juce::String::fromUTF8(text.data(), (int) length));
                if (raw == nullptr)
                {
                    fail("JUCE's parser fails on an accepted document");
                    continue;
                }
                const int depth = depthOf(*raw), elements = elementsOf(*raw);
                if (depth != screen.depth || depth > zu::maxXmlNesting || elements != screen.elements)
                    fail("JUCE's tree has " + std::to_string(elements) + " elements " + std::to_string(depth) +
                         " levels deep, the screen counted " + std::to_string(screen.elements) + " and " +
                         std::to_string(screen.depth));
                const auto guarded = zu::parseXmlGuarded(text.data(), text.size());
                if (guarded == nullptr)
                    fail("the guarded parse refuses an accepted document");
                else if (auto difference = compareGuarded(*raw, *guarded); !difference.empty())
                    fail(difference);
            }
        });
    ASSERT_TRUE(thread.startThread());
    ASSERT_TRUE(thread.waitForThreadToExit(600000));
    for (const auto& failure : failures)
        ADD_FAILURE() << failure;
    // Both sides of the screen are exercised, repeats included.
    EXPECT_GT(acceptedCount, count / 5);
    EXPECT_LT(acceptedCount, count * 4 / 5);
    EXPECT_GT(withRepeats, count / 20);
    RecordProperty("accepted", acceptedCount);
    RecordProperty("hostileAccepted", hostileAccepted);
    RecordProperty("withRepeats", withRepeats);
}

TEST(XmlGuard, RepeatedAttributesKeepTheirFirstValueInTheirPlace)
{
    const std::string text = "<r a=\"1\" b=\"2\" a=\"3\"\n  c='4' b='5' a='6'><s x='1' base64:x='QUJD'/></r>";
    const auto xml = zu::parseXmlGuarded(text.data(), text.size());
    ASSERT_NE(xml, nullptr);
    ASSERT_EQ(xml->getNumAttributes(), 3);
    EXPECT_EQ(xml->getAttributeName(0), "a");
    EXPECT_EQ(xml->getAttributeValue(0), "1");
    EXPECT_EQ(xml->getAttributeName(1), "b");
    EXPECT_EQ(xml->getAttributeValue(1), "2");
    EXPECT_EQ(xml->getAttributeName(2), "c");
    // "base64:x" is a name of its own, and stays one in the value tree: JUCE's
    // conversion would decode it into a binary "x" beside the "x" given.
    EXPECT_EQ(xml->getChildElement(0)->getNumAttributes(), 2);
    const auto tree = zu::treeFromXml(*xml);
    ASSERT_EQ(tree.getNumChildren(), 1);
    const auto child = tree.getChild(0);
    EXPECT_EQ(child.getNumProperties(), 2);
    EXPECT_EQ(child.getProperty("x"), juce::var("1"));
    EXPECT_EQ(child.getProperty("base64:x"), juce::var("QUJD"));
    EXPECT_EQ(tree.getProperty("a"), juce::var("1"));
    EXPECT_EQ(tree.getNumProperties(), 3);
    EXPECT_EQ(xml->getNumAttributes(), 3) << "the document is left as it was";

    // A tag of as many attributes as the screen takes, every tenth a repeat,
    // keeps the first of each; one attribute more is refused before any
    // value tree is built of it (a search per property makes that quadratic).
    const auto tagOf = [](size_t count)
    {
        std::string tag = "<r";
        for (size_t k = 0; k < count; ++k)
            tag += " n" + std::to_string(k % 10 == 9 ? k - 9 : k) + "='" + std::to_string(k) + "'";
        return tag + "/>";
    };
    const auto most = tagOf(zu::maxXmlAttributes);
    const auto big = zu::parseXmlGuarded(most.data(), most.size());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getNumAttributes(), (int) (zu::maxXmlAttributes - zu::maxXmlAttributes / 10));
    EXPECT_EQ(big->getIntAttribute("n0"), 0);
    EXPECT_EQ(big->getIntAttribute("n4090"), 4090);
    const auto tooMany = tagOf(zu::maxXmlAttributes + 1);
    EXPECT_FALSE(zu::screenXml(tooMany.data(), tooMany.size()).accepted);
}

TEST(XmlGuard, FilesAreReadThroughABoundAndScreened)
{
    const auto folder = juce::File::createTempFile("xmlguard");
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("doc.xml");
    const std::string head = "<r>", tail = "</r>";
    // Filled with a comment up to the bound, and one byte past it.
    const auto ofSize = [&](size_t size)
    { return head + "<!--" + std::string(size - head.size() - tail.size() - 7, 'x') + "-->" + tail; };
    struct Case
    {
        const char* what;
        std::string bytes;
        bool read;
    };
    const Case cases[] = {
        {"at the bound", ofSize(zu::maxXmlFileBytes), true},
        {"one byte past the bound", ofSize(zu::maxXmlFileBytes + 1), false},
        {"a leading byte-order mark", "\xef\xbb\xbf<r a='1'/>", true},
        {"too deep", "<r>" + nested(40000) + "</r>", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(file.replaceWithData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(zu::parseXmlGuarded(file) != nullptr, c.read);
    }
    EXPECT_EQ(zu::parseXmlGuarded(folder.getChildFile("missing.xml")), nullptr);
    EXPECT_EQ(zu::parseXmlGuarded(folder), nullptr);
    folder.deleteRecursively();
}
