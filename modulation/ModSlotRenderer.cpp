// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModSlotRenderer.h"

#include "MirabelGlobalData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <xmmintrin.h>

using namespace zu::lfo;

namespace
{
constexpr int firstSubBlockLength = 32;
constexpr int subBlockLength = 64;
constexpr float infinity = std::numeric_limits<float>::infinity();

// juce::jlimit's value for every input, not-a-number included, as a maximum
// and a minimum: a knob that follows another slot's output crosses its
// limits at random, and a branch there is mispredicted.
forcedinline float limited(float low, float high, float v) noexcept
{
    // maxss gives its first operand when it is greater, else the second:
    // low > v ? low : v. minss: high < v ? high : v.
    const __m128 atLeastLow = _mm_max_ss(_mm_set_ss(low), _mm_set_ss(v));
    return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(high), atLeastLow));
}

// A sub-block's samples with 128-bit stores, four registers a step: the
// compiler's own loop peels the start for alignment and steps one register
// at a time. dest may be src (in place).
forcedinline void fillRun(float* dest, float value, int count) noexcept
{
    const __m128 v = _mm_set1_ps(value);
    int i = 0;
    for (; i + 16 <= count; i += 16)
    {
        _mm_storeu_ps(dest + i, v);
        _mm_storeu_ps(dest + i + 4, v);
        _mm_storeu_ps(dest + i + 8, v);
        _mm_storeu_ps(dest + i + 12, v);
    }
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(dest + i, v);
    for (; i < count; ++i)
        dest[i] = value;
}

forcedinline void scaleRun(float* dest, const float* src, float by, int count) noexcept
{
    const __m128 v = _mm_set1_ps(by);
    int i = 0;
    for (; i + 16 <= count; i += 16)
    {
        const __m128 a = _mm_mul_ps(_mm_loadu_ps(src + i), v), b = _mm_mul_ps(_mm_loadu_ps(src + i + 4), v),
                     c = _mm_mul_ps(_mm_loadu_ps(src + i + 8), v), d = _mm_mul_ps(_mm_loadu_ps(src + i + 12), v);
        _mm_storeu_ps(dest + i, a);
        _mm_storeu_ps(dest + i + 4, b);
        _mm_storeu_ps(dest + i + 8, c);
        _mm_storeu_ps(dest + i + 12, d);
    }
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(dest + i, _mm_mul_ps(_mm_loadu_ps(src + i), v));
    for (; i < count; ++i)
        dest[i] = src[i] * by;
}
} // namespace

ModSlotRenderer::ModSlotRenderer()
{
    simd::warmUp();
    for (auto& cache : caches)
        for (auto& depths : cache.depth)
            depths.fill(std::numeric_limits<float>::quiet_NaN());
}

//==============================================================================
// Knobs and rate

// Called for every knob of every slot each block: inlined, without the call.
template <typename T>
forcedinline void ModSlotRenderer::readKnob(int j, KnobIndex index, const ZuDataModelBase::MyParam<T>& param,
                                            float fallback, int blockChannels) noexcept
{
    auto& knob = settings[(size_t) j].knobs[(size_t) index];
    knob.value = finiteOr((float) param.value, fallback);
    knob.active = param.modActive;
    knob.readsSlots = false;
    if (!knob.active)
        return;
    auto& cache = caches[(size_t) j];
    for (size_t k = 0; k < 2; ++k)
    {
        // A source that names no channel of the block, or a depth of 0 or
        // not a number, adds nothing.
        const int source = param.modSource[k];
        const float depth = param.modDepth[k];
        knob.channel[k] = -1;
        if (source <= 0 || source > blockChannels || depth == 0.0f || !std::isfinite(depth))
            continue;
        knob.channel[k] = source - 1;
        knob.readsSlots = knob.readsSlots || source <= numSlots;
        if (depth != cache.depth[(size_t) index][k])
        {
            cache.depth[(size_t) index][k] = depth;
            cache.curve[(size_t) index][k] = scurve->calcModDep(depth);
        }
        knob.curve[k] = cache.curve[(size_t) index][k];
    }
}

forcedinline float ModSlotRenderer::modulation(const KnobSpec& knob) const noexcept
{
    float m = 0.0f;
    for (size_t k = 0; k < 2; ++k)
    {
        if (knob.channel[k] < 0)
            continue;
        const float sample = whole.getChannelPointer((size_t) knob.channel[k])[readPos];
        if (std::isfinite(sample))
            m += knob.curve[k] * sample;
    }
    return limited(-knobModLimit, knobModLimit, m);
}

forcedinline float ModSlotRenderer::knobValue(const KnobSpec& knob) const noexcept
{
    if (!knob.active)
        return knob.value;
    return limited(knobFloor, knobCeiling, knob.value + modulation(knob));
}

forcedinline float ModSlotRenderer::knobValue(int j, KnobIndex index, float fixed) const noexcept
{
    const auto& s = settings[(size_t) j];
    return readsSlots(s, index) ? knobValue(s.knobs[(size_t) index]) : fixed;
}

forcedinline float ModSlotRenderer::rateOf(LfoSahEngine2& e, int j) noexcept
{
    const auto& s = settings[(size_t) j];
    const auto& knob = s.knobs[rateKnob];
    auto& cache = caches[(size_t) j];
    if (!s.synced)
    {
        const float value = knobValue(knob);
        if (value != cache.freeKnob)
        {
            cache.freeKnob = value;
            cache.freeRate = freeRateHz(e.freeRateCurve, value);
        }
        return cache.freeRate;
    }

    // A synced slot with a modulated rate runs freely; without, it is
    // locked to the host position.
    e.resyncEachBlock = !knob.active;
    int division = s.division;
    if (knob.active)
    {
        const int step = zu::toIntSaturating(std::round(13.0 * (double) modulation(knob)));
        division = juce::jlimit(0, numSyncedDivisions - 1, juce::jlimit(-1000, 1000, division) + step);
    }
    const float tempo = e.phasor.getBpm();
    if (division != cache.division || s.clockType != cache.clockType || tempo != cache.bpm)
    {
        cache.division = division;
        cache.clockType = s.clockType;
        cache.bpm = tempo;
        cache.syncedRate = std::abs(ZuKolt_ModEngineBase::getSyncedRateHz(division, s.clockType, tempo));
    }
    return cache.syncedRate;
}

