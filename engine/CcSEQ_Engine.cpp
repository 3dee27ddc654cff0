// SPDX-License-Identifier: GPL-3.0-or-later
#include "CcSEQ_Engine.h"

#include "CcOutput.h"
#include "ZuConvert.h"

#include <cmath>

CcSEQ_Engine::CcSEQ_Engine(MirabelGlobalData& global, CtrCcSqData& cc, ScaleData& scale, ChordData& chord, LfoData& lfo,
                           const Scurve& depthCurve, const DispShareData& displayTables, int type, int index, int id)
    : SeqEngineBase(global, scale, chord, lfo, depthCurve, displayTables, type, index, id), ccData(cc)
{
}

CcSEQ_Engine::~CcSEQ_Engine() = default;

void CcSEQ_Engine::prepare(const juce::dsp::ProcessSpec& newSpec)
{
    // Unlike the rack, this unit has a clock and steps, so it is prepared as a clocked unit.
    prepareClockedUnit(newSpec);
}

void CcSEQ_Engine::reset()
{
    baseReset();
}

int CcSEQ_Engine::targetController(int tarcc) noexcept
{
    return zu::ccoutput::controllerOfMenuValue(tarcc);
}

void CcSEQ_Engine::prepareSeqBlockProcess(CtrCcSqData& model, const std::pair<bool, bool>& resetResync, int numSamples)
{
    auto& unit = model.units[(size_t) unitIndex];
    // The snapshot index is clamped to the stored snapshots; snapSource is kept so that the
    // switched step can read the stored snapshot as well as snap.
    snapSource = &unit.snaps[(size_t) zu::clampInt(snapIndex, 0, SeqDataBase::numSnapshots - 1)];
    // Snap is filled from the stored snapshot here, and the rest of the block reads snap.
    takeSnapshotFields(snap, *snapSource);

    beginBlockSettings(blockSettingsOf(unit.pwr, snap), numSamples);

    // The exchange consumes the unit's resync request once, together with the block's reset and
    // resync flags.
    applyClockRequests(resetResync, unit.resyncRequest.exchange(false));
}

void CcSEQ_Engine::handleParamModStepCcVal(ModBlock& modBlock, float& value, MyParam<float> step, int, int samplePos,
                                           int numSamples)
{
    if (!std::isfinite(value))
        value = 0.0f;
    if (step.modActive)
        value += modulationSum(modBlock, step, 2, modReadPosition(samplePos, numSamples));
    value = juce::jlimit(0.0f, 1.0f, value);
}

void CcSEQ_Engine::beginBlock(UnitBlockContext& block, ModSlotGroup* slots)
{
    // The empty callback adds no work of its own to the clocked start.
    beginClockedBlock(block, slots, zu::units::unitIdOf(unitType, unitIndex), ccData.units[(size_t) unitIndex], [] {});
}

void CcSEQ_Engine::processBlock(UnitBlockContext& block)
{
    if (!takeBegunBlock())
        beginBlock(block, nullptr);
    auto& modBlock = block.modBlock;
    const double ppq = block.ppq;
    const int numSamples = block.numSamples;
    // This call must come before runSwitchedStep, because it sets snap and snapSource and applies
    // the clock requests.
    prepareSeqBlockProcess(ccData, block.clockResetResync, numSamples);

    bool on = false;
    // A step is sent only if it ran and is on, and the unit is on, not muted and not resetting
    // this block.
    if (runSwitchedStep(modBlock, snap, snapSource, block.swing, ppq, block.nearLoopEnd, block.wrapSample, numSamples,
                        on) &&
        on && unitOn && !block.midiMute && !resetThisBlock)
        sendStep(block);
    endBlock();
}

void CcSEQ_Engine::sendStep(UnitBlockContext& block)
{
    const int controller = targetController(snap.tarcc);
    // A menu value with no controller (negative) sends nothing.
    if (controller < 0)
        return;

    const int numSamples = block.numSamples;
    // The message's sample position is kept inside the block: with 256 samples, a step position of
    // 300 becomes 255; with 0 samples, it becomes 0.
    const int samplePos = juce::jlimit(0, juce::jmax(numSamples - 1, 0), stepSamplePos);
    const auto& step = snap.step;
    float value = step.sval.value;
    handleParamModStepCcVal(block.modBlock, value, step.sval, 0, stepSamplePos, numSamples);

    const float lo = snap.omin;
    const float hi = snap.omax;
    const int out = zu::ccoutput::scaledValue(value, lo, hi);
    // The channel comes from the unit's own channel and the global channel together.
    const int channel = zu::ccoutput::channelOf(ccData.units[(size_t) unitIndex].ch.load(), globalData.gch.load());
    zu::ccoutput::send(block, juce::MidiMessage::controllerEvent(channel, controller, out), samplePos,
                       zu::ccoutput::laneTargetOfCcUnit(unitIndex));
}
