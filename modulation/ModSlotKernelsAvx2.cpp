// SPDX-License-Identifier: GPL-3.0-or-later
// A slot's pass (ModSlotPass.h) with 256-bit registers: eight samples, two of
// the phasor's groups of four, per operation, and sixteen per step in pairs of
// registers where the pass is whole steps of sixteen around its split, and the
// phase chains' groups. This source alone is built for processors with AVX2;
// the kernels call it only where the processor has it. It includes nothing but
// ModSlotPass.h and the intrinsics, and exports only the functions of
// namespace wide: an inline function of another header built here could be
// the copy the linker keeps for every caller, also on processors without AVX2.
#include "ModSlotPass.h"

#include <cstdint>
#include <immintrin.h>

namespace zu::lfo::simd
{
namespace
{
struct Wide
{
    using F = __m256;
    using I = __m256i;
    static constexpr int width = 8;

    static F set1(float v) noexcept { return _mm256_set1_ps(v); }
    static F add(F a, F b) noexcept { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) noexcept { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) noexcept { return _mm256_mul_ps(a, b); }
    static F min(F a, F b) noexcept { return _mm256_min_ps(a, b); }
    static F max(F a, F b) noexcept { return _mm256_max_ps(a, b); }
    static F lt(F a, F b) noexcept { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F le(F a, F b) noexcept { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static F gt(F a, F b) noexcept { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static F ge(F a, F b) noexcept { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static F and_(F a, F b) noexcept { return _mm256_and_ps(a, b); }
    static F andNot(F mask, F b) noexcept { return _mm256_andnot_ps(mask, b); }
    static F or_(F a, F b) noexcept { return _mm256_or_ps(a, b); }
    // By the lanes' top bits: for a comparison's mask the same as and, andnot, or.
    static F select(F mask, F a, F b) noexcept { return _mm256_blendv_ps(b, a, mask); }
    static I truncate(F x) noexcept { return _mm256_cvttps_epi32(x); }
    static F toFloat(I i) noexcept { return _mm256_cvtepi32_ps(i); }
    static F loadu(const float* p) noexcept { return _mm256_loadu_ps(p); }
    static void storeu(float* p, F v) noexcept { _mm256_storeu_ps(p, v); }
    static int signs(F v) noexcept { return _mm256_movemask_ps(v); }
    static float first(F v) noexcept { return _mm256_cvtss_f32(v); }

    // Eight 8-byte loads: quicker than two gathers on many processors.
    static F lookup(const TablePoint* t, I i, F f) noexcept
    {
        alignas(32) std::int32_t idx[width];
        _mm256_store_si256(reinterpret_cast<__m256i*>(idx), i);
        const auto pair = [t](int a, int b)
        {
            const __m128 lo = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(t + a)));
            return _mm_loadh_pi(lo, reinterpret_cast<const __m64*>(t + b));
        };
        const __m256 ab = _mm256_insertf128_ps(_mm256_castps128_ps256(pair(idx[0], idx[1])), pair(idx[4], idx[5]), 1);
        const __m256 cd = _mm256_insertf128_ps(_mm256_castps128_ps256(pair(idx[2], idx[3])), pair(idx[6], idx[7]), 1);
        const __m256 value = _mm256_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 delta = _mm256_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 1, 3, 1));
        return _mm256_add_ps(value, _mm256_mul_ps(f, delta));
    }

    // Reads a table through a window of eight points in registers: the
    // values of a pass seldom move more than a few points, and picking from
    // registers takes a third of the instructions of eight loads. Where the
    // indices leave the window it moves to their smallest; where they spread
    // wider than it, the points are loaded. The same points either way.
    class Reader
    {
    public:
        Reader(const TablePoint* table, int points) noexcept : t(table), last(points - windowPoints) {}

        ZU_PASS_INLINE F operator()(I i, F f) noexcept
        {
            if (spread)
                return lookup(t, i, f);
            __m256i at = _mm256_sub_epi32(i, _mm256_set1_epi32(first));
            if (!_mm256_testz_si256(at, _mm256_set1_epi32(~(windowPoints - 1))))
            {
                // Values that spread wider than the window are loaded from
                // then on: they change too fast for it.
                spread = !move(i);
                if (spread)
                    return lookup(t, i, f);
                at = _mm256_sub_epi32(i, _mm256_set1_epi32(first));
            }
            return _mm256_add_ps(_mm256_permutevar8x32_ps(values, at),
                                 _mm256_mul_ps(f, _mm256_permutevar8x32_ps(deltas, at)));
        }

    private:
        static constexpr int windowPoints = 8;

