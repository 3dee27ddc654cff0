// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One slot's pass over a sub-block (ModSlotKernels.h: SlotPass), written once
// for any vector width: the phases, the waveform formulas, the shaping and the
// finish. Each kernel source includes it with its own vector type V (128-bit
// registers everywhere, 256-bit ones where the processor has them), which
// supplies the operations:
//   F, I: the float and integer registers; width: floats per register;
//   set1, add, sub, mul, min, max, lt, le, gt, ge, and_, andNot, or_,
//   select(mask, a, b) (a where the mask's lanes are all ones, else b; every
//   lane of mask all ones or all zeros, as a comparison leaves it),
//   truncate, toFloat, loadu, storeu, signs (one bit per lane), first (lane 0);
//   lookup(table, index, fraction): table[index].value + fraction * delta,
//   and Reader(table, points), a reader of one table whose call
//   (index, fraction) gives the same (it may keep the points it read last);
//   steps(inc): inc * 1, 2, 3, 4 in every group of four lanes;
//   phases(chains, lane, firstGroup, v, wholeGroups, steps, offset): the
//   phases of the samples of register v, as the phasor computes them group
//   by group; wholePhases(chains, lane, firstGroup, v, steps, offset) the
//   same for a register whose groups are all whole;
//   indexAbove(first, limit): lanes whose sample first + k is above limit.
// Every operation is the same IEEE float operation at either width, so both
// give the same values.
//
// Only for the kernel sources; everything here has internal linkage, so each
// source keeps the code built for its own instruction set.

#include "ModSlotKernels.h"

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>

