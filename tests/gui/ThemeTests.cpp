// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_ColorTheme.h"
#include "ZuCLAF_Base.h"
#include "ZuShared.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

namespace
{
using Theme = ZuMirabox_ColorTheme;

// The table by number: these tests check the numbering itself.
juce::Colour entryAt(const Theme& t, int e, int skin)
{
    // The int is cast straight to the enum without any range check. This lets a test reach
    // negative numbers and numbers past the table to check out-of-range reads.
    return t.entry(static_cast<ThemeEntry>(e), skin);
}

juce::Colour singleAt(const Theme& t, int k)
{
    // The same unchecked cast, for the single-colour table.
    return t.single(static_cast<ThemeSingle>(k));
}

double dragAt(const Theme& t, int i)
{
    // The same unchecked cast, for the drag values, which are doubles rather than colours.
    return t.dragValue(static_cast<ThemeDrag>(i));
}

juce::uint32 argb(juce::Colour c)
{
    // Comparing raw ARGB words lets a result be checked against a 32-bit literal and makes a
    // failure print as one number.
    return c.getARGB();
}

// Entries the theme works out from others with JUCE's brighter() and
// darker() come to exactly these colours.
TEST(ColourTheme, EntriesDerivedWithBrighterOrDarkerComeToExactColours)
{
    // Each case reads a field directly and compares it with a fixed ARGB word. Skin 1 is listed
    // only for the two fields checked on that skin.
    const Theme t;
    struct Case
    {
        const char* what;
        juce::Colour got;
        juce::uint32 expected;
    };
    const Case cases[] = {
        {"knobThumbColor 0", t.knobThumbColor[0], 0xffe4e4e4},
        {"boxFocusColor 0", t.boxFocusColor[0], 0xff4092b7},
        {"modKnobThumbColor 0", t.modKnobThumbColor[0], 0xffb1b1b1},
        {"modKnobThumbColor 1", t.modKnobThumbColor[1], 0xff353638},
        {"selectorOffColor 0", t.selectorOffColor[0], 0xffc5c5c5},
        {"unitModKnobColor 0", t.unitModKnobColor[0], 0xff444444},
        {"unitBoxBgColor 0", t.unitBoxBgColor[0], 0xff181818},
        {"ccRackUnitColor 0", t.ccRackUnitColor[0], 0xffb687ee},
        {"octTpUnitColor 0", t.octTpUnitColor[0], 0xff5fc3ef},
        {"modPanelBgColor 0", t.modPanelBgColor[0], 0xff1a1a1a},
        {"modPanelBgColor 1", t.modPanelBgColor[1], 0xff121212},
        {"chordBgColor", t.chordBgColor, 0xffcb5530},
        {"pitchUnitDarkColor", t.pitchUnitDarkColor, 0xff557d5e},
        {"paramUnitDarkColor", t.paramUnitDarkColor, 0xff948301},
        {"ccUnitDarkColor", t.ccUnitDarkColor, 0xff9b5b76},
        {"ccRackUnitDarkColor", t.ccRackUnitDarkColor, 0xff715494},
        {"octTpUnitDarkColor", t.octTpUnitDarkColor, 0xff3b7995},
    };
    for (const auto& c : cases)
        EXPECT_EQ(argb(c.got), c.expected) << c.what;

    // Entry 47, the pitch unit colour 0xff89c997, darkened by 0.6 gives 0xff557d5e, the
    // pitchUnitDarkColor expected above. The dark single therefore matches darker() applied to the
    // unit colour.
    EXPECT_EQ(argb(juce::Colour(0xff89c997).darker(0.6f)), 0xff557d5eu);
}

// Every entry is fully opaque on skin 0. Every skin from 2 up to numSkins - 1 reads 0, which is
// transparent black, so only skins 0 and 1 hold colours. Skin 1's alpha is not checked here.
TEST(ColourTheme, OnlySkinsZeroAndOneAreFilled)
{
    const Theme t;
    for (int e = 0; e < Theme::numEntries; ++e)
    {
        EXPECT_EQ(entryAt(t, e, 0).getAlpha(), 0xff) << "entry " << e;
        for (int s = 2; s < Theme::numSkins; ++s)
            EXPECT_EQ(argb(entryAt(t, e, s)), 0u) << "entry " << e << " skin " << s;
    }
}

// Spot checks tie entry numbers to colours on both skins. Entries 1, 2, 28 and 31 differ between
// the skins; the rest listed here are the same on both.
TEST(ColourTheme, NumberedEntriesFollowThePanelsNumbering)
{
    const Theme t;
    struct Case
    {
        int entry;
        juce::uint32 skin0, skin1;
    };
    const Case cases[] = {
        {0, 0xff000000, 0xff000000},  {1, 0xffd5d5d5, 0xff4a4c4e},  {2, 0xff080808, 0xff000000},
        {3, 0xff141414, 0xff141414},  {28, 0xff606060, 0xff101010}, {31, 0xff252525, 0xff292929},
        {37, 0xff707070, 0xff707070}, {38, 0xffc7c7c7, 0xffc7c7c7}, {46, 0xff505050, 0xff505050},
        {47, 0xff89c997, 0xff89c997}, {48, 0xffeed202, 0xffeed202}, {49, 0xfff892bd, 0xfff892bd},
        {50, 0xffb687ee, 0xffb687ee}, {51, 0xff5fc3ef, 0xff5fc3ef}, {52, 0xff484848, 0xff484848},
        {61, 0xffa0a0a0, 0xffa0a0a0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(argb(entryAt(t, c.entry, 0)), c.skin0) << "entry " << c.entry;
        EXPECT_EQ(argb(entryAt(t, c.entry, 1)), c.skin1) << "entry " << c.entry;
    }

    // The two entries the panels add between the icon fill and the unit
    // background are filled on both visible skins.
    EXPECT_NE(entryAt(t, 29, 1).getAlpha(), 0);
    // Only a nonzero alpha is required for these two on skin 1, not a particular colour.
    EXPECT_NE(entryAt(t, 30, 1).getAlpha(), 0);
}

// Indices 0 to 9 are checked against fixed words and index 10 against juce::Colours::darkblue. The
// first five are the dark unit colours from the first test, in the order pitch, param, cc, ccRack,
// octTp, and index 5 is chordBgColor. The four drag values are compared exactly, since they are
// constants with no arithmetic between them.
TEST(ColourTheme, SingleColoursAndDoublesInMemoryOrder)
{
    const Theme t;
    const juce::uint32 singles[] = {0xff557d5e, 0xff948301, 0xff9b5b76, 0xff715494, 0xff3b7995,
                                    0xffcb5530, 0xff4d2832, 0xfff5edd1, 0xff14202e, 0xff00fdff};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(argb(singleAt(t, k)), singles[k]) << "single " << k;
    EXPECT_EQ(singleAt(t, 10), juce::Colours::darkblue);

    const double doubles[] = {0.033, 0.041, 0.038, 0.031};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dragAt(t, i), doubles[i]);
}

// Skins 99 and -1, entry 70 (past the last entry 61), entry -1, single 11 (one past index 10) and
// drag 4 (one past 3) all read zero. Each accessor therefore rejects both too-large and negative
// indices instead of reading outside its table.
TEST(ColourTheme, IndicesOutsideTheTableReadTransparentBlack)
{
    const Theme t;
    EXPECT_EQ(argb(entryAt(t, 0, 99)), 0u);
    EXPECT_EQ(argb(entryAt(t, 0, -1)), 0u);
    EXPECT_EQ(argb(entryAt(t, 70, 1)), 0u);
    EXPECT_EQ(argb(entryAt(t, -1, 1)), 0u);
    EXPECT_EQ(argb(singleAt(t, 11)), 0u);
    EXPECT_EQ(dragAt(t, 4), 0.0);
}

// Entries 47 to 51 are the five unit colours, as the static_asserts further down fix. Each holds
// one colour on both visible skins, so a unit's colour does not change with the skin.
TEST(ColourTheme, UnitAndSingleColoursDoNotChangeWithTheSkin)
{
    const Theme t;
    for (int e = 47; e <= 51; ++e)
        EXPECT_EQ(entryAt(t, e, 0), entryAt(t, e, 1)) << "entry " << e;
}

// Every name of an enumeration, beside the field of the same name: the
// names must cover the table's numbers 0..n-1 once each, and each must read
// its own field (a theme whose field holds a value no field holds by default
// shows that value under the name, on every skin).
template <typename Name, typename Field, typename Value, size_t n>
void expectNamesCoverTheTable(const std::pair<Name, Field Theme::*> (&names)[n], int tableSize, Value mark,
                              const std::function<Value(const Theme&, Name, int)>& read)
{
    // ASSERT returns from the helper at once when the array and the table differ in length, since
    // the range checks below would otherwise report misleading numbers.
    ASSERT_EQ((int) n, tableSize) << "one name per entry";
    std::set<int> numbers;
    for (size_t i = 0; i < n; ++i)
    {
        const auto [name, field] = names[i];
        // std::set::insert reports false in .second for a number already present, flagging an
        // enumerator listed twice. The inner loop compares member pointers, so no two names may
        // point at one field.
        EXPECT_TRUE(numbers.insert((int) name).second) << "number " << (int) name << " named twice";
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(names[j].second, field) << "number " << (int) name << " reads a field named twice";
    }
    // With n distinct numbers, a smallest of 0 and a largest of n - 1 leave no room for a gap.
    // Together with the size check, the names are exactly 0 to n - 1.
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), tableSize - 1) << "no gap";

    // The plain theme supplies the default reading each name must differ from.
    const Theme plain;
    for (const auto& [name, field] : names)
    {
        // A fresh theme is built for each name and only the paired field gets the mark. A name
        // that read some other field would see that field's default instead.
        Theme marked;
        // SkinColours fields hold one colour per skin and are filled on every skin, while single
        // colours and doubles are plain members assigned directly. if constexpr keeps the fill
        // call out of instantiations where Field has no fill.
        if constexpr (std::is_same_v<Field, Theme::SkinColours>)
            (marked.*field).fill(mark);
        else
            marked.*field = mark;
        // The mark must differ from the default this name reads, or a name reading the wrong field
        // could still pass. ASSERT ends the helper when it does not.
        ASSERT_NE(read(plain, name, 0), mark) << "number " << (int) name;
        for (int skin = 0; skin < Theme::numSkins; ++skin)
            EXPECT_EQ(read(marked, name, skin), mark) << "number " << (int) name << " skin " << skin;
    }
}

