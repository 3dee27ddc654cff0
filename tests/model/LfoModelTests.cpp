// SPDX-License-Identifier: GPL-3.0-or-later
// The modulation slot model: unit numbering, writes into each unit's current
// snapshot, the write rules and flags, loading snapshots, snapshot copy and
// reset, and following the unit models' current snapshots.
#include "ModelTestHelpers.h"

#include <cmath>
#include <set>
#include <thread>

namespace
{
std::string slotName(int u, int s, int k)
{
    // Slot numbers are one-based in the label, so k = 2 gives "slot3." after the unit and snapshot
    // part; that matches the "u4.s3.slot3.kfr.value" a later test expects.
    return unitName(u, s) + "slot" + std::to_string(k + 1) + ".";
}

// Every stored slot field (the display values and flags are checked on their own).
FieldList lfoFields(const LfoData& m, bool withNames = false)
{
    // Labels are only built when withNames is set; otherwise each field carries just its value,
    // which keeps the snapshots taken before and after a write cheap.
    FieldList f(withNames);
    for (int u = 0; u < LfoData::numUnits; ++u)
        for (int s = 0; s < 8; ++s)
            for (int k = 0; k < 8; ++k)
            {
                const auto& r = m.unitSnaps[(size_t) u][(size_t) s][(size_t) k];
                // Each label is a lambda that builds the name only when asked for, and the key
                // pointer is captured by value so every field keeps its own key.
                auto name = [&](const char* key) { return [&, key] { return slotName(u, s, k) + key; }; };
                // Switches are stored as 1 or 0 so that changedFields can compare every field as a
                // number.
                f.add(r.pwr ? 1.0 : 0.0, name("pwr"));
                f.add(r.engn.load(), name("engn"));
                f.add(r.bsahm.load(), name("bsahm"));
                f.add(r.bwf.load(), name("bwf"));
                f.add(r.bbi ? 1.0 : 0.0, name("bbi"));
                f.add(r.csync ? 1.0 : 0.0, name("csync"));
                f.add(r.clktyp.load(), name("clktyp"));
                f.add(r.bphi ? 1.0 : 0.0, name("bphi"));
                f.add(r.bexp ? 1.0 : 0.0, name("bexp"));
                f.add(r.bsat ? 1.0 : 0.0, name("bsat"));
                // addParam records a knob's members under suffixed names such as "kfr.value", so a
                // change to a depth or source shows up as its own field.
                f.addParam(r.ksr, name("ksr"));
                f.addParam(r.kfr, name("kfr"));
                f.addParam(r.kph, name("kph"));
                f.addParam(r.kos, name("kos"));
                f.addParam(r.ksm, name("ksm"));
                f.addParam(r.klv, name("klv"));
                // Each of the eight weights is its own field, labelled prb1 to prb8.
                for (int w = 0; w < 8; ++w)
                    f.add(r.prb[(size_t) w].load(),
                          [&, w] { return slotName(u, s, k) + "prb" + std::to_string(w + 1); });
            }
    return f;
}

struct LfoModel : ::testing::Test
{
    // Gives every entry -1; the fixture seeds liveTreeSnapshots with it instead of the zero that
    // value-initialisation would give.
    static std::array<ZuAtomic<int32_t>, LfoData::numUnits> makeFollowingCurrent()
    {
        std::array<ZuAtomic<int32_t>, LfoData::numUnits> live{};
        for (auto& s : live)
            s = -1;
        return live;
    }

    // Each call builds a fresh model and wires it again, so a test can call SetUp to start over
    // with defaults.
    void SetUp() override
    {
        m = std::make_unique<LfoData>();
        m->createParamMap();
        for (int u = 0; u < LfoData::numUnits; ++u)
        {
            // Every unit starts on snapshot 0, so writes land in snapshot A until a test stores
            // another index into snapshots[u].
            snapshots[(size_t) u] = 0;
            // From here on, storing into snapshots[u] moves unit u's current snapshot, which
            // decides where setParamVal writes.
            m->followUnitSnapshot(u, snapshots[(size_t) u], liveTreeSnapshots[(size_t) u], values[(size_t) u]);
        }
    }

