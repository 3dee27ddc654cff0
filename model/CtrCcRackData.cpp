// SPDX-License-Identifier: GPL-3.0-or-later
#include "CtrCcRackData.h"

namespace
{
// The number a single character of an identifier stands for: its digit, or 0
// for anything else (also for a position outside the text).
int numberAt(const juce::String& id, int pos) noexcept
{
    if (pos < 0 || pos >= id.length())
        return 0;
    const auto c = id[pos];
    // For "kval3" read at position 4 the result is 3; a letter, an underscore or a position past
    // the end gives 0.
    return (c >= '0' && c <= '9') ? (int) (c - '0') : 0;
}

// Turns a one-based knob number into an index: 3 gives 2, 0 (a non-digit) clamps up to knob 0, and
// a number past the last knob clamps down to the last.
int knobFromNumber(int number) noexcept
{
    return zu::clampInt(number - 1, 0, CtrCcRackData::numKnobs - 1);
}

// Positions in each knob property list. loadSnapshot switches on the list position, so this order
// must match the lists the constructor fills.
enum KnobPropEntry
{
    entryKval,
    entryKtarcc,
    entryKmin,
    entryKmax,
    entryKpwr
};
} // namespace

CtrCcRackData::CtrCcRackData() : SeqDataBase(numUnits)
{
    // The number beside each key is passed to the step reader as the slot count; loadSnapshot uses
    // it only for kval.
    for (auto& list : knobPropLists)
        list = {{"kval", 2}, {"ktarcc", 0}, {"kmin", 0}, {"kmax", 0}, {"kpwr", 0}};
}

void CtrCcRackData::createParamMap()
{
    // Indices start at 1 and each addKey returns the next free one, so the order of these calls
    // fixes the numbers that the idx constants compared below must equal.
    paramMap.share(ZuKeyMap::once(
        [](ZuKeyMap::Map& map)
        {
            int i = 1;
            i = addKey(map, i, "pwr", 0);
            i = addKey(map, i, "snp", 0);
            i = addKey(map, i, "kval", 2);
            for (const char* key : {"kpwr", "ktarcc", "kmin", "kmax", "kch", "ms1", "ms2", "md1", "md2"})
                i = addKey(map, i, key, 0);
            jassert(i == numParams + 1);
        }));
}

void CtrCcRackData::setParamVal(const juce::String& id, float value)
{
    // Only two racks exist: another digit names no rack, so nothing is written.
    const int digit = unitDigitOfId(id);
    if (digit < 1 || digit > numUnits)
        return;
    const int rack = digit - 1;

    const int index = lookup(paramMap, keyFromId(id));
    // Power and snapshot are rack-wide, so they need no knob number.
    if (index == idxPwr || index == idxSnp)
    {
        setParamValAt(rack, index, value);
        return;
    }

    // A knob key carries its knob number as the last character ("kval3"); the
    // value's companions keep the map's spelling with the number after it
    // ("kval_ms13").
    const int length = id.length();
    // The knob key starts at position 6, so an id no longer than that holds no knob key and is
    // ignored.
    if (length <= 6)
        return;
    // Drops the trailing knob digit and looks up the rest as a key.
    const int knobIndex = lookup(paramMap, id.substring(6, length - 1));
    // In map order this range spans every knob key from kval to kch, so any of them goes to the
    // knob named by the last character.
    if (knobIndex >= idxKval && knobIndex <= idxKch)
    {
        setKnobParamAt(rack, knobFromNumber(numberAt(id, length - 1)), knobIndex, value);
        return;
    }

    // Otherwise a companion of a knob value as the tree names it
    // ("kval3_ms1"): the ending picks the field, the character before "_ms1"
    // the knob.
    const int ending = lookup(paramMap, id.substring(juce::jmax(6, length - 3)));
    if (ending >= idxEndingMs1 && ending <= idxEndingMd2)
        setKnobParamAt(rack, knobFromNumber(numberAt(id, length - 5)), ending, value);
}

void CtrCcRackData::setParamValAt(int rack, int index, float v)
{
    if (rack < 0 || rack >= numUnits || !std::isfinite(v))
        return;
    auto& u = units[(size_t) rack];
    switch (index)
    {
    case idxPwr:
        writePower(u, v);
        return;
    case idxSnp:
        storeCurrentSnapshot(rack, u, v);
        return;
    default:
        // An index alone carries no knob number, so knob fields reached this way always land on
        // the first knob.
        setKnobParamAt(rack, 0, index, v);
        return;
    }
}

