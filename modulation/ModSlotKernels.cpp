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

template <typename Fn> inline void inPlace(float* y, int n, Fn&& fn) noexcept
{
    forEachGroup(y, y, n, fn);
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

void renderSquareOnce(const float* phase, float* out, int n) noexcept
{
    if (n <= 0)
        return;
    const bool high = phase[0] >= 0.5f;
    // The first sample on the other side of 0.5; from it on the other value.
    const int startBits = high ? 0xF : 0;
    int turn = n;
    for (int i = 0; i < n && turn == n; i += lanes)
    {
        const int bits = _mm_movemask_ps(_mm_cmpge_ps(_mm_load_ps(phase + i), splat(0.5f))) ^ startBits;
        for (int k = 0; k < lanes && i + k < n; ++k)
            if ((bits >> k) & 1)
            {
                turn = i + k;
                break;
            }
    }
    const __m128 before = splat(high ? 1.0f : 0.0f);
    const __m128 after = splat(high ? 0.0f : 1.0f);
    for (int i = 0; i < n; i += lanes)
    {
        const __m128i index = _mm_add_epi32(_mm_set1_epi32(i), _mm_set_epi32(3, 2, 1, 0));
        const __m128 turned = _mm_castsi128_ps(_mm_cmplt_epi32(_mm_set1_epi32(turn - 1), index));
        _mm_store_ps(out + i, select(turned, after, before));
    }
}

void invert(float* y, int n) noexcept
{
    inPlace(y, n, [](__m128 v) { return _mm_sub_ps(splat(1.0f), v); });
}

void square(float* y, int n) noexcept
{
    inPlace(y, n, [](__m128 v) { return _mm_mul_ps(v, v); });
}

void saturate(float* y, int n) noexcept
{
    const TablePoint* t = tables().saturation.data();
    inPlace(y, n,
            [t](__m128 v)
            {
                const __m128 clamped = _mm_max_ps(splat(-1.0f), _mm_min_ps(v, splat(1.0f)));
                const __m128 index = _mm_add_ps(_mm_mul_ps(splat(satScaler), clamped), splat(satOffset));
                const __m128i i = _mm_cvttps_epi32(index);
                return lookup(t, i, _mm_sub_ps(index, _mm_cvtepi32_ps(i)));
            });
}

void add(float* y, float amount, int n) noexcept
{
    const __m128 a = splat(amount);
    inPlace(y, n, [a](__m128 v) { return _mm_add_ps(v, a); });
}

void multiply(float* y, float factor, int n) noexcept
{
    const __m128 f = splat(factor);
    inPlace(y, n, [f](__m128 v) { return _mm_mul_ps(v, f); });
}

void finishInto(const float* y, float* dest, float bias, float level, float low, float high, int n) noexcept
{
    const __m128 b = splat(bias);
    const __m128 l = splat(level);
    const __m128 lo = splat(low);
    const __m128 hi = splat(high);
    const bool scaled = level != 1.0f;
    const auto finish = [&](__m128 v)
    {
        v = _mm_sub_ps(v, b);
        if (scaled)
            v = _mm_mul_ps(v, l);
        return _mm_max_ps(_mm_min_ps(v, hi), lo);
    };
    int i = 0;
    for (; i + lanes <= n; i += lanes)
        _mm_storeu_ps(dest + i, finish(_mm_load_ps(y + i)));
    if (i < n)
    {
        alignas(16) float rest[lanes];
        _mm_store_ps(rest, finish(_mm_load_ps(y + i)));
        std::copy(rest, rest + (n - i), dest + i);
    }
}

void copyInto(const float* y, float* dest, int n) noexcept
{
    std::copy(y, y + n, dest);
}

void renderPhases(PhaseLanes& p, int n) noexcept
{
    const int groups = n / lanes;
    __m128 base = _mm_load_ps(p.base.data());
    const __m128 inc = _mm_load_ps(p.inc.data());
    const __m128 offset = _mm_load_ps(p.offset.data());
    // The phasor's increment lanes: inc * 1, 2, 3, 4.
    const __m128 step[lanes] = {_mm_mul_ps(inc, splat(1.0f)), _mm_mul_ps(inc, splat(2.0f)),
                                _mm_mul_ps(inc, splat(3.0f)), _mm_mul_ps(inc, splat(4.0f))};
    for (int g = 0; g < groups; ++g)
    {
        __m128 out[lanes];
        __m128 w = base;
        for (int k = 0; k < lanes; ++k)
        {
            w = fraction(_mm_add_ps(base, step[k]));
            out[k] = fraction(_mm_add_ps(w, offset));
        }
        base = w;
        _MM_TRANSPOSE4_PS(out[0], out[1], out[2], out[3]);
        for (int l = 0; l < lanes; ++l)
            _mm_store_ps(p.rows[(size_t) l] + g * lanes, out[l]);
    }
    _mm_store_ps(p.base.data(), base);

    // The remainder sample by sample, as the phasor does it.
    for (int l = 0; l < lanes; ++l)
    {
        float ph = p.base[(size_t) l];
        const float incl = p.inc[(size_t) l];
        const float off = p.offset[(size_t) l];
        float* row = p.rows[(size_t) l];
        for (int i = groups * lanes; i < n; ++i)
        {
            ph += incl;
            ph = ph - std::floor(ph);
            const float o = ph + off;
            row[i] = o - std::floor(o);
        }
        p.base[(size_t) l] = ph;
    }
}

void runSlides(SlideLanes& s, int n) noexcept
{
    __m128 y = _mm_load_ps(s.state.data());
    const __m128 rise = _mm_load_ps(s.rise.data());
    const __m128 fall = _mm_load_ps(s.fall.data());
    const bool oneCoefficient = _mm_movemask_ps(_mm_cmpneq_ps(rise, fall)) == 0;
    for (int g = 0; g < n; g += lanes)
    {
        __m128 x[lanes];
        for (int l = 0; l < lanes; ++l)
            x[l] = _mm_load_ps(s.rows[(size_t) l] + g);
        _MM_TRANSPOSE4_PS(x[0], x[1], x[2], x[3]);
        const int count = std::min(lanes, n - g);
        for (int k = 0; k < count; ++k)
        {
            const __m128 d = _mm_sub_ps(x[k], y);
            const __m128 c = oneCoefficient ? rise : select(_mm_cmpgt_ps(x[k], y), rise, fall);
            y = _mm_add_ps(y, _mm_mul_ps(d, c));
            x[k] = y;
        }
        _MM_TRANSPOSE4_PS(x[0], x[1], x[2], x[3]);
        for (int l = 0; l < lanes; ++l)
            _mm_store_ps(s.rows[(size_t) l] + g, x[l]);
    }
    _mm_store_ps(s.state.data(), y);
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
    alignas(16) float v[lanes] = {y, y, y, y};
    saturate(v, lanes);
    return v[0];
}
} // namespace zu::lfo::simd