TEST(ThemeNames, EveryEntryHasOneNameThatReadsTheFieldOfThatName)
{
    using E = ThemeEntry;
    using T = Theme;
    // Each ThemeEntry is paired with its member pointer in numbering order. The helper then checks
    // that the list covers all numEntries numbers once and that entry(e, skin) reads that member
    // on every skin.
    const std::pair<E, T::SkinColours T::*> names[] = {
        {E::mainBgColor, &T::mainBgColor},
        {E::panelBgColor, &T::panelBgColor},
        {E::unitAreaBgColor, &T::unitAreaBgColor},
        {E::popupBgColor, &T::popupBgColor},
        {E::accentColor, &T::accentColor},
        {E::knobTextColor, &T::knobTextColor},
        {E::knobThumbColor, &T::knobThumbColor},
        {E::knobThumb2Color, &T::knobThumb2Color},
        {E::knobTrackColor, &T::knobTrackColor},
        {E::knobBoxOutlineColor, &T::knobBoxOutlineColor},
        {E::boxBgColor, &T::boxBgColor},
        {E::boxTextColor, &T::boxTextColor},
        {E::labelTextColor, &T::labelTextColor},
        {E::boxFocusColor, &T::boxFocusColor},
        {E::comboOutlineColor, &T::comboOutlineColor},
        {E::comboTextColor, &T::comboTextColor},
        {E::diceTextColor, &T::diceTextColor},
        {E::modKnobThumbColor, &T::modKnobThumbColor},
        {E::selectorOffColor, &T::selectorOffColor},
        {E::selectorOnColor, &T::selectorOnColor},
        {E::selectorTextOffColor, &T::selectorTextOffColor},
        {E::buttonTextOnColor, &T::buttonTextOnColor},
        {E::stepButtonTextOffColor, &T::stepButtonTextOffColor},
        {E::buttonOutlineColor, &T::buttonOutlineColor},
        {E::snapTextOffColor, &T::snapTextOffColor},
        {E::ledOffColor, &T::ledOffColor},
        {E::pageTextOffColor, &T::pageTextOffColor},
        {E::toggleTextOffColor, &T::toggleTextOffColor},
        {E::iconFillColor, &T::iconFillColor},
        {E::seq1LineColor, &T::seq1LineColor},
        {E::seq1SeparatorColor, &T::seq1SeparatorColor},
        {E::unitBgColor, &T::unitBgColor},
        {E::ctrlIconColor, &T::ctrlIconColor},
        {E::stepKnobThumbColor, &T::stepKnobThumbColor},
        {E::stepBoxBgColor, &T::stepBoxBgColor},
        {E::unitModKnobColor, &T::unitModKnobColor},
        {E::unitLabelTextColor, &T::unitLabelTextColor},
        {E::unitBoxOutlineColor, &T::unitBoxOutlineColor},
        {E::unitBoxTextColor, &T::unitBoxTextColor},
        {E::unitBoxBgColor, &T::unitBoxBgColor},
        {E::diceButtonTextOffColor, &T::diceButtonTextOffColor},
        {E::diceButtonTextOff2Color, &T::diceButtonTextOff2Color},
        {E::stepLedOffColor, &T::stepLedOffColor},
        {E::dirButtonTextOnColor, &T::dirButtonTextOnColor},
        {E::dirButtonTextOffColor, &T::dirButtonTextOffColor},
        {E::arrowButtonOnColor, &T::arrowButtonOnColor},
        {E::dirButtonColor, &T::dirButtonColor},
        {E::pitchUnitColor, &T::pitchUnitColor},
        {E::paramUnitColor, &T::paramUnitColor},
        {E::ccUnitColor, &T::ccUnitColor},
        {E::ccRackUnitColor, &T::ccRackUnitColor},
        {E::octTpUnitColor, &T::octTpUnitColor},
        {E::addMenuBgColor, &T::addMenuBgColor},
        {E::macroColor, &T::macroColor},
        {E::macroLabelBgColor, &T::macroLabelBgColor},
        {E::macroLabelTextColor, &T::macroLabelTextColor},
        {E::modPanelBgColor, &T::modPanelBgColor},
        {E::waveButtonColor, &T::waveButtonColor},
        {E::waveButtonOnColor, &T::waveButtonOnColor},
        {E::waveButtonTextOffColor, &T::waveButtonTextOffColor},
        {E::waveButtonTextOnColor, &T::waveButtonTextOnColor},
        {E::lfoKnobTextColor, &T::lfoKnobTextColor},
    };
    expectNamesCoverTheTable<E, T::SkinColours, juce::Colour>(
        names, T::numEntries, juce::Colour(0xff123457), [](const T& t, E e, int skin) { return t.entry(e, skin); });

    // The numbers the panels and the unit kinds rely on.
    static_assert((int) E::panelBgColor == 1 && (int) E::unitAreaBgColor == 2 && (int) E::unitBgColor == 31);
    static_assert((int) E::pitchUnitColor == 47 && (int) E::paramUnitColor == 48 && (int) E::ccUnitColor == 49);
    static_assert((int) E::ccRackUnitColor == 50 && (int) E::octTpUnitColor == 51);
    static_assert((int) E::macroColor == 53 && (int) E::modPanelBgColor == 56);
}

