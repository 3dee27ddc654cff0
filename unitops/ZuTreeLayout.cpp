// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuParamTrees.h"
#include "ZuTreeProperties.h"

#include "ZuUnits.h"

#include <array>
#include <charconv>

namespace
{
// One property of a unit layout: its key after the prefix (and step number), how many companion
// pairs follow it, and its default, written as a double.
struct Entry
{
    const char* key;
    // Number of "_ms"/"_md" companion pairs; 0 gives the bare property only, 2 gives key, key_ms1,
    // key_md1, key_ms2, key_md2.
    int pairs;
    float def;
};

// Unit-level keys every sequencer kind has, then the kinds' own.
const Entry commonUnitEntries[] = {{"dir", 2, 0.0f},    {"sclk", 2, 11.0f}, {"fclk", 0, 0.3f}, {"csync", 0, 1.0f},
                                   {"clktyp", 0, 0.0f}, {"rst", 0, 0.0f},   {"strt", 2, 1.0f}, {"size", 2, 16.0f}};
// Kind-specific unit keys; the octave sequencer and the rack add none of their own.
const Entry pitchUnitEntries[] = {{"goct", 2, 0.0f}, {"tp", 2, 0.0f}, {"relmode", 0, 0.0f}, {"relbn", 2, 49.0f}};
const Entry paramUnitEntries[] = {{"tar1", 0, 1.0f}, {"tar2", 0, 0.0f}, {"tar3", 0, 0.0f}, {"tar4", 0, 0.0f}};
const Entry ccUnitEntries[] = {{"tarcc", 0, 0.0f}, {"omin", 0, 0.0f}, {"omax", 0, 127.0f}};

// Step keys, each repeated for steps 1 to numSteps as key plus number ("pch1" .. "pch32"), every
// one followed by its companions.
const Entry pitchStepEntries[] = {{"pch", 2, 0.0f},   {"slk", 0, 0.0f},   {"oct", 1, 2.0f},
                                  {"vel", 1, 100.0f}, {"gate", 1, 50.0f}, {"prob", 1, 100.0f},
                                  {"slr", 1, 0.0f},   {"spwr", 1, 1.0f},  {"relpch", 2, 0.0f}};
const Entry paramStepEntries[] = {
    {"sval", 2, 0.0f}, {"slk", 0, 0.0f}, {"prob", 1, 100.0f}, {"spwr", 1, 1.0f}, {"emenu", 0, 0.0f}};
const Entry ccStepEntries[] = {{"sval", 2, 0.0f}, {"slk", 0, 0.0f}, {"prob", 1, 100.0f}, {"spwr", 1, 1.0f}};
const Entry octStepEntries[] = {
    {"stp", 2, 0.0f}, {"soct", 1, 2.0f}, {"slk", 0, 0.0f}, {"prob", 1, 100.0f}, {"spwr", 1, 1.0f}};
// Knob keys, repeated for knobs 1 to 8 by createCcRackUnitParams.
const Entry rackKnobEntries[] = {{"kval", 2, 0.0f}, {"ktarcc", 0, 0.0f}, {"kpwr", 0, 1.0f},
                                 {"kmin", 0, 0.0f}, {"kmax", 0, 127.0f}, {"kch", 0, 0.0f}};

// A layout name made in place. Making an identifier from text costs a
// string-pool search, once per name and process; building each text through
// juce::String additions as well cost as much again.
class Name
{
public:
    // Starts with the prefix's UTF-8 bytes; every name built from it reuses them through mark()
    // and cutTo().
    explicit Name(const juce::String& prefix) { add(prefix.toRawUTF8()); }

