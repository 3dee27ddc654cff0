// SPDX-License-Identifier: GPL-3.0-or-later
// Every XML document the plug-in reads from outside, through its own loader
// (the fuzz drivers'): what the plug-in writes passes the XML screen,
// damaged markup in front of deep nesting is refused without a change, and
// an attribute given twice loads as if it had been given once, with its
// first value.
#include "ZuFuzzDriver.h"
#include "ZuXmlGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace zufuzz
{
void PrintTo(const KindInfo& kind, std::ostream* out);
} // namespace zufuzz

namespace
{
using zufuzz::Bytes;
using zufuzz::Kind;

std::vector<zufuzz::KindInfo> kindsExcept(std::initializer_list<Kind> left)
{
    std::vector<zufuzz::KindInfo> kinds;
    for (const auto& info : zufuzz::allKinds())
        if (std::find(left.begin(), left.end(), info.kind) == left.end())
            kinds.push_back(info);
    return kinds;
}

// The XML text of a seed, or empty for one that holds none (a whole archive).
std::string textOf(Kind kind, const Bytes& seed)
{
    const std::string bytes(seed.begin(), seed.end());
    if (kind == Kind::state)
        return bytes.size() > 8 ? bytes.substr(8) : std::string();
    if (kind == Kind::preset)
        return !bytes.empty() && bytes[0] == 1 ? bytes.substr(1) : std::string();
    return bytes;
}

// The text as the kind's loader takes it (a whole preset's document packed
// into an archive by the driver).
Bytes inputOf(Kind kind, const std::string& text)
{
    Bytes input(text.begin(), text.end());
    if (kind == Kind::preset)
        input.insert(input.begin(), 1);
    return input;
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

struct XmlFromOutside : ::testing::TestWithParam<zufuzz::KindInfo>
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

INSTANTIATE_TEST_SUITE_P(Kinds, XmlFromOutside, ::testing::ValuesIn(kindsExcept({Kind::midi})),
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