TEST(ThemeNames, EverySingleColourAndDragValueHasOneNameThatReadsItsField)
{
    using S = ThemeSingle;
    using T = Theme;
    // The eleven singles in index order, ending with darkBlueColor at 10, the one the earlier test
    // compares with juce::Colours::darkblue.
    const std::pair<S, juce::Colour T::*> singles[] = {
        {S::pitchUnitDarkColor, &T::pitchUnitDarkColor}, {S::paramUnitDarkColor, &T::paramUnitDarkColor},
        {S::ccUnitDarkColor, &T::ccUnitDarkColor},       {S::ccRackUnitDarkColor, &T::ccRackUnitDarkColor},
        {S::octTpUnitDarkColor, &T::octTpUnitDarkColor}, {S::chordBgColor, &T::chordBgColor},
        {S::chordDarkColor, &T::chordDarkColor},         {S::chordLightColor, &T::chordLightColor},
        {S::settingsFillColor, &T::settingsFillColor},   {S::highlightTextColor, &T::highlightTextColor},
        {S::darkBlueColor, &T::darkBlueColor},
    };
    // The read lambdas ignore the skin, since singles and drag values hold one value per theme.
    // The helper's per-skin loop then reads the same value each pass.
    expectNamesCoverTheTable<S, juce::Colour, juce::Colour>(singles, T::numSingleColours, juce::Colour(0xff123457),
                                                            [](const T& t, S k, int) { return t.single(k); });

    using D = ThemeDrag;
    const std::pair<D, double T::*> drags[] = {
        {D::velocityOffset, &T::velocityOffset},
        {D::velocityOffsetClock, &T::velocityOffsetClock},
        {D::velocityOffsetMid, &T::velocityOffsetMid},
        {D::velocityOffsetStartSize, &T::velocityOffsetStartSize},
    };
    // -1.5 serves as the drag mark because the defaults checked earlier are all small positive
    // values, so it cannot match any of them.
    expectNamesCoverTheTable<D, double, double>(drags, T::numDoubles, -1.5,
                                                [](const T& t, D i, int) { return t.dragValue(i); });
}