    // The unit models' current snapshots stand in these atomics.
    std::array<ZuAtomic<int32_t>, LfoData::numUnits> snapshots{};
    std::array<ZuAtomic<int32_t>, LfoData::numUnits> liveTreeSnapshots = makeFollowingCurrent();
    std::array<juce::Value, LfoData::numUnits> values;
    std::unique_ptr<LfoData> m;
};

// on gives the expected power switch; every other field must hold the stored default, with only
// the first weight at 1.
void expectDefaultSlot(const LfoData::ModUnitData& r, bool on)
{
    EXPECT_EQ((bool) r.pwr, on);
    EXPECT_EQ(r.engn, 0);
    EXPECT_EQ(r.bsahm, 0);
    EXPECT_EQ(r.bwf, 0);
    EXPECT_FALSE(r.bbi);
    EXPECT_FALSE(r.csync);
    EXPECT_EQ(r.clktyp, 0);
    EXPECT_FALSE(r.bphi || r.bexp || r.bsat);
    EXPECT_EQ(r.ksr.value, 8);
    EXPECT_FLOAT_EQ(r.kfr.value, 0.5f);
    EXPECT_FLOAT_EQ(r.kph.value, 0.0f);
    EXPECT_FLOAT_EQ(r.kos.value, 0.5f);
    EXPECT_FLOAT_EQ(r.ksm.value, 0.0f);
    EXPECT_FLOAT_EQ(r.klv.value, 1.0f);
    EXPECT_FALSE(r.ksr.modActive || r.kfr.modActive || r.klv.modActive);
    for (int w = 0; w < 8; ++w)
        EXPECT_FLOAT_EQ(r.prb[(size_t) w], w == 0 ? 1.0f : 0.0f);
}
} // namespace

