// SPDX-License-Identifier: GPL-3.0-or-later
// The scale model: the scale table, its rebuild on the message thread after
// key changes, its hand-off to the engine, the settings and the display
// functions.
#include "MessagePump.h"
#include "ModelTestHelpers.h"

#include <cmath>
#include <set>
#include <thread>

namespace
{
using Table = ScaleData::Table;
using Keys = std::array<bool, 12>;

// Builds the twelve pitch-class flags with only the listed classes on. Each class given must lie
// in 0..11, because it indexes the array directly.
Keys keysOn(std::initializer_list<int> classes)
{
    Keys k{};
    for (const int c : classes)
        k[(size_t) c] = true;
    return k;
}

// These are the pitch classes 0, 2, 4, 5, 7, 9 and 11, the C major set, which most tests below map
// notes onto.
const Keys majorKeys = keysOn({0, 2, 4, 5, 7, 9, 11});

// A tree holding the twelve key flags as the parameter tree does.
juce::ValueTree keyTreeFor(const ScaleData& m, const Keys& keys)
{
    juce::ValueTree t("param");
    for (size_t j = 0; j < 12; ++j)
        t.setProperty(m.keyNames[j], keys[j] ? 1 : 0, nullptr);
    return t;
}

// Each test gets a fresh model with its name map already built. The key flags come separately,
// through a key tree.
struct ScaleModel : ::testing::Test
{
    void SetUp() override
    {
        m = std::make_unique<ScaleData>();
        m->createParamMap();
    }

    // Rebuilds at once from the given keys and hands the table to a reader.
    Table rebuildWith(const Keys& keys)
    {
        // The tree is kept as a member because juce::ValueTree copies share their data. Later
        // edits to tree therefore reach the tree handed to setKeyTree, and several tests rely on
        // that.
        tree = keyTreeFor(*m, keys);
        m->setKeyTree(tree);
        // updateType1ScaleList rebuilds at once, with no timer, and publishes the table.
        // copyTableIfChanged then plays the engine's part and lowers the changed flag, so a test
        // that uses this helper starts with the flag down.
        m->updateType1ScaleList();
        Table t{};
        m->copyTableIfChanged(t);
        return t;
    }

    juce::ValueTree tree;
    std::unique_ptr<ScaleData> m;
};
} // namespace

