// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelTreeCompare.h"
#include "ZuParamTrees.h"
#include "ZuStateText.h"
#include "ZuTextBounds.h"

#include <cmath>

namespace zutest
{
// Reads the unit's snapshot-selection parameter through kindSnapParamIndex[kind][index] and turns
// the float into an int with zu::toIntSaturating.
int snapshotParameter(ZumiraboxAudioProcessor& p, int kind, int index)
{
    float v = 0.0f;
    p.getValueFromValueTree(v, p.kindSnapParamIndex[kind][index]);
    return zu::toIntSaturating(v);
}

namespace
{
using zu::units::firstIdOfKind;
using zu::units::unitsOfKind;

// Field by field: copies of these records carry padding bytes that differ
// between builds, so their bytes cannot be compared.
template <class T> bool same(T a, T b)
{
    // Floats count as equal when both are NaN; a != a holds only for NaN, so identical records
    // holding NaN still compare the same.
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (a != a && b != b);
    else
        return a == b;
}
// Atomic fields are compared by their loaded values, each passed on to the plain overload.
template <class T> bool same(const ZuAtomic<T>& a, const ZuAtomic<T>& b)
{
    return same(a.load(), b.load());
}

// A parameter matches only when its value, both modulation sources, both depths and modActive all
// match.
template <class P> bool sameParam(const P& a, const P& b)
{
    return same(a.value, b.value) && same(a.modSource[0], b.modSource[0]) && same(a.modSource[1], b.modSource[1]) &&
           same(a.modDepth[0], b.modDepth[0]) && same(a.modDepth[1], b.modDepth[1]) && same(a.modActive, b.modActive);
}

// These clock fields belong to the shared SeqClockFields base, so each sequencer kind's comparison
// starts with them.
bool sameClock(const SeqDataBase::SeqClockFields& a, const SeqDataBase::SeqClockFields& b)
{
    return same(a.rst, b.rst) && same(a.csync, b.csync) && same(a.fclk, b.fclk) && same(a.clktyp, b.clktyp) &&
           sameParam(a.dir, b.dir) && sameParam(a.strt, b.strt) && sameParam(a.size, b.size) &&
           sameParam(a.sclk, b.sclk);
}

// Only a's size is walked and b is indexed with the same i, so b must hold at least as many steps
// as a.
template <class Steps, class SameStep> bool sameSteps(const Steps& a, const Steps& b, SameStep&& sameStep)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameStep(a[i], b[i]))
            return false;
    return true;
}

bool sameFields(const CtrPtchSqData::SnapData& a, const CtrPtchSqData::SnapData& b)
{
    return sameClock(a, b) && same(a.relmode, b.relmode) && sameParam(a.relbn, b.relbn) && sameParam(a.goct, b.goct) &&
           sameParam(a.tp, b.tp) &&
           sameSteps(a.steps, b.steps,
                     [](const auto& x, const auto& y)
                     {
                         return sameParam(x.pch, y.pch) && sameParam(x.relpch, y.relpch) && sameParam(x.oct, y.oct) &&
                                sameParam(x.vel, y.vel) && sameParam(x.gate, y.gate) && sameParam(x.prob, y.prob) &&
                                sameParam(x.slr, y.slr) && sameParam(x.spwr, y.spwr);
                     });
}

bool sameFields(const CtrPrmSqData::SnapData& a, const CtrPrmSqData::SnapData& b)
{
    // Every target entry is checked before the clock and steps.
    for (size_t t = 0; t < a.tar.size(); ++t)
        if (!same(a.tar[t], b.tar[t]))
            return false;
    return sameClock(a, b) && sameSteps(a.steps, b.steps,
                                        [](const auto& x, const auto& y)
                                        {
                                            return sameParam(x.sval, y.sval) && same(x.emenu, y.emenu) &&
                                                   sameParam(x.prob, y.prob) && sameParam(x.spwr, y.spwr);
                                        });
}

bool sameFields(const CtrCcSqData::SnapData& a, const CtrCcSqData::SnapData& b)
{
    return sameClock(a, b) && same(a.tarcc, b.tarcc) && same(a.omin, b.omin) && same(a.omax, b.omax) &&
           sameSteps(a.steps, b.steps,
                     [](const auto& x, const auto& y)
                     { return sameParam(x.sval, y.sval) && sameParam(x.prob, y.prob) && sameParam(x.spwr, y.spwr); });
}

bool sameFields(const CtrOctSqData::SnapData& a, const CtrOctSqData::SnapData& b)
{
    return sameClock(a, b) && sameSteps(a.steps, b.steps,
                                        [](const auto& x, const auto& y)
                                        {
                                            return sameParam(x.stp, y.stp) && sameParam(x.soct, y.soct) &&
                                                   sameParam(x.prob, y.prob) && sameParam(x.spwr, y.spwr);
                                        });
}