// The same rejection through the named API: numEntries, numSingleColours and numDoubles are one
// past the last valid index, and numSkins one past the last skin.
TEST(ThemeNames, NamesOutsideTheTableReadTransparentBlackOrZero)
{
    const Theme t;
    EXPECT_EQ(argb(t.entry(static_cast<ThemeEntry>(Theme::numEntries), 1)), 0u);
    EXPECT_EQ(argb(t.entry(static_cast<ThemeEntry>(-1), 1)), 0u);
    EXPECT_EQ(argb(t.entry(ThemeEntry::pitchUnitColor, Theme::numSkins)), 0u);
    EXPECT_EQ(argb(t.single(static_cast<ThemeSingle>(Theme::numSingleColours))), 0u);
    EXPECT_EQ(t.dragValue(static_cast<ThemeDrag>(Theme::numDoubles)), 0.0);
}

// unitColourEntry and unitDarkColour map a unit kind to its entry and to its dark single. For each
// kind the dark single equals the skin-0 unit colour darkened by 0.6, generalising the pitch check
// in the first test.
TEST(ThemeNames, EachUnitKindHasItsColourAndItsDarkenedColour)
{
    const Theme t;
    using zu::units::UnitKind;
    const struct
    {
        UnitKind kind;
        ThemeEntry entry;
        ThemeSingle dark;
    } cases[] = {
        {zu::units::pitch, ThemeEntry::pitchUnitColor, ThemeSingle::pitchUnitDarkColor},
        {zu::units::param, ThemeEntry::paramUnitColor, ThemeSingle::paramUnitDarkColor},
        {zu::units::cc, ThemeEntry::ccUnitColor, ThemeSingle::ccUnitDarkColor},
        {zu::units::octTp, ThemeEntry::octTpUnitColor, ThemeSingle::octTpUnitDarkColor},
        {zu::units::ccRack, ThemeEntry::ccRackUnitColor, ThemeSingle::ccRackUnitDarkColor},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(unitColourEntry(c.kind), c.entry) << "kind " << (int) c.kind;
        EXPECT_EQ(unitDarkColour(c.kind), c.dark) << "kind " << (int) c.kind;
        EXPECT_EQ(t.single(unitDarkColour(c.kind)), t.entry(unitColourEntry(c.kind), 0).darker(0.6f))
            << "kind " << (int) c.kind;
    }
}

