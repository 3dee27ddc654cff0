// SPDX-License-Identifier: GPL-3.0-or-later
// The host parameter table and the layout made from it.
#include "ProcessorTestHelpers.h"
#include "ZuHostParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Tests whether value sits on the range's grid, counting whole intervals from range.start. For
// example, start 0 and interval 1 with value 3.0 gives steps 3.0, which is on a step; 2.5 gives a
// remainder of 0.5, which is off.
bool isOnStep(float value, const juce::NormalisableRange<float>& range)
{
    // An interval of zero or less marks a continuous range, where any value counts as on a step.
    if (range.interval <= 0.0f)
        return true;
    const float steps = (value - range.start) / range.interval;
    // The 1e-5 tolerance absorbs float rounding in the division, so a default that lands a hair
    // off a whole step still passes.
    return std::abs(steps - std::round(steps)) < 1.0e-5f;
}
} // namespace

// Every table entry must keep a linear range, must agree with getMinVal and getMaxVal, and must
// use its name as its label.
TEST(ParamProfile, IdentifiersAndNamesAreUniqueAndDefaultsFitTheirRanges)
{
    ZuKern_ParamProfile profile;
    std::set<juce::String> ids, names;
    for (int i = 0; i < ZuKern_ParamProfile::numParams; ++i)
    {
        // Each failure inside the loop reports the index it happened at.
        SCOPED_TRACE(i);
        ids.insert(profile.getParamID(i));
        names.insert(profile.getParamName(i));
        const auto range = profile.getValRange(i);
        EXPECT_EQ(range.skew, 1.0f);
        EXPECT_FALSE(range.symmetricSkew);
        EXPECT_GE(profile.getDefVal(i), range.start);
        EXPECT_LE(profile.getDefVal(i), range.end);
        EXPECT_TRUE(isOnStep(profile.getDefVal(i), range));
        EXPECT_EQ(profile.getParamLabel(i), profile.getParamName(i));
        EXPECT_EQ(profile.getMinVal(i), range.start);
        EXPECT_EQ(profile.getMaxVal(i), range.end);
    }
    // The sets drop repeats, so a size of 100 means every ID and every name seen in the loop was
    // distinct.
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(names.size(), 100u);
}

TEST(ParamProfile, DiscreteListIsExactlyTheSwitchesAndUnitParameters)
{
    ZuKern_ParamProfile profile;
    juce::Array<int> expected;
    // The expected discrete indices are 0 to 37 (38 entries), 66 to 71 (6), 76, 81 and 82 (3), and
    // 96 to 99 (4), which makes 51.
    for (int i = 0; i <= 37; ++i)
        expected.add(i);
    for (int i = 66; i <= 71; ++i)
        expected.add(i);
    expected.add(76);
    expected.add(81);
    expected.add(82);
    for (int i = 96; i <= 99; ++i)
        expected.add(i);

    EXPECT_EQ(profile.getDiscreteList(), expected);
    EXPECT_EQ(profile.getDiscreteList().size(), 51);
    // An empty list means every parameter stays open to host automation.
    EXPECT_TRUE(profile.getNonAutomatableList().isEmpty());

    // Interval 1 but not discrete; continuous families.
    for (int i : {60, 61})
    {
        // Indices 60 and 61 step by whole numbers yet are reported as continuous, so an interval
        // of 1 alone does not make an entry discrete.
        EXPECT_EQ(profile.getValRange(i).interval, 1.0f);
        EXPECT_FALSE(profile.getDiscreteList().contains(i));
    }
    for (int i = 38; i <= 46; ++i)
        EXPECT_EQ(profile.getValRange(i).interval, 0.0f) << i;

    // Building the table again on the same object must rebuild the lists, not append to them;
    // otherwise the discrete list would hold each index twice.
    profile.makeMyParamProfiles();
    EXPECT_EQ(profile.getDiscreteList(), expected) << "building twice gives the same table";
    EXPECT_EQ(profile.getParamID(99), "dummy");
}

TEST(ParamProfile, IdentifiersFollowTheOwnerDigitGrammar)
{
    ZuKern_ParamProfile profile;
    // The loop stops before index 99, whose ID is "dummy" and does not follow the grammar.
    for (int i = 0; i < 99; ++i)
    {
        const auto id = profile.getParamID(i);
        SCOPED_TRACE(id);
        ASSERT_EQ(id[0], 'p');
        // The second character is read as the owner digit; owner 6 never occurs.
        const int owner = id[1] - '0';
        ASSERT_TRUE(owner >= 0 && owner <= 9 && owner != 6);
        if (owner >= 1 && owner <= 5)
        {
            // "p" + k + "m" + k + unit digit + "_" + key
            EXPECT_EQ(id[2], 'm');
            EXPECT_EQ(id[3] - '0', owner);
            // Unit digits start at 1, so "p1m10_..." would be rejected.
            EXPECT_GE(id[4] - '0', 1);
            EXPECT_EQ(id[5], '_');
            EXPECT_TRUE(id.endsWith("_pwr") || id.endsWith("_ch") || id.endsWith("_snp"));
            if (id.endsWith("_ch"))
            {
                // Channel parameters belong only to owners 1 and 3.
                EXPECT_TRUE(owner == 1 || owner == 3);
            }
        }
        else
        {
            // IDs of owners 0, 7, 8 and 9 are "p", the digit, then "_" straight away.
            EXPECT_EQ(id[2], '_');
        }
    }
}

