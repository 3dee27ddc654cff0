// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuBoundedRead.h"

#include <algorithm>

namespace zu
{
std::optional<juce::MemoryBlock> readAtMost(juce::InputStream& in, size_t maxBytes)
{
    // The stream is read in pieces rather than asked for its length: JUCE's
    // whole-stream reads take getTotalLength as both the size to allocate and
    // the place to stop, and for a decompressor that is whatever the header
    // declared, with no bound at all when it declared 0.
    constexpr size_t pieceBytes = 16384;
    char piece[pieceBytes];
    juce::MemoryBlock block;
    size_t total = 0;
    {
        juce::MemoryOutputStream out(block, false);
        for (;;)
        {
            // One byte more than may come tells a stream that goes on.
            const auto wanted = std::min(maxBytes - total, pieceBytes - 1) + 1;
            const int got = in.read(piece, (int) wanted);
            if (got <= 0)
                break;
            total += (size_t) got;
            if (total > maxBytes)
                return std::nullopt;
            out.write(piece, (size_t) got);
        }
    }
    return block;
}

std::optional<juce::MemoryBlock> readExactly(juce::InputStream& in, size_t size)
{
    auto block = readAtMost(in, size);
    if (!block.has_value() || block->getSize() != size)
        return std::nullopt;
    return block;
}

std::optional<juce::MemoryBlock> readFileAtMost(const juce::File& file, size_t maxBytes)
{
    if (file.getSize() > (juce::int64) maxBytes)
        return std::nullopt;
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return std::nullopt;
    // The file may have grown since its size was looked at: the read keeps
    // to the bound by itself.
    auto block = readAtMost(in, maxBytes);
    if (in.getStatus().failed())
        return std::nullopt;
    return block;
}
} // namespace zu