        // Moves the window to the smallest index; whether it holds them all.
        // Built into the pass: a call would take the window's registers
        // through memory, and the S-curve moves its window about twice a pass.
        ZU_PASS_INLINE bool move(I i) noexcept
        {
            __m128i m = _mm_min_epi32(_mm256_castsi256_si128(i), _mm256_extracti128_si256(i, 1));
            m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
            m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
            const int lowest = _mm_cvtsi128_si32(m);
            if (lowest < 0 || lowest > last + windowPoints - 1)
                return false;
            first = lowest < last ? lowest : last;
            // Points first..first + 7 as value, delta pairs; their values and
            // their deltas each in order.
            const __m256 a = _mm256_loadu_ps(&t[first].value);
            const __m256 b = _mm256_loadu_ps(&t[first + 4].value);
            values = _mm256_castpd_ps(
                _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8));
            deltas = _mm256_castpd_ps(
                _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8));
            return _mm256_testz_si256(_mm256_sub_epi32(i, _mm256_set1_epi32(first)),
                                      _mm256_set1_epi32(~(windowPoints - 1))) != 0;
        }

        const TablePoint* t;
        int last;                      // the window's last possible first point
        int first = -windowPoints * 2; // no window yet
        bool spread = false;
        __m256 values = _mm256_setzero_ps(), deltas = _mm256_setzero_ps();
    };

    static F steps(float inc) noexcept
    {
        return _mm256_mul_ps(_mm256_set1_ps(inc), _mm256_setr_ps(1.0f, 2.0f, 3.0f, 4.0f, 1.0f, 2.0f, 3.0f, 4.0f));
    }

    // For non-negative x below 2^31: x minus its integer part, rounded
    // towards 0 in one step (the same value as through an integer).
    static F fraction(F x) noexcept
    {
        return _mm256_sub_ps(x, _mm256_round_ps(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    }

    // Register v holds groups 2v and 2v + 1: each its base plus 1 to 4
    // increments, with the offset; the samples after the last whole group
    // come from the chains' tail.
    static F phases(const PhaseChains& c, int lane, int firstGroup, int v, int wholeGroups, F steps, F offset) noexcept
    {
        const int low = 2 * v;
        const int high = low + 1;
        const float lowBase = low < wholeGroups ? c.groupBase[firstGroup + low][lane] : 0.0f;
        const float highBase = high < wholeGroups ? c.groupBase[firstGroup + high][lane] : 0.0f;
        const __m256 base =
            _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(lowBase)), _mm_set1_ps(highBase), 1);
        const __m256 w = fraction(_mm256_add_ps(base, steps));
        const __m256 ph = fraction(_mm256_add_ps(w, offset));
        if (low == wholeGroups)
            return _mm256_insertf128_ps(ph, _mm_load_ps(c.tail[lane]), 0);
        if (high == wholeGroups)
            return _mm256_insertf128_ps(ph, _mm_load_ps(c.tail[lane]), 1);
        return ph;
    }

    // Groups 2v and 2v + 1 both whole.
    static F wholePhases(const PhaseChains& c, int lane, int firstGroup, int v, F steps, F offset) noexcept
    {
        const int low = firstGroup + 2 * v;
        const __m256 base = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(c.groupBase[low][lane])),
                                                 _mm_set1_ps(c.groupBase[low + 1][lane]), 1);
        const __m256 w = fraction(_mm256_add_ps(base, steps));
        return fraction(_mm256_add_ps(w, offset));
    }

    static F indexAbove(int firstIndex, int limit) noexcept
    {
        const __m256i index =
            _mm256_add_epi32(_mm256_set1_epi32(firstIndex), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(index, _mm256_set1_epi32(limit)));
    }
};
// Two 256-bit registers operated on in turn: sixteen samples per step. A
// waveform is a long chain of dependent operations; two chains side by side
// keep the processor's units busy where one alone waits (a quarter less time
// for the bell and the table waveforms). The same operations on each half, so
// the same values.
struct Pair
{
    struct F
    {
        __m256 a, b;
    };
    struct I
    {
        __m256i a, b;
    };
    static constexpr int width = 16;

