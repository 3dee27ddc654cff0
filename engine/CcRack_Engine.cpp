// SPDX-License-Identifier: GPL-3.0-or-later
#include "CcRack_Engine.h"

#include "CcOutput.h"
#include "ZuConvert.h"

#include <cmath>

CcRack_Engine::CcRack_Engine(MirabelGlobalData& global, CtrCcRackData& rack, ScaleData& scale, ChordData& chord,
                             LfoData& lfo, const Scurve& depthCurve, const DispShareData& displayTables, int type,
                             int index, int id)
    : SeqEngineBase(global, scale, chord, lfo, depthCurve, displayTables, type, index, id), rackData(rack)
{
    // Every knob starts at -1 rather than 0, so the first block it is on sends its value, even
    // when that value is 0.
    forgetSentValues();
}

CcRack_Engine::~CcRack_Engine() = default;

void CcRack_Engine::prepare(const juce::dsp::ProcessSpec& newSpec)
{
    prepareRackUnit(newSpec);
    // A new spec makes every knob send its value again.
    forgetSentValues();
}

void CcRack_Engine::reset()
{
    baseReset();
    // After the base reset, every knob sends its value again on the next block it is on.
    forgetSentValues();
}

void CcRack_Engine::restoreNewState() noexcept
{
    restoreConstructionState();
    forgetSentValues();
}

void CcRack_Engine::handleParamModKnobVal(ModBlock& modBlock, float& value, const MyParam<float>& kval, int samplePos,
                                          int numSamples)
{
    // A non-finite value counts as 0 before modulation is added; the result is then kept to 0..1,
    // whatever the modulation sum.
    if (!std::isfinite(value))
        value = 0.0f;
    if (kval.modActive)
        value += modulationSum(modBlock, kval, 2, modReadPosition(samplePos, numSamples));
    value = juce::jlimit(0.0f, 1.0f, value);
}

void CcRack_Engine::beginBlock(UnitBlockContext& block, ModSlotGroup* slots)
{
    processModEngine(block.modBlock, (float) block.ppq, block.playing, block.wrapSample, block.nearLoopEnd,
                     block.numSamples, slots);
}

void CcRack_Engine::processBlock(UnitBlockContext& block)
{
    // If the unit handler has not already begun this block with shared slots, the modulation is
    // rendered here, with null slots.
    if (!takeBegunBlock())
        beginBlock(block, nullptr);
    auto& unit = rackData.units[(size_t) unitIndex];
    auto& modBlock = block.modBlock;
    const int numSamples = block.numSamples;

    unitOn = unit.pwr;
    // The exchange takes a resend request once and clears it, so one request makes each knob send
    // once.
    if (unit.resendRequest.exchange(false))
        forgetSentValues();
    // While the rack is off, nothing is remembered, so turning it back on makes every knob send
    // its current value.
    if (!unitOn)
    {
        forgetSentValues();
        return;
    }

    // The request comes from the block's list at the slot for this rack's unit id.
    takeSnapshotRequest(
        block.snapshotRequests[(size_t) zu::units::requestIndexOf(zu::units::unitIdOf(zu::units::ccRack, unitIndex))],
        unit.pendingSnapshot, unit.currentSnapshot);
    // On a reset block every knob forgets and none sends (see the check below), so the values go
    // out on the next block.
    if (resetThisBlock)
        forgetSentValues();

    // Each field of a knob is read once a block, where it is used.
    const auto& snap = unit.snaps[(size_t) zu::clampInt(snapIndex, 0, SeqDataBase::numSnapshots - 1)];

    for (int k = 0; k < numKnobs; ++k)
    {
        const auto& knob = snap.knobs[(size_t) k];
        const int controller = zu::ccoutput::controllerOfMenuValue(knob.ktarcc);
        if (!knob.kpwr || controller < 0 || block.midiMute)
        {
            // A knob that is off, has no controller, or is muted forgets its value, so it sends
            // again when it comes back.
            lastSent[(size_t) k] = -1;
            continue;
        }
        // The rack sets no step position: the first sub-block stands for all.
        if (numSamples < 1)
            continue;

        const int channel = zu::ccoutput::channelOf(knob.kch, globalData.gch.load());
        float value = knob.kval.value;
        handleParamModKnobVal(modBlock, value, knob.kval, stepSamplePos, numSamples);
        const int out = zu::ccoutput::scaledValue(value, knob.kmin, knob.kmax);
        // A knob sends only when its 7-bit value differs from the last one it sent, always at
        // sample 0 of the block: for example, 64 last block and 64 now sends nothing.
        if (out != lastSent[(size_t) k] && !resetThisBlock)
        {
            lastSent[(size_t) k] = out;
            zu::ccoutput::send(block, juce::MidiMessage::controllerEvent(channel, controller, out), 0,
                               zu::ccoutput::laneTargetOfRack(unitIndex));
        }
    }
}