namespace zu::lfo::simd
{
// A value and the step to the next point.
struct TablePoint
{
    float value;
    float delta;
};

// The S-curve's lower half 3.4822023 v^2.8 over v in [0, 0.5], 1024
// intervals, read with linear interpolation: within 3.1e-7 of the power, and
// its readings within 4e-7 of the slots' own float formula.
// scripts/fit-slot-waveforms.py checks the table and its error.
constexpr int sCurveIntervals = 1024;
constexpr float sCurveScale = 2.0f * (float) sCurveIntervals;

// The saturation curve as the slots' 128-point table over [-1, 1] holds it,
// read as JUCE's LookupTableTransform reads it (the same index, fraction and
// interpolation, so the same values).
constexpr int satPoints = 128;
constexpr float satScaler = (float) (satPoints - 1) / 2.0f;
constexpr float satOffset = satScaler;

// The bell 0.46 - 0.5 cos(2 pi x) + 0.04 cos(4 pi x) = 0.68 S + 0.32 S^2 with
// S = sin^2(pi x): with r = min(x, 1 - x) and w = 4 r^2 it is w P(w), P of
// degree 7 interpolating bell / w at the Chebyshev nodes of [0, 1]: within
// 6.2e-8 of the bell, and evaluated in float within 6e-7 of the slots' own
// float formula. scripts/fit-slot-waveforms.py makes these coefficients.
constexpr float bellPoly[] = {1.67783272f, 0.568215966f, -2.75056219f,   2.29148245f,
                              -1.0416044f, 0.309621692f, -0.0616770089f, 0.00669083279f};

// The tables (built on the first call, by warmUp).
const TablePoint* sCurveTable() noexcept;
const TablePoint* saturationTable() noexcept;

// The pass with 256-bit registers (ModSlotKernelsAvx2.cpp): only where the
// processor has them.
namespace wide
{
void renderSlot(const SlotPass& pass) noexcept;
// The phase chains' groups (one or two registers of lanes) while every sum
// stays below 2: the same values, one step of the chain shorter.
void runChainGroupsBelowTwo(PhaseChains& c, int vectors, int firstGroup, int groups) noexcept;
} // namespace wide

// The waveforms and the shaping are inlined into each pass: each works on
// registers the pass keeps, and a call would take them through memory.
#define ZU_PASS_INLINE [[gnu::always_inline]] inline

namespace
{
// The phase chains' groups, one or two registers of lanes: each group's base
// is kept, and the next is the fraction nextBase takes of the base plus the
// phasor's last increment lane (inc * 4).
template <int vectors, typename NextBase>
inline void runChainGroupsWith(PhaseChains& c, int firstGroup, int groups, NextBase nextBase) noexcept
{
    __m128 base[vectors], step[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        base[v] = _mm_load_ps(c.base.data() + v * lanes);
        step[v] = _mm_mul_ps(_mm_load_ps(c.inc.data() + v * lanes), _mm_set1_ps(4.0f));
    }
    for (int g = 0; g < groups; ++g)
        for (int v = 0; v < vectors; ++v)
        {
            _mm_store_ps(&c.groupBase[firstGroup + g][v * lanes], base[v]);
            base[v] = nextBase(_mm_add_ps(base[v], step[v]));
        }
    for (int v = 0; v < vectors; ++v)
        _mm_store_ps(c.base.data() + v * lanes, base[v]);
}

template <typename V> inline typename V::F bellOf(typename V::F x) noexcept
{
    const auto r = V::min(x, V::sub(V::set1(1.0f), x));
    const auto w = V::mul(V::mul(r, r), V::set1(4.0f));
    // In pairs (Estrin's scheme): a short chain of dependent operations.
    const auto pair = [&](int k) { return V::add(V::set1(bellPoly[k]), V::mul(V::set1(bellPoly[k + 1]), w)); };
    const auto w2 = V::mul(w, w);
    const auto w4 = V::mul(w2, w2);
    const auto low = V::add(pair(0), V::mul(pair(2), w2));
    const auto high = V::add(pair(4), V::mul(pair(6), w2));
    return V::mul(V::add(low, V::mul(high, w4)), w);
}

// The table readers of one pass or run of values; a table it does not read
// gets none (a null table).
template <typename V> struct TableReaders
{
    TableReaders(bool readsSCurve, bool readsSaturation) noexcept
        : sCurve(readsSCurve ? sCurveTable() : nullptr, sCurveIntervals + 1),
          saturation(readsSaturation ? saturationTable() : nullptr, satPoints)
    {
    }
    typename V::Reader sCurve, saturation;
};

template <typename V> ZU_PASS_INLINE typename V::F sCurveOf(typename V::F x, typename V::Reader& read) noexcept
{
    const auto v = V::min(x, V::sub(V::set1(1.0f), x));
    const auto index = V::mul(v, V::set1(sCurveScale));
    const auto i = V::truncate(index);
    const auto g = read(i, V::sub(index, V::toFloat(i)));
    return V::select(V::lt(x, V::set1(0.5f)), g, V::sub(V::set1(1.0f), g));
}

template <typename V> inline typename V::F triangleOf(typename V::F x) noexcept
{
    const auto up = V::mul(V::set1(2.0f), x);
    return V::select(V::le(x, V::set1(0.5f)), up, V::sub(V::set1(2.0f), up));
}

template <typename V> inline typename V::F upDownUpOf(typename V::F x) noexcept
{
    const auto rise = V::mul(V::set1(1.85714f), x);
    const auto fall = V::sub(V::set1(1.0f), x);
    const auto last = V::sub(rise, V::set1(0.85714f));
    const auto later = V::select(V::lt(x, V::set1(0.65f)), fall, last);
    return V::select(V::lt(x, V::set1(0.35f)), rise, later);
}

template <typename V> inline typename V::F threeStepsOf(typename V::F x) noexcept
{
    return V::max(V::and_(V::gt(x, V::set1(0.333333f)), V::set1(0.5f)),
                  V::and_(V::gt(x, V::set1(0.666666f)), V::set1(1.0f)));
}

template <typename V> inline typename V::F fourStepsOf(typename V::F x) noexcept
{
    const auto a = V::and_(V::gt(x, V::set1(0.25f)), V::set1(0.333333f));
    const auto b = V::and_(V::gt(x, V::set1(0.5f)), V::set1(0.666666f));
    const auto c = V::and_(V::gt(x, V::set1(0.75f)), V::set1(1.0f));
    return V::max(V::max(a, b), c);
}

template <typename V> inline typename V::F squareWaveOf(typename V::F x) noexcept
{
    return V::and_(V::ge(x, V::set1(0.5f)), V::set1(1.0f));
}

template <typename V> ZU_PASS_INLINE typename V::F saturationOf(typename V::F y, typename V::Reader& read) noexcept
{
    const auto clamped = V::max(V::set1(-1.0f), V::min(y, V::set1(1.0f)));
    const auto index = V::add(V::mul(V::set1(satScaler), clamped), V::set1(satOffset));
    const auto i = V::truncate(index);
    return read(i, V::sub(index, V::toFloat(i)));
}

template <typename V, int W> ZU_PASS_INLINE typename V::F waveOf(typename V::F x, TableReaders<V>& readers) noexcept
{
    if constexpr (W == 0)
        return bellOf<V>(x);
    else if constexpr (W == 1)
        return triangleOf<V>(x);
    else if constexpr (W == 3)
        return sCurveOf<V>(x, readers.sCurve);
    else if constexpr (W == 4)
        return upDownUpOf<V>(x);
    else if constexpr (W == 5)
        return squareWaveOf<V>(x);
    else if constexpr (W == 6)
        return threeStepsOf<V>(x);
    else if constexpr (W == 7)
        return fourStepsOf<V>(x);
    else
        return x;
}

// The waveform w of n phases (rounded up to whole registers).
template <typename V, int W> void waveformOf(const float* phase, float* out, int n) noexcept
{
    TableReaders<V> readers(W == 3, false);
    for (int i = 0; i < n; i += V::width)
        V::storeu(out + i, waveOf<V, W>(V::loadu(phase + i), readers));
}

template <typename V> void renderWaveformWith(int w, const float* phase, float* out, int n) noexcept
{
    switch (w)
    {
    case 0:
        waveformOf<V, 0>(phase, out, n);
        break;
    case 1:
        waveformOf<V, 1>(phase, out, n);
        break;
    case 3:
        waveformOf<V, 3>(phase, out, n);
        break;
    case 4:
        waveformOf<V, 4>(phase, out, n);
        break;
    case 5:
        waveformOf<V, 5>(phase, out, n);
        break;
    case 6:
        waveformOf<V, 6>(phase, out, n);
        break;
    case 7:
        waveformOf<V, 7>(phase, out, n);
        break;
    default: // the ramp, also for any other number
        waveformOf<V, 2>(phase, out, n);
        break;
    }
}

template <typename V, int W, bool Shaped, bool Finish> void renderPass(const SlotPass& pass) noexcept
{
    using F = typename V::F;
    constexpr int width = V::width;
    // Local copies: the stores to the output cannot change them.
    const int n = pass.n;
    const int lane = pass.lane;
    const bool invert = pass.invert, squared = pass.square, saturated = pass.saturate;
    const float* const row = pass.row;
    float* const phases = pass.phases;
    float* const out = pass.out;
    const auto* const c = pass.chains;

    const int wholeGroups = n / lanes;
    const int wholeVectors = n / width;
    const int vectors = (n + width - 1) / width;
    // From split on: the second sub-block's increment and level.
    const int split = pass.split;
    F steps = V::set1(0.0f), steps2 = V::set1(0.0f);
    F offset = V::set1(0.0f);
    if constexpr (W != SlotPass::fromRow)
    {
        steps = V::steps(pass.inc);
        steps2 = V::steps(pass.inc2);
        offset = V::set1(pass.offset);
    }
    const int firstGroup = pass.firstGroup;
    const auto phasesOf = [&](int v)
    { return V::phases(*c, lane, firstGroup, v, wholeGroups, v * width >= split ? steps2 : steps, offset); };

    // The slots' square: in each sub-block (the second from split on) its
    // first phase decides the value, which turns once, at the first sample
    // on the other side of 0.5 (turns: the sub-block's end when it does not).
    const bool squareOnce = W == 5 && pass.squareOnce;
    int turns[2] = {n, n};
    float beforeValues[2] = {0.0f, 0.0f};
    if (squareOnce)
        for (int sub = 0; sub < (split < n ? 2 : 1); ++sub)
        {
            const int from = sub == 0 ? 0 : split;
            const int to = sub == 0 ? std::min(split, n) : n;
            int flip = 0;
            int& turn = turns[sub];
            turn = to;
            for (int v = from / width; v * width < to; ++v)
            {
                const int upper = V::signs(V::ge(phasesOf(v), V::set1(0.5f)));
                if (v == from / width)
                {
                    flip = (upper & 1) != 0 ? (1 << width) - 1 : 0;
                    beforeValues[sub] = flip != 0 ? 1.0f : 0.0f;
                }
                // The samples of the register up to the sub-block's end.
                const int valid = std::min(width, to - v * width);
                const int bits = (upper ^ flip) & (int) ((1u << valid) - 1u);
                if (bits != 0)
                {
                    turn = v * width + __builtin_ctz((unsigned) bits);
                    break;
                }
            }
        }

    TableReaders<V> readers(W == 3, Shaped && saturated);
    const F bias = V::set1(pass.bias), level = V::set1(pass.level), level2 = V::set1(pass.level2),
            low = V::set1(pass.low), high = V::set1(pass.high), shift = V::set1(pass.shift);
    // What follows the waveform, sample by sample: the shaping, then the
    // finish with the level by.
    const auto shape = [&](F y) __attribute__((always_inline))
    {
        if constexpr (Shaped)
        {
            if (invert)
                y = V::sub(V::set1(1.0f), y);
            if (squared)
                y = V::mul(y, y);
            if (saturated)
                y = saturationOf<V>(y, readers.saturation);
        }
        // Adding 0 changes no value.
        return V::add(y, shift);
    };
    const auto finish = [&](F y, F by) __attribute__((always_inline))
    {
        if constexpr (Finish)
        {
            // Times a level of 1 keeps every value: no branch on a level
            // that follows another slot's output.
            y = V::mul(V::sub(y, bias), by);
            y = V::max(V::min(y, high), low);
        }
        return y;
    };
    // The square plays two values per sub-block: the four are shaped and
    // finished together, once, and each register only picks between them.
    F befores[2] = {V::set1(0.0f), V::set1(0.0f)}, afters[2] = {V::set1(0.0f), V::set1(0.0f)};
    if (squareOnce)
    {
        // In lanes 0 to 3, built in registers (a register loaded from
        // smaller stores just made waits for them).
        const F from1 = V::indexAbove(0, 0), from2 = V::indexAbove(0, 1), from3 = V::indexAbove(0, 2);
        const F values =
            V::select(from3, V::set1(1.0f - beforeValues[1]),
                      V::select(from2, V::set1(beforeValues[1]),
                                V::select(from1, V::set1(1.0f - beforeValues[0]), V::set1(beforeValues[0]))));
        alignas(64) float shaped[width];
        V::storeu(shaped, finish(shape(values), V::select(from2, level2, level)));
        for (int sub = 0; sub < 2; ++sub)
        {
            befores[sub] = V::set1(shaped[2 * sub]);
            afters[sub] = V::set1(shaped[2 * sub + 1]);
        }
    }
    // One register: at the edge (the last whole group or the samples after
    // it, a last register the output ends in) with the checks that needs.
    const auto one = [&](int v, auto edge)
    {
        constexpr bool atEdge = decltype(edge)::value;
        const bool second = v * width >= split;
        F y;
        if constexpr (W == SlotPass::fromRow)
            y = shape(V::loadu(row + v * width));
        else
        {
            // The square knows its turns: it needs its phases only when
            // they are kept.
            F ph = V::set1(0.0f);
            if (!squareOnce || phases != nullptr)
            {
                const F st = second ? steps2 : steps;
                ph = atEdge ? V::phases(*c, lane, firstGroup, v, wholeGroups, st, offset)
                            : V::wholePhases(*c, lane, firstGroup, v, st, offset);
                if (phases != nullptr)
                    V::storeu(phases + v * width, ph);
            }
            if (squareOnce)
            {
                const int sub = second ? 1 : 0;
                y = V::select(V::indexAbove(v * width, turns[sub] - 1), afters[sub], befores[sub]);
            }
            else
                y = shape(waveOf<V, W>(ph, readers));
        }
        if (!squareOnce)
            y = finish(y, second ? level2 : level);
        if (!Finish || !atEdge || v < wholeVectors)
            V::storeu(out + v * width, y);
        else
        {
            alignas(32) float rest[width];
            V::storeu(rest, y);
            std::copy(rest, rest + (n - v * width), out + v * width);
        }
    };
    // The registers whose samples all lie in whole groups and whole output.
    const int inner = std::min(wholeVectors, W == SlotPass::fromRow ? vectors : wholeGroups * lanes / width);
    int v = 0;
    for (; v < inner; ++v)
        one(v, std::false_type{});
    for (; v < vectors; ++v)
        one(v, std::true_type{});
}

template <typename V, int W> void renderPassWave(const SlotPass& p) noexcept
{
    const bool shaped = p.invert || p.square || p.saturate;
    if (p.finish)
        shaped ? renderPass<V, W, true, true>(p) : renderPass<V, W, false, true>(p);
    else
        shaped ? renderPass<V, W, true, false>(p) : renderPass<V, W, false, false>(p);
}

template <typename V> void renderSlotWith(const SlotPass& p) noexcept
{
    if (p.n <= 0)
        return;
    switch (p.wave)
    {
    case SlotPass::fromRow:
        renderPassWave<V, SlotPass::fromRow>(p);
        break;
    case 0:
        renderPassWave<V, 0>(p);
        break;
    case 1:
        renderPassWave<V, 1>(p);
        break;
    case 3:
        renderPassWave<V, 3>(p);
        break;
    case 4:
        renderPassWave<V, 4>(p);
        break;
    case 5:
        renderPassWave<V, 5>(p);
        break;
    case 6:
        renderPassWave<V, 6>(p);
        break;
    case 7:
        renderPassWave<V, 7>(p);
        break;
    default: // the ramp, also for any other number
        renderPassWave<V, 2>(p);
        break;
    }
}
} // namespace
} // namespace zu::lfo::simd
