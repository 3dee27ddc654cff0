// SPDX-License-Identifier: GPL-3.0-or-later
#include "LfoSahEngine2.h"

#include "MirabelGlobalData.h"
#include "ZuConvert.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace zu::lfo;

// Each weight starts at 50, so until the record's weights are first read, the probability mode
// draws every waveform with equal chance.
LfoSahEngine2::LfoSahEngine2(MirabelGlobalData& global, int slot) : ZuKolt_ModEngineBase(global, slot)
{
    weights.fill(50);
}

LfoSahEngine2::~LfoSahEngine2() = default;

// The spec is kept for the sample rate that sets the sample-and-hold glide length. That glide
// starts at 1 ms (48 samples at 48 kHz) until a draw sets it to one cycle. reset() comes last, so
// the phasor and the draw state start from the prepared values.
void LfoSahEngine2::prepare(const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    phaseBuffer.prepare(newSpec.maximumBlockSize);

    phasor.prepare(newSpec);
    phasor.setSyncedState(0.0f);
    slide.prepare(newSpec);
    sahSmoother.reset((int) std::floor(0.001 * newSpec.sampleRate));
    reset();
}

void LfoSahEngine2::reset()
{
    phasor.reset();
    // At 1, any first end phase below 1 reads as a wrap, so the probability mode draws a waveform
    // in the first sub-block; with drawHoldoff at 0, nothing holds that draw back.
    lastProbPhase = 1.0f;
    drawHoldoff = 0;
}

void LfoSahEngine2::restoreConstructionState() noexcept
{
    // The phasor and slide become default-constructed ones, while spec, phaseBuffer, scurve and
    // random keep their state, so the buffer's storage stays.
    phasor = ZuSsePhasor<float>();
    sahSmoother.setCurrentAndTargetValue(0.0f);
    lastSahPhase = 0.0f;
    sahValue = 0.0f;
    resyncEachBlock = true;
    drawHoldoff = 0;
    slide = zu::zudsp::ZuSlide<float>();
    weights.fill(50);
    lastProbPhase = 1.0f;
    probWave = 0;
    subBlockEnd = 0;
}

float LfoSahEngine2::readWavetable(int waveform, float x) const noexcept
{
    // An index outside the waveforms reads the first or last table instead of going past the
    // array.
    return wavetables[(size_t) juce::jlimit(0, LfoData::numWaveforms - 1, waveform)].processSample(x);
}

float LfoSahEngine2::hostPosition() const noexcept
{
    return (float) globalData.ppq.load();
}

float LfoSahEngine2::positionAfterSubBlock() const noexcept
{
    // Example: with 24000 samples per beat (120 BPM at 48 kHz) and subBlockEnd 240, the result is
    // ppq + 0.01. A phasor without samples per beat gives ppq itself.
    const double samplesPerBeat = (double) phasor.getSamplesPerBeat();
    return (float) (globalData.ppq.load() + (samplesPerBeat > 0.0 ? subBlockEnd / samplesPerBeat : 0.0));
}

//==============================================================================
// Knob modulation

void LfoSahEngine2::handleParamMod(const ModBlock& whole, const ModUnitData& rec, float& kph, float& kos, float& ksm,
                                   float& klv, int blockLength)
{
    const auto knobs = modulatedKnobs(*scurve, whole, rec, blockLength);
    kph = knobs.kph;
    kos = knobs.kos;
    ksm = knobs.ksm;
    klv = knobs.klv;
}

