// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Swing's two signal helpers: a value table over a normalised input, and the
// time warp of a 16-step phase ramp that swing samples into such a table.
// Plain templates in the JUCE dsp shape; the tables are sized at
// construction, so nothing allocates when a table is rebuilt or read.

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include <emmintrin.h>

namespace zu::zudsp
{
// A table of values over an input position in [0, 1], with one guard point
// after the last value so that interpolation never needs a bounds test.
template <typename T> class ZuLookupTable
{
public:
    ZuLookupTable() { data.add(T(0)); }

    // n points plus the guard (new values 0, existing ones kept). Not for the
    // audio thread: it may allocate. Fewer than one point counts as one.
    void initialise(int n)
    {
        n = juce::jmax(n, 1);
        data.resize(getRequiredBufferSize(n));
        scale = T(n - 1);
        prepare();
    }

    // The guard point repeats the last value.
    void prepare() noexcept
    {
        const int size = data.size();
        if (size > 1)
            data.getReference(size - 1) = data.getUnchecked(size - 2);
    }

    // Writes point i; an index outside the table writes nothing.
    void setTableValues(int i, T v) noexcept
    {
        if (juce::isPositiveAndBelow(i, data.size()))
            data.getReference(i) = v;
    }

    // The table becomes a copy of a, followed by a's first value as the guard.
    // The input scale is kept, so the table must have been initialised for
    // a.size() points; then the copy reuses the storage and allocates nothing.
    void setTableFromArray(const juce::Array<T>& a)
    {
        data.resize(a.size() + 1);
        for (int i = 0; i < a.size(); ++i)
            data.getReference(i) = a.getUnchecked(i);
        data.getReference(a.size()) = data.getUnchecked(0);
    }

    // The value at position x. Positions below 0 (and not-a-number) read the
    // first point and positions above 1 the last, so no input reads outside
    // the table. Linear between points when interpolation is on, else the
    // point at or below x.
    T getUnchecked(T x) const noexcept
    {
        const int size = data.size();
        if (size < 2)
            return data.getFirst();
        return read(data.begin(), size - 2, scale, interp, x);
    }

    T get(T x) const noexcept { return getUnchecked(x); }
    T operator[](T x) const noexcept { return getUnchecked(x); }

    // Replaces the first n samples of channel 0 by their table values.
    void processBlock(const juce::dsp::AudioBlock<T>& block, int n) noexcept
    {
        if (block.getNumChannels() == 0)
            return;
        T* samples = block.getChannelPointer(0);
        const int count = juce::jmin(n, (int) block.getNumSamples());
        const int size = data.size();
        if (size < 2)
        {
            for (int i = 0; i < count; ++i)
                samples[i] = data.getFirst();
            return;
        }
        // The table, its scale and the mode held in locals: the samples
        // written could otherwise alias them and force reloads every sample.
        const T* const values = data.begin();
        const T inputScale = scale;
        const bool interpolate = interp;
        for (int i = 0; i < count; ++i)
            samples[i] = read(values, size - 2, inputScale, interpolate, samples[i]);
    }

    // Where x falls in a table of inputScale + 1 points: x kept to [0, 1]
    // (not-a-number reads as 0) and scaled to point units.
    static T scaledPosition(T inputScale, T x) noexcept
    {
        // A maximum and a minimum, no branch: the same values.
        x = x > T(0) ? x : T(0);
        x = T(1) < x ? T(1) : x;
        return x * inputScale;
    }

    // The point a scaled position interpolates from, for a table whose last
    // interpolation start is lastStart.
    static int startPoint(int lastStart, T scaled) noexcept { return juce::jlimit(0, lastStart, (int) scaled); }

    // The value at x of a table whose last interpolation start is lastStart;
    // reads points startPoint and startPoint + 1 only.
    static T read(const T* values, int lastStart, T inputScale, bool interpolate, T x) noexcept
    {
        const T scaled = scaledPosition(inputScale, x);
        const int i = startPoint(lastStart, scaled);
        if (!interpolate)
            return values[i];
        const T a = values[i];
        return a + (scaled - T(i)) * (values[i + 1] - a);
    }

    int getNumPoints() const noexcept { return data.size() - 1; }
    int getGuardIndex() const noexcept { return data.size() - 1; }
    bool isInitialised() const noexcept { return data.size() > 1; }
    static int getRequiredBufferSize(int n) noexcept { return n + 1; }
    void setInterp(bool on) noexcept { interp = on; }
    bool getIterpState() const noexcept { return interp; }

private:
    bool interp = true;
    juce::Array<T> data;
    T scale = T(0);
};

// Swing as a time warp of a phase ramp whose cycle spans 16 steps: the first
// step of every pair lasts `breakpoint` steps and the second 2 - `breakpoint`.
// Pair boundaries and the cycle ends map to themselves; a breakpoint of 1 is
// the identity. The warp is sampled into a table of tablePoints points (and a
// guard that repeats the first) for the breakpoint of the last rebuild, read
// with linear interpolation.
//
// A rebuild only starts a new generation of the table; each point is worked
// out the first time a read needs it. A block of phases reads a few points,
// so units that swing by different depths one after the other (each a
// rebuild) pay for those few points instead of the whole table, and every
// point still holds exactly the value a whole rebuild would give it. Reads
// fill points in, so one swinger is used by one thread at a time.
template <typename T> class ZuSwinger
{
public:
    static constexpr int tablePoints = 512;
    static constexpr int stepsPerCycle = 16;

    // Until the first rebuild the table reads 0 everywhere.
    ZuSwinger()
    {
        points.fill(T(0));
        pointGenerations.fill(0);
    }

    // 1 (straight) for a depth of exactly 0.5, else the depth's place within r.
    void setSwingDepth(T d, juce::Range<T> r) noexcept
    {
        setBreakpoint(d == T(0.5) ? T(1) : r.getStart() + (r.getEnd() - r.getStart()) * d);
    }
    void setSwingDepth(T d) noexcept { setSwingDepth(d, juce::Range<T>(T(0.3), T(1.8))); }
    void setSwingDepthAndUpdateTable(T d) noexcept
    {
        setSwingDepth(d);
        updateSwingTable();
    }

    // Call before processBlock whenever the breakpoint was set.
    void updateSwingTable() noexcept
    {
        if (breakpoint != builtBreakpoint)
        {
            builtBreakpoint = breakpoint;
            makeNewSwingTable();
        }
    }

    // The table of the current breakpoint; no point of an earlier one is read again.
    void makeNewSwingTable() noexcept
    {
        tableBreakpoint = breakpoint;
        ++generation;
        ++numTableBuilds;
    }

    // The exact warp of a cycle position in [0, 1].
    T calcSwingPosSample(T x) const noexcept { return warp(x, breakpoint); }

    // The table's warp of one position; positions outside [0, 1] read as the ends.
    T processSample(T x) const noexcept
    {
        fillAround(x);
        return Table::read(points.data(), lastStart, inputScale, true, x);
    }

    // Replaces the first n samples of channel 0 by their warp.
    void processBlock(const juce::dsp::AudioBlock<T>& block, int n) noexcept
    {
        if (block.getNumChannels() == 0)
            return;
        T* samples = block.getChannelPointer(0);
        const int count = juce::jmin(n, (int) block.getNumSamples());
        if (count < 1)
            return;

        // Reads rise with the position, so the points between those of the
        // lowest and highest sample are all a block can need. A block that
        // wraps spans the whole table: then only the points its samples read.
        // Positions are taken as the table reads them (x > 0 ? x : 0, so never
        // not-a-number): the order they are compared in changes neither end,
        // and doubles go two lanes at a time.
        T lowest = T(1);
        T highest = T(0);
        int k = 0;
        if constexpr (std::is_same_v<T, double>)
        {
            __m128d lows = _mm_set1_pd(1.0), highs = _mm_setzero_pd();
            for (; k + 2 <= count; k += 2)
            {
                const __m128d x = _mm_max_pd(_mm_loadu_pd(samples + k), _mm_setzero_pd());
                lows = _mm_min_pd(x, lows);
                highs = _mm_max_pd(x, highs);
            }
            lows = _mm_min_pd(lows, _mm_unpackhi_pd(lows, lows));
            highs = _mm_max_pd(highs, _mm_unpackhi_pd(highs, highs));
            lowest = _mm_cvtsd_f64(lows);
            highest = _mm_cvtsd_f64(highs);
        }
        for (; k < count; ++k)
        {
            const T x = samples[k] > T(0) ? samples[k] : T(0);
            lowest = x < lowest ? x : lowest;
            highest = x > highest ? x : highest;
        }
        const int first = startPointOf(lowest);
        const int last = startPointOf(highest) + 1;
        if (last - first < 2 * count)
            fillPoints(first, last);
        else
            for (int i = 0; i < count; ++i)
                fillAround(samples[i]);

        // The table held in a local: the samples written could otherwise alias it.
        const T* const values = points.data();
        int i = 0;
        if constexpr (std::is_same_v<T, double>)
            for (; i + 2 <= count; i += 2)
                readPair(values, samples + i);
        for (; i < count; ++i)
            samples[i] = Table::read(values, lastStart, inputScale, true, samples[i]);
    }

    T getBreakpoint() const noexcept { return breakpoint; }
    // How often the table was rebuilt; it tells a rebuild from a reuse.
    std::int64_t getNumTableBuilds() const noexcept { return numTableBuilds; }

private:
    using Table = ZuLookupTable<T>;
    static constexpr int lastStart = tablePoints - 1;
    static constexpr T inputScale = T(tablePoints - 1);

    // The warp of position x for breakpoint b.
    T warp(T x, T b) const noexcept
    {
        const int pairsPerCycle = stepsPerCycle / 2;
        const T y = T(pairsPerCycle) * x;
        // y - trunc(y) is fmod(y, 1) exactly (the difference is exact), at
        // a fraction of its cost.
        const T e = y - std::trunc(y);
        const T f = T(2) * e;          // time inside the pair, in steps
        const T base = T(2) * (y - e); // first step of the pair

        T g;
        if (b > f)
            g = pairStart + (f - pairStart) * (pairMid - pairStart) / (b - pairStart);
        else
            g = pairMid + (f - b) * (pairEnd - pairMid) / (pairEnd - b);
        return (base + g) / T(stepsPerCycle);
    }

    static int startPointOf(T x) noexcept { return Table::startPoint(lastStart, Table::scaledPosition(inputScale, x)); }

    // Table::read of two samples in place, two lanes at a time: the same
    // operations, so the same values. maxpd gives its first operand where it
    // is greater (x > 0 ? x : 0, not-a-number reading 0), minpd where it is
    // less (1 < x ? 1 : x).
    static void readPair(const double* values, double* samples) noexcept
    {
        __m128d x = _mm_max_pd(_mm_loadu_pd(samples), _mm_setzero_pd());
        x = _mm_min_pd(_mm_set1_pd(1.0), x);
        const __m128d scaled = _mm_mul_pd(x, _mm_set1_pd(inputScale));
        const __m128i index = _mm_cvttpd_epi32(scaled);
        const int i0 = juce::jlimit(0, lastStart, _mm_cvtsi128_si32(index));
        const int i1 = juce::jlimit(0, lastStart, _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1)));
        const __m128d a = _mm_loadh_pd(_mm_load_sd(values + i0), values + i1);
        const __m128d b = _mm_loadh_pd(_mm_load_sd(values + i0 + 1), values + i1 + 1);
        const __m128d fraction =
            _mm_sub_pd(scaled, _mm_cvtepi32_pd(_mm_unpacklo_epi32(_mm_cvtsi32_si128(i0), _mm_cvtsi32_si128(i1))));
        _mm_storeu_pd(samples, _mm_add_pd(a, _mm_mul_pd(fraction, _mm_sub_pd(b, a))));
    }

    // The two points a read of x interpolates between.
    void fillAround(T x) const noexcept { fillPoints(startPointOf(x), startPointOf(x) + 1); }

    // Points first to last (the guard at tablePoints repeats point 0) as the
    // table of tableBreakpoint holds them.
    void fillPoints(int first, int last) const noexcept
    {
        const T spacing = T(1) / T(tablePoints - 1);
        for (int j = first; j <= last; ++j)
            if (pointGenerations[(size_t) j] != generation)
            {
                points[(size_t) j] = warp(T(j < tablePoints ? j : 0) * spacing, tableBreakpoint);
                pointGenerations[(size_t) j] = generation;
            }
    }

    // A breakpoint at or beyond 0 or 2 would leave one step of a pair without
    // length (and divide by zero); not-a-number plays straight.
    void setBreakpoint(T b) noexcept
    {
        constexpr T margin = T(1.0e-6);
        breakpoint = std::isfinite(b) ? juce::jlimit(margin, T(2) - margin, b) : T(1);
    }

    T breakpoint = T(1);
    T builtBreakpoint = T(0);
    // The breakpoint of the table's current generation.
    T tableBreakpoint = T(0);
    const T pairStart = T(0);
    const T pairMid = T(1);
    const T pairEnd = T(2);
    // The table points and the guard, and the generation each was worked out
    // for; generation 0 is the table of zeros before the first rebuild. The
    // count never wraps in practice (64 bits).
    mutable std::array<T, (size_t) tablePoints + 1> points{};
    mutable std::array<std::uint64_t, (size_t) tablePoints + 1> pointGenerations{};
    std::uint64_t generation = 0;
    // 64 bits: per-block rebuilds never reach its end.
    std::int64_t numTableBuilds = 0;
};
} // namespace zu::zudsp