// Each pitch class maps to the nearest class that is on, with the neighbours an octave below and
// above counted, and a tie goes upward. With only C on, class 5 goes down to 0, but class 6 ties
// and goes up to 12. With only B on, class 0 maps to -1, the B below. With no key on, the table is
// the identity.
TEST(ScaleTable, NearestKeyOnUpwardFirst)
{
    const struct
    {
        Keys keys;
        Table table;
    } cases[] = {
        {Keys{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {majorKeys, {0, 2, 2, 4, 4, 5, 7, 7, 9, 9, 11, 11}},
        {keysOn({0}), {0, 0, 0, 0, 0, 0, 12, 12, 12, 12, 12, 12}},
        {keysOn({3}), {3, 3, 3, 3, 3, 3, 3, 3, 3, 15, 15, 15}},
        {keysOn({11}), {-1, -1, -1, -1, -1, 11, 11, 11, 11, 11, 11, 11}},
        {keysOn({0, 6}), {0, 0, 0, 6, 6, 6, 6, 6, 6, 12, 12, 12}},
        {keysOn({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleData::buildScaleTable(c.keys), c.table);
}

TEST_F(ScaleModel, NameMapAndConstruction)
{
    // The 33 names are numbered from 1: power, type, order, root and root shift first, then the
    // twelve cmap entries at 6..17 and the four targets at 18..21. The twelve key flags follow at
    // 22..33, with white and black keys interleaved in keyboard order, so wkey1 is 22, bkey1 is 23
    // and wkey7 is 33.
    ASSERT_EQ(m->paramMap.size(), 33u);
    const std::pair<const char*, int> places[] = {
        {"p8_scale_pwr", 1},           {"p8_scale_type", 2},         {"p8_scale_order", 3},
        {"p8_scale_root", 4},          {"p8_scale_rootshift", 5},    {"p8_scale_type1_cmap1", 6},
        {"p8_scale_type1_cmap12", 17}, {"p8_scaletar1", 18},         {"p8_scaletar4", 21},
        {"p8_scale_type1_wkey1", 22},  {"p8_scale_type1_bkey1", 23}, {"p8_scale_type1_bkey5", 32},
        {"p8_scale_type1_wkey7", 33}};
    for (const auto& [key, index] : places)
        EXPECT_EQ(m->getParamIndex(key), index) << key;

    EXPECT_TRUE(m->scalePower);
    EXPECT_EQ(m->scaleRoot, 0);
    EXPECT_FALSE(m->rootShift);
    EXPECT_EQ(m->scaleOrder, 0);
    for (const auto& t : m->scaleTargets)
        EXPECT_TRUE(t);
    EXPECT_FALSE(m->scaleTableChanged);
    // Before any rebuild, the table equals buildScaleTable with no key on, and the changed flag is
    // down.
    EXPECT_EQ(m->getScaleTable(), ScaleData::buildScaleTable(Keys{}));
    Table t{};
    m->copyTable(t);
    EXPECT_EQ(t, ScaleData::buildScaleTable(Keys{}));
}

TEST_F(ScaleModel, RebuildPublishesAndRaisesTheFlagOnce)
{
    EXPECT_EQ(rebuildWith(majorKeys), (Table{0, 2, 2, 4, 4, 5, 7, 7, 9, 9, 11, 11}));
    EXPECT_FALSE(m->scaleTableChanged) << "the copy lowered it";
    Table again{};
    EXPECT_FALSE(m->copyTableIfChanged(again));
    // The count tracks publications, not copies, and one rebuild gives exactly one.
    EXPECT_EQ(m->getPublishCount(), 1u);
}

TEST_F(ScaleModel, KeyIsOnWhenItsLeadingIntegerIsNotZeroAndIsStoredSoAsZeroOrOne)
{
    tree = juce::ValueTree("param");
    // A value is on when the integer at its start is not zero. "1.9" reads as 1 and is on, 0.99
    // reads as 0 and is off, text with no leading digit such as "x" or "nan" reads as 0, and "-1"
    // counts as on.
    const std::pair<juce::var, bool> values[] = {{1, true},     {"1", true},    {"1.9", true}, {true, true},
                                                 {2, true},     {"-1", true},   {"0", false},  {"x", false},
                                                 {0.99, false}, {"nan", false}, {false, false}};
    for (const auto& [value, on] : values)
    {
        tree.setProperty(m->keyNames[4], value, nullptr);
        m->setKeyTree(tree);
        m->updateType1ScaleList();
        // With only class 4 on, class 0 maps to 4, which is four steps up against eight down to
        // -8. With it off, no key is on and class 0 stays 0.
        EXPECT_EQ(m->getScaleTable()[0], on ? 4 : 0) << value.toString();

        // The normalising pass runs on a copy that holds an extra property, to show that only key
        // flags are rewritten.
        auto loaded = tree.createCopy();
        loaded.setProperty("other", value, nullptr);
        ScaleData::normaliseKeyFlags(loaded);
        EXPECT_TRUE(loaded[m->keyNames[4]].isInt()) << value.toString();
        EXPECT_EQ((int) loaded[m->keyNames[4]], on ? 1 : 0) << value.toString();
        EXPECT_EQ(loaded["other"], value) << "only key flags change";
        EXPECT_FALSE(loaded.hasProperty(m->keyNames[5])) << "a missing key stays missing";
    }
}

TEST_F(ScaleModel, WithoutAKeyTreeTheRebuildDoesNothing)
{
    // No key tree was given, so the rebuild has no keys to read and returns without publishing or
    // raising the flag.
    m->updateType1ScaleList();
    EXPECT_EQ(m->getPublishCount(), 0u);
    EXPECT_FALSE(m->scaleTableChanged);
}

TEST_F(ScaleModel, EngineNeverKeepsAnOlderTableThanTheNewest)
{
    tree = keyTreeFor(*m, keysOn({3}));
    m->setKeyTree(tree);
    m->updateType1ScaleList();
    // The shared tree is edited in place, turning 3 off and 0 on. The second rebuild then
    // publishes over the first before anything has been copied.
    tree.setProperty(m->keyNames[3], 0, nullptr);
    tree.setProperty(m->keyNames[0], 1, nullptr);
    m->updateType1ScaleList();

    // Two publications before the engine looks: it gets the newest.
    Table first{}, second{};
    ASSERT_TRUE(m->copyTableIfChanged(first));
    EXPECT_EQ(first, ScaleData::buildScaleTable(keysOn({0})));
    // Both publications raised the same flag, and the first copy lowered it.
    EXPECT_FALSE(m->copyTableIfChanged(second));

    // Other unit engines following the same flag copy without lowering it.
    m->publishTable(ScaleData::buildScaleTable(majorKeys));
    m->copyTable(second);
    EXPECT_EQ(second, ScaleData::buildScaleTable(majorKeys));
    EXPECT_TRUE(m->scaleTableChanged);
    ASSERT_TRUE(m->copyTableIfChanged(first));
    EXPECT_EQ(first, second);
}

// One writer publishes tables whose entries all carry their generation number
// while the engine side copies: every copy is whole and never older than the
// one before, and after the last publication the engine holds the last table.
TEST_F(ScaleModel, TheTableTheEngineCopiesIsNeverTorn)
{
    // The writer runs until the reader has made this many copies, so the test's length follows the
    // reader's pace.
    constexpr int wantedCopies = 5000;
    std::atomic<int> copies{0};
    std::atomic<int> lastPublished{0};
    std::thread writer(
        [&]
        {
            // Publishes for as long as the reader is still copying.
            for (int g = 1; copies.load() < wantedCopies; ++g)
            {
                Table t;
                // Every entry of table g holds g. A copy that mixes two publications therefore
                // shows unequal entries, and an older generation shows as a drop below last.
                t.fill(g);
                m->publishTable(t);
                lastPublished = g;
            }
        });

    // last starts at 0, below the first generation, which is 1.
    int last = 0;
    bool whole = true, ordered = true;
    Table t{};
    while (copies.load() < wantedCopies)
    {
        if (m->copyTableIfChanged(t))
        {
            for (const int v : t)
                whole = whole && v == t[0];
            ordered = ordered && t[0] >= last;
            last = t[0];
            copies.fetch_add(1);
        }
    }
    writer.join();
    // Publications after the reader's last copy raised the flag again, and this copy collects the
    // newest one. If the final table was already copied, the flag is down and last already holds
    // that table.
    if (m->copyTableIfChanged(t))
        last = t[0];
    EXPECT_TRUE(whole);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(last, lastPublished.load()) << "the flag of the last table was not lost";
}

TEST_F(ScaleModel, TwelveKeyWritesInABurstGiveOneRebuild)
{
    tree = keyTreeFor(*m, Keys{});
    m->setKeyTree(tree);
    for (size_t j = 0; j < 12; ++j)
    {
        const bool on = majorKeys[j];
        tree.setProperty(m->keyNames[j], on ? 1 : 0, nullptr);
        // Key-name writes only start the rebuild timer, at keyChangeDelayMs, so the twelve writes
        // leave one pending rebuild.
        m->setParamVal(m->keyNames[j], on ? 1.0f : 0.0f);
    }
    EXPECT_EQ(m->getPublishCount(), 0u) << "the rebuild waits for the burst to end";
    EXPECT_TRUE(m->isTimerRunning(ScaleData::rebuildTimerId));
    EXPECT_EQ(m->getTimerInterval(ScaleData::rebuildTimerId), ScaleData::keyChangeDelayMs);

    // pumpUntil runs the message loop until the timer fires. The rebuild publishes once and the
    // timer stops.
    EXPECT_TRUE(zutest::pumpUntil([&] { return m->getPublishCount() > 0u; }));
    EXPECT_EQ(m->getPublishCount(), 1u);
    EXPECT_FALSE(m->isTimerRunning(ScaleData::rebuildTimerId));
    Table t{};
    ASSERT_TRUE(m->copyTableIfChanged(t));
    EXPECT_EQ(t, ScaleData::buildScaleTable(majorKeys));
}

TEST_F(ScaleModel, SettingsWritesAndClamps)
{
    // Flags switch on only above 0.5, so 0.5 turns power off and 0.51 turns it on.
    const auto set = [this](const char* name, float v) { m->setParamVal(name, v); };
    set("p8_scale_pwr", 0.5f);
    EXPECT_FALSE(m->scalePower);
    set("p8_scale_pwr", 0.51f);
    EXPECT_TRUE(m->scalePower);
    set("p8_scale_rootshift", 1.0f);
    EXPECT_TRUE(m->rootShift);
    set("p8_scaletar3", 0.0f);
    // Target names count from 1, so p8_scaletar3 clears scaleTargets[2] and leaves its neighbour
    // on.
    EXPECT_FALSE(m->scaleTargets[2]);
    EXPECT_TRUE(m->scaleTargets[3]);

    const struct
    {
        const char* name;
        float in;
        int out;
    } ints[] = {{"p8_scale_root", 7.9f, 7},  {"p8_scale_root", 15.0f, 11}, {"p8_scale_root", -3.0f, 0},
                {"p8_scale_order", 1.0f, 1}, {"p8_scale_order", 4.0f, 1},  {"p8_scale_order", -1.0f, 0}};
    // Root drops its fraction and is clamped to 0..11, so 7.9 gives 7 and 15 gives 11. Order is
    // clamped to 0..1.
    for (const auto& c : ints)
    {
        set(c.name, c.in);
        EXPECT_EQ(std::string(c.name) == "p8_scale_root" ? (int) m->scaleRoot : (int) m->scaleOrder, c.out)
            << c.name << " " << c.in;
    }

    // "p8_scale_type", non-finite values and unknown names change nothing.
    m->scaleRoot = 5;
    set("p8_scale_type", 1.0f);
    set("p8_scale_root", std::numeric_limits<float>::quiet_NaN());
    set("p8_scale_pwr", std::numeric_limits<float>::quiet_NaN());
    set("p8_scale_key", 1.0f);
    // None of these four writes started the rebuild timer, so the table is still the identity.
    EXPECT_EQ(m->scaleRoot, 5);
    EXPECT_TRUE(m->scalePower);
    EXPECT_FALSE(m->isTimerRunning(ScaleData::rebuildTimerId));
    EXPECT_EQ(m->getScaleTable(), ScaleData::buildScaleTable(Keys{}));
}

TEST_F(ScaleModel, SecondTableTakesTheCmapKeys)
{
    m->setParamVal("p8_scale_type1_cmap2", 5.0f);  // pitch class 2
    m->setParamVal("p8_scale_type1_cmap8", 12.0f); // pitch class 1: 12 is stored as -1
    m->setParamVal("p8_scale_type1_cmap12", 99.0f);
    // cmap values go to type2Table alone. The engine's table and its flag are untouched.
    EXPECT_EQ(m->type2Table[2], 5);
    EXPECT_EQ(m->type2Table[1], -1);
    EXPECT_EQ(m->type2Table[10], 11);
    EXPECT_EQ(m->getScaleTable(), ScaleData::buildScaleTable(Keys{})) << "the engine's table stays";
    EXPECT_FALSE(m->scaleTableChanged);
}

TEST_F(ScaleModel, ScaledNoteNames)
{
    rebuildWith(majorKeys);
    // Without root shift, a pitch is moved down by the root, mapped, and moved back up, so the
    // scale stands on the root. Pitch 0 becomes -2, which is class 10, maps to 11, and plus 2
    // gives 13, C#.
    m->scaleRoot = 2;
    EXPECT_EQ(m->getScaledDispNoteString(0), "C#");
    EXPECT_EQ(m->getScaledDispNoteString(1), "C#");
    EXPECT_EQ(m->getScaledDispNoteString(2), "D");
    EXPECT_EQ(m->getScaledDispNoteString(12), "C#");

    // With root shift, the pitch is mapped as it stands and then raised by the root: 1 maps to 2,
    // and plus 2 gives 4.
    m->rootShift = true;
    EXPECT_EQ(m->getScaledDispNoteString(1), "E") << "mapped on C, then moved up by the root";

    rebuildWith(keysOn({11}));
    m->rootShift = false;
    m->scaleRoot = 0;
    EXPECT_EQ(m->getScaledDispNoteString(0), "B") << "a table entry below 0";
    // Pitches from a damaged document may be negative: still a valid name.
    EXPECT_EQ(m->getScaledDispNoteString(-1), "B");
    // With only B on, every class maps to 11 or -1, so even the int extremes are named B.
    EXPECT_EQ(m->getScaledDispNoteString(std::numeric_limits<int>::min()), "B");
    EXPECT_EQ(m->getScaledDispNoteString(std::numeric_limits<int>::max()), "B");

    m->scalePower = false;
    // With power off, the name is the plain pitch class, and negatives wrap: -13 is class 11, B.
    EXPECT_EQ(m->getScaledDispNoteString(13), "C#");
    EXPECT_EQ(m->getScaledDispNoteString(-1), "B");
    EXPECT_EQ(m->getScaledDispNoteString(-13), "B");
}

TEST_F(ScaleModel, ActiveNotesForTheScaleDisplay)
{
    std::array<bool, 12> out{};
    m->getActiveNoteListForScaleDisp(out);
    for (const bool on : out)
        EXPECT_TRUE(on) << "no key on: every class passes";

    rebuildWith(majorKeys);
    m->scaleRoot = 2;
    // The set is each mapped class moved up by the root. C major's 0, 2, 4, 5, 7, 9 and 11 plus 2
    // give D major, with 13 wrapping to 1.
    m->getActiveNoteListForScaleDisp(out);
    const std::set<int> dMajor = {2, 4, 6, 7, 9, 11, 1};
    for (int j = 0; j < 12; ++j)
        EXPECT_EQ(out[(size_t) j], dMajor.count(j) == 1) << j;
    m->rootShift = true;
    std::array<bool, 12> shifted{};
    m->getActiveNoteListForScaleDisp(shifted);
    EXPECT_EQ(shifted, out) << "the root shift does not change the set";

    m->scalePower = false;
    m->getActiveNoteListForScaleDisp(out);
    for (const bool on : out)
        EXPECT_TRUE(on);
}

TEST_F(ScaleModel, ScaledPitchForDisplay)
{
    rebuildWith(majorKeys);
    // With root 0 on C major, 13 is class 1 of the next octave. It maps to 2, giving 14.
    EXPECT_EQ(m->getScaledPitchValForDisp(13), 14);
    m->scaleRoot = 2;
    EXPECT_EQ(m->getScaledPitchValForDisp(1), 2) << "below the root counts from the root";
    // With root 2, 15 lies 13 above the root, in class 1 one octave up. That class maps to 2, and
    // 2 + 12 + 2 gives 16.
    EXPECT_EQ(m->getScaledPitchValForDisp(15), 16);
    m->rootShift = true;
    EXPECT_EQ(m->getScaledPitchValForDisp(1), 4);
    EXPECT_EQ(m->getScaledPitchValForDisp(-5), 0) << "limited to 0..127";

    rebuildWith(keysOn({0}));
    m->rootShift = false;
    m->scaleRoot = 0;
    // With only C on, 127 is class 7. That ties between 0 and 12 and goes up to 12, so 120 + 12 is
    // 132, which is clamped to 127.
    EXPECT_EQ(m->getScaledPitchValForDisp(127), 127) << "132 is limited to 127";
    EXPECT_EQ(m->getScaledPitchValForDisp(std::numeric_limits<int>::max()), 127);
    m->scalePower = false;
    EXPECT_EQ(m->getScaledPitchValForDisp(61), 61);
}

TEST_F(ScaleModel, InitResetsSettingsAndTableThenRebuildsFromTheKeys)
{
    rebuildWith(keysOn({3}));
    m->scalePower = false;
    m->scaleRoot = 4;
    m->rootShift = true;
    m->scaleOrder = 1;
    m->scaleTargets[1] = false;

    // init resets the settings, publishes the identity table at once, and starts the rebuild timer
    // at refreshDelayMs. The tree still holds only key 3, so the pumped rebuild publishes that
    // table again.
    m->init();
    EXPECT_TRUE(m->scalePower);
    EXPECT_EQ(m->scaleRoot, 0);
    EXPECT_FALSE(m->rootShift);
    EXPECT_EQ(m->scaleOrder, 0);
    EXPECT_TRUE(m->scaleTargets[1]);
    EXPECT_EQ(m->getScaleTable(), ScaleData::buildScaleTable(Keys{}));
    Table t{};
    ASSERT_TRUE(m->copyTableIfChanged(t)) << "the engine learns of the reset table";
    EXPECT_EQ(t, ScaleData::buildScaleTable(Keys{}));
    EXPECT_EQ(m->getTimerInterval(ScaleData::rebuildTimerId), ScaleData::refreshDelayMs);

    EXPECT_TRUE(zutest::pumpUntil([&] { return !m->isTimerRunning(ScaleData::rebuildTimerId); }));
    ASSERT_TRUE(m->copyTableIfChanged(t));
    EXPECT_EQ(t, ScaleData::buildScaleTable(keysOn({3})));
}

TEST_F(ScaleModel, LoadedScaleSchedulesARebuild)
{
    tree = keyTreeFor(*m, majorKeys);
    m->setKeyTree(tree);
    // A loaded document's keys arrive through type1KeyStatesChanged, which schedules the rebuild
    // at refreshDelayMs instead of rebuilding at once.
    m->type1KeyStatesChanged();
    EXPECT_EQ(m->getTimerInterval(ScaleData::rebuildTimerId), ScaleData::refreshDelayMs);
    m->timerCallback(1); // other timers do nothing
    EXPECT_EQ(m->getPublishCount(), 0u);
    EXPECT_TRUE(zutest::pumpUntil([&] { return m->getPublishCount() > 0u; }));
    EXPECT_EQ(m->getPublishCount(), 1u);
    EXPECT_EQ(m->getScaleTable(), ScaleData::buildScaleTable(majorKeys));
}
