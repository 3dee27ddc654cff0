// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Smoothing helpers of the signal module: a one-pole slew limiter with its own
// rise and fall times (ZuSlide, which the modulation slots use on their output
// when smoothing is on), a two-stage one-pole low-pass (ZuDynSmoother) and a
// linear glide to a target (ZuLinearGlide, the sample-and-hold glide). The
// first two hold state for at most two channels and work in place on the
// caller's block, one sample at a time; none allocates.

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zu::zudsp
{
template <typename T> class ZuSlide
{
public:
    // A slide time shorter than this many samples counts as this many.
    static constexpr T minSlideSamples = T(10);

    ZuSlide() = default;

    void prepare(const juce::dsp::ProcessSpec& spec) noexcept { sampleRate = static_cast<T>(spec.sampleRate); }
    void reset() noexcept { state = {T(0), T(0)}; }

    void setSlideUp(T seconds) noexcept { riseCoef = coefficientOf(seconds); }
    void setSlideDown(T seconds) noexcept { fallCoef = coefficientOf(seconds); }

    // channel 0 or 1.
    void setState(T value, int channel) noexcept { state[(size_t) (channel != 0 ? 1 : 0)] = value; }
    T getState(int channel) const noexcept { return state[(size_t) (channel != 0 ? 1 : 0)]; }
    T getRiseCoefficient() const noexcept { return riseCoef; }
    T getFallCoefficient() const noexcept { return fallCoef; }

    // Slews numSamples samples of every channel (at most two) in place.
    void processBlock(juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
    {
        const int n = std::min(numSamples, (int) block.getNumSamples());
        const size_t channels = std::min(block.getNumChannels(), state.size());
        for (size_t c = 0; c < channels; ++c)
        {
            T y = state[c];
            T* data = block.getChannelPointer(c);
            for (int i = 0; i < n; ++i)
            {
                const T x = data[i];
                y += (x - y) * (x > y ? riseCoef : fallCoef);
                data[i] = y;
            }
            state[c] = y;
        }
        flushNearZero();
    }

    // Sets each state within 1e-8 of 0 to 0, as every processBlock ends:
    // keeps denormals out of the states.
    void flushNearZero() noexcept
    {
        constexpr T flushBelow = static_cast<T>(1.0e-8f);
        for (auto& s : state)
            if (s >= -flushBelow && s <= flushBelow)
                s = T(0);
    }

private:
    T coefficientOf(T seconds) const noexcept
    {
        const T samples = seconds * sampleRate;
        // A time that is not a number counts as the shortest.
        return T(1) / (samples > minSlideSamples ? samples : minSlideSamples);
    }

    T sampleRate = T(1000);
    std::array<T, 2> state{T(0), T(0)};
    T riseCoef = T(0.001);
    T fallCoef = T(0.001);
};

// A linear ramp to a target over a set number of samples, value for value
// the ramp of juce::SmoothedValue<float> (the same state, the same float
// operations), that fills a run of samples without a chain of dependent adds
// where the result is the same.
class ZuLinearGlide
{
public:
    void reset(int steps) noexcept
    {
        stepsToTarget = steps;
        setCurrentAndTargetValue(target);
    }

    void setCurrentAndTargetValue(float value) noexcept
    {
        target = current = value;
        countdown = 0;
    }

    void setTargetValue(float value) noexcept
    {
        if (value == target)
            return;
        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue(value);
            return;
        }
        target = value;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;
        --countdown;
        if (countdown > 0)
            current += step;
        else
            current = target;
        return current;
    }

    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }
    bool isSmoothing() const noexcept { return countdown > 0; }

    // out[from..to) = getNextValue() in turn.
    void fill(float* out, int from, int to) noexcept
    {
        int i = from;
        while (i < to)
        {
            if (countdown <= 0)
            {
                std::fill(out + i, out + to, target);
                return;
            }
            // The samples that add the step; the one after them lands on the target.
            int adding = std::min(countdown - 1, to - i);
            countdown -= adding;
            while (adding > 0)
            {
                const int run = exactRun(out + i, adding);
                if (run == 0)
                {
                    current += step;
                    out[i] = current;
                    ++i;
                    --adding;
                    continue;
                }
                i += run;
                adding -= run;
            }
            if (i < to && countdown > 0)
            {
                countdown = 0;
                current = target;
                out[i++] = current;
            }
        }
    }

private:
    // While the value stays inside one binade [2^(e-1), 2^e), with its
    // spacing u there, every current + step rounds to current + r with the
    // same r = step rounded to a multiple of u (unless step lies exactly
    // half way between two, where the rounding depends on the last bit of
    // the sum). Then the k-th value is current + k r, and in float that
    // product and sum are exact: |k r| stays below 2^(e-1), so k r / u below
    // 2^23. Writes the values of up to count such samples (0 where it cannot
    // say) and returns how many.
    int exactRun(float* out, int count) noexcept
    {
        const auto bits = juce::readUnaligned<uint32_t>(&current);
        const int exponent = (int) (bits >> 23);
        if (exponent != runExponent || step != runFrom)
            findRun(exponent);
        if (!runFound)
            return 0;
        // Every sum current + step (within u / 2 of the next value) must lie
        // in the binade: each value at least u inside it.
        const double x = (double) current;
        const double r = (double) runStep;
        const auto inside = [&](int k)
        {
            const double v = x + (double) k * r;
            return v >= runLow && v <= runHigh;
        };
        if (!inside(1))
            return 0;
        int k = count;
        if (!inside(k))
        {
            k = (int) (r > 0.0 ? (runHigh - x) / r : (x - runLow) / -r);
            k = std::clamp(k, 1, count);
            while (k > 1 && !inside(k))
                --k;
        }
        // Local copies: the stores to out cannot change them.
        const float from = current, by = runStep;
        for (int j = 0; j < k; ++j)
            out[j] = from + (float) (j + 1) * by;
        current = out[k - 1];
        return k;
    }

    // The rounded step r of the binade with this biased exponent (runFound
    // false where there is none), and the bounds the values must keep.
    void findRun(int exponent) noexcept
    {
        runExponent = exponent;
        runFrom = step;
        runFound = false;
        // Positive normal values well above the smallest (the spacing stays
        // a normal number) and a step that is 0 or a normal number.
        if (exponent < 27 || exponent > 253 || (step != 0.0f && !(std::abs(step) >= std::numeric_limits<float>::min())))
            return;
        const auto powerOfTwo = [](int biased)
        {
            const auto b = (uint32_t) biased << 23;
            return (double) juce::readUnaligned<float>(&b);
        };
        const double low = powerOfTwo(exponent);
        const double u = powerOfTwo(exponent - 23);
        const double q = (double) step / u;
        if (!(std::abs(q) < 0x1p22))
            return;
        const double whole = (double) (int64_t) q;
        const double part = q - whole;
        if (part == 0.5 || part == -0.5)
            return;
        runStep = (float) ((whole + (part > 0.5 ? 1.0 : part < -0.5 ? -1.0 : 0.0)) * u);
        runFound = true;
        runLow = low + u;
        runHigh = 2.0 * low - u;
    }

    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int stepsToTarget = 0;
    // The run found last: for this binade and step.
    int runExponent = -1;
    float runFrom = 0.0f;
    bool runFound = false;
    float runStep = 0.0f;
    double runLow = 0.0;
    double runHigh = 0.0;
};