void CtrCcRackData::setKnobParamAt(int rack, int knob, int index, float v)
{
    if (rack < 0 || rack >= numUnits || knob < 0 || knob >= numKnobs || !std::isfinite(v))
        return;
    auto& u = units[(size_t) rack];
    auto* snap = writeSnapshotOf(u);
    if (snap == nullptr)
        return; // no current snapshot to write into
    auto& k = snap->knobs[(size_t) knob];

    // The kval keys come before kpwr in the map, so the distance from idxKval picks the field of
    // the knob value.
    if (index >= idxKval && index < idxKpwr)
    {
        handleParamVals(k.kval, index - idxKval, v);
        return;
    }
    if (index >= idxEndingMs1 && index <= idxEndingMd2)
    {
        // ms1, ms2, md1 and md2 are consecutive in the map, so they go to fieldSource1 and the
        // three fields after it.
        handleParamVals(k.kval, fieldSource1 + (index - idxEndingMs1), v);
        return;
    }
    switch (index)
    {
    case idxKpwr:
        k.kpwr = zu::toFlag(v);
        // Raised after the knob changed, also when it did not: every knob of
        // the rack sends again.
        u.resendRequest = true;
        break;
    case idxKtarcc:
        // toIntSaturating keeps an out-of-range float from overflowing before the clamp; 200
        // stores maxTargetCc and -3 stores 0.
        k.ktarcc = zu::clampInt(zu::toIntSaturating(v), 0, maxTargetCc);
        break;
    case idxKmin:
        k.kmin = v;
        break;
    case idxKmax:
        k.kmax = v;
        break;
    case idxKch:
        k.kch = zu::clampInt(zu::toIntSaturating(v), 0, 16);
        break;
    default:
        break;
    }
}

// Reads one snapshot from properties named prefix + key + knob number, such as prefix + "kmax4"
// for the fourth knob. A missing property gives the default beside its read, for example 127 for
// kmax and on for kpwr.
void CtrCcRackData::loadSnapshot(const juce::ValueTree& t, const juce::String& prefix, int rack, SnapData& snap) const
{
    const auto& list = knobPropLists[(size_t) rack];
    for (size_t e = 0; e < list.size(); ++e)
    {
        const auto& [key, slots] = list[e];
        for (int n = 1; n <= numKnobs; ++n)
        {
            auto& knob = snap.knobs[(size_t) (n - 1)];
            const juce::Identifier id(prefix + key + juce::String(n));
            switch (e)
            {
            case entryKval:
                updateStepDataF(t, knob.kval, id, 0.0f, slots);
                break;
            case entryKtarcc:
                knob.ktarcc = zu::clampInt(zu::readIntProperty(t, id, 0), 0, maxTargetCc);
                break;
            case entryKmin:
                knob.kmin = zu::readFloatProperty(t, id, 0.0f);
                break;
            case entryKmax:
                knob.kmax = zu::readFloatProperty(t, id, 127.0f);
                break;
            case entryKpwr:
                knob.kpwr = zu::readFlagProperty(t, id, true);
                break;
            default:
                break;
            }
        }
    }
    // kch is not in the property lists, so it gets its own pass; a missing value reads 0.
    for (int n = 1; n <= numKnobs; ++n)
        snap.knobs[(size_t) (n - 1)].kch =
            zu::clampInt(zu::readIntProperty(t, prefix + "kch" + juce::String(n), 0), 0, 16);
}

void CtrCcRackData::setSnapshotStatesFromValueTree(juce::ValueTree tree, int rack)
{
    loadStoredSnapshots(tree, rack, units, zu::units::ccRack,
                        [this](const juce::ValueTree& stored, const juce::String& prefix, int u, SnapData& snap)
                        { loadSnapshot(stored, prefix, u, snap); });
}

void CtrCcRackData::init(int rack)
{
    initUnitOf(units, defaultUnit, rack);
}

void CtrCcRackData::snapCopyPaste(int srcUnit, int dstUnit, int srcSnap, int dstSnap)
{
    // The destination rack is asked to resend only when the copy took place.
    if (copySnapshotOf(units, srcUnit, dstUnit, srcSnap, dstSnap))
        units[(size_t) dstUnit].resendRequest = true;
}

void CtrCcRackData::loadSnapshotFromTree(const juce::ValueTree& node, int unit, int snapshot)
{
    // An out-of-range rack or snapshot leaves the data unchanged.
    if (unit < 0 || unit >= numUnits || !isSnapshotIndex(snapshot))
        return;
    loadSnapshot(node, zu::units::unitPrefix(zu::units::ccRack, unit), unit,
                 units[(size_t) unit].snaps[(size_t) snapshot]);
}
