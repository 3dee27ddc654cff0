// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModSlotKernels.h"

#include "LfoSahShared.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zu::lfo::simd
{
namespace
{
// A value and the step to the next point: one 8-byte load per lookup.
struct TablePoint
{
    float value;
    float delta;
};

// The S-curve's lower half 3.4822023 v^2.8 over v in [0, 0.5], 1024
// intervals, read with linear interpolation: within 4e-7 of the power.
constexpr int sCurveIntervals = 1024;
constexpr float sCurveScale = 2.0f * (float) sCurveIntervals;

// The saturation curve as the slots' 128-point table over [-1, 1] holds it,
// read as JUCE's LookupTableTransform reads it (the same index, fraction and
// interpolation, so the same values).
constexpr int satPoints = tablePoints;
constexpr float satScaler = (float) (satPoints - 1) / 2.0f;
constexpr float satOffset = satScaler;

// The bell 0.46 - 0.5 cos(2 pi x) + 0.04 cos(4 pi x) = 0.68 S + 0.32 S^2 with
// S = sin^2(pi x): with r = min(x, 1 - x) and w = 4 r^2 it is w P(w), P of
// degree 7 fitted at Chebyshev nodes on [0, 1]; within 3e-7 in float.
constexpr float bellPoly[] = {1.67783272f, 0.568215966f, -2.75056219f,   2.29148245f,
                              -1.0416044f, 0.309621692f, -0.0616770089f, 0.00669083279f};

struct Tables
{
    Tables()
    {
        for (int i = 0; i <= sCurveIntervals; ++i)
        {
            const double v = (double) i / (double) sCurveScale;
            sCurve[(size_t) i].value = (float) ((double) 3.4822023f * std::pow(v, (double) 2.8f));
        }
        for (int i = 0; i < sCurveIntervals; ++i)
            sCurve[(size_t) i].delta = sCurve[(size_t) i + 1].value - sCurve[(size_t) i].value;
        sCurve[(size_t) sCurveIntervals].delta = 0.0f;

        std::array<float, satPoints + 1> data{};
        for (int i = 0; i < satPoints; ++i)
            data[(size_t) i] = saturationCurve(
                juce::jlimit(-1.0f, 1.0f, juce::jmap((float) i, 0.0f, (float) (satPoints - 1), -1.0f, 1.0f)));
        data[(size_t) satPoints] = data[(size_t) satPoints - 1];
        for (int i = 0; i < satPoints; ++i)
            saturation[(size_t) i] = {data[(size_t) i], data[(size_t) i + 1] - data[(size_t) i]};
    }

    alignas(16) std::array<TablePoint, sCurveIntervals + 1> sCurve{};
    alignas(16) std::array<TablePoint, satPoints> saturation{};
};

const Tables& tables()
{
    static const Tables built;
    return built;
}

inline __m128 splat(float v) noexcept
{
    return _mm_set1_ps(v);
}

// For non-negative x below 2^31.
inline __m128 fraction(__m128 x) noexcept
{
    return _mm_sub_ps(x, _mm_cvtepi32_ps(_mm_cvttps_epi32(x)));
}

inline __m128 select(__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// t[i].value + f * t[i].delta for the four indices in i.
inline __m128 lookup(const TablePoint* t, __m128i i, __m128 f) noexcept
{
    alignas(16) std::int32_t idx[lanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(idx), i);
    __m128 ab = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(t + idx[0]));
    ab = _mm_loadh_pi(ab, reinterpret_cast<const __m64*>(t + idx[1]));
    __m128 cd = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(t + idx[2]));
    cd = _mm_loadh_pi(cd, reinterpret_cast<const __m64*>(t + idx[3]));
    const __m128 value = _mm_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 delta = _mm_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 1, 3, 1));
    return _mm_add_ps(value, _mm_mul_ps(f, delta));
}

inline __m128 bell(__m128 x) noexcept
{
    const __m128 r = _mm_min_ps(x, _mm_sub_ps(splat(1.0f), x));
    const __m128 w = _mm_mul_ps(_mm_mul_ps(r, r), splat(4.0f));
    __m128 p = splat(bellPoly[7]);
    for (int k = 6; k >= 0; --k)
        p = _mm_add_ps(_mm_mul_ps(p, w), splat(bellPoly[k]));
    return _mm_mul_ps(p, w);
}

