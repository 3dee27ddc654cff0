// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModSlotKernels.h"
#include "ModSlotPass.h"

#include "LfoSahShared.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

namespace zu::lfo::simd
{
static_assert(satPoints == tablePoints, "the saturation table is the slots' own");

namespace
{
// Two tables of points for linear reading: a point's value plus a fraction times its delta to the
// next point.
struct Tables
{
    Tables()
    {
        for (int i = 0; i <= sCurveIntervals; ++i)
        {
            // Point i sits at i / sCurveScale. Its value is a fixed constant times v to a fixed
            // power, worked out in double and stored as float.
            const double v = (double) i / (double) sCurveScale;
            sCurve[(size_t) i].value = (float) ((double) 3.4822023f * std::pow(v, (double) 2.8f));
        }
        for (int i = 0; i < sCurveIntervals; ++i)
            sCurve[(size_t) i].delta = sCurve[(size_t) i + 1].value - sCurve[(size_t) i].value;
        // The last point has no next one; a delta of 0 makes it read as its own value for any
        // fraction.
        sCurve[(size_t) sCurveIntervals].delta = 0.0f;

        std::array<float, satPoints + 1> data{};
        for (int i = 0; i < satPoints; ++i)
            data[(size_t) i] = saturationCurve(
                juce::jlimit(-1.0f, 1.0f, juce::jmap((float) i, 0.0f, (float) (satPoints - 1), -1.0f, 1.0f)));
        // The extra copy of the last point gives the last table point a delta of 0.
        data[(size_t) satPoints] = data[(size_t) satPoints - 1];
        for (int i = 0; i < satPoints; ++i)
            saturation[(size_t) i] = {data[(size_t) i], data[(size_t) i + 1] - data[(size_t) i]};
    }

