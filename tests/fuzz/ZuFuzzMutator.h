// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Simple byte mutations of seed documents from a fixed seed, for the fuzz
// drivers' short run in the normal suite: the same inputs on every machine
// and every run (std::mt19937 is specified to the bit).

#include "ZuFuzzDriver.h"

#include <cstdint>
#include <random>
#include <vector>

namespace zufuzz
{
class Mutator
{
public:
    explicit Mutator(uint32_t seed) : random(seed) {}

    // One of the seeds with one to four mutations: bit flips, bytes set,
    // inserted, deleted or repeated, a truncation, a splice with another
    // seed, a number in the text replaced by an awkward one, or markup
    // inserted.
    Bytes mutate(const std::vector<Bytes>& seeds);

private:
    size_t below(size_t n) { return n == 0 ? 0 : (size_t) (random() % n); }
    void mutateOnce(Bytes& bytes, const std::vector<Bytes>& seeds);
    void insertText(Bytes& bytes, const std::string& text);

    std::mt19937 random;
};
} // namespace zufuzz