forcedinline void ModSlotRenderer::parseSettings(int j, const LfoData::ModUnitData& rec, int channels,
                                                 int blockChannels) noexcept
{
    auto& s = settings[(size_t) j];
    const int engn = rec.engn;
    s.mode = engn == LfoSahEngine2::lfoMode || engn == LfoSahEngine2::probabilityMode
                 ? engn
                 : (int) LfoSahEngine2::sampleHoldMode;
    s.waveform = juce::jlimit(0, LfoData::numWaveforms - 1, (int) rec.bwf);
    s.synced = rec.csync;
    s.clockType = juce::jmax((int) rec.clktyp, 0);
    s.division = rec.ksr.value;
    s.bipolar = rec.bbi;
    s.invert = rec.bphi;
    s.squared = rec.bexp;
    s.saturated = rec.bsat;
    if (s.synced)
        readKnob(j, rateKnob, rec.ksr, (float) defaultSyncedRate, blockChannels);
    else
        readKnob(j, rateKnob, rec.kfr, defaultFreeRate, blockChannels);
    readKnob(j, phaseKnob, rec.kph, defaultPhase, blockChannels);
    readKnob(j, offsetKnob, rec.kos, defaultOffset, blockChannels);
    readKnob(j, smoothingKnob, rec.ksm, defaultSmoothing, blockChannels);
    readKnob(j, levelKnob, rec.klv, defaultLevel, blockChannels);
    s.rateActive = s.knobs[rateKnob].active;
    s.slotReaders = 0;
    for (int index = 0; index < numKnobs; ++index)
        s.slotReaders |= s.knobs[(size_t) index].readsSlots ? 1u << index : 0u;

    // The knobs whose lower sources must have played up to the read position
    // before this slot's sub-block begins.
    const auto lowerBits = [&](KnobIndex index)
    {
        const auto& knob = s.knobs[(size_t) index];
        unsigned bits = 0;
        if (knob.readsSlots)
            for (const int c : knob.channel)
                if (c >= 0 && c < j && c < channels)
                    bits |= 1u << c;
        return bits;
    };
    unsigned bits = lowerBits(rateKnob) | lowerBits(smoothingKnob);
    if (s.mode != LfoSahEngine2::sampleHoldMode)
        bits |= lowerBits(phaseKnob) | lowerBits(offsetKnob);
    s.lowerSources = bits;
}

forcedinline void ModSlotRenderer::readSettings(LfoSahEngine2& e, int j, const LfoData::ModUnitData& rec, int channels,
                                                int blockChannels, bool sourcesKept) noexcept
{
    auto& s = settings[(size_t) j];
    // What the record gives is worked out again only when it was written
    // (the count is read before the fields) or the block's channels changed.
    const uint32_t edits = rec.editCount();
    auto& source = sources[(size_t) j];
    bool kept = sourcesKept && s.kept;
    if (source.record != &rec || source.edits != edits || source.channels != channels ||
        source.blockChannels != blockChannels)
    {
        source = {&rec, edits, channels, blockChannels};
        parseSettings(j, rec, channels, blockChannels);
        kept = false;
    }

    // What reads no slot holds for the whole block: the macros do not move
    // within it. It is worked out again only when what it reads changed;
    // a knob reading a slot reads it every block. The rate's synced state
    // and tempo come first, as the slot sets them before its rate.
    const auto update = [&](KnobIndex index, float& value)
    {
        if (!kept || readsSlots(s, index))
            value = knobValue(s.knobs[(size_t) index]);
    };
    update(phaseKnob, s.fixed.kph);
    update(offsetKnob, s.fixed.kos);
    update(smoothingKnob, s.fixed.ksm);
    // A level reading a slot is read where it is applied, in slot order.
    if (!kept && !readsSlots(s, levelKnob))
        s.fixed.klv = knobValue(s.knobs[levelKnob]);
    auto& phasor = e.phasor;
    phasor.setSyncedState(s.synced ? 1.0f : 0.0f);
    // The same tempo gives the same samples per beat.
    if (bpm != phasor.getBpm())
        phasor.setBpm(bpm);
    if (!readsSlots(s, rateKnob))
    {
        // The synced rate follows the phasor's tempo as well.
        const float tempo = phasor.getBpm();
        if (kept && tempo == s.rateTempo)
            e.resyncEachBlock = s.synced ? !s.rateActive : e.resyncEachBlock;
        else
        {
            s.rate = rateOf(e, j);
            s.rateTempo = tempo;
        }
        phasor.setFrequency(s.rate);
    }
    s.kept = true;
}

forcedinline bool ModSlotRenderer::keepSources(int blockChannels) noexcept
{
    // Compared bit for bit: the same bits give the same values.
    const int count = blockChannels - numSlots;
    if (count > maxSourceChannels)
    {
        lastSourceCount = -1;
        return false;
    }
    bool same = count == lastSourceCount;
    for (int c = 0; c < count; ++c)
    {
        const auto bits = juce::readUnaligned<uint32_t>(whole.getChannelPointer((size_t) (numSlots + c)) + readPos);
        same = same && bits == lastSources[(size_t) c];
        lastSources[(size_t) c] = bits;
    }
    lastSourceCount = count;
    return same;
}

//==============================================================================
// Blocks and runs

void ModSlotRenderer::render(ModBlock& block, int n, int channels, LfoData::SnapData& snap, const SlotFlags& on,
                             Engines& engines) noexcept
{
    if (!beginBlock(block, n, channels, snap, on, engines))
        return;
    while (hasStretch())
    {
        beginStretch(nullptr);
        endStretch(nullptr);
    }
}

bool ModSlotRenderer::rendersAhead(int n, int channels, const LfoData::SnapData& snap, const SlotFlags& on,
                                   const Engines& engines) noexcept
{
    const auto readsSlot = [](const auto& param)
    {
        if (!param.modActive)
            return false;
        for (const int source : param.modSource)
            if (source >= 1 && source <= numSlots)
                return true;
        return false;
    };
    int capacity = -1;
    for (int j = 0; j < juce::jlimit(0, numSlots, channels); ++j)
    {
        if (!on[(size_t) j])
            continue;
        const auto& rec = snap[(size_t) j];
        const int slotCapacity = engines[(size_t) j]->phaseBuffer.capacity();
        if (slotCapacity < juce::jmax(1, juce::jmin(n, simd::maxSamples)) ||
            (capacity >= 0 && slotCapacity != capacity))
            return false;
        capacity = slotCapacity;
        if ((rec.csync ? readsSlot(rec.ksr) : readsSlot(rec.kfr)) || readsSlot(rec.kph) || readsSlot(rec.kos) ||
            readsSlot(rec.ksm))
            return false;
    }
    return true;
}

