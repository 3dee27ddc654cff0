// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mutations of seed documents: byte-level ones, and structural ones that
// build what byte mutations almost never do. In an XML document: junk and
// quotes inside end tags, deep runs of an element behind any construct the
// parsers know, an attribute repeated with another value, an element
// removed, repeated or moved among its siblings (the units' nodes of the
// trees in particular). In a zip archive: headers whose sizes, counts and
// offsets disagree with the data, a small declared size over a large stream
// of zeros, an entry cut short. Every mutation costs one pass over the input
// at most.
//
// From a fixed seed the same inputs come out on every machine and every run
// (std::mt19937 is specified to the bit): the normal suite replays them.
// libFuzzer's custom mutator calls mutateOnce with a seed of its own.

#include "ZuFuzzDriver.h"
#include "ZuFuzzXml.h"

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zufuzz
{
class Mutator
{
public:
    explicit Mutator(uint32_t seed) : random(seed) {}
    void reseed(uint32_t seed) { random.seed(seed); }

    // One of the seeds with one to four mutations, cut to 1 MB.
    Bytes mutate(const std::vector<Bytes>& seeds);
    // One mutation: half the time a structural one, where the bytes hold the
    // structure it needs; otherwise bit flips, bytes set, inserted, deleted
    // or repeated, a truncation, a splice with another seed, a number in the
    // text replaced by an awkward one, or markup inserted.
    void mutateOnce(Bytes& bytes, const std::vector<Bytes>& seeds);

private:
    size_t below(size_t n) { return n == 0 ? 0 : (size_t) (random() % n); }
    template <class List> const auto& pick(const List& list) { return list[below(std::size(list))]; }

    void mutateBytes(Bytes& bytes, const std::vector<Bytes>& seeds);
    bool mutateStructure(Bytes& bytes);
    bool junkInEndTag(Bytes& bytes);
    bool nestingBehind(Bytes& bytes);
    bool duplicateAttribute(Bytes& bytes);
    bool moveElement(Bytes& bytes);
    bool damageArchive(Bytes& bytes);

    int unitNode();
    std::string runOfElements();
    std::string otherValue(std::string_view value);
    void insertText(Bytes& bytes, const std::string& text);

    std::mt19937 random;
    xml::Map map;
};
} // namespace zufuzz
