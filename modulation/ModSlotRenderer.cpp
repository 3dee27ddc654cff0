// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModSlotRenderer.h"

#include "MirabelGlobalData.h"

#include <algorithm>
#include <cmath>

using namespace zu::lfo;

namespace
{
constexpr int firstSubBlockLength = 32;
constexpr int subBlockLength = 64;

// The channel a knob source reads, or -1 for none (sources the knob's sum
// skips read nothing, so they cut no run).
template <typename T> unsigned lowerSourceBits(const MyParam<T>& param, int slot, int channels) noexcept
{
    if (!param.modActive)
        return 0;
    unsigned bits = 0;
    for (int k = 0; k < 2; ++k)
    {
        const int channel = param.modSource[k] - 1;
        const float depth = param.modDepth[k];
        if (channel >= 0 && channel < slot && channel < channels && depth != 0.0f && std::isfinite(depth))
            bits |= 1u << channel;
    }
    return bits;
}
} // namespace

ModSlotRenderer::ModSlotRenderer()
{
    simd::warmUp();
}

void ModSlotRenderer::readSettings(int j, const LfoData::ModUnitData& rec, int channels) noexcept
{
    auto& s = settings[(size_t) j];
    const int engn = rec.engn;
    s.mode = engn == LfoSahEngine2::lfoMode || engn == LfoSahEngine2::probabilityMode
                 ? engn
                 : (int) LfoSahEngine2::sampleHoldMode;
    s.waveform = juce::jlimit(0, LfoData::numWaveforms - 1, (int) rec.bwf);
    s.bipolar = rec.bbi;
    s.invert = rec.bphi;
    s.squared = rec.bexp;
    s.saturated = rec.bsat;

    unsigned bits = rec.csync ? lowerSourceBits(rec.ksr, j, channels) : lowerSourceBits(rec.kfr, j, channels);
    bits |= lowerSourceBits(rec.ksm, j, channels);
    if (s.mode == LfoSahEngine2::sampleHoldMode)
        bits |= lowerSourceBits(rec.klv, j, channels);
    else
        bits |= lowerSourceBits(rec.kph, j, channels) | lowerSourceBits(rec.kos, j, channels);
    s.lowerSources = bits;
}

void ModSlotRenderer::render(ModBlock& block, int n, int channels, LfoData::SnapData& snap, const SlotFlags& on,
                             Engines& engines) noexcept
{
    n = juce::jmin(n, (int) block.getNumSamples());
    channels = juce::jlimit(0, numSlots, channels);
    if (n <= 0 || channels == 0)
        return;
    for (int j = 0; j < channels; ++j)
        if (on[(size_t) j])
            readSettings(j, snap[(size_t) j], channels);

    // The sample the knobs read: a sub-block that holds it is cut where a
    // slot reads a lower slot of its run.
    const int readPos = juce::jmin(n - 1, knobReadSample);
    bool first = true;
    for (int offset = 0; offset < n;)
    {
        const int length = juce::jmin(first ? firstSubBlockLength : subBlockLength, n - offset);
        int from = 0;
        if (offset <= readPos && readPos < offset + length)
            for (int j = 1; j < channels; ++j)
                if (on[(size_t) j] && (settings[(size_t) j].lowerSources >> from) != 0)
                {
                    renderRun(block, from, j, offset, length, first, n, snap, on, engines);
                    from = j;
                }
        renderRun(block, from, channels, offset, length, first, n, snap, on, engines);
        offset += length;
        first = false;
    }
}

