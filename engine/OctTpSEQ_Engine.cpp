// SPDX-License-Identifier: GPL-3.0-or-later
#include "OctTpSEQ_Engine.h"

#include "ZuConvert.h"

#include <cmath>

namespace
{
// "soct" 0..4 is an octave shift of -2..2 octaves.
constexpr int octaveOffsetSteps = 2;
// The octave shift in semitones, from octaveOffsetSteps octaves each way: 2 × 12 gives ±24.
constexpr int maxOctaveSemitones = 24;
// The transpose is kept to one octave each way, ±12 semitones.
constexpr int maxTransposeSemitones = 12;
} // namespace

OctTpSEQ_Engine::OctTpSEQ_Engine(MirabelGlobalData& global, CtrOctSqData& octTp, ScaleData& scale, ChordData& chord,
                                 LfoData& lfo, const Scurve& depthCurve, const DispShareData& displayTables, int type,
                                 int index, int id)
    : SeqEngineBase(global, scale, chord, lfo, depthCurve, displayTables, type, index, id), octTpData(octTp)
{
}

OctTpSEQ_Engine::~OctTpSEQ_Engine() = default;

void OctTpSEQ_Engine::prepare(const juce::dsp::ProcessSpec& newSpec)
{
    prepareClockedUnit(newSpec);
    // Dropping the pair means the global octave and transpose stand until a step plays again.
    clearOutput();
}

void OctTpSEQ_Engine::reset()
{
    baseReset();
    clearOutput();
}

void OctTpSEQ_Engine::restoreNewState() noexcept
{
    restoreConstructionState();
    clearOutput();
}

void OctTpSEQ_Engine::prepareSeqBlockProcess(CtrOctSqData& model, const std::pair<bool, bool>& resetResync,
                                             int numSamples)
{
    // Reads the model's first unit only; the unit's index plays no part here.
    auto& unit = model.units[0];
    // An out-of-range snapshot index falls back to the first or last snapshot instead of reading
    // past the array.
    snapSource = &unit.snaps[(size_t) zu::clampInt(snapIndex, 0, SeqDataBase::numSnapshots - 1)];
    takeSnapshotFields(snap, *snapSource);

    beginBlockSettings(blockSettingsOf(unit.pwr, snap), numSamples);
    // Set after beginBlockSettings, so whatever it set is overridden and this unit never
    // humanizes.
    humanizeFlag = false;
    humanizeAmount = 0.0f;
    // cyclesPerBar keeps 1.0: a realignment counts one cycle per bar whatever the division.

    applyClockRequests(resetResync, unit.resyncRequest.exchange(false));
}

void OctTpSEQ_Engine::handleParamModStepOctTopVal(ModBlock& modBlock, int& stepOctave, MyParam<int> soct,
                                                  int& stepTranspose, MyParam<int> stp, int, int samplePos,
                                                  int numSamples)
{
    const int readPos = modReadPosition(samplePos, numSamples);
    if (soct.modActive)
    {
        // Each quarter of modulation is one octave, rounded half away from zero. For example, m
        // 0.25 gives 4 × 0.25 = 1, so +12, and m 0.125 gives 0.5, which rounds to 1, so +12 as
        // well. The sum is then kept to ±24.
        const float m = modulationSum(modBlock, soct, 2, readPos);
        stepOctave =
            zu::clampInt(stepOctave + 12 * roundHalfAway(4.0 * (double) m), -maxOctaveSemitones, maxOctaveSemitones);
    }
    if (stp.modActive)
    {
        const float m = modulationSum(modBlock, stp, 2, readPos);
        // Each 1/24 of modulation is one semitone. For example, m 0.25 gives +6, and the sum is
        // kept to ±12.
        stepTranspose = zu::clampInt(stepTranspose + roundHalfAway(24.0 * (double) m), -maxTransposeSemitones,
                                     maxTransposeSemitones);
    }
}

void OctTpSEQ_Engine::beginBlock(UnitBlockContext& block, ModSlotGroup* slots)
{
    // A restart from the chainer also drops the pair.
    beginClockedBlock(block, slots, zu::units::octTpUnitId, octTpData.units[0], [this] { clearOutput(); });
}

void OctTpSEQ_Engine::processBlock(UnitBlockContext& block)
{
    // If beginBlock was not already run with shared slots, it runs here with null, so the
    // modulation is rendered at once.
    if (!takeBegunBlock())
        beginBlock(block, nullptr);
    auto& modBlock = block.modBlock;
    const double ppq = block.ppq;
    const int numSamples = block.numSamples;
    prepareSeqBlockProcess(octTpData, block.clockResetResync, numSamples);
    // The global flag follows the unit's power every block, whether or not a step begins.
    globalData.octTpOn = unitOn;

    bool on = false;
    // When runSwitchedStep reports true, on tells whether the step plays; otherwise the held pair
    // is left alone while the unit is on.
    if (runSwitchedStep(modBlock, snap, snapSource, block.swing, ppq, block.nearLoopEnd, block.wrapSample, numSamples,
                        on))
    {
        if (on && unitOn && !resetThisBlock)
        {
            const auto& step = snap.step;
            // soct 0..4 becomes 12 × (soct − 2): 0 gives −24, 2 gives 0 and 4 gives +24.
            int octave = 12 * (zu::clampInt(step.soct.value, 0, 4) - octaveOffsetSteps);
            int transpose = zu::clampInt(step.stp.value, -maxTransposeSemitones, maxTransposeSemitones);
            handleParamModStepOctTopVal(modBlock, octave, step.soct, transpose, step.stp, curStep, stepSamplePos,
                                        numSamples);
            // x holds the octave and y the transpose, both in semitones, as processBlock below
            // hands them to block.octTp.
            pair = {zu::clampInt(octave, -maxOctaveSemitones, maxOctaveSemitones),
                    zu::clampInt(transpose, -maxTransposeSemitones, maxTransposeSemitones)};
            hasPair = true;
        }
        else
        {
            // A step that does not play, or a reset in this block, drops the pair.
            publishDisplay(-1);
            clearOutput();
        }
    }
    else if (!unitOn)
    {
        publishDisplay(-1);
        clearOutput();
    }
    // The block is ended before the pair is handed out, so the handed-out pair is the one settled
    // in this block.
    endBlock();

    // The pair stays in force between steps; without one the global values stand.
    if (unitOn && hasPair)
        block.octTp = pair;
}
