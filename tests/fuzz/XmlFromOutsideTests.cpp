// SPDX-License-Identifier: GPL-3.0-or-later
// Every XML document the plug-in reads from outside, through its own loader
// (the fuzz drivers'): what the plug-in writes passes the XML screen,
// damaged markup in front of deep nesting is refused without a change, an
// attribute given twice loads as if it had been given once, with its first
// value, and a name behind "base64:" is read as written.
#include "ZuFuzzDriver.h"
#include "ZuFuzzTexts.h"
#include "ZuXmlGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace
{
using zufuzz::Bytes;
using zufuzz::inputOf;
using zufuzz::Kind;
using zufuzz::textOf;

std::vector<zufuzz::KindInfo> kindsExcept(std::initializer_list<Kind> left)
{
    std::vector<zufuzz::KindInfo> kinds;
    for (const auto& info : zufuzz::allKinds())
        if (std::find(left.begin(), left.end(), info.kind) == left.end())
            kinds.push_back(info);
    return kinds;
}

// The first seed that holds an XML text.
std::string firstText(Kind kind, const zufuzz::Driver& driver)
{
    for (const auto& seed : driver.seeds())
        if (auto text = textOf(kind, seed); !text.empty())
            return text;
    return {};
}

// Where the root's start tag ends, and whether it closes itself.
size_t endOfRootTag(const std::string& text, bool& selfClosing)
{
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos && (text[at + 1] == '?' || text[at + 1] == '!'))
        ++at;
    const size_t end = text.find('>', at);
    selfClosing = end != std::string::npos && text[end - 1] == '/';
    return end;
}

// The text with inner put first inside the root element.
std::string withInsideRoot(const std::string& text, const std::string& inner)
{
    bool selfClosing = false;
    const size_t end = endOfRootTag(text, selfClosing);
    if (!selfClosing)
        return text.substr(0, end + 1) + inner + text.substr(end + 1);
    const size_t nameStart = text.rfind('<', end) + 1;
    const size_t nameEnd = text.find_first_of(" \t\r\n/", nameStart);
    return text.substr(0, end - 1) + ">" + inner + "</" + text.substr(nameStart, nameEnd - nameStart) + ">" +
           text.substr(end + 1);
}

// Every start tag with its first attribute given a second time, with
// another value, right after the first.
std::string withEveryFirstAttributeRepeated(const std::string& text, int& repeats)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    repeats = 0;
    size_t from = 0;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
    {
        if (at + 1 >= text.size() || !std::isalpha((unsigned char) text[at + 1]))
            continue;
        const size_t space = text.find_first_of(" />", at);
        if (space == std::string::npos || text[space] != ' ')
            continue;
        const size_t equals = text.find("=\"", space);
        const size_t close = equals == std::string::npos ? equals : text.find('"', equals + 2);
        if (close == std::string::npos || text.find('>', at) < close)
            continue;
        const std::string name = text.substr(space + 1, equals - space - 1);
        const std::string value = text.substr(equals + 2, close - equals - 2);
        out += text.substr(from, close + 1 - from);
        out += " " + name + "=\"" + (value == "7" ? "8" : "7") + "\"";
        from = close + 1;
        ++repeats;
    }
    return out + text.substr(from);
}