    static F set1(float v) noexcept { return {_mm256_set1_ps(v), _mm256_set1_ps(v)}; }
    static F add(F x, F y) noexcept { return {Wide::add(x.a, y.a), Wide::add(x.b, y.b)}; }
    static F sub(F x, F y) noexcept { return {Wide::sub(x.a, y.a), Wide::sub(x.b, y.b)}; }
    static F mul(F x, F y) noexcept { return {Wide::mul(x.a, y.a), Wide::mul(x.b, y.b)}; }
    static F min(F x, F y) noexcept { return {Wide::min(x.a, y.a), Wide::min(x.b, y.b)}; }
    static F max(F x, F y) noexcept { return {Wide::max(x.a, y.a), Wide::max(x.b, y.b)}; }
    static F lt(F x, F y) noexcept { return {Wide::lt(x.a, y.a), Wide::lt(x.b, y.b)}; }
    static F le(F x, F y) noexcept { return {Wide::le(x.a, y.a), Wide::le(x.b, y.b)}; }
    static F gt(F x, F y) noexcept { return {Wide::gt(x.a, y.a), Wide::gt(x.b, y.b)}; }
    static F ge(F x, F y) noexcept { return {Wide::ge(x.a, y.a), Wide::ge(x.b, y.b)}; }
    static F and_(F x, F y) noexcept { return {Wide::and_(x.a, y.a), Wide::and_(x.b, y.b)}; }
    static F andNot(F m, F y) noexcept { return {Wide::andNot(m.a, y.a), Wide::andNot(m.b, y.b)}; }
    static F or_(F x, F y) noexcept { return {Wide::or_(x.a, y.a), Wide::or_(x.b, y.b)}; }
    static F select(F m, F x, F y) noexcept { return {Wide::select(m.a, x.a, y.a), Wide::select(m.b, x.b, y.b)}; }
    static I truncate(F x) noexcept { return {Wide::truncate(x.a), Wide::truncate(x.b)}; }
    static F toFloat(I i) noexcept { return {Wide::toFloat(i.a), Wide::toFloat(i.b)}; }
    static F loadu(const float* p) noexcept { return {Wide::loadu(p), Wide::loadu(p + 8)}; }
    static void storeu(float* p, F v) noexcept
    {
        Wide::storeu(p, v.a);
        Wide::storeu(p + 8, v.b);
    }
    static int signs(F v) noexcept { return Wide::signs(v.a) | (Wide::signs(v.b) << 8); }
    static float first(F v) noexcept { return Wide::first(v.a); }
    static F lookup(const TablePoint* t, I i, F f) noexcept
    {
        return {Wide::lookup(t, i.a, f.a), Wide::lookup(t, i.b, f.b)};
    }
    struct Reader
    {
        Reader(const TablePoint* table, int points) noexcept : halves(table, points) {}
        ZU_PASS_INLINE F operator()(I i, F f) noexcept
        {
            const auto a = halves(i.a, f.a);
            return {a, halves(i.b, f.b)};
        }
        Wide::Reader halves;
    };
    static F steps(float inc) noexcept { return {Wide::steps(inc), Wide::steps(inc)}; }
    static F phases(const PhaseChains& c, int lane, int firstGroup, int v, int wholeGroups, F steps, F offset) noexcept
    {
        return {Wide::phases(c, lane, firstGroup, 2 * v, wholeGroups, steps.a, offset.a),
                Wide::phases(c, lane, firstGroup, 2 * v + 1, wholeGroups, steps.b, offset.b)};
    }
    static F wholePhases(const PhaseChains& c, int lane, int firstGroup, int v, F steps, F offset) noexcept
    {
        return {Wide::wholePhases(c, lane, firstGroup, 2 * v, steps.a, offset.a),
                Wide::wholePhases(c, lane, firstGroup, 2 * v + 1, steps.b, offset.b)};
    }
    static F indexAbove(int firstIndex, int limit) noexcept
    {
        return {Wide::indexAbove(firstIndex, limit), Wide::indexAbove(firstIndex + 8, limit)};
    }
};
} // namespace

namespace wide
{
void renderSlot(const SlotPass& pass) noexcept
{
    if (pass.n >= 16 && pass.split % 16 == 0)
        renderSlotWith<Pair>(pass);
    else
        renderSlotWith<Wide>(pass);
}

namespace
{
// For a sum p in [0, 2): p - 1 where that is not below 0, else p, picked by
// the sign of p - 1 (exact from 1 on).
inline __m128 fractionBelowTwo(__m128 p) noexcept
{
    const __m128 below = _mm_sub_ps(p, _mm_set1_ps(1.0f));
    return _mm_blendv_ps(below, p, below);
}
} // namespace

void runChainGroupsBelowTwo(PhaseChains& c, int vectors, int firstGroup, int groups) noexcept
{
    const auto next = [](__m128 p) { return fractionBelowTwo(p); };
    if (vectors == 2)
        runChainGroupsWith<2>(c, firstGroup, groups, next);
    else
        runChainGroupsWith<1>(c, firstGroup, groups, next);
}
} // namespace wide
} // namespace zu::lfo::simd
