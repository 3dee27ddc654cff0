// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrmSEQ_Engine.h"

#include "ZuConvert.h"

#include <cmath>

PrmSEQ_Engine::PrmSEQ_Engine(MirabelGlobalData& global, CtrPrmSqData& param, ScaleData& scale, ChordData& chord,
                             LfoData& lfo, const Scurve& depthCurve, const DispShareData& displayTables, int type,
                             int index, int id)
    : SeqEngineBase(global, scale, chord, lfo, depthCurve, displayTables, type, index, id), paramData(param)
{
    // The single reserved slot lets playStepEvent's emplace_back hold one entry without allocating
    // on the audio thread.
    lastOutput.reserve(1);
}

PrmSEQ_Engine::~PrmSEQ_Engine() = default;

void PrmSEQ_Engine::prepare(const juce::dsp::ProcessSpec& newSpec)
{
    prepareClockedUnit(newSpec);
    // A new preparation starts with no held entry, so nothing from before reaches the pitch units.
    lastOutput.clear();
}

void PrmSEQ_Engine::reset()
{
    baseReset();
    lastOutput.clear();
}

void PrmSEQ_Engine::restoreNewState() noexcept
{
    restoreConstructionState();
    lastOutput.clear();
}

//==============================================================================
void PrmSEQ_Engine::prepareSeqBlockProcess(CtrPrmSqData& paramModel, const std::pair<bool, bool>& clockResetResync,
                                           int numSamples)
{
    // Unlike the octave-transpose unit, each parameter unit reads its own entry of the model,
    // chosen by unitIndex.
    auto& unit = paramModel.units[(size_t) unitIndex];

    // Everything below reads this block's copy of the snapshot.
    snapSource = &unit.snaps[(size_t) zu::clampInt(snapIndex, 0, SeqDataBase::numSnapshots - 1)];
    takeSnapshotFields(snap, *snapSource);

    const BlockSettings settings = blockSettingsOf(unit.pwr, snap);
    beginBlockSettings(settings, numSamples);

    // The unit's resync request is taken and cleared in one exchange, so it acts in one block
    // only.
    applyClockRequests(clockResetResync, unit.resyncRequest.exchange(false));
}

void PrmSEQ_Engine::beginBlock(UnitBlockContext& block, ModSlotGroup* slots)
{
    // The chainer's restart drops the held entry with the unit's step state.
    beginClockedBlock(block, slots, zu::units::unitIdOf(unitType, unitIndex), paramData.units[(size_t) unitIndex],
                      [this] { lastOutput.clear(); });
}

void PrmSEQ_Engine::processBlock(UnitBlockContext& block)
{
    if (!takeBegunBlock())
        beginBlock(block, nullptr);
    auto& modBlock = block.modBlock;
    auto& events = block.prmSqTargetEvents;
    const double ppq = block.ppq;
    const int numSamples = block.numSamples;
    prepareSeqBlockProcess(paramData, block.clockResetResync, numSamples);

    // When no step is triggered in this block, the held entry is sent again to the snapshot's
    // current targets, then the block ends.
    if (!runClockAndTrigger(modBlock, snap.sclk, block.swing, ppq, block.nearLoopEnd, block.wrapSample, numSamples))
    {
        // Between steps the held entry keeps reaching its targets while the
        // unit is on; the targets are read from this block's snapshot.
        if (unitOn && !lastOutput.empty())
            sendLastOutput(events);
        endBlock();
        return;
    }

    // When beginStep reports true, the held entry is dropped before a step is chosen.
    if (beginStep(modBlock, snap.dir, snap.strt, snap.size, ppq, numSamples))
        lastOutput.clear();
    chooseStep(modBlock, snap.dir, snap.strt, snap.size, ppq, numSamples);
    publishCurrentStep();
    takeCurrentStep(snap, snapSource);

    bool on = false;
    if (hasCurStep())
    {
        const auto& step = snap.step;
        on = step.spwr.value > 0;
        const float storedProb = step.prob.value;
        // The probability is stored as a percentage: 50 gives 0.5. A value that is not a number
        // plays the step always (1.0).
        float prob = std::isfinite(storedProb) ? storedProb * 0.01f : 1.0f;
        handleParamModStepOnOffProb(modBlock, on, step.spwr, prob, step.prob, curStep, stepSamplePos, numSamples);
    }

    // The restart length is checked before the event, so the step's event is played after any
    // restart it causes.
    checkRestartLength();
    playStepEvent(modBlock, events, on, numSamples);
    endBlock();
}

void PrmSEQ_Engine::playStepEvent(ModBlock& modBlock, PrmSqTargetEvents& events, bool stepPlays, int numSamples)
{
    // Cleared first: a step that does not play ends the previous entry instead of leaving it held.
    lastOutput.clear();
    if (!stepPlays || !unitOn || resetThisBlock || !hasCurStep())
        return;

    const auto& step = snap.step;
    const int code = step.emenu;
    // A code of 0 or below means the step carries no event.
    if (code <= 0)
        return;

    float value = step.sval.value;
    handleParamModPrmSqStepVal(modBlock, value, step.sval, stepSamplePos, numSamples);
    // A value that is not a number sends nothing: the pitch units keep their own.
    if (!std::isfinite(value))
        return;

    // For example, code 3 with value 0.7 is held as (3, 0.7) and sent now; later blocks without a
    // new step resend it.
    lastOutput.emplace_back(code, value);
    sendLastOutput(events);
    // A restart acts once, in the block of its step.
    if (code == prmSqEventCode(Restart))
        lastOutput.clear();
}

// Each pitch unit k has its own event list in events. The same entry goes to every k whose target
// flag is set in this block's snapshot.
void PrmSEQ_Engine::sendLastOutput(PrmSqTargetEvents& events) const
{
    if (lastOutput.empty())
        return;
    const auto& entry = lastOutput.front();
    for (size_t k = 0; k < events.size(); ++k)
        if (snap.tar[k])
            events[k].push_back(entry);
}