void LfoSahEngine2::handleParamModRate(const ModBlock& whole, const ModUnitData& rec, int& ksr, float& kfr, bool synced,
                                       int blockLength)
{
    // Both outputs are always written; the rate that the mode does not use keeps its stored value,
    // and a free rate that is not a number becomes defaultFreeRate.
    ksr = rec.ksr.value;
    kfr = finiteOr(rec.kfr.value, defaultFreeRate);
    if (synced)
    {
        // A synced slot with a modulated rate runs freely; without, it is
        // locked to the host position.
        bool modulated = false;
        ksr = modulatedSyncedRate(*scurve, whole, rec, blockLength, modulated);
        // resyncEachBlock is also read at the draws of both random modes, so a modulated synced
        // rate stops their re-alignment to the host as well.
        resyncEachBlock = !modulated;
    }
    else
    {
        kfr = modulatedKnob(*scurve, whole, rec.kfr, defaultFreeRate, blockLength);
    }
}

//==============================================================================
// Rate and host alignment

void LfoSahEngine2::updatePhasorRate(const ModBlock& whole, const ModUnitData& rec, int blockLength)
{
    const bool synced = rec.csync;
    phasor.setSyncedState(synced ? 1.0f : 0.0f);
    phasor.setBpm((float) globalData.bpm.load());
    // These defaults are overwritten by handleParamModRate. A negative clock type counts as 0, and
    // the synced rate is made positive.
    int ksr = defaultSyncedRate;
    float kfr = defaultFreeRate;
    handleParamModRate(whole, rec, ksr, kfr, synced, blockLength);
    if (synced)
        phasor.setFrequency(std::abs(getSyncedRateHz(ksr, juce::jmax((int) rec.clktyp, 0), phasor.getBpm())));
    else
        phasor.setFrequency(freeRateHz(freeRateCurve, kfr));
}

// Unlike the modulated form, this leaves resyncEachBlock as it is; a free knob that is not a
// number still reaches defaultFreeRate inside freeRateHz.
void LfoSahEngine2::updatePhasorRate(const ModUnitData& rec)
{
    const bool synced = rec.csync;
    phasor.setSyncedState(synced ? 1.0f : 0.0f);
    phasor.setBpm((float) globalData.bpm.load());
    if (synced)
    {
        phasor.setFrequency(std::abs(getSyncedRateHz(rec.ksr.value, juce::jmax((int) rec.clktyp, 0), phasor.getBpm())));
    }
    else
    {
        phasor.setFrequency(freeRateHz(freeRateCurve, rec.kfr.value));
    }
}

void LfoSahEngine2::forceToResync(const ModUnitData& rec)
{
    // freeToo is true, so a free-running slot is also placed at the phase it would have reached
    // since position 0.
    syncToHost(hostPosition(), rec.csync, true);
}

void LfoSahEngine2::syncToHost(float ppq, bool synced, bool freeToo)
{
    if (!std::isfinite(ppq))
        return;
    // A synced slot aligns only once the phasor itself is in synced state, which updatePhasorRate
    // sets from the record.
    if (synced && phasor.getSyncedState())
    {
        phasor.syncToHost(ppq);
    }
    else if (!synced && ppq > 0.0f && freeToo)
    {
        // A free slot takes the phase it would hold had it run since position 0: cycles per
        // sample, times samples per beat, times beats, keeping the fraction. Example: 2 Hz at 48
        // kHz with 24000 samples per beat is one cycle per beat, so a host at 3.25 puts the phase
        // at 0.25.
        const float inc = phasor.getFrequency() * phasor.getInverseSampleRate();
        const double x = (double) (std::abs(hostPosition()) * inc) * (double) phasor.getSamplesPerBeat();
        if (std::isfinite(x))
            phasor.setPos((float) (x - std::floor(x)));
    }
}

//==============================================================================
// Rendering

