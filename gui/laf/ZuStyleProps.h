// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Style properties: named values in a widget's own property set through which
// panels steer the look-and-feel members. This is the one home of the names,
// of the kind of value each carries and of their encodings:
//   colour   the text of juce::Colour::toString() (a leading "0x" is accepted);
//   real     a var holding a double;
//   integer  a var holding an int (flags are 0 or 1);
//   text     a var holding a string.
// A property is typed by its kind, so a misspelt name or a value of the wrong
// kind does not compile: ZuStyle::set(button, ZuStyle::bgcolor, colour).
// Members read them at paint time with their own default; nothing listens for
// changes, the next paint shows a new value.
namespace ZuStyle
{
// A style property: its name and the kind of value it carries. It reads as
// its juce::Identifier wherever JUCE takes one.
template <typename Value> struct Property
{
    explicit Property(const char* text) : id(text) {}
    explicit Property(const juce::String& text) : id(text) {}

    operator const juce::Identifier&() const noexcept { return id; }

    juce::Identifier id;
};

using ColourProperty = Property<juce::Colour>;
using RealProperty = Property<double>;
using IntProperty = Property<int>;
using TextProperty = Property<juce::String>;

// Colours of the widget.
inline const ColourProperty bgcolor{"bgcolor"};
inline const ColourProperty outlinecolor{"outlinecolor"};
inline const ColourProperty focuscolor{"focuscolor"};
inline const ColourProperty bglayercolor{"bglayercolor"};
inline const ColourProperty textcolor{"textcolor"};
inline const ColourProperty svgoncolor{"svgoncolor"};
inline const ColourProperty thumbbgcolor{"thumbbgcolor"};

// Text and shape.
inline const TextProperty fontface{"fontface"};
inline const RealProperty fontsize{"fontsize"};
inline const RealProperty fontsize2{"fontsize2"};
inline const RealProperty textyfactor{"textyfactor"};
inline const RealProperty popupfontsize{"popupfontsize"};
inline const RealProperty corner{"corner"};
inline const IntProperty corner_l{"corner_l"};
inline const IntProperty corner_r{"corner_r"};
inline const IntProperty corner_t{"corner_t"};
inline const IntProperty corner_b{"corner_b"};
inline const RealProperty curvefactor{"curvefactor"};
inline const RealProperty reducefactor{"reducefactor"};
inline const RealProperty arrowsize{"arrowsize"};
inline const IntProperty arrowflag{"arrowflag"};
inline const RealProperty scale{"scale"};
inline const TextProperty svgname{"svgname"};
inline const IntProperty svgflag{"svgflag"};
inline const IntProperty barflag{"barflag"};
inline const IntProperty bipolar{"bipolar"};
inline const RealProperty maxval{"maxval"};
inline const IntProperty istextdisp{"istextdisp"};
inline const IntProperty valDispFlag{"valDispFlag"};
inline const IntProperty wkeyflag{"wkeyflag"};
// 1: a disabled control still shows its text and value, dimmed, where the
// look would otherwise leave them out; set by panels whose switched-off
// controls stay in view.
inline const IntProperty showdisabled{"showdisabled"};
inline const TextProperty choice1{"choice1"};
inline const TextProperty choice2{"choice2"};

// Modulation state written on a knob's main slider, per modulation slot
// (slot 0 is "Mod1", "mod1trkcolor", "polindex1").
inline RealProperty modDepth(int slot)
{
    return RealProperty("Mod" + juce::String(slot + 1));
}

inline ColourProperty modTrackColour(int slot)
{
    return ColourProperty("mod" + juce::String(slot + 1) + "trkcolor");
}

inline IntProperty modPolarity(int slot)
{
    return IntProperty("polindex" + juce::String(slot + 1));
}

inline const IntProperty iscenter{"iscenter"};
inline const RealProperty mod1{"Mod1"};
inline const RealProperty mod2{"Mod2"};
inline const IntProperty polindex1{"polindex1"};
inline const IntProperty polindex2{"polindex2"};
inline const ColourProperty mod1trkcolor{"mod1trkcolor"};
inline const ColourProperty mod2trkcolor{"mod2trkcolor"};
inline const TextProperty modsrc{"modsrc"};
inline const IntProperty polindex{"polindex"};
inline const IntProperty indicator{"indicator"};

// Identification and content values.
inline const IntProperty uniti{"uniti"};
inline const IntProperty stepindex{"stepindex"};
inline const TextProperty dispnote{"dispnote"};
inline const TextProperty labeltext{"labeltext"};
inline const IntProperty index{"index"};
inline const IntProperty snapindex{"snapindex"};
inline const IntProperty seqidindex{"seqidindex"};
inline const IntProperty unitindex{"unitindex"};
inline const IntProperty state{"state"};
// The chord a dragged chord tile carries, its index + 1.
inline const IntProperty chordindex{"chordindex"};

// Writers, one per kind, in the encodings above.
inline void set(juce::Component& c, const ColourProperty& name, juce::Colour value)
{
    c.getProperties().set(name, value.toString());
}

inline void set(juce::Component& c, const RealProperty& name, double value)
{
    c.getProperties().set(name, value);
}

inline void set(juce::Component& c, const IntProperty& name, int value)
{
    c.getProperties().set(name, value);
}

inline void set(juce::Component& c, const TextProperty& name, const juce::String& value)
{
    c.getProperties().set(name, value);
}

// Readers: the property of the component, or the reader's own default.
inline juce::Colour colour(const juce::Component& c, const ColourProperty& name, juce::Colour fallback)
{
    const auto* v = c.getProperties().getVarPointer(name);
    if (v == nullptr)
        return fallback;
    return juce::Colour((juce::uint32) v->toString().getHexValue32());
}

inline float real(const juce::Component& c, const RealProperty& name, float fallback)
{
    return c.getProperties().getWithDefault(name, fallback).toString().getFloatValue();
}

inline double realDouble(const juce::Component& c, const RealProperty& name, double fallback)
{
    return c.getProperties().getWithDefault(name, fallback).toString().getDoubleValue();
}

inline int integer(const juce::Component& c, const IntProperty& name, int fallback)
{
    return c.getProperties().getWithDefault(name, fallback).toString().getIntValue();
}

inline juce::String text(const juce::Component& c, const TextProperty& name, const juce::String& fallback)
{
    return c.getProperties().getWithDefault(name, fallback).toString();
}

// Earlier writers, kept for the code that calls them: the same encodings.
inline void setColour(juce::Component& c, const ColourProperty& name, juce::Colour value)
{
    set(c, name, value);
}

// Writes the single-precision value as a double, as the members read it.
inline void setReal(juce::Component& c, const RealProperty& name, float value)
{
    set(c, name, (double) value);
}
} // namespace ZuStyle