template <typename T> class ZuDynSmoother
{
public:
    ZuDynSmoother() = default;

    void prepare(const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = static_cast<T>(spec.sampleRate);
        invSampleRate = T(1) / sampleRate;
        calcCoef();
        reset();
    }

    void reset() noexcept
    {
        first = {T(0), T(0)};
        second = {T(0), T(0)};
    }

    void setBaseFreqHz(T hz) noexcept
    {
        baseFreq = hz;
        calcCoef();
    }

    // The sensitivity is kept for callers that set it; the filter does not use it.
    void setSens(T value) noexcept
    {
        sensitivity = T(4) * value;
        calcCoef();
    }

    void calcCoef() noexcept
    {
        const T w = juce::MathConstants<T>::pi * baseFreq * invSampleRate;
        const double t = std::tan((double) w);
        coefficient = static_cast<T>(2.0 * t / (1.0 + t));
    }

    void setState(T value, int channel) noexcept
    {
        const auto c = (size_t) (channel != 0 ? 1 : 0);
        first[c] = value;
        second[c] = value;
    }

    void fixHistDif() noexcept
    {
        first[1] = first[0];
        second[1] = first[0];
    }

    T processSample(T x, int channel) noexcept
    {
        const auto c = (size_t) (channel != 0 ? 1 : 0);
        const T k = std::min(coefficient, T(1));
        first[c] += k * (x - first[c]);
        second[c] += k * (first[c] - second[c]);
        return second[c];
    }

    void process(juce::dsp::AudioBlock<T>& block) noexcept
    {
        const size_t channels = std::min(block.getNumChannels(), first.size());
        const size_t n = block.getNumSamples();
        for (size_t c = 0; c < channels; ++c)
        {
            T* data = block.getChannelPointer(c);
            for (size_t i = 0; i < n; ++i)
                data[i] = processSample(data[i], (int) c);
        }
    }

    void process(juce::dsp::AudioBlock<T>& block, std::array<T, 2>& firstStages,
                 std::array<T, 2>& secondStages) noexcept
    {
        first = firstStages;
        second = secondStages;
        process(block);
        firstStages = first;
        secondStages = second;
    }

    T getCoefficient() const noexcept { return coefficient; }
    T getSensitivity() const noexcept { return sensitivity; }
    std::array<T, 2> getFirstStage() const noexcept { return first; }
    std::array<T, 2> getSecondStage() const noexcept { return second; }

private:
    T sampleRate = T(44100);
    T invSampleRate = T(1) / T(44100);
    T baseFreq = T(2);
    T sensitivity = T(1);
    T coefficient = T(0);
    std::array<T, 2> first{T(0), T(0)};
    std::array<T, 2> second{T(0), T(0)};
};
} // namespace zu::zudsp