bool ModSlotRenderer::beginBlock(ModBlock& block, int n, int channels, LfoData::SnapData& snap, const SlotFlags& on,
                                 Engines& engines, const ModBlock* found) noexcept
{
    nextStretch = blockLength = 0;
    n = juce::jmin(n, (int) block.getNumSamples());
    channels = juce::jlimit(0, numSlots, channels);
    if (n <= 0 || channels == 0)
        return false;
    whole = block.getSubBlock(0, (size_t) n);
    // The sample the knobs read: a sub-block that holds it is cut where a
    // slot reads a lower slot of its run.
    readPos = juce::jmin(n - 1, knobReadSample);
    slotOn = on;
    bpm = (float) engines[0]->globalData.bpm.load();
    ppq = engines[0]->globalData.ppq.load();

    // A slot renders as many samples of a sub-block as its prepared size
    // allows; the slots of a host are prepared alike, else each runs alone.
    int capacity = -1;
    bool alike = true;
    const int blockChannels = (int) block.getNumChannels();
    // Compared once a block in which a slot plays; a slot that did not play
    // in the block before keeps nothing.
    bool sourcesKept = false;
    for (int j = 0; j < channels; ++j)
    {
        auto& e = *engines[(size_t) j];
        auto& s = settings[(size_t) j];
        s.runs = on[(size_t) j] && e.phaseBuffer.capacity() > 0;
        if (!s.runs)
        {
            // What it kept is not this block's when it runs again.
            s.kept = false;
            continue;
        }
        if (capacity < 0)
            sourcesKept = keepSources(blockChannels);
        alike = alike && (capacity < 0 || capacity == e.phaseBuffer.capacity());
        capacity = e.phaseBuffer.capacity();
        readSettings(e, j, snap[(size_t) j], channels, blockChannels, sourcesKept);
    }

    if (capacity < 0)
    {
        // No slot plays: the channels of those that are off are 0, the rest
        // is left as it is.
        for (int j = 0; j < channels; ++j)
            if (!on[(size_t) j])
                juce::FloatVectorOperations::clear(whole.getChannelPointer((size_t) j), n);
        return false;
    }

    if (rendersWhole(n, channels, capacity, alike))
    {
        foundBlock = found;
        if (found == nullptr)
            for (int c = 0; c < channels; ++c)
                before[(size_t) c] = whole.getChannelPointer((size_t) c)[readPos];
        stepBlock = &block;
        stepSnap = &snap;
        stepEngines = &engines;
        stepChannels = channels;
        blockLength = n;
        return true;
    }

    bool first = true;
    for (int offset = 0; offset < n;)
    {
        const int length = juce::jmin(first ? firstSubBlockLength : subBlockLength, n - offset);
        const bool holdsReadPos = offset <= readPos && readPos < offset + length;
        int from = 0;
        for (int j = 1; j < channels; ++j)
            if (!alike ||
                (holdsReadPos && settings[(size_t) j].runs && (settings[(size_t) j].lowerSources >> from) != 0))
            {
                renderRun(block, from, j, offset, length, first, snap, engines);
                from = j;
            }
        renderRun(block, from, channels, offset, length, first, snap, engines);
        offset += length;
        first = false;
    }
    return false;
}

void ModSlotRenderer::renderRun(ModBlock& block, int from, int to, int offset, int length, bool first,
                                LfoData::SnapData& snap, Engines& engines) noexcept
{
    for (int j = from; j < to; ++j)
    {
        plans[(size_t) j].n = 0;
        if (settings[(size_t) j].runs)
            beginSlot(*engines[(size_t) j], j, first, length);
    }
    runChains(from, to, engines);
    for (int j = from; j < to; ++j)
        if (plans[(size_t) j].n > 0)
            renderBeforeSlide(*engines[(size_t) j], j, snap[(size_t) j]);
    runSlides(from, to, engines, false);
    for (int j = from; j < to; ++j)
    {
        float* out = block.getChannelPointer((size_t) j) + offset;
        if (plans[(size_t) j].n > 0)
            finishSlot(engines, j, snap[(size_t) j], out);
        else if (!slotOn[(size_t) j])
            juce::FloatVectorOperations::clear(out, length);
    }
}

void ModSlotRenderer::beginSlot(LfoSahEngine2& e, int j, bool first, int length) noexcept
{
    const int n = juce::jmin(length, e.phaseBuffer.capacity(), simd::maxSamples);
    e.drawHoldoff = juce::jmax(e.drawHoldoff - n, 0);
    e.subBlockEnd = (first ? 0 : e.subBlockEnd) + n;

    const auto& s = settings[(size_t) j];
    if (readsSlots(s, rateKnob))
        e.phasor.setFrequency(rateOf(e, j));
    if (s.mode == LfoSahEngine2::lfoMode && first && e.resyncEachBlock && ppq >= 0.0)
        e.syncSyncedToHost((float) ppq, s.synced);

    auto& plan = plans[(size_t) j];
    plan.knobs.kph = knobValue(j, phaseKnob, s.fixed.kph);
    plan.knobs.kos = knobValue(j, offsetKnob, s.fixed.kos);
    plan.knobs.ksm = knobValue(j, smoothingKnob, s.fixed.ksm);
    plan.knobs.klv = knobValue(j, levelKnob, s.fixed.klv);
    e.phasor.setPhaseOffset(plan.knobs.kph);
    plan.slides = plan.knobs.ksm > 0.0f;
    plan.n = n;
}

void ModSlotRenderer::runChains(int from, int to, Engines& engines) noexcept
{
    int count = 0;
    int n = 0;
    for (int j = from; j < to; ++j)
    {
        auto& plan = plans[(size_t) j];
        if (plan.n <= 0)
            continue;
        n = plan.n;
        plan.lane = count;
        addChainLane(engines[(size_t) j]->phasor, count++, n);
    }
    runChainLanes(count, n, 0);
}

