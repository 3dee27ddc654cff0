// SPDX-License-Identifier: GPL-3.0-or-later
// What a host reads back of a parameter, and what the state chunk holds,
// after it sent a value that is no number: by setParameter, or as the text a
// user typed into the host's generic parameter field.
#include "HostSession.h"
#include "SameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using namespace hostsession;

// A value that is no number and how the host hands it over.
struct NoNumber
{
    std::string what;
    std::function<void(VstHost&, int)> send;
};

std::vector<NoNumber> noNumbers()
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    std::vector<NoNumber> inputs;
    for (const auto& [what, value] : {std::pair{"NaN", notANumber}, std::pair{"-NaN", -notANumber},
                                      std::pair{"+inf", infinity}, std::pair{"-inf", -infinity}})
        inputs.push_back({std::string("setParameter ") + what,
                          [v = value](VstHost& host, int index) { host.setParameter(index, v); }});
    // JUCE reads these as NaN or as an infinity.
    for (const char* text : {"nan", "-nan", "NaN", "inf", "-inf", "Infinity", "1e309"})
        inputs.push_back({std::string("effString2Parameter \"") + text + "\"", [text](VstHost& host, int index)
                          { host.dispatch(Vst2::effString2Parameter, index, 0, const_cast<char*>(text)); }});
    return inputs;
}

// The first attribute of the document whose value is a number that is not
// finite, as a C library or JUCE writes one ("nan", "-nan", "inf", "-Infinity").
std::optional<std::string> noNumberAttribute(const std::string& xml)
{
    constexpr std::string_view opening{"=\""};
    for (auto at = xml.find(opening); at != std::string::npos;)
    {
        const auto start = at + opening.size();
        const auto end = xml.find('"', start);
        if (end == std::string::npos)
            break;
        at = xml.find(opening, end);
        std::string value = xml.substr(start, end - start);
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return (char) std::tolower(c); });
        if (!value.empty() && (value[0] == '-' || value[0] == '+'))
            value.erase(0, 1);
        if (value == "nan" || value == "inf" || value == "infinity")
        {
            const auto name = xml.rfind(' ', start) + 1;
            return xml.substr(name, end + 1 - name);
        }
    }
    return std::nullopt;
}

std::string_view textOf(const std::vector<char>& chunk)
{
    return {chunk.data(), chunk.size()};
}

// After a value that is no number reached parameter index: what the host and
// another instance see that differs from before, or empty.
std::string changedBy(VstHost& host, VstHost& reader, int index, float held, const std::string& display)
{
    const float now = host.getParameter(index);
    if (!(now >= 0.0f && now <= 1.0f))
        return "getParameter gives " + std::to_string(now) + ", outside 0..1";
    if (now != held)
        return "getParameter gives " + std::to_string(now) + ", not " + std::to_string(held);
    if (const auto shown = host.paramDisplay(index); shown != display)
        return "the host's display of the value reads \"" + shown + "\", not \"" + display + "\"";

    const auto chunk = host.getChunk();
    if (const auto attribute = noNumberAttribute(ChunkText::fromChunk(chunk).xml))
        return "the state chunk holds " + *attribute;
    reader.setChunk(chunk);
    if (!reader.idleUntil([&] { return zutest::sameState(textOf(reader.getChunk()), textOf(chunk)); }))
        return "another instance that loads the chunk saves other bytes";
    return {};
}
} // namespace

TEST(HostParameters, AValueThatIsNoNumberChangesNothingAHostOrASaveShows)
{
    // The host's name of each parameter and the value it holds first: a
    // unit's power, MIDI channel and snapshot, a macro, two switches of the
    // global section and the parameter that only signals changes.
    struct Row
    {
        const char* name;
        float held;
    };
    const Row rows[] = {
        {"PitchSQ1 Power", 0.0f}, {"PitchSQ1 CH", 5.0f / 16.0f}, {"PitchSQ1 Snapshot", 3.0f / 7.0f},
        {"Macro2", 0.375f},       {"Scale Order", 1.0f},         {"Clock Reset", 0.0f},
        {"Dummy", 1.0f},
    };
    const auto inputs = noNumbers();

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto host = openPlugin();
        auto reader = openPlugin();
        ASSERT_NE(host->effect(), nullptr) << host->error();
        ASSERT_NE(reader->effect(), nullptr) << reader->error();
        const int index = paramIndex(*host, row.name);
        ASSERT_GE(index, 0);

        host->setParameter(index, row.held);
        const auto display = host->paramDisplay(index);
        ASSERT_EQ(changedBy(*host, *reader, index, row.held, display), "") << "before any value that is no number";

        for (const auto& input : inputs)
        {
            SCOPED_TRACE(input.what);
            input.send(*host, index);
            ASSERT_EQ(changedBy(*host, *reader, index, row.held, display), "");
        }
    }
}