TEST_F(LfoModel, FreshModelStartsAsTheTreesDo)
{
    // Snapshot A as the live slots start (slots 1 and 2 on); the others as
    // the trees fill a snapshot never stored (every slot on).
    for (const auto& unit : m->unitSnaps)
        for (size_t s = 0; s < unit.size(); ++s)
            for (int k = 0; k < 8; ++k)
            {
                const auto& r = unit[s][(size_t) k];
                // Snapshot 0 has only slots 1 and 2 powered, and every later snapshot has all
                // slots powered: s = 0, k = 2 expects off, while s = 3, k = 7 expects on.
                expectDefaultSlot(r, s > 0 || k < 2);
                EXPECT_TRUE(r.weightsChanged);
                EXPECT_FLOAT_EQ(r.dispValue, 0.0f);
                EXPECT_FLOAT_EQ(r.dispHeldValue, 0.5f);
                EXPECT_EQ(r.dispWaveIndex, 0);
            }
    for (const auto& slot : m->defaultSnap.slots)
        expectDefaultSlot(slot, false);
    EXPECT_FALSE(m->polarityChanged);
    for (const auto& unit : m->lastOutputs)
        for (const auto& v : unit)
            EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(LfoModel, NameMapHoldsFortyEightKeysInOrder)
{
    // Ten switches plus six knobs of five keys each make 40, and eight weights bring it to 48.
    ASSERT_EQ(m->paramMap.size(), 48u);
    // Indices are one-based, and each knob takes five in a row: value, ms1, ms2, md1, md2. For
    // example ksr is 11, ksr_ms2 13, ksr_md2 15, so kfr starts at 16 and kph_ms1 is 22.
    const std::pair<const char*, int> places[] = {
        {"pwr", 1},      {"engn", 2}, {"bsahm", 3},    {"bwf", 4},  {"csync", 5},    {"clktyp", 6},   {"bbi", 7},
        {"bphi", 8},     {"bexp", 9}, {"bsat", 10},    {"ksr", 11}, {"ksr_ms2", 13}, {"ksr_md2", 15}, {"kfr", 16},
        {"kph_ms1", 22}, {"kos", 26}, {"ksm_md1", 34}, {"klv", 36}, {"klv_md2", 40}, {"prb1", 41},    {"prb8", 48}};
    for (const auto& [key, index] : places)
        EXPECT_EQ(m->getParamIndex(key), index) << key;
    // An unknown key answers 0, which is why the indices start at 1.
    EXPECT_EQ(m->getParamIndex("prb9"), 0);
}

TEST_F(LfoModel, UnitNumbersFromKindAndInstanceDigits)
{
    // Each name is "p6m", a kind digit, an instance digit, a slot digit, "_" and a key. The table
    // shows kind 4 reaching unit 12 whatever the instance digit, even 0, while kind 1 refuses
    // instance 0, kind 5 refuses instance 3, and kind 6, a non-digit kind and a name too short are
    // refused.
    const struct
    {
        const char* name;
        int unit; // -1: refused
    } rows[] = {{"p6m111_kfr", 0},  {"p6m141_kfr", 3},  {"p6m151_kfr", 4},  {"p6m101_kfr", -1}, {"p6m211_kfr", 4},
                {"p6m241_kfr", 7},  {"p6m311_kfr", 8},  {"p6m341_kfr", 11}, {"p6m401_kfr", 12}, {"p6m491_kfr", 12},
                {"p6m511_kfr", 13}, {"p6m521_kfr", 14}, {"p6m531_kfr", -1}, {"p6m611_kfr", -1}, {"p6mx11_kfr", -1},
                {"p6m191_kfr", 8},  {"p6m", -1}};
    for (const auto& row : rows)
    {
        // A fresh model for each row, so only this row's write can differ from the 0.5 default.
        SetUp();
        m->setParamVal(row.name, 0.25f);
        for (int u = 0; u < LfoData::numUnits; ++u)
            EXPECT_FLOAT_EQ(m->unitSnaps[(size_t) u][0][0].kfr.value, u == row.unit ? 0.25f : 0.5f)
                << row.name << " unit " << u;
    }
    EXPECT_EQ(LfoData::unitFromDigits(5, 2), 14);
    EXPECT_EQ(LfoData::unitFromDigits(5, 3), -1);
    EXPECT_EQ(LfoData::unitFromDigits(1, 0), -1);
}

TEST_F(LfoModel, SlotDigitIsClamped)
{
    // The first two writes show that slot digit 0 is lifted to slot 1 and slot digit 9 is capped
    // at slot 8.
    m->setParamVal("p6m110_kph", 0.1f);
    m->setParamVal("p6m119_kph", 0.9f);
    m->setParamVal("p6m11x_kph", 0.3f);
    // Digit 9 clamps to index 7, the last of the eight slots.
    EXPECT_FLOAT_EQ(m->unitSnaps[0][0][7].kph.value, 0.9f);
    EXPECT_FLOAT_EQ(m->unitSnaps[0][0][0].kph.value, 0.3f) << "no digit addresses slot 1 as digit 0 does";
}

TEST_F(LfoModel, WritesGoIntoTheSlotOfTheUnitsCurrentSnapshotOnly)
{
    const auto names = lfoFields(*m, true);
    // Unit 4 is the unit that kind 2, instance 1 addresses, so "p6m213" is slot 3 of whatever
    // snapshot unit 4 is on, here 3.
    snapshots[4] = 3;
    const auto before = lfoFields(*m);
    m->setParamVal("p6m213_kfr", 0.75f);
    // The before and after snapshots differ in one field only, so no other unit, snapshot or slot
    // is touched.
    const auto changed = changedFields(before, lfoFields(*m), names);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front(), "u4.s3.slot3.kfr.value");
    EXPECT_EQ(m->getCurrentSnapshot(4), 3);
    EXPECT_FLOAT_EQ(m->getCurrentSnapData(4)[2].kfr.value, 0.75f) << "the record the modulation host runs";
}

TEST_F(LfoModel, EveryKeyWritesItsOwnFieldOfTheCurrentSnapshot)
{
    const auto names = lfoFields(*m, true);
    std::set<std::string> seen;
    // "p6m325" is kind 3, instance 2, which is unit 9, after 311 gave 8; so every key lands in
    // unit 9, snapshot 6, slot 5.
    snapshots[9] = 6;
    for (const auto& [key, index] : m->paramMap)
    {
        // init returns every stored field to its default, so each key's before snapshot is the
        // same, but the current snapshot stays at 6.
        m->init();
        const auto before = lfoFields(*m);
        m->setParamVal("p6m325_" + key, 1.0f);
        auto changed = changedFields(before, lfoFields(*m), names);
        // In snapshot 6 a slot is powered by default, so writing 1 to pwr changes nothing; the
        // same holds for prb1 and klv, which default to 1. Writing 0 then shows the field.
        if (changed.empty()) // a field whose default is what 1 writes
        {
            m->setParamVal("p6m325_" + key, 0.0f);
            changed = changedFields(before, lfoFields(*m), names);
        }
        ASSERT_EQ(changed.size(), 1u) << key;
        EXPECT_TRUE(changed.front().rfind("u9.s6.slot5.", 0) == 0) << key << " -> " << changed.front();
        // A key that wrote a field another key already owns would fail here; 48 distinct fields
        // prove the keys map one to one.
        EXPECT_TRUE(seen.insert(changed.front()).second) << key << " twice";
    }
    EXPECT_EQ(seen.size(), 48u);
}

