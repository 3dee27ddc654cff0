// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFuzzMutator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace zufuzz
{
namespace
{
constexpr size_t maxSize = 1 << 20;

const std::array<const char*, 16> awkwardNumbers{
    "0",    "-1",        "2147483647",  "-2147483648", "2147483648", "1e309",      "nan", "inf",
    "-inf", "0.0000001", "99999999999", "-0",          "1e-320",     "0x7fffffff", "",    "3.40282e+39"};
const std::array<const char*, 12> markup{"<",    ">",         "\"",       "&amp;",
                                         "&#0;", "<![CDATA[", "<!--",     "<a b=\"",
                                         "</a>", "<x/>",      "\xff\xfe", "<!DOCTYPE a [<!ENTITY e \"x\">]>"};

bool isNumberByte(uint8_t c)
{
    return std::isdigit(c) != 0 || c == '.' || c == '-' || c == 'e' || c == '+';
}
} // namespace

Bytes Mutator::mutate(const std::vector<Bytes>& seeds)
{
    Bytes bytes = seeds.empty() ? Bytes() : seeds[below(seeds.size())];
    const size_t count = 1 + below(4);
    for (size_t i = 0; i < count; ++i)
        mutateOnce(bytes, seeds);
    if (bytes.size() > maxSize)
        bytes.resize(maxSize);
    return bytes;
}

void Mutator::insertText(Bytes& bytes, const std::string& text)
{
    const auto at = bytes.begin() + (std::ptrdiff_t) below(bytes.size() + 1);
    bytes.insert(at, text.begin(), text.end());
}

void Mutator::mutateOnce(Bytes& bytes, const std::vector<Bytes>& seeds)
{
    switch (below(10))
    {
    case 0: // a bit flipped
        if (!bytes.empty())
            bytes[below(bytes.size())] ^= (uint8_t) (1u << below(8));
        break;
    case 1: // a byte set
        if (!bytes.empty())
            bytes[below(bytes.size())] = (uint8_t) random();
        break;
    case 2: // bytes inserted
    {
        Bytes extra(1 + below(8));
        for (auto& b : extra)
            b = (uint8_t) random();
        bytes.insert(bytes.begin() + (std::ptrdiff_t) below(bytes.size() + 1), extra.begin(), extra.end());
        break;
    }
    case 3: // a range deleted
        if (!bytes.empty())
        {
            const size_t from = below(bytes.size());
            const size_t length = 1 + below(std::min<size_t>(bytes.size() - from, 64));
            bytes.erase(bytes.begin() + (std::ptrdiff_t) from, bytes.begin() + (std::ptrdiff_t)(from + length));
        }
        break;
    case 4: // truncated
        bytes.resize(below(bytes.size() + 1));
        break;
    case 5: // a range repeated elsewhere
        if (!bytes.empty())
        {
            const size_t from = below(bytes.size());
            const size_t length = 1 + below(std::min<size_t>(bytes.size() - from, 256));
            const Bytes piece(bytes.begin() + (std::ptrdiff_t) from, bytes.begin() + (std::ptrdiff_t)(from + length));
            bytes.insert(bytes.begin() + (std::ptrdiff_t) below(bytes.size() + 1), piece.begin(), piece.end());
        }
        break;
    case 6: // spliced: the head of this one and the tail of another
        if (!seeds.empty())
        {
            const auto& other = seeds[below(seeds.size())];
            bytes.resize(below(bytes.size() + 1));
            const size_t from = below(other.size() + 1);
            bytes.insert(bytes.end(), other.begin() + (std::ptrdiff_t) from, other.end());
        }
        break;
    case 7: // a number in the text made awkward
    case 8:
    {
        size_t at = below(bytes.size());
        while (at < bytes.size() && !isNumberByte(bytes[at]))
            ++at;
        if (at >= bytes.size())
        {
            insertText(bytes, awkwardNumbers[below(awkwardNumbers.size())]);
            break;
        }
        size_t end = at;
        while (end < bytes.size() && isNumberByte(bytes[end]))
            ++end;
        const std::string number = awkwardNumbers[below(awkwardNumbers.size())];
        bytes.erase(bytes.begin() + (std::ptrdiff_t) at, bytes.begin() + (std::ptrdiff_t) end);
        bytes.insert(bytes.begin() + (std::ptrdiff_t) at, number.begin(), number.end());
        break;
    }
    default: // markup inserted
        insertText(bytes, markup[below(markup.size())]);
        break;
    }
}
} // namespace zufuzz