float ModSlotRenderer::addChainLane(ZuSsePhasor<float>& phasor, int lane, int n) noexcept
{
    lanePhasors[(size_t) lane] = &phasor;
    const float inc = phasor.beginExternalCall(n);
    chains.inc[(size_t) lane] = inc;
    chains.base[(size_t) lane] = phasor.getCurPhasePos();
    chains.offset[(size_t) lane] = phasor.getPhaseOffset();
    return inc;
}

void ModSlotRenderer::runChainLanes(int count, int n, int firstGroup, int endGroup) noexcept
{
    if (count == 0)
        return;
    for (int l = count; l < (count > simd::lanes ? simd::maxLanes : simd::lanes); ++l)
    {
        chains.base[(size_t) l] = 0.0f;
        chains.inc[(size_t) l] = 0.0f;
        chains.offset[(size_t) l] = 0.0f;
    }
    simd::runPhaseChains(chains, count, n, firstGroup);
    // A group's base is where the chain stood after the groups before it.
    for (int l = 0; l < count; ++l)
        lanePhasors[(size_t) l]->setPos(endGroup < 0 ? chains.base[(size_t) l]
                                                     : chains.groupBase[endGroup][(size_t) l]);
}

bool ModSlotRenderer::anyLaneGlides(int count) const noexcept
{
    bool glides = false;
    for (int l = 0; l < count; ++l)
        glides = glides || lanePhasors[(size_t) l]->isGliding();
    return glides;
}

forcedinline void ModSlotRenderer::setShaping(simd::SlotPass& pass, int j) const noexcept
{
    const auto& s = settings[(size_t) j];
    const auto& plan = plans[(size_t) j];
    pass.invert = s.invert;
    pass.square = s.squared;
    pass.saturate = s.saturated;
    // An offset of 0.5 shifts by 0: added, it changes no value.
    pass.shift = 2.0f * plan.knobs.kos - 1.0f;
}

forcedinline float ModSlotRenderer::setPolarity(simd::SlotPass& pass, int j) const noexcept
{
    // Without a branch on the slot's polarity: the slots alternate at no
    // pattern of their own. (0 - half: a low of -0 would clip to -0.)
    const float half = settings[(size_t) j].bipolar ? 0.5f : 0.0f;
    pass.bias = half;
    pass.low = 0.0f - half;
    pass.high = 1.0f - half;
    return half;
}

forcedinline void ModSlotRenderer::setPhases(simd::SlotPass& pass, int lane) const noexcept
{
    pass.chains = &chains;
    pass.lane = lane;
    pass.inc = chains.inc[(size_t) lane];
    pass.inc2 = pass.inc;
    pass.offset = chains.offset[(size_t) lane];
}

void ModSlotRenderer::renderDrawnTail(int wave, float inc, float offset, float* tail, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        spareRow[i] = frac((float) i * inc + offset);
    simd::renderWaveform(wave, spareRow, spareRow, count);
    std::copy(spareRow, spareRow + count, tail);
}

void ModSlotRenderer::renderBeforeSlide(LfoSahEngine2& e, int j, LfoData::ModUnitData& rec) noexcept
{
    const auto& s = settings[(size_t) j];
    const auto& plan = plans[(size_t) j];
    float* row = valueRows[j];
    if (s.mode == LfoSahEngine2::sampleHoldMode)
    {
        // The level and the slide follow in finishSlot, in slot order.
        Knobs unscaled = plan.knobs;
        unscaled.klv = 1.0f;
        e.sampleHoldValues(row, rec, unscaled, plan.n);
        return;
    }
    // Without a slide, the LFO mode's whole pass runs in finishSlot.
    if (s.mode == LfoSahEngine2::lfoMode && !plan.slides)
        return;

    // Passes are filled in place: a copy of one just written would read
    // its fields back before their stores have landed.
    simd::SlotPass pass;
    setPhases(pass, plan.lane);
    pass.squareOnce = true;
    pass.out = row;
    pass.n = plan.n;
    if (s.mode == LfoSahEngine2::lfoMode)
    {
        setShaping(pass, j);
        pass.wave = s.waveform;
        simd::renderSlot(pass);
        return;
    }

    // The probability mode: the playing waveform, then a new one from the
    // start of a new cycle, then the shaping.
    pass.wave = e.probWave;
    pass.phases = phaseRow;
    simd::renderSlot(pass);
    e.drawProbabilityWave(phaseRow, row, rec, plan.n,
                          [this](int next, float inc, float phaseOffset, float* tail, int count)
                          { renderDrawnTail(next, inc, phaseOffset, tail, count); });
    if (plan.slides)
    {
        simd::SlotPass shaped;
        setShaping(shaped, j);
        shaped.wave = simd::SlotPass::fromRow;
        shaped.row = row;
        shaped.out = row;
        shaped.n = plan.n;
        simd::renderSlot(shaped);
    }
}

forcedinline void ModSlotRenderer::addSlideLane(SlideSet& set, LfoSahEngine2& e, int j) noexcept
{
    const auto& plan = plans[(size_t) j];
    auto& slide = e.slide;
    if (!plan.slides)
    {
        clearSlide(slide);
        return;
    }
    setSlideTimes(slide, plan.knobs.ksm);
    const auto l = (size_t) set.count++;
    set.lanes.state[l] = slide.getState(0);
    set.lanes.rise[l] = slide.getRiseCoefficient();
    set.lanes.fall[l] = slide.getFallCoefficient();
    set.lanes.rows[l] = valueRows[j];
    set.slots[l] = j;
}

forcedinline void ModSlotRenderer::storeSlideStates(SlideSet& set, Engines& engines) noexcept
{
    for (int l = 0; l < set.count; ++l)
    {
        auto& slide = engines[(size_t) set.slots[(size_t) l]]->slide;
        slide.setState(set.lanes.state[(size_t) l], 0);
        slide.flushNearZero();
    }
    set.count = 0;
}

forcedinline void ModSlotRenderer::runSlides(int from, int to, Engines& engines, bool held, int split) noexcept
{
    int n = 0;
    slides.count = 0;
    for (int j = from; j < to; ++j)
    {
        const auto& plan = plans[(size_t) j];
        if (plan.n <= 0 || (settings[(size_t) j].mode == LfoSahEngine2::sampleHoldMode) != held)
            continue;
        if (plan.slides)
            n = plan.n;
        addSlideLane(slides, *engines[(size_t) j], j);
    }
    if (slides.count == 0)
        return;
    simd::runSlides(slides.lanes, slides.count, n, split);
    storeSlideStates(slides, engines);
}