TEST_F(LfoModel, RefusedWritesChangeNothing)
{
    const auto before = lfoFields(*m);
    // There are eight snapshots, so 9 is out of range, and -1 means no current snapshot; writes to
    // either unit must be dropped.
    snapshots[1] = 9;
    snapshots[2] = -1;
    m->setParamVal("p6m121_kfr", 0.1f); // unit 1 has snapshot 9
    m->setParamVal("p6m131_kfr", 0.1f); // unit 2 has snapshot -1
    m->setParamVal("p6m131_bbi", 1.0f);
    m->setParamVal("p6m111_nokey", 1.0f);
    m->setParamVal("p6m111_", 1.0f);
    // Keys match case-sensitively, so "KFR" is unknown.
    m->setParamVal("p6m111_KFR", 1.0f);
    // NaN and minus infinity are refused for switches, choices, knob values, depths and weights
    // alike.
    for (const char* key : {"pwr", "engn", "bbi", "ksr", "kfr_md1", "prb2"})
    {
        m->setParamVal("p6m111_" + juce::String(key), std::numeric_limits<float>::quiet_NaN());
        m->setParamVal("p6m111_" + juce::String(key), -std::numeric_limits<float>::infinity());
    }
    EXPECT_EQ(before.values, lfoFields(*m).values);
    // The refused bbi write leaves the polarity flag down.
    EXPECT_FALSE(m->polarityChanged);
}

TEST_F(LfoModel, WriteRulesAndClamps)
{
    auto& r = m->unitSnaps[0][0][0];
    auto set = [this](const char* key, float v) { m->setParamVal("p6m111_" + juce::String(key), v); };
    const struct
    {
        const char* key;
        float in;
        int out;
    } ints[] = {{"ksr", 7.9f, 7},    {"ksr", 20.0f, 13},   {"ksr", -1.0f, 0},     {"engn", 5.0f, 2},
                {"engn", 1.9f, 1},   {"bwf", -3.0f, 0},    {"bwf", 9.0f, 7},      {"bsahm", 2.0f, 1},
                {"clktyp", 9.0f, 2}, {"clktyp", -2.0f, 0}, {"ksr_ms1", 40.0f, 16}};
    for (const auto& c : ints)
    {
        set(c.key, c.in);
        const std::string key = c.key;
        // Picks the stored member for the key; the only other key in the table, ksr_ms1, falls
        // through to the first modulation source.
        const int stored = key == "ksr"      ? (int) r.ksr.value
                           : key == "engn"   ? (int) r.engn
                           : key == "bwf"    ? (int) r.bwf
                           : key == "bsahm"  ? (int) r.bsahm
                           : key == "clktyp" ? (int) r.clktyp
                                             : (int) r.ksr.modSource[0];
        EXPECT_EQ(stored, c.out) << c.key << " " << c.in;
    }

    set("csync", 0.5f);
    EXPECT_FALSE(r.csync);
    set("csync", 0.51f);
    EXPECT_TRUE(r.csync);

    set("kfr", 0.7f);
    EXPECT_FLOAT_EQ(r.kfr.value, 0.7f);
    set("prb3", 1.5f);
    EXPECT_FLOAT_EQ(r.prb[2], 1.0f) << "weights are shares of 0..1";
    set("prb3", -0.5f);
    EXPECT_FLOAT_EQ(r.prb[2], 0.0f);
    set("prb3", 0.25f);
    EXPECT_FLOAT_EQ(r.prb[2], 0.25f);
}