bool sameFields(const CtrCcRackData::SnapData& a, const CtrCcRackData::SnapData& b)
{
    return sameSteps(a.knobs, b.knobs,
                     [](const auto& x, const auto& y)
                     {
                         return same(x.kpwr, y.kpwr) && same(x.ktarcc, y.ktarcc) && same(x.kch, y.kch) &&
                                same(x.kmin, y.kmin) && same(x.kmax, y.kmax) && sameParam(x.kval, y.kval);
                     });
}

// The tree values of a modulation slot (its outputs and flags are not).
bool sameSlot(const LfoData::ModUnitData& a, const LfoData::ModUnitData& b)
{
    bool equal = a.pwr == b.pwr && a.engn == b.engn && a.bsahm == b.bsahm && a.bwf == b.bwf && a.bbi == b.bbi &&
                 a.csync == b.csync && a.clktyp == b.clktyp && a.bphi == b.bphi && a.bexp == b.bexp &&
                 a.bsat == b.bsat && sameParam(a.ksr, b.ksr) && sameParam(a.kfr, b.kfr) && sameParam(a.kph, b.kph) &&
                 sameParam(a.kos, b.kos) && sameParam(a.ksm, b.ksm) && sameParam(a.klv, b.klv);
    // The prb entries are compared one by one through their loaded values; the loop keeps going
    // but cannot turn equal back to true.
    for (size_t w = 0; w < a.prb.size(); ++w)
        equal = equal && a.prb[w].load() == b.prb[w].load();
    return equal;
}

// What the trees say a unit's snapshot holds: the live trees for the snapshot
// its parameter names, the stored snapshot, or the trees' defaults.
juce::ValueTree unitSnapshotSaid(ZumiraboxAudioProcessor& p, int kind, int index, int s)
{
    const auto name = zu::units::nodeName(kind, index);
    // Only the snapshot the parameter currently selects is held in the live seqmain node; any
    // other snapshot comes from snapTree, where s is 0-based and the child name 1-based, so s 0
    // reads "snap1".
    if (s == snapshotParameter(p, kind, index))
        return p.paramTree.getChildWithName("seqmain").getChildWithName(name).createCopy();
    const auto unit = p.snapTree.getChildWithName(name);
    const auto stored = unit.getChildWithName("snap" + juce::String(s + 1));
    // A stored snapshot with no properties is replaced by the unit's snapdef child.
    return (stored.getNumProperties() > 0 ? stored : unit.getChildWithName("snapdef")).createCopy();
}

juce::ValueTree slotSaid(ZumiraboxAudioProcessor& p, int kind, int index, int s, int k)
{
    juce::ValueTree bare("slot");
    if (s == snapshotParameter(p, kind, index))
    {
        const auto live = p.paramTree.getChildWithName("modmain")
                              .getChildWithName(zu::units::modNodeName(kind, index))
                              .getChildWithName("mod" + juce::String(k));
        // The first seven characters of each live property name are dropped before the value is
        // copied into the bare "slot" tree.
        for (int i = 0; i < live.getNumProperties(); ++i)
            bare.setProperty(live.getPropertyName(i).toString().substring(7), live.getProperty(live.getPropertyName(i)),
                             nullptr);
        return bare;
    }
    // Stored modulation snapshots sit under modsnapmain per unit and snapshot; an empty one falls
    // back to the shared moddef node.
    const auto modSnaps = p.snapTree.getChildWithName("modsnapmain");
    const auto stored = modSnaps.getChildWithName(zu::units::modSnapNodeName(kind, index))
                            .getChildWithName("snap" + juce::String(s + 1))
                            .getChildWithName("unit" + juce::String(k));
    return (stored.getNumProperties() > 0 ? stored : modSnaps.getChildWithName("moddef")).createCopy();
}

// Whether a unit is among those compared: every unit, or the one unit id only.
bool compared(int kind, int index, int onlyUnit)
{
    // An onlyUnit of 0 selects every unit; otherwise only the unit whose unitIdOf equals onlyUnit
    // is selected.
    return onlyUnit == 0 || zu::units::unitIdOf(kind, index) == onlyUnit;
}