void ModSlotRenderer::finishSlot(Engines& engines, int j, LfoData::ModUnitData& rec, float* out) noexcept
{
    auto& e = *engines[(size_t) j];
    const auto& s = settings[(size_t) j];
    const auto& plan = plans[(size_t) j];
    simd::SlotPass pass;
    setPhases(pass, plan.lane);
    pass.n = plan.n;
    pass.out = out;
    pass.finish = true;
    pass.wave = simd::SlotPass::fromRow;
    pass.row = valueRows[j];
    if (s.mode == LfoSahEngine2::sampleHoldMode)
    {
        // The level reads its sources now, in slot order (lower slots of this
        // run have written their channels, higher ones not yet), then the slide.
        const float level = knobValue(j, levelKnob, s.fixed.klv);
        if (level != 1.0f)
            juce::FloatVectorOperations::multiply(valueRows[j], level, plan.n);
        runSlides(j, j + 1, engines, true);
        pass.low = -infinity;
        pass.high = infinity;
        simd::renderSlot(pass);
        e.publishSampleHold(out, rec, plan.n);
        return;
    }

    if (!plan.slides)
    {
        setShaping(pass, j);
        if (s.mode == LfoSahEngine2::lfoMode)
        {
            pass.wave = s.waveform;
            pass.squareOnce = true;
        }
    }
    // The level reads its sources now, in slot order: lower slots of this
    // run have written their channels, higher ones not yet.
    pass.level = knobValue(j, levelKnob, s.fixed.klv);
    const float half = setPolarity(pass, j);
    simd::renderSlot(pass);
    rec.dispValue = out[0] + half;
}

//==============================================================================
// Blocks rendered whole

bool ModSlotRenderer::rendersWhole(int n, int channels, int capacity, bool alike) const noexcept
{
    // Every slot must render each sub-block in full.
    if (!alike || capacity < juce::jmin(n, simd::maxSamples))
        return false;
    for (int j = 0; j < channels; ++j)
        if (settings[(size_t) j].runs && settings[(size_t) j].lowerSources != 0)
            return false;
    return true;
}

float ModSlotRenderer::modulationBefore(const KnobSpec& knob) const noexcept
{
    float m = 0.0f;
    for (size_t k = 0; k < 2; ++k)
    {
        const int c = knob.channel[k];
        if (c < 0)
            continue;
        const float sample = c < numSlots ? before[(size_t) c] : whole.getChannelPointer((size_t) c)[readPos];
        if (std::isfinite(sample))
            m += knob.curve[k] * sample;
    }
    return limited(-knobModLimit, knobModLimit, m);
}

void ModSlotRenderer::SharedSlides::run() noexcept
{
    if (count > 0)
        simd::runSlides(lanes, count, n, split);
}

void ModSlotRenderer::beginStretch(SharedSlides* shared) noexcept
{
    // The block's stretches: 32 + 64 samples, then 64 + 64.
    firstStretch = nextStretch == 0;
    stretchLength =
        juce::jmin(blockLength - nextStretch, firstStretch ? firstSubBlockLength + subBlockLength : 2 * subBlockLength);
    if (!firstStretch)
        rereadSlotKnobs(*stepEngines, stepChannels);
    renderStretchBeforeSlides(stretchLength, stepChannels, *stepSnap, *stepEngines);
    sharedFirst = slides.count > 0 ? joinSlides(slides, shared, plans[(size_t) slides.slots[0]].n, secondStart) : -1;
}

int ModSlotRenderer::joinSlides(SlideSet& set, SharedSlides* shared, int n, int split) noexcept
{
    const bool joins = shared != nullptr && shared->count + set.count <= simd::maxSharedLanes &&
                       (shared->count == 0 || (shared->n == n && shared->split == split));
    if (!joins)
    {
        simd::runSlides(set.lanes, set.count, n, split);
        return -1;
    }
    shared->n = n;
    shared->split = split;
    const int first = shared->count;
    for (int l = 0; l < set.count; ++l)
    {
        const auto to = (size_t) (first + l);
        shared->lanes.state[to] = set.lanes.state[(size_t) l];
        shared->lanes.rise[to] = set.lanes.rise[(size_t) l];
        shared->lanes.fall[to] = set.lanes.fall[(size_t) l];
        shared->lanes.rows[to] = set.lanes.rows[(size_t) l];
    }
    shared->count += set.count;
    return first;
}

void ModSlotRenderer::takeSharedStates(SlideSet& set, const SharedSlides* shared, int first) noexcept
{
    if (first >= 0 && shared != nullptr)
        for (int l = 0; l < set.count; ++l)
            set.lanes.state[(size_t) l] = shared->lanes.state[(size_t) (first + l)];
}

void ModSlotRenderer::endStretch(const SharedSlides* shared) noexcept
{
    takeSharedStates(slides, shared, sharedFirst);
    storeSlideStates(slides, *stepEngines);
    if (foundBlock != nullptr)
    {
        // What the slots find in their channels before they play.
        for (int c = 0; c < stepChannels; ++c)
        {
            const float value = foundBlock->getChannelPointer((size_t) c)[readPos];
            before[(size_t) c] = value;
            whole.getChannelPointer((size_t) c)[readPos] = value;
        }
        foundBlock = nullptr;
    }
    tails.count = 0;
    finishStretch(*stepBlock, nextStretch, stretchLength, stepChannels, *stepSnap, *stepEngines);
    nextStretch += stretchLength;
    if (shared == nullptr)
    {
        beginTails(nullptr);
        endTails(nullptr);
    }
}

void ModSlotRenderer::beginTails(SharedSlides* shared) noexcept
{
    tailsFirst = tails.count > 0 ? joinSlides(tails, shared, stretchLength - tailStart, simd::maxBlockSamples) : -1;
}

void ModSlotRenderer::endTails(const SharedSlides* shared) noexcept
{
    if (tails.count == 0)
        return;
    takeSharedStates(tails, shared, tailsFirst);
    finishTails(*stepEngines);
}

void ModSlotRenderer::rereadSlotKnobs(Engines& engines, int channels) noexcept
{
    for (int j = 0; j < channels; ++j)
    {
        auto& s = settings[(size_t) j];
        if (!s.runs)
            continue;
        auto& e = *engines[(size_t) j];
        if (readsSlots(s, rateKnob))
            e.phasor.setFrequency(rateOf(e, j));
        s.fixed.kph = knobValue(j, phaseKnob, s.fixed.kph);
        s.fixed.kos = knobValue(j, offsetKnob, s.fixed.kos);
        s.fixed.ksm = knobValue(j, smoothingKnob, s.fixed.ksm);
        s.fixed.klv = knobValue(j, levelKnob, s.fixed.klv);
    }
}

