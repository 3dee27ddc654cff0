// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sample work of the modulation slots in 128-bit vector registers: the
// phase chains of up to eight slots side by side, one slot's waveform and
// shaping four samples at a time, and the slides of many slots side by side.
//
// The waveforms are the formulas the slots play, not the 128-point display
// tables: the bell is a polynomial in the phase, the S-curve a table of 1024
// intervals of its power, within 6e-7 and 4e-7 of the slots' own float
// formulas (scripts/fit-slot-waveforms.py makes both). Every other waveform,
// the phases, the saturation table and the slides are computed with the same
// float operations, in the same order, as the sample-by-sample form, so they
// give the same values, bit for bit. Rows are 16-byte aligned and padded to a
// whole number of vector registers; padding samples are computed and ignored.
//
// Audio thread, no allocation; the tables are built when the library loads.

#include <array>

namespace zu::lfo::simd
{
// Samples (or slots) in a vector register, the longest sub-block rendered,
// the slots side by side, the longest stretch of a block rendered in one
// pass (two sub-blocks: the first of 32 samples and a second one, or two
// later ones of 64) and the groups of four samples in it.
constexpr int lanes = 4;
constexpr int maxSamples = 64;
constexpr int maxLanes = 2 * lanes;
constexpr int maxBlockSamples = 2 * maxSamples;
constexpr int maxGroups = maxBlockSamples / lanes;
// A row: one slot's samples of a stretch rendered in one pass, padded.
constexpr int rowLength = maxBlockSamples + lanes;

// Touches the tables and the processor's register check (both made when the
// library loads), so that a slot host's first block finds them in place.
void warmUp();

// A slot's pass uses 256-bit registers where the processor has them (the
// same values as with 128-bit ones); tests turn that off to check both.
void allowWideRegisters(bool allowed) noexcept;
bool usesWideRegisters() noexcept;

// The phasor renders a sub-block in groups of four samples, each at the
// phase its previous group ended on plus 1 to 4 increments, then the rest
// sample by sample. The chain of group phases is serial; it is run for up to
// eight slots side by side (lane l one slot) and kept, so that each slot's
// own pass computes its phases four at a time with nothing serial left.
struct PhaseChains
{
    // In: each lane's stored phase, increment and phase offset. Out: base
    // holds the last phase of the sub-block (without the offset).
    alignas(16) std::array<float, maxLanes> base{};
    alignas(16) std::array<float, maxLanes> inc{};
    alignas(16) std::array<float, maxLanes> offset{};
    // The phase each group starts from, per group and lane: a block's
    // sub-blocks one after the other.
    alignas(16) float groupBase[maxGroups][maxLanes]{};
    // The phases (with the offset) of the samples after the last whole group.
    alignas(16) float tail[maxLanes][lanes]{};
};
// A sub-block of n samples whose first group is firstGroup (a multiple of
// eight samples into its stretch); firstGroup + n / 4 is at most maxGroups.
// Unused lanes hold 0.
void runPhaseChains(PhaseChains& chains, int lanesUsed, int n, int firstGroup = 0) noexcept;

// What one slot renders over a sub-block of n samples: values from its
// phases (lane of chains) and waveform, or from a row; then the shaping
// (invert, square, saturation, shift), then, when finishing, the finish
// (minus bias, times level, clipped to [low, high]), written to out. A slot
// that slides renders its shaped values into a row, which runSlides slides,
// and then finishes the row.
struct SlotPass
{
    // Pointers first, then the numbers, then the switches: the smallest
    // structure, which a slot sets up several times a block.
    const PhaseChains* chains = nullptr;
    // The values, when wave is fromRow.
    const float* row = nullptr;
    // Also keeps the phases (when not null; aligned, padded).
    float* phases = nullptr;
    // Exactly n samples are written (any alignment) when finishing; a row
    // (aligned, padded) otherwise.
    float* out = nullptr;

    int lane = 0;
    // The lane's increment and phase offset, and the group its phases start at.
    float inc = 0.0f;
    float offset = 0.0f;
    int firstGroup = 0;
    // Two sub-blocks rendered in one pass: from sample split on (a multiple
    // of eight) the phases step by inc2 and the level is level2.
    int split = maxBlockSamples;
    float inc2 = 0.0f;
    float level2 = 1.0f;
    // 0..7; fromRow: the values of row instead.
    int wave = 0;
    static constexpr int fromRow = -1;
    float shift = 0.0f; // added (0 changes no value)
    float bias = 0.0f;
    float level = 1.0f; // multiplied (1 changes no value)
    float low = 0.0f;
    float high = 1.0f;
    int n = 0;

    // The square as the slots play it: at most one transition per sub-block.
    bool squareOnce = false;
    bool invert = false;
    bool square = false;
    bool saturate = false;
    bool finish = false;
};
void renderSlot(const SlotPass& pass) noexcept;

// The waveform w (0..7) of each phase, as the slots evaluate their formulas
// sample by sample: the square is 1 from phase 0.5 on. n is rounded up to a
// multiple of four.
void renderWaveform(int w, const float* phase, float* out, int n) noexcept;

// The slides of up to eight slots side by side (lane l one slot), in place on
// rows[l]: each sample y += (x - y) * (x > y ? rise : fall), one sample after
// the other, with the slide's own float operations in its order, so the values
// are the sample-by-sample slide's, bit for bit; state[l] the last output.
// Each output rounds to a float before the next is computed, and a long
// slide carries those roundings along (at smoothing 0.6 its float outputs lie
// up to 7e-5 from the exact slide): a sum taken in another order, such as a
// prefix sum, rounds otherwise and strays as far from it. The slide is a chain
// of dependent operations, some 9 processor cycles a sample for all lanes.
// Only lanes 0..lanesUsed - 1 are read; the others may be overwritten.
// The slide ends each of the slots' sub-blocks by setting a last output
// within 1e-8 of 0 to 0: a row of two sub-blocks (the second from sample
// split on, a multiple of four) does so between them.
template <int capacity> struct SlideLaneSet
{
    alignas(16) std::array<float, capacity> state{};
    alignas(16) std::array<float, capacity> rise{};
    alignas(16) std::array<float, capacity> fall{};
    std::array<float*, capacity> rows{};
};
using SlideLanes = SlideLaneSet<maxLanes>;
void runSlides(SlideLanes& s, int lanesUsed, int n, int split = maxBlockSamples) noexcept;

// The slides of the slots of every unit side by side, run in groups of up to
// sixteen lanes: each lane's values are those runSlides gives it.
constexpr int maxSharedLanes = 128;
using SharedSlideLanes = SlideLaneSet<maxSharedLanes>;
void runSlides(SharedSlideLanes& s, int lanesUsed, int n, int split = maxBlockSamples) noexcept;

// Sample-by-sample forms of the vector kernels, for single values.
float waveformValue(int w, float phase) noexcept;
float saturationValue(float y) noexcept;
} // namespace zu::lfo::simd
