// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterUnitHandler.h"

using zu::units::indexOf;
using zu::units::kindOf;

namespace
{
// Slot orders of the handler's walks over the engines.
constexpr std::array<int, 15> prepareOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 13};
constexpr std::array<int, 15> resetOrder{5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 1, 2, 3, 4, 13};

bool isParamUnit(int unitId) noexcept
{
    return kindOf(unitId) == zu::units::param;
}

bool isValidUnitId(int unitId) noexcept
{
    return zu::units::isUnitId(unitId);
}
} // namespace

CenterUnitHandler::CenterUnitHandler(MirabelGlobalData& global, CtrPtchSqData& pitch, CtrPrmSqData& param,
                                     CtrCcSqData& cc, CtrOctSqData& octTp, CtrCcRackData& rack, ScaleData& scale,
                                     ChordData& chord, LfoData& lfo)
    : globalData(global), pitchData(pitch), paramData(param), ccData(cc), octTpData(octTp), ccRackData(rack),
      scaleData(scale), chordData(chord), lfoData(lfo)
{
    // At most six targets per track: rebuilding the lists never allocates.
    for (auto& list : ccLaneTargets)
        list.reserve(8);

    for (int i = 0; i < numPitchUnits; ++i)
        pitchEngines[(size_t) i] = std::make_unique<PtchSEQ_Engine>(
            globalData, pitchData, scaleData, chordData, lfoData, *scurve, *dispShare, zu::units::pitch, i, i);
    for (int i = 0; i < numParamUnits; ++i)
        paramEngines[(size_t) i] =
            std::make_unique<PrmSEQ_Engine>(globalData, paramData, scaleData, chordData, lfoData, *scurve, *dispShare,
                                            zu::units::param, i, zu::units::unitNumberOf(zu::units::param, i));
    for (int i = 0; i < (int) ccEngines.size(); ++i)
        ccEngines[(size_t) i] = std::make_unique<CcSEQ_Engine>(globalData, ccData, scaleData, chordData, lfoData,
                                                               *scurve, *dispShare, zu::units::cc, i, i + 8);
    octTpEngine = std::make_unique<OctTpSEQ_Engine>(globalData, octTpData, scaleData, chordData, lfoData, *scurve,
                                                    *dispShare, zu::units::octTp, 0, 12);
    for (int i = 0; i < (int) rackEngines.size(); ++i)
        rackEngines[(size_t) i] = std::make_unique<CcRack_Engine>(globalData, ccRackData, scaleData, chordData, lfoData,
                                                                  *scurve, *dispShare, zu::units::ccRack, i, i + 13);

    // The units run one after the other, and most share a clock division.
    for (int id = 1; id <= numUnitIds; ++id)
        visitEngine(id, [this](SeqEngineBase& engine) { engine.setClockRampMemo(&clockRampMemo); });
}

template <typename Fn> void CenterUnitHandler::visitEngine(int unitId, Fn&& fn)
{
    const int index = indexOf(unitId);
    switch (kindOf(unitId))
    {
    case zu::units::pitch:
        fn(*pitchEngines[(size_t) index]);
        break;
    case zu::units::param:
        fn(*paramEngines[(size_t) index]);
        break;
    case zu::units::cc:
        fn(*ccEngines[(size_t) index]);
        break;
    case zu::units::octTp:
        fn(*octTpEngine);
        break;
    case zu::units::ccRack:
        fn(*rackEngines[(size_t) index]);
        break;
    default:
        break;
    }
}

CenterUnitHandler::~CenterUnitHandler()
{
    // Pitch, parameter, CC, racks, then the octave-transpose engine.
    for (const int id : prepareOrder)
        destroyEngine(id);
    for (auto& engine : pitchEngines)
        engine.reset();
    for (auto& engine : paramEngines)
        engine.reset();
    for (auto& engine : ccEngines)
        engine.reset();
    for (auto& engine : rackEngines)
        engine.reset();
    octTpEngine.reset();
}

//==============================================================================
// Engine slots