TEST_F(LfoModel, PolarityAndWeightFlags)
{
    m->setParamVal("p6m111_bbi", 0.0f);
    // exchange(false) reads and clears the flag in one step. Writing bbi raises it even when the
    // value stays 0.
    EXPECT_TRUE(m->polarityChanged.exchange(false)) << "the same value raises it again";
    m->setParamVal("p6m111_bbi", 1.0f);
    EXPECT_TRUE(m->polarityChanged.exchange(false));
    EXPECT_TRUE(m->unitSnaps[0][0][0].bbi);

    // All flags are cleared first, so only the next weight write can raise one.
    for (auto& unit : m->unitSnaps)
        for (auto& snap : unit)
            for (auto& slot : snap.slots)
                slot.weightsChanged = false;
    snapshots[5] = 2;
    // "p6m224" is kind 2, instance 2, which is unit 5, then slot 4 (index 3) of snapshot 2, the
    // unit's current one.
    m->setParamVal("p6m224_prb4", 0.5f);
    for (int u = 0; u < LfoData::numUnits; ++u)
        for (int s = 0; s < 8; ++s)
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ((bool) m->unitSnaps[(size_t) u][(size_t) s][(size_t) k].weightsChanged,
                          u == 5 && s == 2 && k == 3)
                    << u << " " << s << " " << k;
    m->setParamVal("p6m224_kfr", 0.1f);
    m->setParamVal("p6m224_pwr", 1.0f);
    EXPECT_FALSE(m->unitSnaps[5][2][0].weightsChanged) << "other keys leave it alone";
    EXPECT_FALSE(m->polarityChanged);
}

TEST_F(LfoModel, KnobModulationFollowsTheActiveRule)
{
    // ksm has two source and depth pairs; modActive is read after each write.
    const auto& k = m->unitSnaps[0][0][1].ksm;
    m->setParamVal("p6m112_ksm_md1", 0.4f);
    // A depth with source 0 does not activate modulation.
    EXPECT_FALSE(k.modActive);
    m->setParamVal("p6m112_ksm_ms1", 2.0f);
    EXPECT_TRUE(k.modActive);
    m->setParamVal("p6m112_ksm_md1", 0.0f);
    m->setParamVal("p6m112_ksm_ms2", 9.0f);
    m->setParamVal("p6m112_ksm_md2", -1.0f);
    // After pair 1's depth drops to 0, pair 2's source 9 with depth -1 keeps it active, so a
    // negative depth counts.
    EXPECT_TRUE(k.modActive) << "slot 2 alone";
}

namespace
{
juce::ValueTree slotTree(int k)
{
    // k is one-based here, while the node name takes a zero-based index.
    return juce::ValueTree(zu::units::storedSlotNodeName(k - 1));
}
} // namespace

TEST_F(LfoModel, LoaderClampsItsFieldsAndTakesDefaults)
{
    // dest starts from its own defaults; slots 1 and 2 get children below, slot 5 none.
    LfoData::SnapData dest;
    dest[4].kfr.value = 0.9f; // slot 5 has no child: kept
    dest[1].pwr = true;

    juce::ValueTree snap("snap1");
    auto s1 = slotTree(1);
    s1.setProperty("engn", 5, nullptr);
    s1.setProperty("bwf", -3, nullptr);
    s1.setProperty("bsahm", 2, nullptr);
    s1.setProperty("clktyp", 7, nullptr);
    s1.setProperty("ksr", 30, nullptr);
    s1.setProperty("ksr_ms1", 99, nullptr);
    // Stored as a string: the loader has to read "0.7" as a number and apply the switch threshold.
    s1.setProperty("pwr", "0.7", nullptr);
    s1.setProperty("bbi", 1, nullptr);
    s1.setProperty("kph", 0.25, nullptr);
    s1.setProperty("kph_ms2", 3, nullptr);
    s1.setProperty("kph_md2", 0.5, nullptr);
    s1.setProperty("prb2", 0.5, nullptr);
    s1.setProperty("prb3", 7.0, nullptr);
    // A string that reads as not-a-number must count as a missing property.
    s1.setProperty("klv", "nan", nullptr);
    snap.appendChild(s1, nullptr);
    snap.appendChild(slotTree(2), nullptr); // every property missing
    // Only slots with a child in the tree are loaded. Such a slot takes the stored default for any
    // property it lacks, whatever dest held before.
    m->loadSnapDataFromVt(snap, dest);

    const auto& r = dest[0];
    // The loader clamps as setParamVal does: engn 5 gives 2, bwf -3 gives 0, ksr 30 gives 13, and
    // source 99 gives 16.
    EXPECT_EQ(r.engn, 2);
    EXPECT_EQ(r.bwf, 0);
    EXPECT_EQ(r.bsahm, 1);
    EXPECT_EQ(r.clktyp, 2);
    EXPECT_EQ(r.ksr.value, 13);
    EXPECT_EQ(r.ksr.modSource[0], 16);
    EXPECT_TRUE(r.pwr) << "a switch stored as 0.7 loads as on, as a change to 0.7 does";
    EXPECT_TRUE(r.bbi);
    EXPECT_FLOAT_EQ(r.kph.value, 0.25f);
    // A depth of 0.5 with source 3 on the second pair makes the knob active after the load.
    EXPECT_TRUE(r.kph.modActive);
    EXPECT_FLOAT_EQ(r.prb[0], 1.0f) << "a missing first weight loads 1";
    EXPECT_FLOAT_EQ(r.prb[1], 0.5f);
    // A stored weight of 7 clamps to 1.
    EXPECT_FLOAT_EQ(r.prb[2], 1.0f);
    EXPECT_FLOAT_EQ(r.klv.value, 1.0f) << "a non-finite number counts as missing";

    expectDefaultSlot(dest[1], true); // a slot never stored: the trees' slot default, on
    EXPECT_FLOAT_EQ(dest[4].kfr.value, 0.9f) << "a slot without its child keeps its content";
}