// Loads what the trees say into fresh models with the models' own loaders and
// compares every snapshot; returns the first difference, empty when none.
template <class Model> std::string compareUnitModel(ZumiraboxAudioProcessor& p, Model& live, int kind, int onlyUnit)
{
    // The fresh model gets its parameter map before it loads, and it is loaded by the model's own
    // code, so the test checks the loaders and the trees together.
    auto fresh = std::make_unique<Model>();
    fresh->createParamMap();
    juce::ValueTree said("snapmain");
    // Every unit of the kind gets a node, even when it is not compared and so stays empty; the
    // tree therefore always has unitsOfKind children in index order.
    for (int index = 0; index < unitsOfKind[(size_t) kind]; ++index)
    {
        juce::ValueTree unit(zu::units::nodeName(kind, index));
        for (int s = 0; s < 8 && compared(kind, index, onlyUnit); ++s)
        {
            auto snap = unitSnapshotSaid(p, kind, index, s);
            juce::ValueTree named("snap" + juce::String(s + 1));
            named.copyPropertiesFrom(snap, nullptr);
            unit.appendChild(named, nullptr);
        }
        said.appendChild(unit, nullptr);
    }
    // The CtrOctSqData loader takes only the tree, while the other models also take the unit
    // count.
    if constexpr (std::is_same_v<Model, CtrOctSqData>)
        fresh->setSnapshotStatesFromValueTree(said);
    else
        fresh->setSnapshotStatesFromValueTree(said, unitsOfKind[(size_t) kind]);

    for (int index = 0; index < unitsOfKind[(size_t) kind]; ++index)
        for (int s = 0; s < 8 && compared(kind, index, onlyUnit); ++s)
            if (!sameFields(live.units[(size_t) index].snaps[(size_t) s],
                            fresh->units[(size_t) index].snaps[(size_t) s]))
                return "unit " + std::to_string(firstIdOfKind[(size_t) kind] + index) + " snapshot " +
                       std::to_string(s);
    return {};
}

std::string compareSlots(ZumiraboxAudioProcessor& p, int onlyUnit)
{
    // This LfoData is used only to load trees into a separate SnapData; its own state is never
    // compared.
    auto reader = std::make_unique<LfoData>();
    for (int kind = 0; kind < 5; ++kind)
        for (int index = 0; index < unitsOfKind[(size_t) kind]; ++index)
        {
            if (!compared(kind, index, onlyUnit))
                continue;
            // Slot storage in lfoData is addressed by a flat unit number from unitFromKindIndex,
            // which the message shows as unit + 1.
            const int unit = LfoData::unitFromKindIndex(kind, index);
            for (int s = 0; s < 8; ++s)
            {
                juce::ValueTree said("snap");
                // Slots 1 to 8 are named unit1 to unit8 in the tree and end up as slots 0 to 7 of
                // the loaded SnapData.
                for (int k = 1; k <= 8; ++k)
                {
                    juce::ValueTree slot("unit" + juce::String(k));
                    slot.copyPropertiesFrom(slotSaid(p, kind, index, s, k), nullptr);
                    said.appendChild(slot, nullptr);
                }
                auto snap = std::make_unique<LfoData::SnapData>();
                reader->loadSnapDataFromVt(said, *snap);
                for (size_t k = 0; k < 8; ++k)
                    if (!sameSlot(p.lfoData.unitSnaps[(size_t) unit][(size_t) s].slots[k], snap->slots[k]))
                        return "modulation slot " + std::to_string(k + 1) + " of unit " + std::to_string(unit + 1) +
                               " snapshot " + std::to_string(s);
            }
        }
    return {};
}

// modelsAgainstTrees for every unit (onlyUnit 0) or for one unit id.
std::string compareModels(ZumiraboxAudioProcessor& p, int onlyUnit)
{
    // Before any contents are compared, each selected unit's current snapshot must equal the one
    // its parameter names.
    for (int kind = 0; kind < 5; ++kind)
        for (int index = 0; index < unitsOfKind[(size_t) kind]; ++index)
            if (compared(kind, index, onlyUnit) &&
                p.currentSnapshotOfUnit(firstIdOfKind[(size_t) kind] + index) != snapshotParameter(p, kind, index))
                return "current snapshot of unit " + std::to_string(firstIdOfKind[(size_t) kind] + index);
    // kindOf turns the unit id into its kind, so only that kind's model is rebuilt; -1 means every
    // kind.
    const int only = onlyUnit == 0 ? -1 : zu::units::kindOf(onlyUnit);
    const auto ofKind = [only](int kind) { return only < 0 || only == kind; };
    // All six comparisons in the list run before the loop starts, compareSlots included; the loop
    // returns the first non-empty text in kind order, with slots last.
    for (auto text :
         {ofKind(0) ? compareUnitModel(p, p.pitchSeqData, 0, onlyUnit) : std::string(),
          ofKind(1) ? compareUnitModel(p, p.paramSeqData, 1, onlyUnit) : std::string(),
          ofKind(2) ? compareUnitModel(p, p.ccSeqData, 2, onlyUnit) : std::string(),
          ofKind(3) ? compareUnitModel(p, p.octTpSeqData, 3, onlyUnit) : std::string(),
          ofKind(4) ? compareUnitModel(p, p.ccRackData, 4, onlyUnit) : std::string(), compareSlots(p, onlyUnit)})
        if (!text.empty())
            return text;
    return {};
}
} // namespace

