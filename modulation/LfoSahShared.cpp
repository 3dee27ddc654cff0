// SPDX-License-Identifier: GPL-3.0-or-later
#include "LfoSahShared.h"

#include "ZuConvert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace zu::lfo
{
namespace
{
// freeRateHz maps the curve's 0..1 onto this span.
constexpr float maxFreeRateHz = 20.0f;
constexpr float minFreeRateHz = 0.01f;
} // namespace

float modulatedKnob(const Scurve& curve, const ModBlock& whole, const MyParam<float>& param, float fallback,
                    int blockLength) noexcept
{
    // A stored value that is not a number counts as the knob's default. With modulation, the sum
    // is kept to [1e-7, 0.9999999], so 0.9 moved by 0.3 gives 0.9999999.
    const float value = finiteOr(param.value, fallback);
    if (!param.modActive)
        return value;
    return juce::jlimit(knobFloor, knobCeiling, value + knobModulation(curve, whole, param, blockLength));
}

Knobs modulatedKnobs(const Scurve& curve, const ModBlock& whole, const LfoData::ModUnitData& rec,
                     int blockLength) noexcept
{
    Knobs k;
    k.kph = modulatedKnob(curve, whole, rec.kph, defaultPhase, blockLength);
    k.kos = modulatedKnob(curve, whole, rec.kos, defaultOffset, blockLength);
    k.ksm = modulatedKnob(curve, whole, rec.ksm, defaultSmoothing, blockLength);
    k.klv = modulatedKnob(curve, whole, rec.klv, defaultLevel, blockLength);
    return k;
}

int modulatedSyncedRate(const Scurve& curve, const ModBlock& whole, const LfoData::ModUnitData& rec, int blockLength,
                        bool& modulated) noexcept
{
    const int ksr = rec.ksr.value;
    // modulated follows modActive, even when both sources read 0.
    modulated = rec.ksr.modActive;
    if (!modulated)
        return ksr;
    const double m = (double) knobModulation(curve, whole, rec.ksr, blockLength);
    // A full swing spans the 13 steps from the first division to the last: ksr 8 with m -0.3 moves
    // by round(-3.9) = -4, to 4. Limiting ksr to +-1000 first keeps the sum from overflowing.
    const int step = zu::toIntSaturating(std::round(13.0 * m));
    return juce::jlimit(0, numSyncedDivisions - 1, juce::jlimit(-1000, 1000, ksr) + step);
}

float freeRateHz(const juce::dsp::LookupTableTransform<float>& curve, float knob) noexcept
{
    // Example: knob 0.5 gives (sqrt(300) - 1) / 299, about 0.055, so about 1.1 Hz; the table
    // interpolates between 128 points.
    const float x = juce::jlimit(0.0f, 1.0f, finiteOr(knob, defaultFreeRate));
    return std::abs(curve.processSample(x) * (maxFreeRateHz - minFreeRateHz) + minFreeRateHz);
}

void PhaseBuffer::prepare(juce::uint32 maximumBlockSize)
{
    // Capping at INT_MAX / 4 keeps the doubled stride within int.
    const int needed = (int) juce::jmin(maximumBlockSize, (juce::uint32)(INT_MAX / 4));
    // A stride of whole groups of 4 floats (16 bytes) keeps channel 1 aligned when channel 0 is;
    // the 4 spare floats cover the up to 3 skipped to align channel 0. Example: 513 samples give
    // stride 516 and 1036 floats.
    const int stride = (needed + 3) & ~3;
    const size_t total = (size_t) stride * 2 + 4;
    // Storage only grows; a large enough one is zeroed in place. The pointers are worked out again
    // after either case, since assign may move the data.
    if (storage.size() < total)
        storage.assign(total, 0.0f);
    else
        std::fill(storage.begin(), storage.end(), 0.0f);
    const auto address = reinterpret_cast<std::uintptr_t>(storage.data());
    channels[0] = storage.data() + ((16u - (address & 15u)) & 15u) / sizeof(float);
    channels[1] = channels[0] + stride;
    size = needed;
}

void initWavetables(std::array<juce::dsp::LookupTableTransform<float>, LfoData::numWaveforms>& tables,
                    const zuWavetableHandler& handler)
{
    for (int w = 0; w < LfoData::numWaveforms; ++w)
        tables[(size_t) w].initialise(handler.getWavetableFunc(w), 0.0f, 1.0f, (size_t) tablePoints);
}

void initFreeRateCurve(juce::dsp::LookupTableTransform<float>& curve)
{
    // Rises from 0 at x = 0 to 1 at x = 1, slowly at first, so most of the knob's travel lies at
    // low rates.
    curve.initialise([](float x) { return (std::pow(300.0f, x) - 1.0f) / 299.0f; }, 0.0f, 1.0f, (size_t) tablePoints);
}

float saturationCurve(float x) noexcept
{
    // 1.1047914 makes the curve reach 1 at x = 1.
    return std::tanh(1.5f * x) * 1.1047914f;
}

void initSatCurve(juce::dsp::LookupTableTransform<float>& curve)
{
    curve.initialise(saturationCurve, -1.0f, 1.0f, (size_t) tablePoints);
}

SharedCurves::SharedCurves()
{
    initWavetables(wavetables, zuWavetableHandler());
    initFreeRateCurve(freeRateCurve);
    initSatCurve(satCurve);
}

const SharedCurves& SharedCurves::get()
{
    // A function-local static is built once, on the first call, with initialisation that C++ makes
    // thread-safe.
    static const SharedCurves curves;
    return curves;
}

float slideSeconds(float smoothing) noexcept
{
    // 0.597 s^5 + 0.003: 0.6 s at smoothing 1, about 0.022 s at 0.5, and 3 ms near 0.
    const float s2 = smoothing * smoothing;
    return 0.597f * s2 * s2 * smoothing + 0.003f;
}

void runSlide(zu::zudsp::ZuSlide<float>& slide, ModBlock& sub, float smoothing, int n) noexcept
{
    if (smoothing > 0.0f)
    {
        setSlideTimes(slide, smoothing);
        auto one = sub.getSingleChannelBlock(0);
        slide.processBlock(one, n);
    }
    else
    {
        clearSlide(slide);
    }
}

float applyOutputChain(float* out, int n, const LfoData::ModUnitData& rec, const Knobs& knobs,
                       const juce::dsp::LookupTableTransform<float>& satCurve, zu::zudsp::ZuSlide<float>& slide,
                       ModBlock& sub) noexcept
{
    // Order matters: invert, square and saturate shape the 0..1 wave, then the offset moves it
    // (kos 0.5 adds nothing, 0.75 adds 0.5), and the slide smooths that before the bipolar shift
    // and level.
    if (rec.bphi)
        for (int i = 0; i < n; ++i)
            out[i] = 1.0f - out[i];
    if (rec.bexp)
        juce::FloatVectorOperations::multiply(out, out, n);
    if (rec.bsat)
        for (int i = 0; i < n; ++i)
            out[i] = satCurve.processSample(out[i]);
    if (2.0f * knobs.kos != 1.0f)
        juce::FloatVectorOperations::add(out, 2.0f * knobs.kos - 1.0f, n);
    runSlide(slide, sub, knobs.ksm, n);

    const bool bipolar = rec.bbi;
    if (bipolar)
        juce::FloatVectorOperations::add(out, -0.5f, n);
    if (knobs.klv != 1.0f)
        juce::FloatVectorOperations::multiply(out, knobs.klv, n);
    if (bipolar)
    {
        juce::FloatVectorOperations::clip(out, out, -0.5f, 0.5f, n);
        // Example: 0.8 with kos 0.5, no smoothing, bipolar and level 0.5 becomes 0.15 and is shown
        // as 0.65.
        return out[0] + 0.5f;
    }
    juce::FloatVectorOperations::clip(out, out, 0.0f, 1.0f, n);
    return out[0];
}

void buildWeights(const LfoData::ModUnitData& rec, std::array<int, LfoData::numWaveforms>& weights) noexcept
{
    for (size_t i = 0; i < weights.size(); ++i)
    {
        // A weight outside 0..1, or not a number, is kept to 0..100.
        const float w = juce::jlimit(0.0f, 1.0f, finiteOr(rec.prb[i], 0.0f));
        // Example: 0.337 becomes 33; each weight lies in 0..100, so the sum in chooseWaveform
        // stays far within int.
        weights[i] = zu::toIntSaturating(w * 100.0f);
    }
}

int chooseWaveform(juce::Random& random, const std::array<int, LfoData::numWaveforms>& weights) noexcept
{
    int total = 0;
    for (const int w : weights)
        total += w;
    if (total <= 0)
        return random.nextInt(LfoData::numWaveforms);
    // Each waveform owns a band of r as wide as its weight: weights 50, 0, 25 give r 0..49 to the
    // first and 50..74 to the third, so a weight of 0 is never chosen.
    const int r = random.nextInt(total);
    int upper = 0;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        upper += weights[i];
        if (r < upper)
            return (int) i;
    }
    return LfoData::numWaveforms - 1;
}

int drawSample(float ph, float inc, int n) noexcept
{
    // frac(ph) / inc samples have passed since the wrap: it lies that far
    // before the sub-block's last sample.
    if (!(inc > 0.0f) || n <= 1)
        return 0;
    // Example: end phase 0.25 with inc 0.0625 is 4 samples past the wrap, so in 64 samples the
    // cycle starts at 59. A wrap at the last sample gives n - 1; one further back than the
    // sub-block gives 0.
    const float since = std::floor(frac(ph) / inc);
    if (!(since > 0.0f))
        return n - 1;
    return since >= (float) (n - 1) ? 0 : n - 1 - (int) since;
}
} // namespace zu::lfo