TEST_F(LfoModel, LoaderRaisesTheWeightsFlagWhenWeightsChange)
{
    LfoData::SnapData dest;
    for (auto& slot : dest.slots)
        slot.weightsChanged = false;
    juce::ValueTree snap("snap1");
    auto changed = slotTree(1);
    changed.setProperty("prb8", 0.5, nullptr);
    snap.appendChild(changed, nullptr);
    // An empty child loads the default weights, which dest already holds, so this slot's flag
    // stays down.
    snap.appendChild(slotTree(2), nullptr); // the same weights as before
    m->loadSnapDataFromVt(snap, dest);
    EXPECT_TRUE(dest[0].weightsChanged);
    EXPECT_FALSE(dest[1].weightsChanged);

    dest[1].weightsChanged = true; // not yet taken by the modulator
    // The loader only raises the flag; it never clears one the modulator has not yet taken.
    m->loadSnapDataFromVt(snap, dest);
    EXPECT_TRUE(dest[1].weightsChanged) << "a raised flag stays raised";
}

TEST_F(LfoModel, StateLoadReadsEveryUnitAndSnapshotPresent)
{
    juce::ValueTree states("snapmain");
    m->setSnapshotStatesFromValueTree(states); // no "modsnapmain"
    const auto untouched = lfoFields(*m);
    EXPECT_EQ(untouched.values, lfoFields(*m).values);

    juce::ValueTree main("modsnapmain");
    // Unit numbers here are those the node-name helper takes and snapshot numbers are one-based:
    // unit 3, snapshot 2 lands in "u2.s1".
    auto addSlot = [&main](int unit, int snap, double kfr)
    {
        auto unitTree = main.getOrCreateChildWithName(zu::units::modSnapNodeName(unit), nullptr);
        auto snapTree = unitTree.getOrCreateChildWithName(zu::units::snapNodeName(snap - 1), nullptr);
        auto slot = slotTree(1);
        slot.setProperty("kfr", kfr, nullptr);
        slot.setProperty("pwr", 1, nullptr);
        // Each added slot also sets pwr to 1, but slot 1 of a snapshot other than A is already on,
        // so only kfr changes.
        snapTree.appendChild(slot, nullptr);
    };
    addSlot(3, 2, 0.125);
    addSlot(15, 8, 0.875);
    // With units numbered 0 to 14, this node falls outside every unit and is skipped.
    addSlot(16, 1, 0.3); // no such unit
    // Snapshot 9 would be index 8, past the eighth snapshot, so it is skipped too.
    addSlot(1, 9, 0.3);  // no such snapshot
    main.getOrCreateChildWithName("moddef", nullptr);
    states.appendChild(main, nullptr);

    const auto names = lfoFields(*m, true);
    m->setSnapshotStatesFromValueTree(states);
    // Only the two slots in range change; every other unit and snapshot keeps its content.
    const auto changed = changedFields(untouched, lfoFields(*m), names);
    const std::set<std::string> got(changed.begin(), changed.end());
    const std::set<std::string> expected = {"u2.s1.slot1.kfr.value", "u14.s7.slot1.kfr.value"};
    EXPECT_EQ(got, expected);
    EXPECT_FLOAT_EQ(m->unitSnaps[2][1][0].kfr.value, 0.125f);
}