    Name& add(const char* text)
    {
        // Text past the capacity is dropped; the jassert below catches that in debug builds.
        while (*text != 0 && length < capacity)
            chars[(size_t) length++] = *text++;
        jassert(*text == 0);
        chars[(size_t) length] = 0;
        return *this;
    }
    Name& add(int number)
    {
        char digits[16];
        // The last byte of digits is kept back for the terminator written after to_chars; any int
        // fits in the other 15.
        const auto end = std::to_chars(digits, digits + sizeof(digits) - 1, number).ptr;
        *end = 0;
        return add(digits);
    }
    // mark() and cutTo() are used in pairs: note the length, append a suffix, make the identifier,
    // then cut back so the shared stem is never rebuilt.
    int mark() const noexcept { return length; }
    void cutTo(int mark) noexcept
    {
        length = mark;
        chars[(size_t) length] = 0;
    }
    // The only step that builds an Identifier and so pays the string-pool search.
    juce::Identifier id() const { return juce::Identifier(chars.data()); }

private:
    // 63 characters plus the terminator.
    static constexpr int capacity = 63;
    std::array<char, capacity + 1> chars{};
    int length = 0;
};

// Sets name (value) and its companions name_ms1, name_md1 .. (0 each) with
// the companions' two types.
template <class Ms, class Md> void setWithCompanions(juce::ValueTree& tree, Name& name, double value, int pairs)
{
    // The base value is set before its companions, so each node holds name, name_ms1, name_md1,
    // name_ms2, ...; makeSnapDef and syncTrees rely on every node of a kind sharing that order.
    tree.setProperty(name.id(), value, nullptr);
    const int base = name.mark();
    for (int k = 1; k <= pairs; ++k)
    {
        tree.setProperty(name.add("_ms").add(k).id(), Ms(0), nullptr);
        // Cutting back to base before "_md" makes it name_md1, not name_ms1_md1.
        name.cutTo(base);
        tree.setProperty(name.add("_md").add(k).id(), Md(0), nullptr);
        name.cutTo(base);
    }
}

// Unit children: "_ms" companions are integers, "_md" companions doubles.
template <size_t N> void addUnitEntries(juce::ValueTree& tree, const juce::String& prefix, const Entry (&entries)[N])
{
    Name name(prefix);
    const int base = name.mark();
    for (const auto& e : entries)
    {
        // setWithCompanions cuts only back to the end of the key, so this cut returns the name to
        // the bare prefix for the next entry.
        setWithCompanions<int, double>(tree, name.add(e.key), (double) e.def, e.pairs);
        name.cutTo(base);
    }
}

template <size_t N>
void addNumberedEntries(juce::ValueTree& tree, const juce::String& prefix, const Entry (&entries)[N], int count)
{
    // Entries are the outer loop, so one key runs through all its steps before the next key
    // starts: pch1 .. pch32, then slk1 .. slk32.
    Name name(prefix);
    const int base = name.mark();
    for (const auto& e : entries)
        for (int n = 1; n <= count; ++n)
        {
            setWithCompanions<int, double>(tree, name.add(e.key).add(n), (double) e.def, e.pairs);
            name.cutTo(base);
        }
}

// With 32 steps a pitch unit holds 970 properties: 928 step ones, 24 common, 16 of its own, plus
// "page" and "vgp".
constexpr int numSteps = 32;

// A detached node of type "snapdef" holding unit's properties in unit's
// order. A sibling snapdef of the same kind holds as many properties, in the
// same order and of the same types, under other unit prefixes: a copy of it,
// renamed and rewritten in place, saves the search per property that
// copyPropertiesFrom makes (the node of a pitch unit holds ~1,000).
juce::ValueTree makeSnapDef(const juce::ValueTree& unit, const juce::ValueTree& sibling)
{
    // The fast path needs a sibling with as many properties; createParamTree passes only the
    // snapdef of the previous unit of the same kind, or an invalid tree for a kind's first unit.
    if (sibling.isValid() && sibling.getNumProperties() == unit.getNumProperties())
    {
        // A deep copy, so renaming and rewriting it in place leaves the sibling as it was.
        auto copy = sibling.createCopy();
        const zu::PropertiesInPlace from(unit), to(copy);
        if (from.inPlace() && to.inPlace())
        {
            for (int i = 0; i < from.size(); ++i)
            {
                // Position i of the copy takes the unit's name and value at position i, which
                // holds because units of one kind are built in the same order.
                to.rename(i, from.name(i));
                to.value(i) = from.value(i);
            }
            return copy;
        }
    }
    // Fallback when no sibling fits or either node gives no positional access: a plain copy,
    // searching for each property.
    juce::ValueTree snapDef("snapdef");
    snapDef.copyPropertiesFrom(unit, nullptr);
    return snapDef;
}
} // namespace

// Order of properties: unit keys common to every kind, the kind's own, then step keys.
void createPtchSqUnitParams(juce::ValueTree tree, const juce::String& prefix)
{
    addUnitEntries(tree, prefix, commonUnitEntries);
    addUnitEntries(tree, prefix, pitchUnitEntries);
    addNumberedEntries(tree, prefix, pitchStepEntries, numSteps);
}

void createPrmSqUnitParams(juce::ValueTree tree, const juce::String& prefix)
{
    addUnitEntries(tree, prefix, commonUnitEntries);
    addUnitEntries(tree, prefix, paramUnitEntries);
    addNumberedEntries(tree, prefix, paramStepEntries, numSteps);
}