    alignas(16) std::array<TablePoint, sCurveIntervals + 1> sCurve{};
    alignas(16) std::array<TablePoint, satPoints> saturation{};
};

// Built when the library loads: the passes read them without a guard.
const Tables builtTables;

const Tables& tables()
{
    return builtTables;
}

inline __m128 splat(float v) noexcept
{
    return _mm_set1_ps(v);
}

// For non-negative x below 2^31.
inline __m128 fraction(__m128 x) noexcept
{
    // Truncation equals floor only for non-negative x. For example, 2.75 gives 0.75.
    return _mm_sub_ps(x, _mm_cvtepi32_ps(_mm_cvttps_epi32(x)));
}

inline __m128 select(__m128 mask, __m128 a, __m128 b) noexcept
{
    // Lanes whose mask is all ones take a, and lanes whose mask is zero take b. The masks come
    // from the compare operations.
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The 128-bit registers every x86-64 processor has (ModSlotPass.h).
struct Narrow
{
    using F = __m128;
    using I = __m128i;
    static constexpr int width = 4;

    static F set1(float v) noexcept { return _mm_set1_ps(v); }
    static F add(F a, F b) noexcept { return _mm_add_ps(a, b); }
    static F sub(F a, F b) noexcept { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) noexcept { return _mm_mul_ps(a, b); }
    static F min(F a, F b) noexcept { return _mm_min_ps(a, b); }
    static F max(F a, F b) noexcept { return _mm_max_ps(a, b); }
    static F lt(F a, F b) noexcept { return _mm_cmplt_ps(a, b); }
    static F le(F a, F b) noexcept { return _mm_cmple_ps(a, b); }
    static F gt(F a, F b) noexcept { return _mm_cmpgt_ps(a, b); }
    static F ge(F a, F b) noexcept { return _mm_cmpge_ps(a, b); }
    static F and_(F a, F b) noexcept { return _mm_and_ps(a, b); }
    static F andNot(F mask, F b) noexcept { return _mm_andnot_ps(mask, b); }
    static F or_(F a, F b) noexcept { return _mm_or_ps(a, b); }
    static F select(F mask, F a, F b) noexcept { return simd::select(mask, a, b); }
    static I truncate(F x) noexcept { return _mm_cvttps_epi32(x); }
    static F toFloat(I i) noexcept { return _mm_cvtepi32_ps(i); }
    static F loadu(const float* p) noexcept { return _mm_loadu_ps(p); }
    static void storeu(float* p, F v) noexcept { _mm_storeu_ps(p, v); }
    static int signs(F v) noexcept { return _mm_movemask_ps(v); }
    static float first(F v) noexcept { return _mm_cvtss_f32(v); }

    // Each index must lie inside the table. Each point is read as one 64-bit load, value then
    // delta. The two shuffles gather the four values and the four deltas in lane order. For
    // example, value 1, delta 2 and fraction 0.5 give 2.
    static F lookup(const TablePoint* t, I i, F f) noexcept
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

    struct Reader
    {
        // The table size is accepted and not used.
        Reader(const TablePoint* t, int) noexcept : table(t) {}
        ZU_PASS_INLINE F operator()(I i, F f) const noexcept { return lookup(table, i, f); }
        const TablePoint* table;
    };

    // The phasor's increment lanes: inc * 1, 2, 3, 4.
    static F steps(float inc) noexcept { return _mm_mul_ps(_mm_set1_ps(inc), _mm_set_ps(4.0f, 3.0f, 2.0f, 1.0f)); }

    // Register v is group v: its base plus 1 to 4 increments, with the offset.
    static F phases(const PhaseChains& c, int lane, int firstGroup, int v, int wholeGroups, F steps, F offset) noexcept
    {
        // Groups past the whole ones read the tail that runPhaseChains wrote sample by sample; the
        // tail must be 16-byte aligned.
        if (v >= wholeGroups)
            return _mm_load_ps(c.tail[lane]);
        return wholePhases(c, lane, firstGroup, v, steps, offset);
    }

    static F wholePhases(const PhaseChains& c, int lane, int firstGroup, int v, F steps, F offset) noexcept
    {
        // Wraps the phasor first, then wraps again after adding the offset, as the tail loop does.
        // Base 0.9, step 0.2 and offset 0.5 give 1.1 → 0.1, then 0.6.
        const __m128 w = fraction(_mm_add_ps(_mm_set1_ps(c.groupBase[firstGroup + v][lane]), steps));
        return fraction(_mm_add_ps(w, offset));
    }

    static F indexAbove(int firstIndex, int limit) noexcept
    {
        // Lanes whose index firstIndex+0..3 is above limit get an all-ones mask. With firstIndex 6
        // and limit 7, lanes 2 and 3 (indices 8 and 9) are set.
        const __m128i index = _mm_add_epi32(_mm_set1_epi32(firstIndex), _mm_set_epi32(3, 2, 1, 0));
        return _mm_castsi128_ps(_mm_cmpgt_epi32(index, _mm_set1_epi32(limit)));
    }
};

// Whether the processor has 256-bit registers (AVX2): asked once, when the
// library loads.
const bool wideRegisters = []
{
    // The processor check is initialized before it is asked, because this runs during static
    // initialization.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

bool hasWideRegisters() noexcept
{
    return wideRegisters;
}

// Relaxed is enough because only this flag is read; no other data is published with it.
std::atomic<bool> wideAllowed{true};
} // namespace

const TablePoint* sCurveTable() noexcept
{
    return tables().sCurve.data();
}

const TablePoint* saturationTable() noexcept
{
    return tables().saturation.data();
}

void warmUp()
{
    (void) tables();
    (void) hasWideRegisters();
}

void allowWideRegisters(bool allowed) noexcept
{
    // Only a permission: usesWideRegisters stays false on a processor without AVX2.
    wideAllowed.store(allowed, std::memory_order_relaxed);
}

bool usesWideRegisters() noexcept
{
    return hasWideRegisters() && wideAllowed.load(std::memory_order_relaxed);
}

void renderWaveform(int w, const float* phase, float* out, int n) noexcept
{
    // Always uses the 128-bit path, whatever the wide setting.
    renderWaveformWith<Narrow>(w, phase, out, n);
}

namespace
{
// frac for x in [0, 2): the same value as the truncating fraction there,
// with a shorter dependency chain.
inline __m128 fractionBelowTwo(__m128 x) noexcept
{
    // Subtracts 1 only where x ≥ 1: 1.3 gives 0.3, and 0.7 stays 0.7. Outside [0, 2) it differs
    // from fraction.
    return _mm_sub_ps(x, _mm_and_ps(_mm_cmpge_ps(x, splat(1.0f)), splat(1.0f)));
}

template <int vectors, bool belowTwo> void runChainGroups(PhaseChains& c, int firstGroup, int groups) noexcept
{
    runChainGroupsWith<vectors>(c, firstGroup, groups,
                                [](__m128 p) { return belowTwo ? fractionBelowTwo(p) : fraction(p); });
}

} // namespace

void runPhaseChains(PhaseChains& c, int lanesUsed, int n, int firstGroup) noexcept
{
    // n is capped to the whole groups left after firstGroup plus at most lanes-1 tail samples.
    // With firstGroup = maxGroups - 2, n is at most 11: two groups and three tail samples.
    firstGroup = juce::jlimit(0, maxGroups, firstGroup);
    n = juce::jmin(n, (maxGroups - firstGroup) * lanes + lanes - 1);
    const int groups = n / lanes;
    // More than four lanes take a second register, so at most eight lanes.
    const int vectors = lanesUsed > lanes ? 2 : 1;
    // Phases below 1 and four increments below 1 keep every sum below 2.
    int below = 0;
    // One bit per lane for base < 1 and increment < 0.25, over whole registers. Unused lanes of a
    // register are checked too. Four increments then stay below 1, so sums stay below 2.
    for (int v = 0; v < vectors; ++v)
        below |= _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(_mm_load_ps(c.base.data() + v * lanes), splat(1.0f)),
                                            _mm_cmplt_ps(_mm_load_ps(c.inc.data() + v * lanes), splat(0.25f))))
                 << (v * lanes);
    const bool belowTwo = below == (1 << (vectors * lanes)) - 1;
    // The wide path is taken only with sums below two. Otherwise the fraction kind is fixed at
    // compile time.
    if (belowTwo && usesWideRegisters())
        wide::runChainGroupsBelowTwo(c, vectors, firstGroup, groups);
    else if (vectors == 2)
        belowTwo ? runChainGroups<2, true>(c, firstGroup, groups) : runChainGroups<2, false>(c, firstGroup, groups);
    else
        belowTwo ? runChainGroups<1, true>(c, firstGroup, groups) : runChainGroups<1, false>(c, firstGroup, groups);