void ModSlotRenderer::renderRun(ModBlock& block, int from, int to, int offset, int length, bool first, int blockLength,
                                LfoData::SnapData& snap, const SlotFlags& on, Engines& engines) noexcept
{
    const auto whole = block.getSubBlock(0, (size_t) blockLength);
    for (int j = from; j < to; ++j)
    {
        plans[(size_t) j].n = 0;
        if (on[(size_t) j])
            beginSlot(*engines[(size_t) j], j, whole, snap[(size_t) j], first, length, blockLength);
    }
    renderPhases(from, to, on, engines);
    for (int j = from; j < to; ++j)
        if (on[(size_t) j] && plans[(size_t) j].n > 0)
            shapeSlot(*engines[(size_t) j], j, snap[(size_t) j]);
    runSlides(from, to, on, engines);
    for (int j = from; j < to; ++j)
    {
        float* out = block.getChannelPointer((size_t) j) + offset;
        if (!on[(size_t) j])
            std::fill(out, out + length, 0.0f);
        else if (plans[(size_t) j].n > 0)
            finishSlot(*engines[(size_t) j], j, snap[(size_t) j], whole, out, blockLength);
    }
}

void ModSlotRenderer::beginSlot(LfoSahEngine2& e, int j, const ModBlock& whole, LfoData::ModUnitData& rec, bool first,
                                int length, int blockLength) noexcept
{
    const int n = juce::jmin(length, e.phaseBuffer.capacity(), simd::maxSamples);
    e.drawHoldoff = juce::jmax(e.drawHoldoff - juce::jmax(n, 0), 0);
    if (n <= 0)
        return;
    e.subBlockEnd = (first ? 0 : e.subBlockEnd) + n;

    e.updatePhasorRate(whole, rec, blockLength);
    if (settings[(size_t) j].mode == LfoSahEngine2::lfoMode && first && e.resyncEachBlock &&
        e.globalData.ppq.load() >= 0.0)
        e.syncToHost(e.hostPosition(), rec.csync, false);

    auto& plan = plans[(size_t) j];
    plan.knobs = modulatedKnobs(*scurve, whole, rec, blockLength);
    e.phasor.setPhaseOffset(plan.knobs.kph);
    plan.n = n;
}

void ModSlotRenderer::renderPhases(int from, int to, const SlotFlags& on, Engines& engines) noexcept
{
    simd::PhaseLanes lanes;
    std::array<int, simd::lanes> slotOf{};
    int count = 0;
    int batchLength = 0;
    const auto flush = [&]
    {
        if (count == 0)
            return;
        for (int l = count; l < simd::lanes; ++l)
        {
            lanes.base[(size_t) l] = 0.0f;
            lanes.inc[(size_t) l] = 0.0f;
            lanes.offset[(size_t) l] = 0.0f;
            lanes.rows[(size_t) l] = spareRow;
        }
        simd::renderPhases(lanes, batchLength);
        for (int l = 0; l < count; ++l)
            engines[(size_t) slotOf[(size_t) l]]->phasor.setPos(lanes.base[(size_t) l]);
        count = 0;
    };

    for (int j = from; j < to; ++j)
    {
        const int n = plans[(size_t) j].n;
        if (!on[(size_t) j] || n <= 0)
            continue;
        auto& phasor = engines[(size_t) j]->phasor;
        if (phasor.isOneShot())
        {
            // Never set by the slots; the phasor's own form keeps its meaning.
            float* channel[] = {phaseRows[j]};
            ModBlock row(channel, 1, (size_t) n);
            phasor.process(row, n);
            continue;
        }
        if (count > 0 && n != batchLength)
            flush();
        batchLength = n;
        const float inc = phasor.beginExternalCall(n);
        lanes.base[(size_t) count] = phasor.getCurPhasePos();
        lanes.inc[(size_t) count] = inc;
        lanes.offset[(size_t) count] = phasor.getPhaseOffset();
        lanes.rows[(size_t) count] = phaseRows[j];
        slotOf[(size_t) count] = j;
        if (++count == simd::lanes)
            flush();
    }
    flush();
}