// Every model snapshot of every unit equals what the trees say, and each
// unit's model plays the snapshot its parameter names.
std::string modelsAgainstTrees(ZumiraboxAudioProcessor& p)
{
    return compareModels(p, 0);
}

std::string unitModelsAgainstTrees(ZumiraboxAudioProcessor& p, int kind, int index)
{
    return compareModels(p, zu::units::unitIdOf(kind, index));
}

// Sets a random value on a random numeric property of a unit's live trees.
void randomEdit(ZumiraboxAudioProcessor& p, std::mt19937& rng)
{
    // The kind is picked from 0 to 4 and the index from that kind's units; one time in three a
    // modulation slot mod1 to mod8 is edited, otherwise the unit's seqmain node.
    const int kind = (int) (rng() % 5);
    const int index = (int) (rng() % (unsigned) unitsOfKind[(size_t) kind]);
    const auto name = zu::units::nodeName(kind, index);
    auto node = rng() % 3 == 0 ? p.paramTree.getChildWithName("modmain")
                                     .getChildWithName(zu::units::modNodeName(kind, index))
                                     .getChildWithName("mod" + juce::String(1 + rng() % 8))
                               : p.paramTree.getChildWithName("seqmain").getChildWithName(name);
    // A node with no properties, including an invalid ValueTree returned by a failed lookup, gets
    // no edit.
    if (node.getNumProperties() == 0)
        return;
    // Up to eight random property picks: ints get 0 to 3, doubles get 0.00 to 9.99 in steps of
    // 0.01, passed through float; other types are skipped, so eight misses leave the tree
    // unchanged.
    for (int tries = 0; tries < 8; ++tries)
    {
        const auto id = node.getPropertyName((int) (rng() % (unsigned) node.getNumProperties()));
        const auto& v = node.getProperty(id);
        if (v.isInt())
        {
            node.setProperty(id, (int) (rng() % 4), nullptr);
            return;
        }
        if (v.isDouble())
        {
            node.setProperty(id, (double) (float) (rng() % 1000) / 100.0, nullptr);
            return;
        }
    }
}

namespace
{
juce::ValueTree layoutOf(const juce::Identifier& type)
{
    // The layout is chosen by the tree's type, with the snap layout used for any type not matched.
    if (type == ZuParamBase::layoutMainTree().getType())
        return ZuParamBase::layoutMainTree();
    if (type == ZuParamBase::layoutParamTree().getType())
        return ZuParamBase::layoutParamTree();
    return ZuParamBase::layoutSnapTree();
}

std::string outOfBoundsIn(const juce::ValueTree& tree)
{
    return zu::unitops::findValueOutOfBounds(tree, layoutOf(tree.getType())).toStdString();
}
} // namespace

std::string valuesOutOfBounds(ZumiraboxAudioProcessor& p)
{
    // Host parameters are normalised, so each must be finite and within 0 to 1; the first one
    // outside that is reported with its index.
    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
    {
        const float value = p.getParameters()[i]->getValue();
        if (!std::isfinite(value) || value < 0.0f || value > 1.0f)
            return "host parameter " + std::to_string(i) + " is " + std::to_string(value);
    }
    // Then the three trees are checked against their layouts, and the first finding wins.
    for (const auto* tree : {&p.mainTree, &p.paramTree, &p.snapTree})
        if (auto found = outOfBoundsIn(*tree); !found.empty())
            return found;
    return {};
}

std::string valuesOutOfBounds(const char* text, size_t length)
{
    const auto document = zu::statetext::parseDocument(text, length);
    if (!document.has_value())
        return "the document does not read";
    // Root attributes are checked only for numbers that read as non-finite, with the value cut to
    // 40 characters in the message; each child tree is checked against its layout.
    for (const auto& [name, value] : document->attributes)
        if (zu::readsAsNonFiniteNumber(value))
            return "root " + name.toString().toStdString() + "=\"" + value.substring(0, 40).toStdString() + "\"";
    for (const auto& child : document->children)
        if (auto found = outOfBoundsIn(child); !found.empty())
            return found;
    return {};
}

std::string valuesOutOfBounds(const juce::MemoryBlock& chunk)
{
    // The text starts after an 8-byte header and leaves out the final byte, so its length is size
    // minus 9; a 9-byte chunk gives length 0, and anything shorter has no text.
    if (chunk.getSize() < 9)
        return "no chunk";
    return valuesOutOfBounds(static_cast<const char*>(chunk.getData()) + 8, chunk.getSize() - 9);
}
} // namespace zutest