// In every start tag (but the root's, when asked), the first attribute
// whose value is a number from 1 up given under "base64:" + its name, the
// prefix under which JUCE's value trees keep binary values, and its value
// given a point, which JUCE's binary text needs: "x=\"7\"" becomes
// "base64:x=\"7.0\"". JUCE would read it as a binary "x" whose text starts
// with "7." and which counts as 0 where it is taken as a number.
std::string withANumberPerTagNamedAsBase64(const std::string& text, bool skipRoot, int& renamed)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    renamed = 0;
    bool root = skipRoot;
    size_t from = 0;
    const auto isNumberFromOne = [](const std::string& v)
    {
        return !v.empty() && v[0] >= '1' && v[0] <= '9' && v.find_first_not_of("0123456789.") == std::string::npos &&
               v.find('.') == v.rfind('.');
    };
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
    {
        if (at + 1 >= text.size() || !std::isalpha((unsigned char) text[at + 1]) || std::exchange(root, false))
            continue;
        const size_t end = text.find('>', at);
        for (size_t name = text.find_first_of(" \t\r\n", at); name < end;)
        {
            name = text.find_first_not_of(" \t\r\n", name);
            const size_t equals = text.find('=', name);
            if (name >= end || equals >= end || !std::isalpha((unsigned char) text[name]))
                break;
            const size_t open = equals + 1;
            const size_t close = text.find(text[open], open + 1);
            const std::string value = text.substr(open + 1, close - open - 1);
            if (isNumberFromOne(value))
            {
                out += text.substr(from, name - from) + "base64:" + text.substr(name, equals + 1 - name) + "\"" +
                       value + (value.find('.') == std::string::npos ? ".0" : "") + "\"";
                from = close + 1;
                ++renamed;
                break;
            }
            name = close + 1;
        }
    }
    return out + text.substr(from);
}

// A state text as the host hands it over: JUCE's header, then the text and
// its terminating zero.
Bytes chunkOf(const Bytes& seed, std::string text)
{
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    Bytes chunk(seed.begin(), seed.begin() + 4);
    const auto length = (uint32_t) text.size();
    for (int b = 0; b < 4; ++b)
        chunk.push_back((uint8_t) (length >> (8 * b)));
    chunk.insert(chunk.end(), text.begin(), text.end());
    chunk.push_back(0);
    return chunk;
}

struct XmlFromOutside : ::testing::TestWithParam<zufuzz::KindInfo>
{
};
struct XmlTrees : ::testing::TestWithParam<zufuzz::KindInfo>
{
};
} // namespace

TEST_P(XmlFromOutside, EveryDocumentThePluginWritesPassesTheScreen)
{
    const auto kind = GetParam().kind;
    zufuzz::Driver driver(kind, 1);
    int texts = 0;
    for (const auto& seed : driver.seeds())
    {
        const auto text = textOf(kind, seed);
        if (text.empty())
            continue;
        ++texts;
        const auto screen = zu::screenXml(text.data(), text.size());
        EXPECT_TRUE(screen.accepted) << text.substr(0, 200);
        EXPECT_TRUE(screen.laterDuplicates.empty());
    }
    EXPECT_GE(texts, 1);
}