void ModSlotRenderer::shapeSlot(LfoSahEngine2& e, int j, LfoData::ModUnitData& rec) noexcept
{
    const auto& s = settings[(size_t) j];
    const auto& plan = plans[(size_t) j];
    const int n = plan.n;
    const float* phase = phaseRows[j];
    float* y = valueRows[j];

    if (s.mode == LfoSahEngine2::sampleHoldMode)
    {
        e.sampleHoldValues(y, rec, plan.knobs, n);
        return;
    }

    const int wave = s.mode == LfoSahEngine2::lfoMode ? s.waveform : e.probWave;
    if (wave == zuWavetableHandler::square)
        simd::renderSquareOnce(phase, y, n);
    else
        simd::renderWaveform(wave, phase, y, n);
    if (s.mode == LfoSahEngine2::probabilityMode)
        e.drawProbabilityWave(phase, y, rec, n,
                              [this](int next, float inc, float offset, float* tail, int count)
                              {
                                  for (int i = 0; i < count; ++i)
                                      spareRow[i] = frac((float) i * inc + offset);
                                  simd::renderWaveform(next, spareRow, spareRow, count);
                                  std::copy(spareRow, spareRow + count, tail);
                              });

    if (s.invert)
        simd::invert(y, n);
    if (s.squared)
        simd::square(y, n);
    if (s.saturated)
        simd::saturate(y, n);
    if (2.0f * plan.knobs.kos != 1.0f)
        simd::add(y, 2.0f * plan.knobs.kos - 1.0f, n);
}

void ModSlotRenderer::runSlides(int from, int to, const SlotFlags& on, Engines& engines) noexcept
{
    simd::SlideLanes lanes;
    std::array<int, simd::lanes> slotOf{};
    int count = 0;
    int batchLength = 0;
    const auto flush = [&]
    {
        if (count == 0)
            return;
        for (int l = count; l < simd::lanes; ++l)
        {
            lanes.state[(size_t) l] = 0.0f;
            lanes.rise[(size_t) l] = lanes.rise[0];
            lanes.fall[(size_t) l] = lanes.fall[0];
            lanes.rows[(size_t) l] = spareRow;
        }
        simd::runSlides(lanes, batchLength);
        for (int l = 0; l < count; ++l)
        {
            auto& slide = engines[(size_t) slotOf[(size_t) l]]->slide;
            slide.setState(lanes.state[(size_t) l], 0);
            slide.flushNearZero();
        }
        count = 0;
    };

    for (int j = from; j < to; ++j)
    {
        const int n = plans[(size_t) j].n;
        if (!on[(size_t) j] || n <= 0)
            continue;
        auto& slide = engines[(size_t) j]->slide;
        const float smoothing = plans[(size_t) j].knobs.ksm;
        if (!(smoothing > 0.0f))
        {
            // Slewing starts from 0 when smoothing is turned on again.
            slide.setState(0.0f, 0);
            slide.setState(0.0f, 1);
            continue;
        }
        if (count > 0 && n != batchLength)
            flush();
        batchLength = n;
        const float seconds = slideSeconds(smoothing);
        slide.setSlideUp(seconds);
        slide.setSlideDown(seconds);
        lanes.state[(size_t) count] = slide.getState(0);
        lanes.rise[(size_t) count] = slide.getRiseCoefficient();
        lanes.fall[(size_t) count] = slide.getFallCoefficient();
        lanes.rows[(size_t) count] = valueRows[j];
        slotOf[(size_t) count] = j;
        if (++count == simd::lanes)
            flush();
    }
    flush();
}

void ModSlotRenderer::finishSlot(LfoSahEngine2& e, int j, LfoData::ModUnitData& rec, const ModBlock& whole, float* out,
                                 int blockLength) noexcept
{
    const auto& s = settings[(size_t) j];
    const int n = plans[(size_t) j].n;
    const float* y = valueRows[j];
    if (s.mode == LfoSahEngine2::sampleHoldMode)
    {
        simd::copyInto(y, out, n);
        e.publishSampleHold(out, rec, n);
        return;
    }
    // The level reads its sources now, in slot order: lower slots of this
    // run have written their channels, higher ones not yet.
    const float level = modulatedKnob(*scurve, whole, rec.klv, defaultLevel, blockLength);
    if (s.bipolar)
    {
        simd::finishInto(y, out, 0.5f, level, -0.5f, 0.5f, n);
        rec.dispValue = out[0] + 0.5f;
    }
    else
    {
        simd::finishInto(y, out, 0.0f, level, 0.0f, 1.0f, n);
        rec.dispValue = out[0];
    }
}