SeqEngineBase* CenterUnitHandler::engineObjectOf(int unitId) const noexcept
{
    SeqEngineBase* engine = nullptr;
    const_cast<CenterUnitHandler*>(this)->visitEngine(unitId, [&](SeqEngineBase& e) { engine = &e; });
    return engine;
}

bool CenterUnitHandler::hasEngine(int unitId) const noexcept
{
    return isValidUnitId(unitId) && slotInUse[(size_t) (unitId - 1)];
}

SeqEngineBase* CenterUnitHandler::getEngine(int unitId) noexcept
{
    switch (kindOf(unitId))
    {
    case zu::units::pitch:
        return getPitchEngine(unitId);
    case zu::units::param:
        return getParamEngine(unitId);
    case zu::units::cc:
        return getCcEngine(unitId);
    case zu::units::octTp:
        return getOctTpEngine();
    case zu::units::ccRack:
        return getRackEngine(unitId);
    default:
        return nullptr;
    }
}

PtchSEQ_Engine* CenterUnitHandler::getPitchEngine(int unitId) noexcept
{
    if (kindOf(unitId) != zu::units::pitch || !hasEngine(unitId))
        return nullptr;
    return pitchEngines[(size_t) indexOf(unitId)].get();
}

PrmSEQ_Engine* CenterUnitHandler::getParamEngine(int unitId) noexcept
{
    if (kindOf(unitId) != zu::units::param || !hasEngine(unitId))
        return nullptr;
    return paramEngines[(size_t) indexOf(unitId)].get();
}

OctTpSEQ_Engine* CenterUnitHandler::getOctTpEngine() noexcept
{
    return hasEngine(zu::units::octTpUnitId) ? octTpEngine.get() : nullptr;
}

CcSEQ_Engine* CenterUnitHandler::getCcEngine(int unitId) noexcept
{
    if (kindOf(unitId) != zu::units::cc || !hasEngine(unitId))
        return nullptr;
    return ccEngines[(size_t) indexOf(unitId)].get();
}

CcRack_Engine* CenterUnitHandler::getRackEngine(int unitId) noexcept
{
    if (kindOf(unitId) != zu::units::ccRack || !hasEngine(unitId))
        return nullptr;
    return rackEngines[(size_t) indexOf(unitId)].get();
}

void CenterUnitHandler::destroyEngine(int unitId) noexcept
{
    if (isValidUnitId(unitId))
        slotInUse[(size_t) (unitId - 1)] = false;
}

void CenterUnitHandler::prepareEngine(int unitId)
{
    visitEngine(unitId, [this](auto& engine) { engine.prepare(spec); });
}

void CenterUnitHandler::resetEngine(int unitId)
{
    visitEngine(unitId, [](auto& engine) { engine.reset(); });
}

void CenterUnitHandler::resyncEngine(int unitId)
{
    if (auto* engine = engineObjectOf(unitId))
        engine->setReSyncFlag();
}

void CenterUnitHandler::setEngineStartFlag(int unitId)
{
    if (auto* engine = engineObjectOf(unitId))
        engine->setStartFlag();
}

void CenterUnitHandler::clearLastOutputOf(int unitId)
{
    // A parameter unit's last event stops reaching its targets.
    if (auto* engine = getParamEngine(unitId))
        engine->clearLastOutput();
}

void CenterUnitHandler::runEngine(int unitId, BlockContext& block)
{
    visitEngine(unitId, [&block](auto& engine) { engine.processBlock(block); });
}