void createCcSqUnitParams(juce::ValueTree tree, const juce::String& prefix)
{
    addUnitEntries(tree, prefix, commonUnitEntries);
    addUnitEntries(tree, prefix, ccUnitEntries);
    addNumberedEntries(tree, prefix, ccStepEntries, numSteps);
}

void createOctSqUnitParams(juce::ValueTree tree, const juce::String& prefix)
{
    addUnitEntries(tree, prefix, commonUnitEntries);
    addNumberedEntries(tree, prefix, octStepEntries, numSteps);
}

// The rack has no common unit keys: eight knobs with companions, then the texts kname1 .. kname8,
// empty.
void createCcRackUnitParams(juce::ValueTree tree, const juce::String& prefix)
{
    addNumberedEntries(tree, prefix, rackKnobEntries, 8);
    for (int n = 1; n <= 8; ++n)
        tree.setProperty(prefix + "kname" + juce::String(n), juce::String(), nullptr);
}

void createModUnitParams(juce::ValueTree tree, int kindIndex, int unitIndex, int slotIndex)
{
    // zuBareSlotKind gives an empty prefix, as the "moddef" node of modsnapmain needs.
    Name name(kindIndex != zuBareSlotKind ? zu::units::slotPrefix(kindIndex, unitIndex, slotIndex) : juce::String());
    const int base = name.mark();
    auto set = [&tree, &name, base](const char* key, const juce::var& value)
    {
        tree.setProperty(name.add(key).id(), value, nullptr);
        name.cutTo(base);
    };

    // Nine integer properties, each 0.
    for (auto* key : {"bbi", "bphi", "bexp", "bsat", "csync", "clktyp", "bwf", "bsahm", "engn"})
        set(key, 0);
    set("pwr", slotIndex <= 1 ? 1 : 0);

    // Slot companions have the opposite types from those of unit children.
    const Entry knobs[] = {{"ksr", 2, 8.0f}, {"kfr", 2, 0.5f}, {"kph", 2, 0.0f},
                           {"kos", 2, 0.5f}, {"ksm", 2, 0.0f}, {"klv", 2, 1.0f}};
    // Here "_ms" companions are doubles and "_md" ones ints: ksr gives ksr 8.0, ksr_ms1 0.0,
    // ksr_md1 0, ksr_ms2 0.0, ksr_md2 0.
    for (const auto& e : knobs)
    {
        setWithCompanions<double, int>(tree, name.add(e.key), (double) e.def, e.pairs);
        name.cutTo(base);
    }
    for (int n = 1; n <= 8; ++n)
    {
        // prb1 is 1.0 and prb2 .. prb8 are 0.0.
        tree.setProperty(name.add("prb").add(n).id(), n == 1 ? 1.0 : 0.0, nullptr);
        name.cutTo(base);
    }
}

