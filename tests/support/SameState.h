// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether two state chunks hold the same state: the same bytes but for the
// value of the "dummy" parameter, which flips on a timer some time after any
// edit, so that hosts see a change. Its value says when the timer last ran,
// not what a document loaded. Plain text, no JUCE: the host harness, which
// sees the plug-in only through its binary interface, compares with it too.

#include <string_view>

namespace zutest
{
inline bool sameState(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    constexpr std::string_view flag{" dummy=\""};
    const auto at = a.find(flag);
    if (at == std::string_view::npos || at != b.find(flag))
        return a == b;
    const auto value = at + flag.size();
    return a.substr(0, value) == b.substr(0, value) && a.substr(value + 1) == b.substr(value + 1);
}
} // namespace zutest