void CenterUnitHandler::createUnitInstance(int type, int index)
{
    // The octave-transpose engine ignores the index.
    if (!zu::units::isUnit(type, type == zu::units::octTp ? 0 : index))
        return;

    switch (type)
    {
    case zu::units::pitch:
    {
        // The slot's object becomes a new engine: as built, prepared with the
        // stored spec, with the scale table as it is now (without lowering
        // the table's change flag, which the engines already running still
        // have to see), aligned to the host position at its first step.
        auto& engine = *pitchEngines[(size_t) index];
        engine.restoreNewState();
        engine.prepare(spec);
        engine.copyScaleTableType1();
        engine.setStartFlag();
        slotInUse[(size_t) index] = true;
        break;
    }
    case zu::units::param:
    case zu::units::cc:
    case zu::units::octTp:
    case zu::units::ccRack:
    {
        // As for the pitch units: a new engine in the slot's object, prepared,
        // aligned to the host position at its first step.
        const int unitId = zu::units::unitIdOf(type, type == zu::units::octTp ? 0 : index);
        visitEngine(unitId,
                    [this](auto& engine)
                    {
                        engine.restoreNewState();
                        engine.prepare(spec);
                        engine.setStartFlag();
                    });
        slotInUse[(size_t) (unitId - 1)] = true;
        break;
    }
    default:
        break;
    }
}

//==============================================================================
void CenterUnitHandler::prepare(const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    slotChannelLength = (int) newSpec.maximumBlockSize;
    slotChannels.calloc((size_t) numUnitIds * (size_t) ModEngineHandler2::numSlots * (size_t) slotChannelLength);
    for (const int id : prepareOrder)
        if (hasEngine(id))
            prepareEngine(id);

    // The engines not in use reserve their buffers now, so that creating
    // one on the audio thread allocates nothing.
    for (const int id : prepareOrder)
        if (!hasEngine(id))
            prepareEngine(id);
}

void CenterUnitHandler::reset()
{
    for (const int id : resetOrder)
        if (hasEngine(id))
            resetEngine(id);
}

void CenterUnitHandler::forceAllToResync()
{
    for (const int id : prepareOrder)
        if (hasEngine(id))
            resyncEngine(id);
}

void CenterUnitHandler::updateScaleTableType1()
{
    // The first engine lowers the model's flag as it copies; the others copy
    // the same newest table.
    bool first = true;
    for (int id = 1; id <= numPitchUnits; ++id)
        if (auto* engine = getPitchEngine(id))
        {
            if (first)
                engine->updateScaleTableType1();
            else
                engine->copyScaleTableType1();
            first = false;
        }
}

bool CenterUnitHandler::takeUnitList() noexcept
{
    return globalData.takeCenterUnits(units);
}

void CenterUnitHandler::updateUnitStates()
{
    if (!globalData.centerUnitsChanged.load())
        return;
    // A copy that overlapped an edit leaves the flag raised: the next block reads again.
    if (!takeUnitList())
        return;
    for (const int id : units)
        if (isValidUnitId(id) && !hasEngine(id))
            createUnitInstance(kindOf(id), indexOf(id));
}

void CenterUnitHandler::checkAndDeleteInactiveUnits()
{
    if (!hasRun)
        return;
    if (!takeUnitList())
        return; // the next stopped block tries again
    hasRun = false;
    for (const int id : prepareOrder)
        if (!units.contains(id) && hasEngine(id))
            destroyEngine(id);
}

void CenterUnitHandler::updateRecTarPchSqList()
{
    for (size_t t = 0; t < ccLaneTargets.size(); ++t)
    {
        auto& list = ccLaneTargets[t];
        list.clear();
        for (int u = 5; u <= MirabelGlobalData::numRecTargets; ++u)
            if (globalData.recTargets[t][static_cast<size_t>(u - 1)].load())
                list.push_back(u - 1);
    }
}

void CenterUnitHandler::runListed(int unitId, BlockContext& block)
{
    if (lastRunOrder.count < CenterUnitList::capacity)
        lastRunOrder.ids[(size_t) lastRunOrder.count++] = unitId;
    if (hasEngine(unitId))
        runEngine(unitId, block);
    else
        globalData.centerUnitsChanged = true;
}