forcedinline bool ModSlotRenderer::playsWholeWave(int j, int& wave) noexcept
{
    const auto& s = settings[(size_t) j];
    if (s.mode == LfoSahEngine2::lfoMode)
    {
        wave = s.waveform;
        return true;
    }
    if (s.mode != LfoSahEngine2::probabilityMode)
        return false;
    // Without a draw in either sub-block the probability mode plays one waveform.
    if (!rowFilled[0][(size_t) j] && !(secondStart < plans[(size_t) j].n && rowFilled[1][(size_t) j]))
    {
        wave = played[0][(size_t) j];
        return true;
    }
    renderPlayedRows(j);
    return false;
}

forcedinline void ModSlotRenderer::wholeLevels(int j, float& levelBefore, float& level) const noexcept
{
    // The level of the sub-block holding the read position reads the lower
    // slots' outputs now; a first sub-block before it read the block's start.
    const auto& s = settings[(size_t) j];
    const auto& knob = s.knobs[levelKnob];
    const bool levelReadsSlots = readsSlots(s, levelKnob);
    level = levelReadsSlots ? knobValue(knob) : s.fixed.klv;
    levelBefore = levelReadsSlots && secondStart < plans[(size_t) j].n && firstStretch
                      ? limited(knobFloor, knobCeiling, knob.value + modulationBefore(knob))
                      : level;
}

forcedinline void ModSlotRenderer::heldRows(int j, float* to, float levelBefore, float level) noexcept
{
    // Each sub-block's held values times its level; the held values need no
    // clipping. Short runs, without the set-up of a library call. Times a
    // level of 1 keeps every value: no branch on a level that follows
    // another slot's output.
    const int n = plans[(size_t) j].n;
    const float* row = valueRows[j];
    for (int sub = 0; sub < (secondStart < n ? 2 : 1); ++sub)
    {
        const int from = sub == 0 ? 0 : secondStart;
        const int count = (sub == 0 ? secondStart : n) - from;
        const float by = sub == 0 ? levelBefore : level;
        if (!rowFilled[(size_t) sub][(size_t) j])
            fillRun(to + from, heldValues[(size_t) sub][(size_t) j] * by, count);
        else
            scaleRun(to + from, row + from, by, count);
    }
}

forcedinline void ModSlotRenderer::renderShapedRow(int j) noexcept
{
    simd::SlotPass pass;
    pass.n = plans[(size_t) j].n;
    pass.out = valueRows[j];
    pass.split = secondStart < pass.n ? secondStart : simd::maxBlockSamples;
    pass.wave = simd::SlotPass::fromRow;
    pass.row = valueRows[j];
    setShaping(pass, j);
    int wave = 0;
    if (playsWholeWave(j, wave))
    {
        setWholePhases(pass, j);
        pass.wave = wave;
    }
    simd::renderSlot(pass);
}

void ModSlotRenderer::collectSlidesAhead(unsigned slots, Engines& engines) noexcept
{
    slides.count = 0;
    if (slots == 0)
        return;
    for (int j = 0; j < numSlots; ++j)
    {
        if ((slots >> j & 1u) == 0)
            continue;
        if (settings[(size_t) j].mode == LfoSahEngine2::sampleHoldMode)
        {
            float levelBefore = 1.0f, level = 1.0f;
            wholeLevels(j, levelBefore, level);
            heldRows(j, valueRows[j], levelBefore, level);
        }
        else
            renderShapedRow(j);
        addSlideLane(slides, *engines[(size_t) j], j);
    }
}

forcedinline void ModSlotRenderer::slideHeldAlone(Engines& engines, int j, float* out) noexcept
{
    auto& e = *engines[(size_t) j];
    const auto& plan = plans[(size_t) j];
    slides.count = 0;
    addSlideLane(slides, e, j);
    if (slides.count == 0)
        return;
    // The slide's rest is read by nothing before the stretch ends: it runs
    // with the other rests (from a whole group of four after the read
    // position, past the split between the sub-blocks).
    const int n = plan.n;
    const int head = readPos + 1;
    if (head >= n || head % simd::lanes != 0 || (secondStart >= head && secondStart < n))
    {
        simd::runSlides(slides.lanes, 1, n, secondStart);
        storeSlideStates(slides, engines);
        return;
    }
    simd::runSlides(slides.lanes, 1, head, secondStart);
    const float* row = valueRows[j];
    std::copy(row, row + head, out);
    tailStart = head;
    const auto t = (size_t) tails.count++;
    tails.lanes.state[t] = slides.lanes.state[0];
    tails.lanes.rise[t] = slides.lanes.rise[0];
    tails.lanes.fall[t] = slides.lanes.fall[0];
    tails.lanes.rows[t] = valueRows[j] + head;
    tails.slots[t] = j;
    tailOut[t] = out;
    slides.count = 0;
}

forcedinline float ModSlotRenderer::heldDisplay(int j, float last) const noexcept
{
    return last + (settings[(size_t) j].bipolar ? 0.5f : 0.0f) + heldJitter[(size_t) j] * 0.0000001f;
}

void ModSlotRenderer::finishTails(Engines& engines) noexcept
{
    for (int t = 0; t < tails.count; ++t)
    {
        const int j = tails.slots[(size_t) t];
        const int n = plans[(size_t) j].n;
        float* out = tailOut[(size_t) t];
        const float* row = valueRows[j];
        std::copy(row + tailStart, row + n, out + tailStart);
        (*stepSnap)[(size_t) j].dispHeldValue = heldDisplay(j, out[n - 1]);
    }
    storeSlideStates(tails, engines);
}