    // The rest sample by sample, as the phasor does it.
    if (groups * lanes == n)
        return;
    // Each used lane continues from its base, wrapping with floor exactly like wholePhases. The
    // base is written back so the next call carries on.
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
    // Chosen on every call, so allowWideRegisters takes effect at the next slot.
    if (usesWideRegisters())
        wide::renderSlot(p);
    else
        renderSlotWith<Narrow>(p);
}

namespace
{
// The lanes of one run of the slides (a multiple of four of them).
struct SlideRun
{
    float* state;
    const float* rise;
    const float* fall;
    float* const* rows;
};

// A one-pole slide, y += (x - y) * c per sample. From y = 0 towards x = 1 with c = 0.25 it gives
// 0.25, then 0.4375. c is rise when x > y and fall otherwise.
template <int vectors, bool oneCoefficient> void runSlideGroups(const SlideRun& s, int n, int split) noexcept
{
    __m128 y[vectors], rise[vectors], fall[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        y[v] = _mm_load_ps(s.state + v * lanes);
        rise[v] = _mm_load_ps(s.rise + v * lanes);
        fall[v] = _mm_load_ps(s.fall + v * lanes);
    }
    for (int g = 0; g < n; g += lanes)
    {
        // Only a split that is a multiple of four ever matches g. There, each state whose
        // magnitude is at or below 1.0e-8 becomes exactly zero.
        if (g == split)
            for (int v = 0; v < vectors; ++v)
                y[v] = _mm_andnot_ps(
                    _mm_cmple_ps(_mm_and_ps(y[v], _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))), splat(1.0e-8f)), y[v]);
        // Each row is read as four aligned floats from g, so rows must be 16-byte aligned and
        // readable up to a whole group. After the transpose, x[v][k] holds sample g+k of each
        // lane.
        __m128 x[vectors][lanes];
        for (int v = 0; v < vectors; ++v)
        {
            for (int l = 0; l < lanes; ++l)
                x[v][l] = _mm_load_ps(s.rows[v * lanes + l] + g);
            _MM_TRANSPOSE4_PS(x[v][0], x[v][1], x[v][2], x[v][3]);
        }
        // In a last partial group only count samples slide. The rest are stored back as they were
        // read.
        const int count = std::min(lanes, n - g);
        // The inner loop over registers puts independent chains side by side, so one register's
        // latency is spent on the others.
        for (int k = 0; k < count; ++k)
            for (int v = 0; v < vectors; ++v)
            {
                const __m128 d = _mm_sub_ps(x[v][k], y[v]);
                const __m128 c = oneCoefficient ? rise[v] : select(_mm_cmpgt_ps(x[v][k], y[v]), rise[v], fall[v]);
                y[v] = _mm_add_ps(y[v], _mm_mul_ps(d, c));
                x[v][k] = y[v];
            }
        for (int v = 0; v < vectors; ++v)
        {
            _MM_TRANSPOSE4_PS(x[v][0], x[v][1], x[v][2], x[v][3]);
            for (int l = 0; l < lanes; ++l)
                _mm_store_ps(s.rows[v * lanes + l] + g, x[v][l]);
        }
    }
    // State is kept for the next call, so slides run on across blocks.
    for (int v = 0; v < vectors; ++v)
        _mm_store_ps(s.state + v * lanes, y[v]);
}