void LfoSahEngine2::processBlock(ModBlock& whole, ModBlock& sub, ModUnitData& rec, float, bool, int, bool,
                                 bool firstSubBlock, int subLength, int blockLength)
{
    // The phase buffer bounds n too, so a sub-block longer than prepare's block size renders only
    // its first part.
    const int n = juce::jmin(subLength, (int) sub.getNumSamples(), phaseBuffer.capacity());
    // Only "has the hold-off passed" matters: stop at 0 instead of running
    // towards the int range's end.
    drawHoldoff = juce::jmax(drawHoldoff - juce::jmax(n, 0), 0);
    // The hold-off has already counted down, so it also runs out while the sub-block is empty or
    // the slot is off.
    if (n <= 0 || sub.getNumChannels() == 0)
        return;
    // Counted from the block's start: sub-blocks of 32 and 48 samples leave it at 32, then 80. It
    // advances even for a powered-off slot.
    subBlockEnd = (firstSubBlock ? 0 : subBlockEnd) + n;
    float* out = sub.getChannelPointer(0);
    // A powered-off slot outputs zeros and its phasor does not advance, so its phase stands still
    // while it is off.
    if (!rec.pwr)
    {
        juce::FloatVectorOperations::clear(out, n);
        return;
    }

    updatePhasorRate(whole, rec, blockLength);
    const int mode = rec.engn;
    // Only the LFO mode aligns at the block start, and only with an unmodulated rate and a
    // non-negative host position; free slots are not moved here. The random modes align at their
    // draws instead.
    if (mode == lfoMode && firstSubBlock && resyncEachBlock && globalData.ppq.load() >= 0.0)
        syncToHost(hostPosition(), rec.csync, false);

    // Each knob is read at one sample of whole, so it holds for the whole sub-block.
    const Knobs knobs = modulatedKnobs(*scurve, whole, rec, blockLength);

    // The offset is set before the phasor runs, so the phases written below already include it.
    phasor.setPhaseOffset(knobs.kph);
    auto phaseBlock = phaseBuffer.view(n);
    phasor.process(phaseBlock, n);
    const float* phase = phaseBuffer.channel(0);

    // Any mode value other than lfoMode and probabilityMode takes the sample-and-hold path, which
    // applies its own bipolar shift, level and slide and skips the output chain.
    if (mode == lfoMode)
        procWavetable(phase, out, rec.bwf, n);
    else if (mode == probabilityMode)
        procWavetable2(phase, out, rec, n);
    else
    {
        processSampleHold(sub, out, rec, knobs, n);
        return;
    }
    rec.dispValue = applyOutputChain(out, n, rec, knobs, satCurve, slide, sub);
}

void LfoSahEngine2::procWavetable(const float* phase, float* out, int waveform, int n) const noexcept
{
    const int w = juce::jlimit(0, LfoData::numWaveforms - 1, waveform);
    switch (w)
    {
    case zuWavetableHandler::triangle:
        for (int i = 0; i < n; ++i)
            out[i] = phase[i] <= 0.5f ? 2.0f * phase[i] : 2.0f - 2.0f * phase[i];
        break;
    case zuWavetableHandler::rampUp:
        juce::FloatVectorOperations::copy(out, phase, n);
        break;
    case zuWavetableHandler::square:
    {
        // At most one transition per sub-block.
        const bool high = phase[0] >= 0.5f;
        // Example: phases 0.4, 0.45, 0.5, 0.55 stop i at 2, giving 0, 0, 1, 1.
        int i = 1;
        while (i < n && (phase[i] >= 0.5f) == high)
            ++i;
        juce::FloatVectorOperations::fill(out, high ? 1.0f : 0.0f, i);
        if (i < n)
            juce::FloatVectorOperations::fill(out + i, high ? 0.0f : 1.0f, n - i);
        break;
    }
    default:
        for (int i = 0; i < n; ++i)
            out[i] = zuWavetableHandler::directValue(w, phase[i]);
        break;
    }
}

void LfoSahEngine2::procWavetable2(const float* phase, float* out, ModUnitData& rec, int n)
{
    // The playing waveform fills the whole sub-block first; at a new cycle, the draw overwrites
    // the samples from the cycle's start. With inc 0.01 and offset 0.2, tail[5] reads the new wave
    // at 0.25.
    procWavetable(phase, out, probWave, n);
    drawProbabilityWave(phase, out, rec, n,
                        [](int wave, float inc, float offset, float* tail, int count)
                        {
                            for (int i = 0; i < count; ++i)
                                tail[i] = zuWavetableHandler::directValue(wave, frac((float) i * inc + offset));
                        });
}