TEST(ParamProfile, LookUpIsExactAndWholeString)
{
    ZuKern_ParamProfile profile;
    // A lookup returns -1 unless the text matches an ID exactly: case differs in "P1M11_PWR", a
    // trailing space in "p1m11_pwr ", an owner that does not exist in "p6m111_pwr", and
    // "p1m11_pch1" is no parameter ID.
    const std::pair<const char*, int> cases[] = {
        {"dummy", 99},        {"p0_swgtar13", 59},   {"p1m11_pwr", 0},  {"P1M11_PWR", -1},
        {"p1m11_pwr ", -1},   {"p6m111_pwr", -1},    {"", -1},          {"p5m52_snp", 37},
        {"p9_chordtar4", 80}, {"p0_rebtntar13", 95}, {"p0_miditp", 98}, {"p1m11_pch1", -1},
    };
    for (const auto& [id, index] : cases)
        EXPECT_EQ(profile.getParamIndexFromString(juce::String(id)), index) << id;
}

TEST(ParamProfile, TargetNamesUseZeroBasedPositionLabels)
{
    ZuKern_ParamProfile profile;
    // Positions count from 0, so the twelve Swing targets at indices 47 to 58 run from SQ0 to
    // SQ11, and index 59 carries no number.
    const std::pair<int, const char*> cases[] = {
        {47, "Swing Center PitchSQ0"},
        {51, "Swing Center ParamSQ4"},
        {52, "Swing Center ParamSQ5"},
        {58, "Swing Center CcSQ11"},
        {59, "Swing Center OctTpSQ"},
        {62, "G-OctTp Center PitchSQ0"},
        {65, "G-OctTp Center PitchSQ3"},
        {72, "Scale Center PSQ0"},
        {80, "Chord Center PSQ3"},
        {83, "Reset/ReSync Center PitchSQ0"},
        {87, "Reset/ReSync Center ParamSQ4"},
        {95, "Reset/ReSync Center OctTpSQ"},
        {32, "OctTP SQ1 Power"},
        {34, "CC Rack1 Power"},
    };
    for (const auto& [index, name] : cases)
        EXPECT_EQ(profile.getParamName(index), name) << index;

    EXPECT_EQ(profile.getDefVal(77), 0.0f) << "chord targets default to off";
    EXPECT_EQ(profile.getDefVal(72), 1.0f);
    // The channel range starts at 1, not 0.
    EXPECT_EQ(profile.getMinVal(66), 1.0f) << "global channel runs from 1";
}

TEST(ParamLayout, OneGlobalGroupOfFloatParametersInIndexOrder)
{
    RecordingProcessor processor;
    const auto& tree = processor.getParameterTree();
    // The tree holds exactly one group, and every parameter lives in it.
    ASSERT_EQ(tree.getSubgroups(false).size(), 1);
    const auto* group = tree.getSubgroups(false)[0];
    EXPECT_EQ(group->getID(), "global");
    EXPECT_EQ(group->getName(), "Global");
    EXPECT_EQ(group->getSeparator(), " | ");

    const auto params = processor.getParameters();
    ASSERT_EQ(params.size(), 100);
    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Every parameter the processor exposes must be a ZuHostParameter.
        auto* p = dynamic_cast<ZuHostParameter*>(params[i]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParameterID(), processor.paramProfile.getParamID(i));
        // A length limit of 100 asks for the name without truncation.
        EXPECT_EQ(p->getName(100), processor.paramProfile.getParamName(i));
        EXPECT_EQ(p->isDiscrete(), processor.paramProfile.getDiscreteList().contains(i));
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_FALSE(p->isBoolean());
        EXPECT_FALSE(p->isMetaParameter());
        EXPECT_TRUE(p->getLabel().isEmpty());
        // The host's default is normalised, so the profile's plain default is converted with the
        // parameter's own range before comparing.
        EXPECT_FLOAT_EQ(p->getDefaultValue(), p->convertTo0to1(processor.paramProfile.getDefVal(i)));
    }
    // Building the parameter state must leave no undoable transaction behind.
    EXPECT_FALSE(processor.isUndoReady()) << "building the state leaves no transaction";
}