// Every live ZuShared holder gets the same instance, and getReferenceCount counts the holders.
// Once all holders are gone the count starts again at 1 with the next one.
TEST(SharedInstances, TwoHoldersShareOneThemeAndTheLastDeletesIt)
{
    auto first = std::make_unique<ZuShared<Theme>>();
    auto second = std::make_unique<ZuShared<Theme>>();
    EXPECT_EQ(&first->get(), &second->get());
    EXPECT_EQ(first->getReferenceCount(), 2);

    first.reset();
    EXPECT_EQ(second->getReferenceCount(), 1);
    // Read before the last holder is reset, so it can be compared with what the rebuilt theme
    // holds.
    const auto remembered = (*second)->entry(ThemeEntry::pitchUnitColor, 0);

    second.reset();
    // A new holder after the last one went builds a new instance: the count
    // starts again at 1, with the same contents.
    ZuShared<Theme> third;
    EXPECT_EQ(third.getReferenceCount(), 1);
    EXPECT_EQ(third->entry(ThemeEntry::pitchUnitColor, 0), remembered);
}

// The same sharing and recount hold for the look-and-feel type, not only for the theme.
TEST(SharedInstances, TwoPanelsShareOneCommonLookAndFeel)
{
    auto first = std::make_unique<ZuShared<ZuCLAF_Base>>();
    auto second = std::make_unique<ZuShared<ZuCLAF_Base>>();
    EXPECT_EQ(&first->get(), &second->get());
    first.reset();
    EXPECT_EQ(second->getReferenceCount(), 1);
    second.reset();
    ZuShared<ZuCLAF_Base> third;
    EXPECT_EQ(third.getReferenceCount(), 1);
}
} // namespace