inline __m128 sCurve(__m128 x) noexcept
{
    const __m128 v = _mm_min_ps(x, _mm_sub_ps(splat(1.0f), x));
    const __m128 index = _mm_mul_ps(v, splat(sCurveScale));
    const __m128i i = _mm_cvttps_epi32(index);
    const __m128 g = lookup(tables().sCurve.data(), i, _mm_sub_ps(index, _mm_cvtepi32_ps(i)));
    return select(_mm_cmplt_ps(x, splat(0.5f)), g, _mm_sub_ps(splat(1.0f), g));
}

inline __m128 triangle(__m128 x) noexcept
{
    const __m128 up = _mm_mul_ps(splat(2.0f), x);
    return select(_mm_cmple_ps(x, splat(0.5f)), up, _mm_sub_ps(splat(2.0f), up));
}

inline __m128 upDownUp(__m128 x) noexcept
{
    const __m128 rise = _mm_mul_ps(splat(1.85714f), x);
    const __m128 fall = _mm_sub_ps(splat(1.0f), x);
    const __m128 last = _mm_sub_ps(rise, splat(0.85714f));
    const __m128 later = select(_mm_cmplt_ps(x, splat(0.65f)), fall, last);
    return select(_mm_cmplt_ps(x, splat(0.35f)), rise, later);
}

inline __m128 threeSteps(__m128 x) noexcept
{
    return _mm_max_ps(_mm_and_ps(_mm_cmpgt_ps(x, splat(0.333333f)), splat(0.5f)),
                      _mm_and_ps(_mm_cmpgt_ps(x, splat(0.666666f)), splat(1.0f)));
}

inline __m128 fourSteps(__m128 x) noexcept
{
    const __m128 a = _mm_and_ps(_mm_cmpgt_ps(x, splat(0.25f)), splat(0.333333f));
    const __m128 b = _mm_and_ps(_mm_cmpgt_ps(x, splat(0.5f)), splat(0.666666f));
    const __m128 c = _mm_and_ps(_mm_cmpgt_ps(x, splat(0.75f)), splat(1.0f));
    return _mm_max_ps(_mm_max_ps(a, b), c);
}

inline __m128 squareWave(__m128 x) noexcept
{
    return _mm_and_ps(_mm_cmpge_ps(x, splat(0.5f)), splat(1.0f));
}

template <typename Fn> inline void forEachGroup(const float* in, float* out, int n, Fn&& fn) noexcept
{
    for (int i = 0; i < n; i += lanes)
        _mm_store_ps(out + i, fn(_mm_load_ps(in + i)));
}

} // namespace

void warmUp()
{
    (void) tables();
}

void renderWaveform(int w, const float* phase, float* out, int n) noexcept
{
    switch (w)
    {
    case 0:
        forEachGroup(phase, out, n, [](__m128 x) { return bell(x); });
        break;
    case 1:
        forEachGroup(phase, out, n, [](__m128 x) { return triangle(x); });
        break;
    case 3:
        forEachGroup(phase, out, n, [](__m128 x) { return sCurve(x); });
        break;
    case 4:
        forEachGroup(phase, out, n, [](__m128 x) { return upDownUp(x); });
        break;
    case 5:
        forEachGroup(phase, out, n, [](__m128 x) { return squareWave(x); });
        break;
    case 6:
        forEachGroup(phase, out, n, [](__m128 x) { return threeSteps(x); });
        break;
    case 7:
        forEachGroup(phase, out, n, [](__m128 x) { return fourSteps(x); });
        break;
    default: // the ramp, also for any other number
        forEachGroup(phase, out, n, [](__m128 x) { return x; });
        break;
    }
}