template <int vectors> void runSlideGroups(const SlideRun& s, int n, int split) noexcept
{
    // With one coefficient (rise equal to fall, as the slots set them) no
    // comparison picks it: the same values, one operation less in the chain.
    bool oneCoefficient = true;
    // Every lane of the run must match, including lanes that repeat another lane.
    for (int l = 0; l < vectors * lanes; ++l)
        oneCoefficient = oneCoefficient && s.rise[l] == s.fall[l];
    oneCoefficient ? runSlideGroups<vectors, true>(s, n, split) : runSlideGroups<vectors, false>(s, n, split);
}

// The lanes of set, four or more side by side: each group of four samples is
// turned so that a register holds one sample of each lane, slid one sample
// after the other, and turned back. Up to four registers of lanes share one
// run of the chain, which is about as many as its latency leaves room for.
template <int capacity> void runSlideSet(SlideLaneSet<capacity>& s, int lanesUsed, int n, int split) noexcept
{
    lanesUsed = juce::jlimit(0, capacity, lanesUsed);
    // n is capped at maxBlockSamples, and nothing runs for no samples or no lanes.
    n = juce::jmin(n, maxBlockSamples);
    if (n <= 0 || lanesUsed <= 0)
        return;
    // The runs take whole registers of lanes: the lanes beyond those used
    // repeat the first lane of their register, so they write its row the
    // values it gets (in the same run: a later run would slide it again).
    const int registers = (lanesUsed + lanes - 1) / lanes;
    // Six lanes use two registers. Lanes 6 and 7 copy lane 4's state, coefficients and row.
    const auto repeated = (size_t) ((registers - 1) * lanes);
    for (int l = lanesUsed; l < registers * lanes; ++l)
    {
        s.state[(size_t) l] = s.state[repeated];
        s.rise[(size_t) l] = s.rise[repeated];
        s.fall[(size_t) l] = s.fall[repeated];
        s.rows[(size_t) l] = s.rows[repeated];
    }
    constexpr int registersPerRun = 4;
    // Twenty lanes make five registers: one run of four, then a run of one.
    for (int first = 0; first < registers; first += registersPerRun)
    {
        const int l = first * lanes;
        const SlideRun run{s.state.data() + l, s.rise.data() + l, s.fall.data() + l, s.rows.data() + l};
        switch (juce::jmin(registers - first, registersPerRun))
        {
        case 1:
            runSlideGroups<1>(run, n, split);
            break;
        case 2:
            runSlideGroups<2>(run, n, split);
            break;
        case 3:
            runSlideGroups<3>(run, n, split);
            break;
        default:
            runSlideGroups<4>(run, n, split);
            break;
        }
    }
}
} // namespace

void runSlides(SlideLanes& s, int lanesUsed, int n, int split) noexcept
{
    // Same code for each lane-set capacity.
    runSlideSet(s, lanesUsed, n, split);
}

void runSlides(SharedSlideLanes& s, int lanesUsed, int n, int split) noexcept
{
    runSlideSet(s, lanesUsed, n, split);
}

float waveformValue(int w, float phase) noexcept
{
    // The waveform is rendered a whole register at a time, so all four lanes get the phase and
    // lane 0 is returned.
    alignas(16) float in[lanes] = {phase, phase, phase, phase};
    alignas(16) float out[lanes];
    renderWaveform(w, in, out, lanes);
    return out[0];
}

float saturationValue(float y) noexcept
{
    Narrow::Reader read(saturationTable(), satPoints);
    // A single value goes through the same saturation path and table that the passes use.
    return Narrow::first(saturationOf<Narrow>(Narrow::set1(y), read));
}
} // namespace zu::lfo::simd
