// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// Reads of documents that come from outside. A length the input declares (a
// file's size, an archive's entry size, a decompressor's output) is never
// what a read trusts: a few bytes can claim or inflate to gigabytes, and the
// thread that reads them would spend that memory and time before anything
// could refuse them. Each read here stops at a bound that the caller chooses
// from the largest document this system writes, and a document past it is
// refused whole.
namespace zu
{
// Every byte left in the stream when there are at most maxBytes of them;
// nothing when there are more. At most maxBytes + 1 bytes are pulled from the
// stream, and memory grows with the bytes that arrive, never ahead of them.
std::optional<juce::MemoryBlock> readAtMost(juce::InputStream& in, size_t maxBytes);

// Exactly size bytes, with the stream ending there: nothing when it ends
// before them or goes on after them.
std::optional<juce::MemoryBlock> readExactly(juce::InputStream& in, size_t size);

// A whole file of at most maxBytes; nothing for a larger, missing or
// unreadable one. A file that is too large already is not read at all.
std::optional<juce::MemoryBlock> readFileAtMost(const juce::File& file, size_t maxBytes);
} // namespace zu
