// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuStyleProps.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace
{
// Whether ZuStyle::set takes a name of type P and a value of type V.
template <typename P, typename V, typename = void> struct Settable : std::false_type
{
};

// This specialisation is chosen only when the ZuStyle::set call inside void_t is well formed, so
// value is true exactly for the name and value types set accepts. A failed substitution falls back
// to the false_type primary template instead of stopping the build, which is what lets the
// static_asserts below test rejection.
template <typename P, typename V>
struct Settable<
    P, V, std::void_t<decltype(ZuStyle::set(std::declval<juce::Component&>(), std::declval<P>(), std::declval<V>()))>>
    : std::true_type
{
};

// A misspelt or made-up name does not compile, and neither does a value of
// another kind than the property's.
static_assert(Settable<ZuStyle::ColourProperty, juce::Colour>::value);
// A C string or a juce::Identifier is rejected as the name, so a raw key cannot stand where a
// typed property is expected.
static_assert(!Settable<const char*, juce::Colour>::value);
static_assert(!Settable<juce::Identifier, juce::Colour>::value);
static_assert(!Settable<juce::String, double>::value);
// A colour property accepts neither a C string nor a juce::String, so a colour cannot be written
// as text through set.
static_assert(!Settable<ZuStyle::ColourProperty, const char*>::value);
static_assert(!Settable<ZuStyle::ColourProperty, juce::String>::value);
static_assert(!Settable<ZuStyle::TextProperty, juce::Colour>::value);
static_assert(!Settable<ZuStyle::RealProperty, juce::String>::value);
static_assert(!Settable<ZuStyle::IntProperty, const char*>::value);

// With nothing stored, colour() returns whatever default the caller passes, shown with two
// different defaults. Stored text is parsed with or without a leading "0x".
TEST(StyleProperties, ColoursReadWithOrWithoutHexPrefixAndFallBackToTheReadersDefault)
{
    juce::Component widget;
    EXPECT_EQ(ZuStyle::colour(widget, ZuStyle::bgcolor, juce::Colour(0xff000000)), juce::Colour(0xff000000));
    EXPECT_EQ(ZuStyle::colour(widget, ZuStyle::bgcolor, juce::Colour(0xff202020)), juce::Colour(0xff202020));

    for (auto text : {"ff202020", "0xff202020"})
    {
        widget.getProperties().set(ZuStyle::bgcolor, text);
        EXPECT_EQ(ZuStyle::colour(widget, ZuStyle::bgcolor, juce::Colour(0xff000000)), juce::Colour(0xff202020))
            << text;
    }

    // setColour writes eight hex digits with no prefix and alpha first, which colour() parses back
    // to the same colour.
    ZuStyle::setColour(widget, ZuStyle::outlinecolor, juce::Colour(0x80123456));
    EXPECT_EQ(widget.getProperties()[ZuStyle::outlinecolor].toString(), "80123456");
    // The empty default here shows that the stored value, not the fallback, comes back.
    EXPECT_EQ(ZuStyle::colour(widget, ZuStyle::outlinecolor, {}), juce::Colour(0x80123456));
}

// For each reader an absent key yields the given default.
TEST(StyleProperties, NumbersAndTextsKeepTheirEncodings)
{
    juce::Component widget;
    EXPECT_FLOAT_EQ(ZuStyle::real(widget, ZuStyle::fontsize, 0.6f), 0.6f);
    EXPECT_EQ(ZuStyle::integer(widget, ZuStyle::uniti, -1), -1);
    EXPECT_EQ(ZuStyle::text(widget, ZuStyle::modsrc, "-"), "-");

    // setReal stores the float widened to double, so 0.85f is kept as 0.8500000238418579 rather
    // than 0.85, while real() still returns 0.85f.
    ZuStyle::setReal(widget, ZuStyle::fontsize, 0.85f);
    EXPECT_EQ((double) widget.getProperties()[ZuStyle::fontsize], 0.8500000238418579);
    EXPECT_FLOAT_EQ(ZuStyle::real(widget, ZuStyle::fontsize, 0.6f), 0.85f);
    // Values put straight into the property set, bypassing the writers, are read back the same
    // way: an int by integer() and a string by text().
    widget.getProperties().set(ZuStyle::uniti, 3);
    EXPECT_EQ(ZuStyle::integer(widget, ZuStyle::uniti, -1), 3);
    widget.getProperties().set(ZuStyle::modsrc, "5");
    EXPECT_EQ(ZuStyle::text(widget, ZuStyle::modsrc, "-"), "5");
}
// The overloaded set picks its writer from the property's type. A colour goes in as hex text, a
// float as its exact double, a double as is, an int as an int var, and text unchanged.
TEST(StyleProperties, EachWriterStoresWhatItsReaderReadsBack)
{
    juce::Component widget;
    ZuStyle::set(widget, ZuStyle::focuscolor, juce::Colour(0x7f54bfee));
    ZuStyle::set(widget, ZuStyle::fontsize, 0.55f);
    ZuStyle::set(widget, ZuStyle::corner, 1.5);
    ZuStyle::set(widget, ZuStyle::barflag, 1);
    ZuStyle::set(widget, ZuStyle::fontface, "SemiBold");

    EXPECT_EQ(widget.getProperties()[ZuStyle::focuscolor].toString(), "7f54bfee");
    EXPECT_EQ(ZuStyle::colour(widget, ZuStyle::focuscolor, {}), juce::Colour(0x7f54bfee));
    // A single-precision size is kept as its exact double, as setReal keeps it.
    EXPECT_EQ((double) widget.getProperties()[ZuStyle::fontsize], (double) 0.55f);
    EXPECT_FLOAT_EQ(ZuStyle::real(widget, ZuStyle::fontsize, 0.0f), 0.55f);
    EXPECT_EQ((double) widget.getProperties()[ZuStyle::corner], 1.5);
    // isInt checks the var's kind, so the writer must store a plain int var rather than a double
    // or a 64-bit value.
    EXPECT_TRUE(widget.getProperties()[ZuStyle::barflag].isInt());
    EXPECT_EQ(ZuStyle::integer(widget, ZuStyle::barflag, 0), 1);
    EXPECT_EQ(ZuStyle::text(widget, ZuStyle::fontface, "Regular"), "SemiBold");
}

// modDepth, modTrackColour and modPolarity map a zero-based slot to the numbered property: slot 0
// gives the "1" names, slot 1 the "2" names.
TEST(StyleProperties, SlotPropertiesAreTheNamesTheKnobMembersRead)
{
    EXPECT_EQ(ZuStyle::modDepth(0).id, ZuStyle::mod1.id);
    EXPECT_EQ(ZuStyle::modDepth(1).id, ZuStyle::mod2.id);
    EXPECT_EQ(ZuStyle::modTrackColour(0).id, ZuStyle::mod1trkcolor.id);
    EXPECT_EQ(ZuStyle::modTrackColour(1).id, ZuStyle::mod2trkcolor.id);
    EXPECT_EQ(ZuStyle::modPolarity(0).id, ZuStyle::polindex1.id);
    EXPECT_EQ(ZuStyle::modPolarity(1).id, ZuStyle::polindex2.id);

    juce::Component knob;
    // A value written through modDepth(1) is read back under mod2 with realDouble, which keeps the
    // full double 0.25.
    ZuStyle::set(knob, ZuStyle::modDepth(1), 0.25);
    EXPECT_DOUBLE_EQ(ZuStyle::realDouble(knob, ZuStyle::mod2, 0.0), 0.25);
}
} // namespace