void LfoSahEngine2::processSampleHold(ModBlock& sub, float* out, ModUnitData& rec, const Knobs& knobs, int n)
{
    // out is channel 0 of sub, so the slide works on the held values in place, and the display
    // values are taken after it.
    sampleHoldValues(out, rec, knobs, n);
    runSlide(slide, sub, knobs.ksm, n);
    publishSampleHold(out, rec, n);
}

void LfoSahEngine2::sampleHoldValues(float* out, ModUnitData& rec, const Knobs& knobs, int n)
{
    // The phase offset has no effect on the timing of draws.
    if (phasor.getPhaseOffset() > 0.0f)
        phasor.setPhaseOffset(0.0f);
    const bool glide = rec.bsahm != 0;
    const float ph = phasor.getCurPhasePos();
    const float inc = phasor.getPhaseIncFactor();

    // A draw comes when the phase now stands below where the last sub-block left it (a wrap) and
    // the hold-off has run out. A wrap inside the hold-off draws nothing for that cycle, since
    // lastSahPhase moves on.
    if (ph < lastSahPhase && drawHoldoff <= 0)
    {
        const int k = drawSample(ph, inc, n);
        // Samples before k belong to the old cycle: the whole sub-block first gets the old held or
        // gliding value, then the part from k is overwritten.
        if (k > 0)
        {
            if (glide)
                sahSmoother.fill(out, 0, n);
            else
                juce::FloatVectorOperations::fill(out, sahValue, n);
        }
        sahValue = random.nextFloat();
        const float freq = phasor.getFrequency();
        // The glide lasts one cycle: 2 Hz at 48 kHz gives 24000 samples to reach the new value,
        // and a frequency of 0 gives length 0.
        const double cycle = freq > 0.0f ? spec.sampleRate / (double) freq : 0.0;
        sahSmoother.reset(juce::jmax(0, zu::toIntSaturating(std::round(cycle))));
        sahSmoother.setTargetValue(sahValue);
        if (glide)
            sahSmoother.fill(out, k, n);
        else
            juce::FloatVectorOperations::fill(out + k, sahValue, n - k);
        // Re-aligning at the end of this sub-block keeps draws on the host's grid.
        if (resyncEachBlock)
            syncToHost(positionAfterSubBlock(), rec.csync, false);
        drawHoldoff = drawHoldoffSamples;
    }
    else if (glide)
    {
        sahSmoother.fill(out, 0, n);
    }
    else
    {
        juce::FloatVectorOperations::fill(out, sahValue, n);
    }
    lastSahPhase = ph;

    // The 0..1 value moves to -0.5..0.5 before the level scales it.
    if (rec.bbi)
        juce::FloatVectorOperations::add(out, -0.5f, n);
    if (knobs.klv != 1.0f)
        juce::FloatVectorOperations::multiply(out, knobs.klv, n);
}

void LfoSahEngine2::publishSampleHold(const float* out, ModUnitData& rec, int n)
{
    // out[n - 1] needs n of at least 1, which processBlock ensures. The bipolar shift is undone
    // for display, and a random amount under 1e-7 is added.
    rec.dispHeldValue = out[n - 1] + (rec.bbi ? 0.5f : 0.0f) + random.nextFloat() * 0.0000001f;
    rec.dispValue = phasor.getCurPhasePos();
}

//==============================================================================
// Probability weights

void LfoSahEngine2::updateWeightTable(ModUnitData& rec)
{
    buildWeights(rec, weights);
}

int LfoSahEngine2::probWaveform(ModUnitData& rec)
{
    // exchange clears the flag in the same step that reads it, so a change made during the rebuild
    // sets it again and is picked up at the next draw.
    if (rec.weightsChanged.exchange(false))
        updateWeightTable(rec);
    return chooseWaveform(random, weights);
}
