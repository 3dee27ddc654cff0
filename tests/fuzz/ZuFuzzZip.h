// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Zip archives for the fuzz mutator: the first entry of an archive taken
// apart, and an archive of one entry put together again with whatever sizes,
// counts and offsets its headers are to declare, true or not. Also a deflate
// stream of zeros about a thousand times smaller than what it inflates to.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zufuzz::zip
{
using Bytes = std::vector<uint8_t>;

// One archive of one entry, as it is to be written: the entry's data and the
// values its local header, its central directory record and the end record
// declare. Offsets are shifted from the true ones by the deltas (0: true).
struct Archive
{
    // Bytes before the archive (a fuzz input's mode byte).
    Bytes prefix;
    Bytes name;
    uint16_t method = 8;
    uint32_t crc = 0;
    Bytes data;
    uint32_t localCompressed = 0, localUncompressed = 0;
    uint32_t centralCompressed = 0, centralUncompressed = 0;
    uint16_t entriesOnDisk = 1, entriesTotal = 1;
    int64_t localOffsetDelta = 0, directoryOffsetDelta = 0, directorySizeDelta = 0;

    // Every declared size the size of the data, inflated to uncompressed.
    void declareTrueSizes(uint32_t uncompressed);
};

// The first entry of the archive that starts within the first four bytes
// (after a mode byte); false when there is none to be read whole.
bool read(const Bytes& bytes, Archive& archive);
Bytes write(const Archive& archive);

// A raw deflate stream (one dynamic block, two bits per 258 zeros) of about
// compressedBytes bytes; inflatedBytes tells how many zeros it inflates to.
Bytes zeroDeflate(size_t compressedBytes, uint64_t& inflatedBytes);
} // namespace zufuzz::zip