namespace
{
inline __m128 saturation(__m128 v) noexcept
{
    const __m128 clamped = _mm_max_ps(splat(-1.0f), _mm_min_ps(v, splat(1.0f)));
    const __m128 index = _mm_add_ps(_mm_mul_ps(splat(satScaler), clamped), splat(satOffset));
    const __m128i i = _mm_cvttps_epi32(index);
    return lookup(tables().saturation.data(), i, _mm_sub_ps(index, _mm_cvtepi32_ps(i)));
}

// frac for x in [0, 2): the same value as the truncating fraction there,
// with a shorter dependency chain.
inline __m128 fractionBelowTwo(__m128 x) noexcept
{
    return _mm_sub_ps(x, _mm_and_ps(_mm_cmpge_ps(x, splat(1.0f)), splat(1.0f)));
}

template <int vectors, bool belowTwo> void runChainGroups(PhaseChains& c, int groups) noexcept
{
    __m128 base[vectors], step[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        base[v] = _mm_load_ps(c.base.data() + v * lanes);
        // The phasor's last increment lane: inc * 4.
        step[v] = _mm_mul_ps(_mm_load_ps(c.inc.data() + v * lanes), splat(4.0f));
    }
    for (int g = 0; g < groups; ++g)
        for (int v = 0; v < vectors; ++v)
        {
            _mm_store_ps(&c.groupBase[g][v * lanes], base[v]);
            const __m128 p = _mm_add_ps(base[v], step[v]);
            base[v] = belowTwo ? fractionBelowTwo(p) : fraction(p);
        }
    for (int v = 0; v < vectors; ++v)
        _mm_store_ps(c.base.data() + v * lanes, base[v]);
}

// The phases of group g of a lane: its base plus 1 to 4 increments, with the offset.
inline __m128 groupPhases(const PhaseChains& c, int lane, int g, __m128 steps, __m128 offset) noexcept
{
    const __m128 w = fraction(_mm_add_ps(_mm_set1_ps(c.groupBase[g][lane]), steps));
    return fraction(_mm_add_ps(w, offset));
}

template <int W> inline __m128 waveOf(__m128 x) noexcept
{
    if constexpr (W == 0)
        return bell(x);
    else if constexpr (W == 1)
        return triangle(x);
    else if constexpr (W == 3)
        return sCurve(x);
    else if constexpr (W == 4)
        return upDownUp(x);
    else if constexpr (W == 5)
        return squareWave(x);
    else if constexpr (W == 6)
        return threeSteps(x);
    else if constexpr (W == 7)
        return fourSteps(x);
    else
        return x;
}

template <int W, bool Shaped, bool Finish> void renderSlotWith(const SlotPass& pass) noexcept
{
    // Local copies: the stores to the output cannot change them.
    const int n = pass.n;
    const int lane = pass.lane;
    const bool invert = pass.invert, squared = pass.square, saturated = pass.saturate;
    const bool scaled = pass.level != 1.0f;
    const float* const row = pass.row;
    float* const phases = pass.phases;
    float* const out = pass.out;
    const auto* const c = pass.chains;

    const int wholeGroups = n / lanes;
    const int groups = (n + lanes - 1) / lanes;
    __m128 steps = _mm_setzero_ps();
    __m128 offset = _mm_setzero_ps();
    if constexpr (W != SlotPass::fromRow)
    {
        // The phasor's increment lanes: inc * 1, 2, 3, 4.
        steps = _mm_mul_ps(_mm_set1_ps(c->inc[(size_t) lane]), _mm_set_ps(4.0f, 3.0f, 2.0f, 1.0f));
        offset = _mm_set1_ps(c->offset[(size_t) lane]);
    }
    const auto phasesOf = [&](int g)
    { return g < wholeGroups ? groupPhases(*c, lane, g, steps, offset) : _mm_load_ps(c->tail[lane]); };

    // The plain LFO mode's square: its first phase decides the value, which
    // turns once, at the first sample on the other side of 0.5.
    const bool squareOnce = W == 5 && pass.squareOnce;
    int turn = n;
    __m128 before = _mm_setzero_ps(), after = _mm_setzero_ps();
    if (squareOnce)
    {
        const bool high = _mm_cvtss_f32(phasesOf(0)) >= 0.5f;
        before = splat(high ? 1.0f : 0.0f);
        after = splat(high ? 0.0f : 1.0f);
        for (int g = 0; g < groups && turn == n; ++g)
        {
            const int bits = _mm_movemask_ps(_mm_cmpge_ps(phasesOf(g), splat(0.5f))) ^ (high ? 0xF : 0);
            for (int k = 0; k < lanes && g * lanes + k < n; ++k)
                if ((bits >> k) & 1)
                {
                    turn = g * lanes + k;
                    break;
                }
        }
    }

    const __m128 bias = splat(pass.bias), level = splat(pass.level), low = splat(pass.low), high = splat(pass.high),
                 shift = splat(pass.shift);
    for (int g = 0; g < groups; ++g)
    {
        __m128 y;
        if constexpr (W == SlotPass::fromRow)
            y = _mm_load_ps(row + g * lanes);
        else
        {
            const __m128 ph = phasesOf(g);
            if (phases != nullptr)
                _mm_store_ps(phases + g * lanes, ph);
            if (squareOnce)
            {
                const __m128i index = _mm_add_epi32(_mm_set1_epi32(g * lanes), _mm_set_epi32(3, 2, 1, 0));
                y = select(_mm_castsi128_ps(_mm_cmpgt_epi32(index, _mm_set1_epi32(turn - 1))), after, before);
            }
            else
                y = waveOf<W>(ph);
        }
        if constexpr (Shaped)
        {
            if (invert)
                y = _mm_sub_ps(splat(1.0f), y);
            if (squared)
                y = _mm_mul_ps(y, y);
            if (saturated)
                y = saturation(y);
        }
        // Adding 0 changes no value.
        y = _mm_add_ps(y, shift);
        if constexpr (!Finish)
        {
            _mm_store_ps(out + g * lanes, y);
        }
        else
        {
            y = _mm_sub_ps(y, bias);
            if (scaled)
                y = _mm_mul_ps(y, level);
            y = _mm_max_ps(_mm_min_ps(y, high), low);
            if (g < wholeGroups)
                _mm_storeu_ps(out + g * lanes, y);
            else
            {
                alignas(16) float rest[lanes];
                _mm_store_ps(rest, y);
                std::copy(rest, rest + (n - g * lanes), out + g * lanes);
            }
        }
    }
}

template <int W> void renderSlotWave(const SlotPass& p) noexcept
{
    const bool shaped = p.invert || p.square || p.saturate;
    if (p.finish)
        shaped ? renderSlotWith<W, true, true>(p) : renderSlotWith<W, false, true>(p);
    else
        shaped ? renderSlotWith<W, true, false>(p) : renderSlotWith<W, false, false>(p);
}
} // namespace