TEST_F(LfoModel, SnapshotCopyByKind)
{
    m->unitSnaps[12][0][3].kos.value = 0.9f;
    m->unitSnaps[12][0][3].dispValue = 0.4f;
    // The arguments are kind, source instance, destination instance, source snapshot and
    // destination snapshot.
    m->snapCopyPaste(3, 7, 9, 0, 5); // both indices ignored for the octave-transpose unit
    EXPECT_FLOAT_EQ(m->unitSnaps[12][5][3].kos.value, 0.9f);
    EXPECT_FLOAT_EQ(m->unitSnaps[12][5][3].dispValue, 0.4f) << "display values travel too";

    const struct
    {
        int type, src, dst, srcUnit, dstUnit;
    } kinds[] = {{0, 0, 3, 0, 3}, {1, 2, 0, 6, 4}, {2, 3, 1, 11, 9}, {4, 0, 1, 13, 14}};
    for (const auto& k : kinds)
    {
        m->init();
        m->unitSnaps[(size_t) k.srcUnit][2][6].bwf = 5;
        m->snapCopyPaste(k.type, k.src, k.dst, 2, 4);
        EXPECT_EQ(m->unitSnaps[(size_t) k.dstUnit][4][6].bwf, 5) << k.type;
    }

    const auto before = lfoFields(*m);
    // Every call here is refused or does nothing: an unknown kind, an instance or snapshot out of
    // range, kind 4 with instance 2, or a copy of a snapshot onto itself.
    for (const auto& a : {std::array<int, 5>{5, 0, 0, 0, 1},
                          {-1, 0, 0, 0, 1},
                          {0, 4, 0, 0, 1},
                          {0, 0, -1, 0, 1},
                          {4, 2, 0, 0, 1},
                          {0, 0, 1, 8, 1},
                          {0, 0, 1, 0, 8},
                          {3, 0, 0, -1, 1},
                          {1, 1, 1, 3, 3}})
        m->snapCopyPaste(a[0], a[1], a[2], a[3], a[4]);
    EXPECT_EQ(before.values, lfoFields(*m).values);
}

TEST_F(LfoModel, SnapshotCopyAndInitRaiseTheWeightsFlagOfChangedSlots)
{
    for (auto& unit : m->unitSnaps)
        for (auto& snap : unit)
            for (auto& slot : snap.slots)
                slot.weightsChanged = false;
    m->unitSnaps[0][1][2].prb[5] = 0.5f;
    // Kind 0 copies unit 0, snapshot 1 onto unit 1, snapshot 3. Only slot 3 (index 2) has weights
    // that differ from the target's, so only its flag goes up.
    m->snapCopyPaste(0, 0, 1, 1, 3);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ((bool) m->unitSnaps[1][3][(size_t) k].weightsChanged, k == 2) << k;
    EXPECT_FLOAT_EQ(m->unitSnaps[1][3][2].prb[5], 0.5f);

    // init raises the flag on every slot whose weights change back to the defaults, both at the
    // copy's target and at its source.
    m->init();
    EXPECT_TRUE(m->unitSnaps[1][3][2].weightsChanged);
    EXPECT_TRUE(m->unitSnaps[0][1][2].weightsChanged);
    EXPECT_FALSE(m->unitSnaps[0][1][3].weightsChanged) << "weights already at their defaults";
    // After init, every slot in every snapshot is a default slot with power off, unlike a fresh
    // model, where snapshots after A start with every slot on.
    for (const auto& unit : m->unitSnaps)
        for (const auto& snap : unit)
            for (const auto& slot : snap.slots)
                expectDefaultSlot(slot, false);
}