forcedinline void ModSlotRenderer::finishWhole(Engines& engines, int j, LfoData::ModUnitData& rec, float* out) noexcept
{
    auto& e = *engines[(size_t) j];
    const auto& s = settings[(size_t) j];
    const auto& plan = plans[(size_t) j];
    const int n = plan.n;
    const bool twoSubBlocks = secondStart < n;
    // Slid already: its row holds the slid values.
    const bool slid = (slidAhead >> j & 1u) != 0;
    float levelBefore = 1.0f, level = 1.0f;
    wholeLevels(j, levelBefore, level);

    if (s.mode == LfoSahEngine2::sampleHoldMode)
    {
        // The held values times their levels, then the slide.
        float* row = valueRows[j];
        rec.dispValue = e.phasor.getCurPhasePos();
        if (!slid)
        {
            heldRows(j, plan.slides ? row : out, levelBefore, level);
            slideHeldAlone(engines, j, out);
            if (tails.count > 0 && tails.slots[(size_t) tails.count - 1] == j)
                return;
        }
        if (plan.slides)
            std::copy(row, row + n, out);
        rec.dispHeldValue = heldDisplay(j, out[n - 1]);
        return;
    }

    simd::SlotPass pass;
    pass.n = n;
    pass.out = out;
    pass.finish = true;
    pass.split = twoSubBlocks ? secondStart : simd::maxBlockSamples;
    pass.wave = simd::SlotPass::fromRow;
    pass.row = valueRows[j];
    // A slid row is shaped already.
    int wave = 0;
    if (!slid)
    {
        setShaping(pass, j);
        if (playsWholeWave(j, wave))
        {
            setWholePhases(pass, j);
            pass.wave = wave;
        }
    }
    pass.level = levelBefore;
    pass.level2 = level;
    const float half = setPolarity(pass, j);
    simd::renderSlot(pass);
    rec.dispValue = out[twoSubBlocks ? secondStart : 0] + half;
}

void ModSlotRenderer::renderStretchBeforeSlides(int n, int channels, LfoData::SnapData& snap, Engines& engines) noexcept
{
    // A level reading a slot reads it as the sub-block found it: before the
    // block in the first sub-block when the read position lies in the second.
    secondStart = juce::jmin(n, firstStretch ? firstSubBlockLength : subBlockLength);

    // Slots that do not run have no samples in this block's plans.
    int count = 0;
    for (int j = 0; j < channels; ++j)
    {
        if (settings[(size_t) j].runs)
            beginWholeSlot(*engines[(size_t) j], j, 0, secondStart, firstStretch, count++);
        else
            plans[(size_t) j].n = 0;
    }
    // When no slot's rate glides, each second sub-block steps by its first
    // one's increment from where the first ended: one run of the chains
    // gives both sub-blocks' phases, the same values as two runs. The run
    // keeps where each chain stood at the second sub-block only as the base
    // of a whole group there.
    const bool second = secondStart < n;
    const int secondGroup = secondStart / simd::lanes;
    const bool oneChain = n - secondStart >= simd::lanes && !anyLaneGlides(count);
    if (oneChain)
        runChainLanes(count, n, 0, secondGroup);
    else
        runChainLanes(count, secondStart, 0);
    // A slot's decisions in a sub-block need only its own phases: each slot
    // decides the first and begins the second in turn.
    const int firstEndGroup = oneChain ? secondGroup : -1;
    int lanes = 0;
    bool moved = false;
    for (int j = 0; j < channels; ++j)
        if (settings[(size_t) j].runs)
        {
            auto& e = *engines[(size_t) j];
            decideWholeSlot(e, j, snap[(size_t) j], 0, secondStart, firstEndGroup);
            if (!second)
                continue;
            if (oneChain)
                moved = continueWholeSlot(e, j, n - secondStart) | moved;
            else
                beginWholeSlot(e, j, secondStart, n - secondStart, false, lanes++);
        }
    if (oneChain && moved)
    {
        // A slot drew, which may have re-aligned its phase: the second
        // sub-block's chains start again from where each phase now stands.
        for (int l = 0; l < count; ++l)
            chains.base[(size_t) l] = lanePhasors[(size_t) l]->getCurPhasePos();
        runChainLanes(count, n - secondStart, secondGroup);
    }
    else if (oneChain)
    {
        for (int l = 0; l < count; ++l)
            lanePhasors[(size_t) l]->setPos(chains.base[(size_t) l]);
    }
    else if (second)
        runChainLanes(lanes, n - secondStart, secondGroup);

    // Each slot decides its second sub-block. An LFO or probability slot
    // that does not slide starts from 0 when its smoothing is turned on
    // again.
    for (int j = 0; j < channels; ++j)
    {
        const auto& s = settings[(size_t) j];
        auto& plan = plans[(size_t) j];
        if (!s.runs)
            continue;
        auto& e = *engines[(size_t) j];
        if (second)
            decideWholeSlot(e, j, snap[(size_t) j], secondStart, n - secondStart);
        plan.n = n;
        if (s.mode != LfoSahEngine2::sampleHoldMode && !plan.slides)
            clearSlide(e.slide);
    }

    // The slots that slide and whose slide's input is known before any slot
    // finishes (every LFO and probability slot, and a sample-and-hold slot
    // unless its level reads a slot's output of this stretch) slide side by
    // side; a sample-and-hold slot whose level reads one slides alone when
    // it finishes.
    slidAhead = 0;
    for (int j = 0; j < channels; ++j)
    {
        const auto& s = settings[(size_t) j];
        if (s.runs && plans[(size_t) j].slides &&
            (s.mode != LfoSahEngine2::sampleHoldMode || !firstStretch || !readsSlots(s, levelKnob)))
            slidAhead |= 1u << j;
    }
    collectSlidesAhead(slidAhead, engines);
}

void ModSlotRenderer::finishStretch(ModBlock& block, int start, int n, int channels, LfoData::SnapData& snap,
                                    Engines& engines) noexcept
{
    // In slot order: a level reads the lower slots' finished outputs.
    for (int j = 0; j < channels; ++j)
    {
        float* out = block.getChannelPointer((size_t) j) + start;
        if (settings[(size_t) j].runs)
            finishWhole(engines, j, snap[(size_t) j], out);
        else if (!slotOn[(size_t) j])
            juce::FloatVectorOperations::clear(out, n);
    }
}