void runPhaseChains(PhaseChains& c, int lanesUsed, int n) noexcept
{
    const int groups = n / lanes;
    const int vectors = lanesUsed > lanes ? 2 : 1;
    // Phases below 1 and four increments below 1 keep every sum below 2.
    bool belowTwo = true;
    for (int l = 0; l < vectors * lanes; ++l)
        belowTwo = belowTwo && c.base[(size_t) l] < 1.0f && c.inc[(size_t) l] < 0.25f;
    if (vectors == 2)
        belowTwo ? runChainGroups<2, true>(c, groups) : runChainGroups<2, false>(c, groups);
    else
        belowTwo ? runChainGroups<1, true>(c, groups) : runChainGroups<1, false>(c, groups);

    // The rest sample by sample, as the phasor does it.
    for (int l = 0; l < lanesUsed; ++l)
    {
        float ph = c.base[(size_t) l];
        const float inc = c.inc[(size_t) l];
        const float off = c.offset[(size_t) l];
        for (int i = 0; i < n - groups * lanes; ++i)
        {
            ph += inc;
            ph = ph - std::floor(ph);
            const float o = ph + off;
            c.tail[l][i] = o - std::floor(o);
        }
        c.base[(size_t) l] = ph;
    }
}

void renderSlot(const SlotPass& p) noexcept
{
    if (p.n <= 0)
        return;
    switch (p.wave)
    {
    case SlotPass::fromRow:
        renderSlotWave<SlotPass::fromRow>(p);
        break;
    case 0:
        renderSlotWave<0>(p);
        break;
    case 1:
        renderSlotWave<1>(p);
        break;
    case 3:
        renderSlotWave<3>(p);
        break;
    case 4:
        renderSlotWave<4>(p);
        break;
    case 5:
        renderSlotWave<5>(p);
        break;
    case 6:
        renderSlotWave<6>(p);
        break;
    case 7:
        renderSlotWave<7>(p);
        break;
    default: // the ramp, also for any other number
        renderSlotWave<2>(p);
        break;
    }
}

