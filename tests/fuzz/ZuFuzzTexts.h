// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The XML text of a fuzz driver's input, and the input for a text: what the
// tests of each document kind change in a seed before they feed it back.

#include "ZuFuzzDriver.h"

#include <ostream>
#include <string>

namespace zufuzz
{
// The kind's name in test names and messages.
void PrintTo(const KindInfo& kind, std::ostream* out);

// The XML text of a seed, or empty for one that holds none (a whole archive).
inline std::string textOf(Kind kind, const Bytes& seed)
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
inline Bytes inputOf(Kind kind, const std::string& text)
{
    Bytes input(text.begin(), text.end());
    if (kind == Kind::preset)
        input.insert(input.begin(), 1);
    return input;
}
} // namespace zufuzz
