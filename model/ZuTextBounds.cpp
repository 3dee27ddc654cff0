// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuTextBounds.h"
#include "ZuXmlGuard.h"

#include <cmath>

namespace zu
{
namespace
{
// Where the text's character past the bound starts, or its end when it holds
// no more than the bound.
juce::String::CharPointerType endOfBound(const juce::String& text)
{
    auto p = text.getCharPointer();
    for (int i = 0; i < maxNameLength && !p.isEmpty(); ++i)
        ++p;
    return p;
}
} // namespace

juce::String boundedName(const juce::String& name)
{
    const auto end = endOfBound(name);
    if (end.isEmpty())
        return name;
    return juce::String(name.getCharPointer(), end);
}

bool isWithinNameBound(const juce::String& name)
{
    return endOfBound(name).isEmpty();
}

juce::String nameFromOutside(const juce::String& text)
{
    return boundedName(withValidUtf8(text));
}

bool readsAsNonFiniteNumber(const juce::String& text)
{
    return !std::isfinite(text.getDoubleValue());
}
} // namespace zu
