// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fuzz drivers: one per kind of document the plug-in reads from outside.
// Each feeds an input through the very function the plug-in loads that kind
// with (the host's state load, the settings read, the preset menus' load
// handlers, the audio block for MIDI), then checks that the plug-in is still
// whole: a block plays, a refused document changed nothing, nothing was
// written under HOME, no load took far more memory than a document can need,
// a state or preset that was taken left no number that is not finite and no
// name longer than a name may be in the trees, the names the panels show or
// the save, it survives a user's edits, snapshot switches and saves
// (ZuFuzzEditRound.h), and a known good document loads to exactly its state.
//
// libFuzzer runs them with sanitizers (ZuFuzzEntry.cpp, scripts/fuzz.sh); the
// normal suite replays a fixed set of mutated seeds through the same drivers
// (FuzzReplayTests.cpp). Message thread only; JUCE must be initialised.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zufuzz
{
using Bytes = std::vector<uint8_t>;

enum class Kind
{
    state,
    settings,
    preset,
    pitch,
    param,
    cc,
    octave,
    rack,
    chord,
    chordset,
    scale,
    midi
};

struct KindInfo
{
    Kind kind;
    const char* name;
    const char* what;
};

// Every kind, in the order above.
const std::vector<KindInfo>& allKinds();
// The kind of that name, null for none.
const KindInfo* kindNamed(const std::string& name);

class Driver
{
public:
    // Builds a processor (and, for the kinds loaded by a panel, an editor)
    // under the current HOME, which must be a folder of its own. Every input
    // is checked for what it may not do (a refused document changes no tree
    // and no current file, a block plays, nothing is written under HOME, a
    // load adds no more than 512 MB to the peak memory); after every state
    // chunk and preset that was taken, the trees and the names the panels
    // show hold every value within its bounds; after every state chunk,
    // whole preset and unit preset that was taken, a unit's values are
    // edited in two snapshots and the state is saved and read back (after
    // every fourth unit, chord or scale preset only, which are saved without
    // the edits: a save costs many times their load);
    // every fullCheckEvery-th input is checked thoroughly (every unit's
    // models, JUCE's parser on the save), then restores the base state and
    // loads the good document, comparing whole state chunks. Between those,
    // the good document is loaded again after an input that changed
    // anything, so that inputs do not build on each other. After a failure
    // the base state and the good document are loaded, so that what a
    // failing input left does not fail the next.
    Driver(Kind kind, int fullCheckEvery);
    ~Driver();

    // Documents of this kind as the plug-in's own code writes them; the first
    // is the known good one.
    const std::vector<Bytes>& seeds() const;

    // Feeds one input through the loader and checks the plug-in afterwards;
    // what went wrong, or empty when everything held.
    std::string run(const uint8_t* data, size_t size);

    // For tests of one document at a time: feeds it through the kind's loader
    // without run()'s checks; whether the loader took it (the state and
    // settings loaders always do).
    bool feed(const uint8_t* data, size_t size);
    // The whole state as a host would save it now.
    Bytes stateNow();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
// Whether two state chunks hold the same state (the "dummy" parameter, which
// a timer flips after any edit, aside).
bool sameState(const Bytes& a, const Bytes& b);
} // namespace zufuzz