forcedinline void ModSlotRenderer::beginWholeSlot(LfoSahEngine2& e, int j, int offset, int length, bool first,
                                                  int lane) noexcept
{
    const auto& s = settings[(size_t) j];
    e.drawHoldoff = juce::jmax(e.drawHoldoff - length, 0);
    e.subBlockEnd = (first ? 0 : e.subBlockEnd) + length;
    if (first)
    {
        // A rate reading the slot itself or a higher one reads what the
        // block found, in either sub-block.
        if (readsSlots(s, rateKnob))
            e.phasor.setFrequency(rateOf(e, j));
        if (s.mode == LfoSahEngine2::lfoMode && e.resyncEachBlock && ppq >= 0.0)
            e.syncSyncedToHost((float) ppq, s.synced);
    }
    auto& plan = plans[(size_t) j];
    plan.knobs = s.fixed;
    plan.slides = s.fixed.ksm > 0.0f;
    plan.n = length;
    plan.lane = lane;
    e.phasor.setPhaseOffset(s.fixed.kph);
    increments[offset == 0 ? 0 : 1][(size_t) j] = addChainLane(e.phasor, lane, length);
}

forcedinline void ModSlotRenderer::decideWholeSlot(LfoSahEngine2& e, int j, LfoData::ModUnitData& rec, int offset,
                                                   int length, int endGroup) noexcept
{
    const auto& s = settings[(size_t) j];
    const auto& plan = plans[(size_t) j];
    float* row = valueRows[j] + offset;
    const int sub = offset == 0 ? 0 : 1;
    rowFilled[(size_t) sub][(size_t) j] = false;
    if (s.mode == LfoSahEngine2::sampleHoldMode)
    {
        // The level and the slide follow in finishWhole; the display's
        // random value is taken now, in the order the draws take theirs.
        // A held value with no draw is one number for the sub-block.
        const float ph = e.phasor.getCurPhasePos();
        if (!(ph < e.lastSahPhase && e.drawHoldoff <= 0) && rec.bsahm == 0)
        {
            if (e.phasor.getPhaseOffset() > 0.0f)
                e.phasor.setPhaseOffset(0.0f);
            e.lastSahPhase = ph;
            heldValues[(size_t) sub][(size_t) j] = s.bipolar ? e.sahValue + -0.5f : e.sahValue;
        }
        else
        {
            Knobs unscaled = plan.knobs;
            unscaled.klv = 1.0f;
            e.sampleHoldValues(row, rec, unscaled, length);
            rowFilled[(size_t) sub][(size_t) j] = true;
        }
        heldJitter[(size_t) j] = e.random.nextFloat();
        return;
    }
    // The LFO mode's waveforms are rendered when the block is finished.
    if (s.mode == LfoSahEngine2::lfoMode)
        return;

    // The probability mode draws at most once per sub-block, when its
    // phase wrapped: only then is the sub-block rendered now.
    played[(size_t) sub][(size_t) j] = e.probWave;
    const float last = lastPhase(plan.lane, length, endGroup);
    if (!(last < e.lastProbPhase && e.drawHoldoff <= 0))
    {
        e.lastProbPhase = last;
        rec.dispWaveIndex = e.probWave;
        return;
    }
    rowFilled[(size_t) sub][(size_t) j] = true;
    simd::SlotPass pass;
    setPhases(pass, plan.lane);
    pass.firstGroup = offset / simd::lanes;
    pass.squareOnce = true;
    pass.out = row;
    pass.n = length;
    pass.wave = e.probWave;
    pass.phases = phaseRow;
    simd::renderSlot(pass);
    e.drawProbabilityWave(phaseRow, row, rec, length,
                          [this](int next, float inc, float phaseOffset, float* tail, int count)
                          { renderDrawnTail(next, inc, phaseOffset, tail, count); });
}

forcedinline float ModSlotRenderer::lastPhase(int lane, int length, int endGroup) const noexcept
{
    // As the passes compute it: the last group's base plus four increments,
    // which is where the chain ended, then the offset, its fraction taken by
    // truncation.
    const int rest = length % simd::lanes;
    if (rest > 0)
        return chains.tail[lane][rest - 1];
    // A run over both sub-blocks ended later: the first one ended at the
    // second one's first group.
    const float base = endGroup < 0 ? chains.base[(size_t) lane] : chains.groupBase[endGroup][(size_t) lane];
    const float ph = base + chains.offset[(size_t) lane];
    return ph - (float) (int) ph;
}

forcedinline bool ModSlotRenderer::continueWholeSlot(LfoSahEngine2& e, int j, int length) noexcept
{
    // What beginWholeSlot does for a later sub-block, less what the first
    // one left as it is: the knobs, the lane, the phase offset (which a
    // sample-and-hold slot sets to 0 again when it decides), the glide and
    // the increment. Only a draw re-aligns a phase, and a draw in the first
    // sub-block has just set the hold-off (which that sub-block had lowered
    // before).
    const bool drew = e.drawHoldoff == LfoSahEngine2::drawHoldoffSamples;
    e.drawHoldoff = juce::jmax(e.drawHoldoff - length, 0);
    e.subBlockEnd += length;
    plans[(size_t) j].n = length;
    increments[1][(size_t) j] = increments[0][(size_t) j];
    return drew;
}

void ModSlotRenderer::renderPlayedRows(int j) noexcept
{
    // The sub-blocks not rendered yet, each with its own increment.
    const int n = plans[(size_t) j].n;
    for (int sub = 0; sub < (secondStart < n ? 2 : 1); ++sub)
    {
        if (rowFilled[(size_t) sub][(size_t) j])
            continue;
        const int from = sub == 0 ? 0 : secondStart;
        simd::SlotPass pass;
        pass.chains = &chains;
        pass.lane = plans[(size_t) j].lane;
        pass.inc = increments[(size_t) sub][(size_t) j];
        pass.inc2 = pass.inc;
        pass.offset = chains.offset[(size_t) pass.lane];
        pass.firstGroup = from / simd::lanes;
        pass.squareOnce = true;
        pass.wave = played[(size_t) sub][(size_t) j];
        pass.out = valueRows[j] + from;
        pass.n = (sub == 0 ? secondStart : n) - from;
        simd::renderSlot(pass);
        rowFilled[(size_t) sub][(size_t) j] = true;
    }
}

forcedinline void ModSlotRenderer::setWholePhases(simd::SlotPass& pass, int j) const noexcept
{
    const int lane = plans[(size_t) j].lane;
    pass.chains = &chains;
    pass.lane = lane;
    pass.inc = increments[0][(size_t) j];
    pass.inc2 = increments[1][(size_t) j];
    pass.offset = chains.offset[(size_t) lane];
    pass.firstGroup = 0;
    pass.split = secondStart < plans[(size_t) j].n ? secondStart : simd::maxBlockSamples;
    // The square turns at most once in each sub-block.
    pass.squareOnce = true;
}