namespace zu::unitops
{
// A function static, so the table is built on first call and shared afterwards.
const std::vector<ParamDefault>& paramTreeDefaults()
{
    // Built once, on first use, on the message thread.
    static const std::vector<ParamDefault> table = []
    {
        std::vector<ParamDefault> t;
        auto add = [&t](const juce::String& id, const juce::var& value, bool kept = false) {
            t.push_back({id, value, kept});
        };

        // Must stay the first entry: resetParamTreeDefaults treats table.front() as the preset
        // name and writes it last.
        add("presetname", "Preset");
        // Chord slots, slot by slot.
        for (int n = 1; n <= 12; ++n)
        {
            const auto sn = juce::String(n);
            add("p9_chord_type" + sn, 1.0);
            // The root defaults to its slot number as an int (slot 5 gets 5), unlike the doubles
            // beside it; value types matter to equalsWithSameType.
            add("p9_chord_root" + sn, n);
            add("p9_chord_inv" + sn, 1.0);
            add("p9_chord_custom" + sn, 0);
            for (int m = 1; m <= 5; ++m)
                add("p9_chord" + sn + "_cn" + juce::String(m), 1.0);
        }
        add("scale_type1_presetname", "Preset", true);
        for (int k = 1; k <= 7; ++k)
            add("p8_scale_type1_wkey" + juce::String(k), 1);
        for (int k = 1; k <= 5; ++k)
            add("p8_scale_type1_bkey" + juce::String(k), 1);
        // The channel and scale locks are kept on reset, like the scale preset name.
        add("p0_midichlock", 0, true);
        add("p0_scalelock", 0, true);
        add("p0_chrpwr", 0);
        add("p0_chrsize", 4);
        add("p0_chrspd", 4);
        add("p0_chrtrksel", 0);
        // Chainer steps, track by track.
        for (int t8 = 1; t8 <= 8; ++t8)
            for (int s = 1; s <= 16; ++s)
                add("p0_chrt" + juce::String(t8) + "stp" + juce::String(s), 0);
        // One chainer target per unit, numbered from 1 to numUnits.
        for (int u = 1; u <= zu::units::numUnits; ++u)
            add("p0_chrtar" + juce::String(u), 0);
        return t;
    }();
    return table;
}

void resetParamTreeDefaults(juce::ValueTree& paramTree)
{
    const auto& table = paramTreeDefaults();
    // Writes every entry not kept on reset except the first; an entry with the preset name's id
    // would be skipped here too.
    for (const auto& d : table)
        if (!d.keptOnReset && d.id != table.front().id)
            paramTree.setProperty(d.id, d.value, nullptr);
    // The preset name goes last, after every value it names.
    paramTree.setProperty(table.front().id, table.front().value, nullptr);
}

void createParamTree(juce::ValueTree& paramTree, juce::ValueTree& snapTree)
{
    // Precondition: a valid "param" node with no properties; listeners see its own properties set
    // one by one, while each child is built detached and arrives with a single append.
    jassert(paramTree.isValid() && paramTree.getNumProperties() == 0);

    juce::ValueTree modMain("modmain");
    juce::ValueTree seqMain("seqmain");
    snapTree = juce::ValueTree("snapmain");

    // The properties of "param" itself reach the processor's listener as they are set.
    for (const auto& d : paramTreeDefaults())
        paramTree.setProperty(d.id, d.value, nullptr);

    using Builder = void (*)(juce::ValueTree, const juce::String&);
    // Indexed by kind number, so the order of this array must follow the kinds' numbering in
    // zu::units.
    static constexpr Builder builders[] = {createPtchSqUnitParams, createPrmSqUnitParams, createCcSqUnitParams,
                                           createOctSqUnitParams, createCcRackUnitParams};
    using namespace zu::units;

    for (int kind = 0; kind < numKinds; ++kind)
    {
        // Reset for each kind, so makeSnapDef only ever copies a snapdef of the same kind.
        juce::ValueTree previousSnapDef;
        for (int u = 0; u < unitsOfKind[(size_t) kind]; ++u)
        {
            const auto prefix = unitPrefix(kind, u);
            juce::ValueTree unit(nodeName(kind, u));
            // "page" and "vgp" come before the builder's keys, and every unit of a kind gets the
            // same ones, so property counts of siblings stay equal.
            if (kind != ccRack)
                unit.setProperty(prefix + "page", 0.0, nullptr);
            if (kind == pitch)
                unit.setProperty(prefix + "vgp", 0.0, nullptr);
            builders[kind](unit, prefix);
            seqMain.appendChild(unit, nullptr);

            // Per unit: its defaults ("snapdef"), then numSnapshots empty snapshot nodes, empty
            // meaning never stored.
            juce::ValueTree unitSnap(unit.getType());
            auto snapDef = makeSnapDef(unit, previousSnapDef);
            previousSnapDef = snapDef;
            unitSnap.appendChild(snapDef, nullptr);
            for (int s = 0; s < numSnapshots; ++s)
                unitSnap.appendChild(juce::ValueTree(snapNodeName(s)), nullptr);
            snapTree.appendChild(unitSnap, nullptr);
        }
        // Modulation units of a kind are built after all its sequencer units, each with a tab
        // value and numSlots slots.
        for (int u = 0; u < unitsOfKind[(size_t) kind]; ++u)
        {
            juce::ValueTree unitMod(modNodeName(kind, u));
            unitMod.setProperty(modAreaPrefix(kind, u) + "tab", 0.0, nullptr);
            for (int s = 0; s < numSlots; ++s)
            {
                juce::ValueTree slot(slotNodeName(s));
                createModUnitParams(slot, kind, u, s);
                unitMod.appendChild(slot, nullptr);
            }
            modMain.appendChild(unitMod, nullptr);
        }
    }

    paramTree.appendChild(seqMain, nullptr);
    paramTree.appendChild(modMain, nullptr);

    juce::ValueTree other("otherparams");
    other.setProperty("p0_recleng", 1, nullptr);
    for (int t = 1; t <= 4; ++t)
        for (int u = 1; u <= 10; ++u)
            other.setProperty("p0_rectrk" + juce::String(t) + "tarunit" + juce::String(u), u == t ? 1 : 0, nullptr);
    paramTree.appendChild(other, nullptr);

    // Holds moddef with bare keys, then per unit id 1 .. numUnits its snapshots, each with
    // numSlots empty stored-slot nodes.
    juce::ValueTree modSnapMain("modsnapmain");
    juce::ValueTree modDef("moddef");
    createModUnitParams(modDef, zuBareSlotKind, 0, 0);
    modSnapMain.appendChild(modDef, nullptr);
    for (int id = 1; id <= numUnits; ++id)
    {
        juce::ValueTree seqMod(modSnapNodeName(id));
        for (int s = 0; s < numSnapshots; ++s)
        {
            juce::ValueTree snap(snapNodeName(s));
            for (int m = 0; m < numSlots; ++m)
                snap.appendChild(juce::ValueTree(storedSlotNodeName(m)), nullptr);
            seqMod.appendChild(snap, nullptr);
        }
        modSnapMain.appendChild(seqMod, nullptr);
    }
    snapTree.appendChild(modSnapMain, nullptr);
}

void syncTrees(const juce::ValueTree& source, juce::ValueTree& destination)
{
    if (!source.isValid() || !destination.isValid())
        return;

    // The trees share their property order, so a source property is almost
    // always found at its own position without a search; an equal value (same
    // type, as JUCE compares) is skipped, and a changed one is written in
    // place and announced, as setProperty would after searching again. The
    // listeners told may change either tree, so both are looked at anew then.
    zu::PropertiesInPlace from(source), to(destination);
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        // Holds the name only when read by index from the tree, so that key below refers to
        // something that outlives this step.
        const auto name = from.inPlace() ? juce::Identifier() : source.getPropertyName(i);
        const auto& key = from.inPlace() ? from.name(i) : name;
        const auto* value = from.inPlace() ? &from.value(i) : source.getPropertyPointer(key);
        // Uses the destination's property at the same position when its name matches, else looks
        // it up by name; a property destination lacks gives nullptr and is skipped.
        auto* current = to.inPlace() && i < to.size() && to.name(i) == key
                            ? &to.value(i)
                            : const_cast<juce::var*>(destination.getPropertyPointer(key));
        if (value != nullptr && current != nullptr && !current->equalsWithSameType(*value))
        {
            // Copied because key may point into source's storage, which the listeners told next
            // may change.
            const auto changed = key;
            *current = *value;
            destination.sendPropertyChangeMessage(changed);
            // Both views are taken anew, since a listener may have added, removed or reordered
            // properties of either tree.
            from = zu::PropertiesInPlace(source);
            to = zu::PropertiesInPlace(destination);
        }
    }