// JUCE's value trees decode an attribute named "base64:x" into a binary
// property "x", which the models read as 0 on a change and as its text on a
// load. Every reader keeps such a name as written instead, an unknown key
// like any other: the unit keeps its own "x", what plays is what the trees
// hold after edits and switches, and the state reads alike whether it comes
// through our own parser or (with a comment in it) through JUCE's.
TEST_P(XmlTrees, AnAttributeNamedBase64IsANameOfItsOwn)
{
    const auto kind = GetParam().kind;
    zufuzz::Driver driver(kind, 1);
    // The seed with the most such numbers: the one with values changed (the
    // state's lists units and holds stored snapshots).
    const auto& seeds = driver.seeds();
    const auto* seed = &seeds.front();
    std::string text;
    int renamed = 0;
    for (const auto& candidate : seeds)
    {
        int count = 0;
        // The state's root names the version that wrote it.
        auto changed = withANumberPerTagNamedAsBase64(textOf(kind, candidate), kind == Kind::state, count);
        if (count > renamed)
        {
            seed = &candidate;
            text = std::move(changed);
            renamed = count;
        }
    }
    ASSERT_GT(renamed, 0);

    if (kind == Kind::state)
    {
        const auto ours = chunkOf(*seed, text);
        const auto theirs = chunkOf(*seed, withInsideRoot(text, "<!-- read by JUCE's parser -->"));
        driver.feed(ours.data(), ours.size());
        const auto throughOurs = driver.stateNow();
        driver.feed(seed->data(), seed->size());
        driver.feed(theirs.data(), theirs.size());
        EXPECT_TRUE(zufuzz::sameState(driver.stateNow(), throughOurs));
        EXPECT_EQ(driver.run(theirs.data(), theirs.size()), "");
        EXPECT_EQ(driver.run(ours.data(), ours.size()), "");
        return;
    }
    const auto input = inputOf(kind, text);
    EXPECT_EQ(driver.run(input.data(), input.size()), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, XmlFromOutside, ::testing::ValuesIn(kindsExcept({Kind::midi})),
                         [](const ::testing::TestParamInfo<zufuzz::KindInfo>& kind)
                         { return std::string(kind.param.name); });
// The settings file is read by its keys, not into value trees.
INSTANTIATE_TEST_SUITE_P(Kinds, XmlTrees, ::testing::ValuesIn(kindsExcept({Kind::midi, Kind::settings})),
                         [](const ::testing::TestParamInfo<zufuzz::KindInfo>& kind)
                         { return std::string(kind.param.name); });

struct XmlPresets : ::testing::TestWithParam<zufuzz::KindInfo>
{
};

TEST_P(XmlPresets, DamagedMarkupBeforeDeepNestingIsRefusedUnchanged)
{
    const auto kind = GetParam().kind;
    zufuzz::Driver driver(kind, 1);
    const auto good = firstText(kind, driver);
    ASSERT_FALSE(good.empty());
    const auto before = driver.stateNow();
    // Each of these once hid what followed from the nesting count, or JUCE
    // parses past it into the nesting.
    const char* const damages[] = {
        "<b></b'>", "<b></b x=\"1\">", "<b></c>", "< a>", "&<a>;", "<?x?>", "<!DOCTYPE r [<!ENTITY e \"x\">]>"};
    std::string nesting;
    nesting.reserve(60000 * 3);
    for (int k = 0; k < 60000; ++k)
        nesting += "<a>";
    for (const auto* damage : damages)
    {
        SCOPED_TRACE(damage);
        const auto input = inputOf(kind, withInsideRoot(good, damage + nesting));
        EXPECT_FALSE(driver.feed(input.data(), input.size()));
        EXPECT_TRUE(zufuzz::sameState(driver.stateNow(), before));
    }
}

TEST_P(XmlPresets, AnAttributeGivenTwiceLoadsWithItsFirstValueOnly)
{
    const auto kind = GetParam().kind;
    zufuzz::Driver driver(kind, 1);
    const auto good = firstText(kind, driver);
    ASSERT_FALSE(good.empty());
    int repeats = 0;
    const auto twice = withEveryFirstAttributeRepeated(good, repeats);
    ASSERT_GT(repeats, 0);

    // Another preset before each load, so that the load has something to
    // change. A snapshot a unit preset does not hold keeps what the unit
    // held, so both loads start from that preset.
    const auto original = inputOf(kind, good);
    const auto other = inputOf(kind, driver.seeds().size() > 1 ? textOf(kind, driver.seeds().back()) : good);
    driver.feed(other.data(), other.size());
    ASSERT_TRUE(driver.feed(original.data(), original.size()));
    const auto once = driver.stateNow();

    driver.feed(other.data(), other.size());
    const auto input = inputOf(kind, twice);
    EXPECT_TRUE(driver.feed(input.data(), input.size()));
    EXPECT_TRUE(zufuzz::sameState(driver.stateNow(), once));
}

INSTANTIATE_TEST_SUITE_P(Kinds, XmlPresets, ::testing::ValuesIn(kindsExcept({Kind::midi, Kind::state, Kind::settings})),
                         [](const ::testing::TestParamInfo<zufuzz::KindInfo>& kind)
                         { return std::string(kind.param.name); });