TEST_F(LfoModel, EveryWriteThroughTheModelCountsAnEditOfItsSlot)
{
    // The modulator works a slot's settings out again only when its count
    // moved: every way the model writes a slot must move it.
    auto& rec = m->unitSnaps[2][0][4];
    // Each write must move rec's count past its value before the write; a write that leaves it as
    // it was fails this check.
    const auto counted = [&](const char* what, auto&& write)
    {
        const uint32_t before = rec.editCount();
        write();
        EXPECT_GT(rec.editCount(), before) << what;
    };
    // Every switch and knob index up to, but not including, the first weight is written once.
    for (int index = LfoData::idxPwr; index < LfoData::idxPrb1; ++index)
        counted("a field", [&] { m->setParamValAt(2, 4, index, 1.0f); });
    counted("setSlot", [&] { m->setSlot(2, 0, 4, LfoData::storedSlotDefault()); });
    // Kind 0 copies unit 3, snapshot 5 onto unit 2, snapshot 0, which holds rec.
    counted("snapshot copy", [&] { m->snapCopyPaste(0, 3, 2, 5, 0); });
    counted("init", [&] { m->init(); });
    counted("state load",
            [&]
            {
                juce::ValueTree states("snapmain");
                auto main = states.getOrCreateChildWithName("modsnapmain", nullptr);
                // Unit 3 in the node name is model unit 2, snapshot 0; slot 5 is index 4, which is
                // rec, as the bwf of 3 checked below confirms.
                auto unit = main.getOrCreateChildWithName(zu::units::modSnapNodeName(3), nullptr);
                auto snap = unit.getOrCreateChildWithName(zu::units::snapNodeName(0), nullptr);
                auto slot = slotTree(5);
                slot.setProperty("bwf", 3, nullptr);
                snap.appendChild(slot, nullptr);
                m->setSnapshotStatesFromValueTree(states);
            });
    EXPECT_EQ(rec.bwf, 3);

    // A copy of a record does not carry the source's count along: only the
    // writer counts, so a copied record cannot take an older count back.
    LfoData::ModUnitData copy;
    const uint32_t own = copy.editCount();
    for (int i = 0; i < 3; ++i)
        rec.noteEdited();
    // Assignment keeps the destination's own count, and copy construction starts at 0, not at
    // rec's count.
    copy = rec;
    EXPECT_EQ(copy.editCount(), own);
    const LfoData::ModUnitData constructed(rec);
    EXPECT_EQ(constructed.editCount(), 0u);
}

TEST(LfoModelWiring, FollowsTheUnitModelsCurrentSnapshots)
{
    auto pitch = std::make_unique<CtrPtchSqData>();
    auto racks = std::make_unique<CtrCcRackData>();
    auto lfo = std::make_unique<LfoData>();
    pitch->createParamMap();
    racks->createParamMap();
    lfo->createParamMap();
    // The first argument is the unit the wiring starts at; the pitch model's instance 3 then
    // drives unit 2 and the racks model's instance 2 drives unit 14.
    lfo->followUnitModel(0, *pitch);
    lfo->followUnitModel(13, *racks);

    pitch->setParamVal("p1m13_snp", 5.0f);
    racks->setParamVal("p5m52_snp", 6.0f);
    EXPECT_EQ(lfo->getCurrentSnapshot(2), 5);
    EXPECT_EQ(lfo->getCurrentSnapshot(14), 6);
    // Unit 4 follows neither model, so it stays on snapshot 0.
    EXPECT_EQ(lfo->getCurrentSnapshot(4), 0) << "a unit not wired reads snapshot 0";
    EXPECT_EQ((int) lfo->snapValues[2].getValue(), 5);
    EXPECT_EQ((int) lfo->snapValues[14].getValue(), 6);

    // "p6m134" is unit 2, slot 4 (index 3), and lands in snapshot 5, the one the pitch model
    // chose.
    lfo->setParamVal("p6m134_klv", 0.2f);
    lfo->setParamVal("p6m522_klv", 0.3f);
    EXPECT_FLOAT_EQ(lfo->unitSnaps[2][5][3].klv.value, 0.2f);
    EXPECT_FLOAT_EQ(lfo->unitSnaps[14][6][1].klv.value, 0.3f);
    EXPECT_FLOAT_EQ(lfo->getCurrentSnapData(14)[1].klv.value, 0.3f);

    // A snapshot write on a thread other than the message thread reaches the
    // model at once, before the editor's value is brought up to date.
    std::thread([&] { pitch->setParamVal("p1m13_snp", 1.0f); }).join();
    // The new snapshot is read at once, and the next write lands in snapshot 1.
    EXPECT_EQ(lfo->getCurrentSnapshot(2), 1);
    lfo->setParamVal("p6m131_ksr", 3.0f);
    EXPECT_EQ(lfo->unitSnaps[2][1][0].ksr.value, 3);
    // snapValues only catch up once the unit model syncs them.
    pitch->syncSnapValues();
    EXPECT_EQ((int) lfo->snapValues[2].getValue(), 1);
}
