// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFuzzZip.h"

#include <algorithm>

namespace zufuzz::zip
{
namespace
{
constexpr uint32_t localSignature = 0x04034b50;
constexpr uint32_t centralSignature = 0x02014b50;
constexpr uint32_t endSignature = 0x06054b50;
constexpr size_t localHeaderBytes = 30;

uint32_t readLe(const Bytes& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + (size_t) i];
    return v;
}

void writeLe(Bytes& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((uint8_t) (v >> (8 * i)));
}

// Deflate's bit order: fields from their lowest bit, Huffman codes from
// their highest.
class BitWriter
{
public:
    void bits(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1u);
    }
    void code(uint32_t value, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bit((value >> i) & 1u);
    }
    // Zero bits in bulk: whole bytes once the current one is full.
    void zeros(uint64_t count)
    {
        while (count > 0 && used != 0)
        {
            bit(0);
            --count;
        }
        out.insert(out.end(), (size_t) (count / 8), 0);
        for (uint64_t i = 0; i < count % 8; ++i)
            bit(0);
    }
    Bytes finish()
    {
        if (used != 0)
            out.push_back(current);
        used = 0;
        current = 0;
        return std::move(out);
    }
    size_t bitsWritten() const { return out.size() * 8 + (size_t) used; }

private:
    void bit(uint32_t b)
    {
        current = (uint8_t) (current | (b << used));
        if (++used == 8)
        {
            out.push_back(current);
            used = 0;
            current = 0;
        }
    }
    Bytes out;
    uint8_t current = 0;
    int used = 0;
};
} // namespace

void Archive::declareTrueSizes(uint32_t uncompressed)
{
    localCompressed = centralCompressed = (uint32_t) data.size();
    localUncompressed = centralUncompressed = uncompressed;
}

bool read(const Bytes& bytes, Archive& archive)
{
    for (size_t start = 0; start < 4 && start + localHeaderBytes <= bytes.size(); ++start)
    {
        if (readLe(bytes, start, 4) != localSignature)
            continue;
        const uint32_t compressed = readLe(bytes, start + 18, 4);
        const size_t nameLength = readLe(bytes, start + 26, 2);
        const size_t extraLength = readLe(bytes, start + 28, 2);
        const size_t dataStart = start + localHeaderBytes + nameLength + extraLength;
        if (dataStart > bytes.size() || bytes.size() - dataStart < compressed)
            return false;
        const auto at = [&bytes](size_t i) { return bytes.begin() + (std::ptrdiff_t) i; };
        archive = Archive();
        archive.prefix.assign(bytes.begin(), at(start));
        archive.method = (uint16_t) readLe(bytes, start + 8, 2);
        archive.crc = readLe(bytes, start + 14, 4);
        archive.name.assign(at(start + localHeaderBytes), at(start + localHeaderBytes + nameLength));
        archive.data.assign(at(dataStart), at(dataStart + compressed));
        archive.declareTrueSizes(readLe(bytes, start + 22, 4));
        return true;
    }
    return false;
}

Bytes write(const Archive& a)
{
    constexpr uint16_t utf8Names = 1 << 11;
    constexpr uint16_t firstDay = (1 << 5) | 1; // 1 January 1980
    Bytes out = a.prefix;
    const size_t base = out.size();
    const auto common = [&](uint32_t compressed, uint32_t uncompressed)
    {
        writeLe(out, 10, 2); // version needed
        writeLe(out, utf8Names, 2);
        writeLe(out, a.method, 2);
        writeLe(out, 0, 2);
        writeLe(out, firstDay, 2);
        writeLe(out, a.crc, 4);
        writeLe(out, compressed, 4);
        writeLe(out, uncompressed, 4);
        writeLe(out, a.name.size(), 2);
        writeLe(out, 0, 2); // extra field
    };

    writeLe(out, localSignature, 4);
    common(a.localCompressed, a.localUncompressed);
    out.insert(out.end(), a.name.begin(), a.name.end());
    out.insert(out.end(), a.data.begin(), a.data.end());

    const size_t directory = out.size() - base;
    writeLe(out, centralSignature, 4);
    writeLe(out, 20, 2); // made by
    common(a.centralCompressed, a.centralUncompressed);
    writeLe(out, 0, 2); // comment
    writeLe(out, 0, 2); // disk
    writeLe(out, 0, 2); // internal attributes
    writeLe(out, 0, 4); // external attributes
    writeLe(out, (uint64_t) a.localOffsetDelta, 4);
    out.insert(out.end(), a.name.begin(), a.name.end());
    const size_t directorySize = out.size() - base - directory;

    writeLe(out, endSignature, 4);
    writeLe(out, 0, 2);
    writeLe(out, 0, 2);
    writeLe(out, a.entriesOnDisk, 2);
    writeLe(out, a.entriesTotal, 2);
    writeLe(out, (uint64_t) ((int64_t) directorySize + a.directorySizeDelta), 4);
    writeLe(out, (uint64_t) ((int64_t) directory + a.directoryOffsetDelta), 4);
    writeLe(out, 0, 2); // comment
    return out;
}

Bytes zeroDeflate(size_t compressedBytes, uint64_t& inflatedBytes)
{
    // One final dynamic block. Literals and lengths: 0 and 256 (end of block)
    // two bits each, 285 (258 bytes) one bit; distances: codes 0 and 1 one bit
    // each. A literal 0 and then one match of 258 bytes at distance 1 after
    // another, two zero bits each.
    BitWriter w;
    w.bits(1, 1);  // final block
    w.bits(2, 2);  // dynamic Huffman codes
    w.bits(29, 5); // 286 literal and length codes
    w.bits(1, 5);  // 2 distance codes
    w.bits(14, 4); // 18 code length codes
    // The code length codes' lengths, in their order 16 17 18 0 8 7 9 6 10 5
    // 11 4 12 3 13 2 14 1: code length 18 (a run of zeros) one bit, 1 and 2
    // two bits each.
    constexpr uint8_t order[] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
    for (const auto length : order)
        w.bits(length, 3);
    // Canonical codes: 18 -> 0, 1 -> 10, 2 -> 11.
    const auto length1 = [&] { w.code(2, 2); };
    const auto length2 = [&] { w.code(3, 2); };
    const auto zerosRun = [&](uint32_t run)
    {
        w.code(0, 1);
        w.bits(run - 11, 7);
    };
    length2();     // literal 0
    zerosRun(138); // literals 1 to 138
    zerosRun(117); // 139 to 255
    length2();     // 256
    zerosRun(28);  // 257 to 284
    length1();     // 285
    length1();     // distance code 0
    length1();     // distance code 1

    // Canonical codes: 285 -> 0, literal 0 -> 10, 256 -> 11; distance 0 -> 0.
    w.code(2, 2);
    const size_t wanted = std::max<size_t>(compressedBytes, 16) * 8;
    const uint64_t matches = (wanted - std::min(wanted, w.bitsWritten() + 2)) / 2;
    w.zeros(matches * 2);
    w.code(3, 2);
    inflatedBytes = 1 + 258 * matches;
    return w.finish();
}
} // namespace zufuzz::zip