    for (int i = 0; i < source.getNumChildren(); ++i)
    {
        const auto child = source.getChild(i);
        // Matches the first destination child of that type; a source child with no match is
        // skipped, and duplicate source children all sync into that first one.
        auto match = destination.getChildWithName(child.getType());
        if (match.isValid())
            syncTrees(child, match);
    }
}

// Syncs fresh defaults onto the existing slots instead of replacing them, so listeners on the
// slots stay attached and hear only values that change; a slot missing here is skipped.
void initModUnit(juce::ValueTree& unitModTree, int kindIndex, int unitIndex)
{
    unitModTree.setProperty(zu::units::modAreaPrefix(kindIndex, unitIndex) + "tab", 0, nullptr);

    for (int s = 0; s < zu::units::numSlots; ++s)
    {
        juce::ValueTree fresh(zu::units::slotNodeName(s));
        createModUnitParams(fresh, kindIndex, unitIndex, s);
        auto slot = unitModTree.getChildWithName(fresh.getType());
        if (slot.isValid())
            syncTrees(fresh, slot);
    }
}

namespace
{
struct StartTrees
{
    // "param" is typed here; createParamTree fills it and assigns snap.
    juce::ValueTree param{"param"}, snap;
};

// Built once per process, on first use (a function's static is initialised
// once, whichever thread comes first), detached, and never changed
// afterwards, so that any thread may read them.
const StartTrees& startTrees()
{
    // A static's initialisation runs once even when threads call concurrently, and the trees are
    // not changed afterwards.
    static const StartTrees trees = []
    {
        StartTrees t;
        createParamTree(t.param, t.snap);
        return t;
    }();
    return trees;
}
} // namespace

// A reference into the process-wide tree; the caller copies it before editing.
const juce::ValueTree& startParamTree()
{
    return startTrees().param;
}

const juce::ValueTree& startSnapTree()
{
    return startTrees().snap;
}
} // namespace zu::unitops
