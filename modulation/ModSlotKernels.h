// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sample work of the modulation slots in 128-bit vector registers, four
// samples (or four slots) per operation: the eight waveforms evaluated from
// their formulas, the output shaping, the phases of up to four slots side by
// side, and the slide of up to four slots side by side.
//
// The waveforms are the formulas the slots play, not the 128-point display
// tables: the bell is a polynomial in the phase (within 5e-7 of its two
// cosines), the S-curve a table of 1024 intervals of its power (within 4e-7);
// every other waveform is computed with the same float operations as the
// sample-by-sample form. Buffers are 16-byte aligned and padded to a multiple
// of four samples; padding samples are computed and ignored.
//
// Audio thread, no allocation; the tables are built by the first call of
// warmUp(), which the slot hosts make on construction.

#include <emmintrin.h>

#include <array>

namespace zu::lfo::simd
{
// Samples of a vector register, and the longest sub-block the kernels render.
constexpr int lanes = 4;
constexpr int maxSamples = 64;
// A row: one slot's samples of a sub-block, padded.
constexpr int rowLength = maxSamples + lanes;

// Builds the tables (message thread, once per process).
void warmUp();

// The waveform w (0..7) of each phase, as the slots evaluate their formulas
// sample by sample: the square is 1 from phase 0.5 on. n is rounded up to a
// multiple of four.
void renderWaveform(int w, const float* phase, float* out, int n) noexcept;

// The square of the plain LFO mode: at most one transition in the n samples;
// the first phase decides the starting value.
void renderSquareOnce(const float* phase, float* out, int n) noexcept;

// y = 1 - y, y = y * y, y = saturation curve (the slots' 128-point table), y += amount.
void invert(float* y, int n) noexcept;
void square(float* y, int n) noexcept;
void saturate(float* y, int n) noexcept;
void add(float* y, float amount, int n) noexcept;
void multiply(float* y, float factor, int n) noexcept;

// The LFO and probability modes' last steps, written to dest (any alignment,
// exactly n samples): y - bias, times level unless it is 1, clipped to [low, high].
void finishInto(const float* y, float* dest, float bias, float level, float low, float high, int n) noexcept;
void copyInto(const float* y, float* dest, int n) noexcept;

// The phases of up to four phasors side by side, lane l being one slot:
// base[l] the stored phase, inc[l] the per-sample increment, offset[l] the
// phase offset; writes n phases into rows[l] (with the offset) and returns
// the last phases (without it) in base. Values and rounding are those of the
// phasor's own vector form.
struct PhaseLanes
{
    alignas(16) std::array<float, lanes> base{};
    alignas(16) std::array<float, lanes> inc{};
    alignas(16) std::array<float, lanes> offset{};
    std::array<float*, lanes> rows{};
};
void renderPhases(PhaseLanes& p, int n) noexcept;

// The slide of up to four slots side by side, in place on rows[l]: each
// sample y += (x - y) * (x > y ? rise : fall), state[l] the last output.
struct SlideLanes
{
    alignas(16) std::array<float, lanes> state{};
    alignas(16) std::array<float, lanes> rise{};
    alignas(16) std::array<float, lanes> fall{};
    std::array<float*, lanes> rows{};
};
void runSlides(SlideLanes& s, int n) noexcept;

// Sample-by-sample forms of the vector kernels above, for single values.
float waveformValue(int w, float phase) noexcept;
float saturationValue(float y) noexcept;
} // namespace zu::lfo::simd
