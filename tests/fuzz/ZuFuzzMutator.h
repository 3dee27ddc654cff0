// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mutations of seed documents: byte-level ones, and structural ones that
// build what byte mutations almost never do. In an XML document: junk and
// quotes inside end tags, deep runs of an element behind any construct the
// parsers know, an attribute repeated with another value, an element
// removed, repeated or moved among its siblings (the units' nodes of the
// trees in particular), a number given as text that reads as no finite
// number ("nan", "-inf", "1e309", hundreds of digits), a value (a name most
// of all) stretched to megabytes of its own text or of characters of several
// bytes, or to as many references as the screen takes. In a zip archive: headers whose sizes, counts and
// offsets disagree with the data, a small declared size over a large stream
// of zeros, an entry cut short. Every mutation costs one pass over the input
// at most, and a stretched value one pass over what it grew to.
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
#include <string_view>
#include <vector>

namespace zufuzz
{
// How far and how often a mutator stretches values: to (1 MB << k) plus up
// to as much again, k below bands (1 to 16 MB for four), at most count times
// (-1: no limit). The normal suite's replay keeps to a few values of 1 to
// 2 MB, libFuzzer runs by hand take them all.
struct Stretches
{
    int bands = 4;
    int count = -1;
};

class Mutator
{
public:
    // An input is cut to this size (libFuzzer's own mutations keep to it as
    // well)...
    static constexpr size_t maxSize = 1 << 20;
    // ...unless it holds a value stretched to megabytes: up to 16 MB beside
    // the largest document, with room for the mutations after it. A state
    // document (a host chunk, a whole preset's entry) is refused whole only
    // above zu::maxStateDocumentBytes (32 MB), so the loaders read every
    // such state; a unit, chord or scale preset file above 8 MB is refused at
    // that bound, so some stretched ones are, and the others are read.
    static constexpr size_t maxStretchedSize = 18 << 20;

    explicit Mutator(uint32_t seed, Stretches limits = Stretches()) : random(seed), stretches(limits) {}
    void reseed(uint32_t seed) { random.seed(seed); }

    // One of the seeds with one to four mutations, cut to the bound above.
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
    bool nonFiniteNumber(Bytes& bytes);
    bool stretchValue(Bytes& bytes);
    bool moveElement(Bytes& bytes);
    bool damageArchive(Bytes& bytes);

    const xml::Attribute* someAttribute(bool (*fits)(std::string_view));
    std::string nonFiniteText();
    int unitNode();
    std::string runOfElements();
    std::string otherValue(std::string_view value);
    void insertText(Bytes& bytes, const std::string& text);

    std::mt19937 random;
    xml::Map map;
    Stretches stretches;
    // Whether a value was stretched since mutate began.
    bool stretched = false;
};
} // namespace zufuzz