namespace
{
template <int vectors> void runSlideGroups(SlideLanes& s, int n) noexcept
{
    __m128 y[vectors], rise[vectors], fall[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        y[v] = _mm_load_ps(s.state.data() + v * lanes);
        rise[v] = _mm_load_ps(s.rise.data() + v * lanes);
        fall[v] = _mm_load_ps(s.fall.data() + v * lanes);
    }
    for (int g = 0; g < n; g += lanes)
    {
        __m128 x[vectors][lanes];
        for (int v = 0; v < vectors; ++v)
        {
            for (int l = 0; l < lanes; ++l)
                x[v][l] = _mm_load_ps(s.rows[(size_t) (v * lanes + l)] + g);
            _MM_TRANSPOSE4_PS(x[v][0], x[v][1], x[v][2], x[v][3]);
        }
        const int count = std::min(lanes, n - g);
        for (int k = 0; k < count; ++k)
            for (int v = 0; v < vectors; ++v)
            {
                const __m128 d = _mm_sub_ps(x[v][k], y[v]);
                const __m128 c = select(_mm_cmpgt_ps(x[v][k], y[v]), rise[v], fall[v]);
                y[v] = _mm_add_ps(y[v], _mm_mul_ps(d, c));
                x[v][k] = y[v];
            }
        for (int v = 0; v < vectors; ++v)
        {
            _MM_TRANSPOSE4_PS(x[v][0], x[v][1], x[v][2], x[v][3]);
            for (int l = 0; l < lanes; ++l)
                _mm_store_ps(s.rows[(size_t) (v * lanes + l)] + g, x[v][l]);
        }
    }
    for (int v = 0; v < vectors; ++v)
        _mm_store_ps(s.state.data() + v * lanes, y[v]);
}
} // namespace

namespace
{
// The lanes shifted up by one or two, zeros coming in.
inline __m128 shiftUp1(__m128 v) noexcept
{
    return _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4));
}
inline __m128 shiftUp2(__m128 v) noexcept
{
    return _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8));
}

// With one coefficient c the slide is y[i] = a y[i-1] + c x[i], a = 1 - c: a
// group of four samples is a weighted prefix sum of c x plus a, a^2, a^3, a^4
// times the last output, so only one multiply and one add per group wait for
// the group before. Within 1e-7 of the sample-by-sample form; the difference
// decays with every sample.
void runSlideScans(SlideLanes& s, int lanesUsed, int n) noexcept
{
    struct Weights
    {
        __m128 c, a1, a2, powers;
    };
    Weights w[maxLanes];
    __m128 y[maxLanes];
    for (int l = 0; l < lanesUsed; ++l)
    {
        const float c = s.rise[(size_t) l];
        const float a = 1.0f - c;
        w[l] = {splat(c), splat(a), splat(a * a), _mm_set_ps(a * a * a * a, a * a * a, a * a, a)};
        y[l] = splat(s.state[(size_t) l]);
    }
    for (int g = 0; g < n; g += lanes)
        for (int l = 0; l < lanesUsed; ++l)
        {
            float* row = s.rows[(size_t) l] + g;
            const __m128 u = _mm_mul_ps(_mm_load_ps(row), w[l].c);
            const __m128 t1 = _mm_add_ps(u, _mm_mul_ps(shiftUp1(u), w[l].a1));
            const __m128 t2 = _mm_add_ps(t1, _mm_mul_ps(shiftUp2(t1), w[l].a2));
            const __m128 out = _mm_add_ps(t2, _mm_mul_ps(w[l].powers, y[l]));
            _mm_store_ps(row, out);
            y[l] = _mm_shuffle_ps(out, out, _MM_SHUFFLE(3, 3, 3, 3));
        }
    for (int l = 0; l < lanesUsed; ++l)
        s.state[(size_t) l] = s.rows[(size_t) l][n - 1];
}
} // namespace

void runSlides(SlideLanes& s, int lanesUsed, int n) noexcept
{
    if (n <= 0 || lanesUsed <= 0)
        return;
    const int vectors = lanesUsed > lanes ? 2 : 1;
    // The slots set both times alike: one coefficient needs no comparison.
    bool oneCoefficient = true;
    for (int l = 0; l < lanesUsed; ++l)
        oneCoefficient = oneCoefficient && s.rise[(size_t) l] == s.fall[(size_t) l];
    if (oneCoefficient)
        runSlideScans(s, lanesUsed, n);
    else if (vectors == 2)
        runSlideGroups<2>(s, n);
    else
        runSlideGroups<1>(s, n);
}

float waveformValue(int w, float phase) noexcept
{
    alignas(16) float in[lanes] = {phase, phase, phase, phase};
    alignas(16) float out[lanes];
    renderWaveform(w, in, out, lanes);
    return out[0];
}

float saturationValue(float y) noexcept
{
    alignas(16) float v[lanes];
    _mm_store_ps(v, saturation(splat(y)));
    return v[0];
}
} // namespace zu::lfo::simd
