// SPDX-License-Identifier: GPL-3.0-or-later
// Every preset the plug-in reads from outside, through its own loader (the
// fuzz drivers'), leaves only finite numbers and names within the bound in
// the trees and in the next save: numbers that are not finite load as the
// value that plays, names longer than names may be are cut.
#include "ModelTreeCompare.h"
#include "ZuFuzzDriver.h"
#include "ZuFuzzTexts.h"
#include "ZuTextBounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using zufuzz::Bytes;
using zufuzz::inputOf;
using zufuzz::Kind;
using zufuzz::textOf;

bool isNumber(const std::string& v)
{
    return !v.empty() && v.find_first_not_of("0123456789.-+eE") == std::string::npos &&
           v.find_first_of("0123456789") != std::string::npos;
}

// The text with each attribute value that change gives a replacement for
// replaced (values as the plug-in writes them: double quotes, no '"' inside).
std::string withValues(const std::string& text,
                       const std::function<std::optional<std::string>(const std::string&, const std::string&)>& change)
{
    std::string out;
    size_t from = 0;
    for (size_t equals = text.find("=\""); equals != std::string::npos; equals = text.find("=\"", equals + 1))
    {
        const size_t close = text.find('"', equals + 2);
        const size_t nameStart = text.find_last_of(" \t\r\n", equals) + 1;
        if (close == std::string::npos)
            break;
        const auto name = text.substr(nameStart, equals - nameStart);
        if (name == "version" || name == "encoding" || name == "pluginVersion")
            continue;
        if (const auto replacement = change(name, text.substr(equals + 2, close - equals - 2)))
        {
            out += text.substr(from, equals + 2 - from) + *replacement + "\"";
            from = close + 1;
        }
        equals = close;
    }
    return out + text.substr(from);
}

// The seed with the most values of the kind, so that the most are damaged.
std::string richestText(Kind kind, const zufuzz::Driver& driver)
{
    std::string richest;
    for (const auto& seed : driver.seeds())
        if (auto text = textOf(kind, seed); text.size() > richest.size())
            richest = std::move(text);
    return richest;
}

std::string boundsOfState(zufuzz::Driver& driver)
{
    const auto state = driver.stateNow();
    if (state.size() < 9)
        return "no state";
    return zutest::valuesOutOfBounds(reinterpret_cast<const char*>(state.data()) + 8, state.size() - 9);
}

// Feeds the text through the kind's loader: the state then holds no value out
// of bounds, and the whole round (models against trees, edits, switches and
// saves) holds.
void feedAndCheck(zufuzz::Driver& driver, Kind kind, const std::string& text)
{
    const auto input = inputOf(kind, text);
    driver.feed(input.data(), input.size());
    EXPECT_EQ(boundsOfState(driver), "");
    EXPECT_EQ(driver.run(input.data(), input.size()), "");
}

struct PresetNumbers : ::testing::TestWithParam<zufuzz::KindInfo>
{
};
struct PresetNames : ::testing::TestWithParam<zufuzz::KindInfo>
{
};

zufuzz::KindInfo kindInfo(Kind kind)
{
    return zufuzz::allKinds()[(size_t) kind];
}

std::string nameOf(const ::testing::TestParamInfo<zufuzz::KindInfo>& kind)
{
    return kind.param.name;
}
} // namespace

TEST_P(PresetNumbers, NumbersThatAreNotFiniteLoadAsTheValueThatPlays)
{
    const auto kind = GetParam().kind;
    zufuzz::Driver driver(kind, 1);
    const auto good = richestText(kind, driver);
    ASSERT_FALSE(good.empty());
    for (const auto& value :
         std::vector<std::string>{"nan", "-nan", "inf", "-Infinity", "1e309", std::string(400, '9')})
    {
        SCOPED_TRACE(value);
        int damaged = 0;
        const auto text = withValues(good,
                                     [&](const std::string&, const std::string& v) -> std::optional<std::string>
                                     {
                                         if (!isNumber(v))
                                             return std::nullopt;
                                         ++damaged;
                                         return value;
                                     });
        ASSERT_GT(damaged, 0);
        feedAndCheck(driver, kind, text);
    }
}

TEST_P(PresetNames, NamesLongerThanTheBoundAreCut)
{
    const auto kind = GetParam().kind;
    zufuzz::Driver driver(kind, 1);
    const auto good = richestText(kind, driver);
    ASSERT_FALSE(good.empty());
    const std::string e = "\xc3\xa9";
    // Every text a character past the bound, or the first one a megabyte long.
    for (const auto& [copies, every] : {std::pair{zu::maxNameLength + 1, true}, std::pair{1 << 19, false}})
    {
        SCOPED_TRACE(copies);
        std::string name;
        for (int i = 0; i < copies; ++i)
            name += e;
        int stretched = 0;
        const auto text = withValues(good,
                                     [&](const std::string&, const std::string& v) -> std::optional<std::string>
                                     {
                                         if (isNumber(v) || (!every && stretched > 0))
                                             return std::nullopt;
                                         ++stretched;
                                         return name;
                                     });
        ASSERT_GT(stretched, 0);
        feedAndCheck(driver, kind, text);
    }
}

// Every preset kind whose loader writes the trees; the state chunk is tested
// through the processor (BoundedValues).
INSTANTIATE_TEST_SUITE_P(Kinds, PresetNumbers,
                         ::testing::Values(kindInfo(Kind::preset), kindInfo(Kind::pitch), kindInfo(Kind::param),
                                           kindInfo(Kind::cc), kindInfo(Kind::octave), kindInfo(Kind::rack),
                                           kindInfo(Kind::chord), kindInfo(Kind::chordset), kindInfo(Kind::scale)),
                         nameOf);
// The kinds whose documents hold texts: the other unit presets hold numbers only.
INSTANTIATE_TEST_SUITE_P(Kinds, PresetNames,
                         ::testing::Values(kindInfo(Kind::preset), kindInfo(Kind::rack), kindInfo(Kind::chord),
                                           kindInfo(Kind::chordset), kindInfo(Kind::scale)),
                         nameOf);