bool CenterUnitHandler::setUnitModBlocks(const juce::dsp::AudioBlock<float>& shared) noexcept
{
    const auto channels = shared.getNumChannels();
    const auto n = shared.getNumSamples();
    if (slotChannels == nullptr || channels > (size_t) maxModChannels || n > (size_t) slotChannelLength)
        return false;
    for (size_t u = 0; u < (size_t) numUnitIds; ++u)
    {
        auto& pointers = unitChannels[u];
        for (size_t c = 0; c < channels; ++c)
            pointers[c] =
                c < (size_t) ModEngineHandler2::numSlots
                    ? slotChannels + (u * (size_t) ModEngineHandler2::numSlots + c) * (size_t) slotChannelLength
                    : shared.getChannelPointer(c);
        unitModBlocks[u] = juce::dsp::AudioBlock<float>(pointers.data(), channels, n);
    }
    return true;
}

template <typename Fn>
void CenterUnitHandler::withUnitModBlock(int unitId, BlockContext& block, bool unitBlocks, Fn&& fn)
{
    if (!unitBlocks || !isValidUnitId(unitId))
    {
        fn();
        return;
    }
    const auto shared = block.modBlock;
    block.modBlock = unitModBlocks[(size_t) (unitId - 1)];
    fn();
    block.modBlock = shared;
}

bool CenterUnitHandler::beginUnitBlocks(const CenterUnitList& order, BlockContext& block)
{
    sharedModBlock = block.modBlock;
    if (!slotsTogether || !setUnitModBlocks(sharedModBlock))
        return false;
    // The units' slots read nothing another unit's stepping writes: the
    // snapshot requests come from the chainer, the records and flags they
    // read are the unit's own, and each unit's slots render after its own
    // snapshot request and resync as before.
    slotGroup.begin(sharedModBlock);
    for (const int id : order)
        if (hasEngine(id))
            withUnitModBlock(id, block, true,
                             [&] { visitEngine(id, [&](auto& engine) { engine.beginBlock(block, &slotGroup); }); });
    slotGroup.render();
    return true;
}

void CenterUnitHandler::processBlock(UnitBlockContext& block)
{
    if (block.recording)
        updateRecTarPchSqList();

    hasRun = true;
    lastRunOrder = {};
    updateUnitStates();

    clockResetResync = {globalData.clkReset.exchange(false), globalData.clkResync.exchange(false)};
    block.clockResetResync = clockResetResync;
    block.ccLaneTargets = &ccLaneTargets;

    // The run order. The octave-transpose unit runs first: it may replace
    // the global octave and transpose before the pitch units read them.
    CenterUnitList order;
    const auto runsNext = [&order](int id)
    {
        if (order.count < CenterUnitList::capacity)
            order.ids[(size_t) order.count++] = id;
    };
    if (units.contains(octTpUnitId))
        runsNext(octTpUnitId);
    else
    {
        if (hasEngine(octTpUnitId))
            setEngineStartFlag(octTpUnitId);
        globalData.octTpOn = false;
    }

    // An unlisted parameter unit's last event stops reaching its targets.
    for (int i = 0; i < zu::units::unitsOfKind[zu::units::param]; ++i)
    {
        const int id = zu::units::unitIdOf(zu::units::param, i);
        if (!units.contains(id) && hasEngine(id))
            clearLastOutputOf(id);
    }

    // Parameter units fill the target events that the pitch units read in this block.
    // A damaged list may name a unit twice (the list is sorted): an engine
    // still steps at most once per block.
    int previous = 0;
    for (const int id : units)
    {
        if (isParamUnit(id) && id != previous)
            runsNext(id);
        previous = id;
    }
    previous = 0;
    for (const int id : units)
    {
        if (isValidUnitId(id) && id != octTpUnitId && !isParamUnit(id) && id != previous)
            runsNext(id);
        previous = id;
    }

    // All units' modulation slots first, together, then the units in turn,
    // each reading its own slots' channels.
    const bool unitBlocks = beginUnitBlocks(order, block);
    for (const int id : order)
        withUnitModBlock(id, block, unitBlocks, [&] { runListed(id, block); });

    for (int id = 1; id <= 12; ++id)
        if (!units.contains(id) && hasEngine(id))
            setEngineStartFlag(id);
}
