// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ZuUnits.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The names of the theme's numbered colours and values. The numbers are the
// panels' own: a panel reads theme->entry(ThemeEntry::pitchUnitColor, skin),
// never by the entry's number. Each name is the field it reads; the fields below
// are declared in the same order.
enum class ThemeEntry : int
{
    // Panel entries.
    mainBgColor = 0,
    panelBgColor = 1,
    unitAreaBgColor = 2,
    popupBgColor = 3,
    accentColor = 4,
    knobTextColor = 5,
    knobThumbColor = 6,
    knobThumb2Color = 7,
    knobTrackColor = 8,
    knobBoxOutlineColor = 9,
    boxBgColor = 10,
    boxTextColor = 11,
    labelTextColor = 12,
    boxFocusColor = 13,
    comboOutlineColor = 14,
    comboTextColor = 15,
    diceTextColor = 16,
    modKnobThumbColor = 17,
    selectorOffColor = 18,
    selectorOnColor = 19,
    selectorTextOffColor = 20,
    buttonTextOnColor = 21,
    stepButtonTextOffColor = 22,
    buttonOutlineColor = 23,
    snapTextOffColor = 24,
    ledOffColor = 25,
    pageTextOffColor = 26,
    toggleTextOffColor = 27,
    iconFillColor = 28,
    seq1LineColor = 29,
    seq1SeparatorColor = 30,
    unitBgColor = 31,
    ctrlIconColor = 32,
    stepKnobThumbColor = 33,
    stepBoxBgColor = 34,
    unitModKnobColor = 35,
    unitLabelTextColor = 36,
    unitBoxOutlineColor = 37,
    unitBoxTextColor = 38,
    unitBoxBgColor = 39,
    diceButtonTextOffColor = 40,
    diceButtonTextOff2Color = 41,
    stepLedOffColor = 42,
    dirButtonTextOnColor = 43,
    dirButtonTextOffColor = 44,
    arrowButtonOnColor = 45,
    dirButtonColor = 46,
    // The default colours of the five unit kinds (both skins alike).
    pitchUnitColor = 47,
    paramUnitColor = 48,
    ccUnitColor = 49,
    ccRackUnitColor = 50,
    octTpUnitColor = 51,
    // Modulation and macro entries.
    addMenuBgColor = 52,
    macroColor = 53,
    macroLabelBgColor = 54,
    macroLabelTextColor = 55,
    modPanelBgColor = 56,
    waveButtonColor = 57,
    waveButtonOnColor = 58,
    waveButtonTextOffColor = 59,
    waveButtonTextOnColor = 60,
    lfoKnobTextColor = 61
};

// The single colours, one colour for every skin.
enum class ThemeSingle : int
{
    pitchUnitDarkColor = 0,
    paramUnitDarkColor = 1,
    ccUnitDarkColor = 2,
    ccRackUnitDarkColor = 3,
    octTpUnitDarkColor = 4,
    chordBgColor = 5,
    chordDarkColor = 6,
    chordLightColor = 7,
    settingsFillColor = 8,
    highlightTextColor = 9,
    darkBlueColor = 10
};

// The drag-velocity offsets.
enum class ThemeDrag : int
{
    velocityOffset = 0,
    velocityOffsetClock = 1,
    velocityOffsetMid = 2,
    velocityOffsetStartSize = 3
};

// The entry of a unit kind's default colour (the pitch colour for a value
// that is no kind).
constexpr ThemeEntry unitColourEntry(zu::units::UnitKind kind) noexcept
{
    switch (kind)
    {
    case zu::units::param:
        return ThemeEntry::paramUnitColor;
    case zu::units::cc:
        return ThemeEntry::ccUnitColor;
    case zu::units::ccRack:
        return ThemeEntry::ccRackUnitColor;
    case zu::units::octTp:
        return ThemeEntry::octTpUnitColor;
    default:
        return ThemeEntry::pitchUnitColor;
    }
}

// The darkened colour of a unit kind (the pitch one for a value that is no
// kind).
constexpr ThemeSingle unitDarkColour(zu::units::UnitKind kind) noexcept
{
    switch (kind)
    {
    case zu::units::param:
        return ThemeSingle::paramUnitDarkColor;
    case zu::units::cc:
        return ThemeSingle::ccUnitDarkColor;
    case zu::units::ccRack:
        return ThemeSingle::ccRackUnitDarkColor;
    case zu::units::octTp:
        return ThemeSingle::octTpUnitDarkColor;
    default:
        return ThemeSingle::pitchUnitDarkColor;
    }
}

// The one colour table of the editor, shared by every panel through
// juce::SharedResourcePointer (see ZuShared.h).
//
// A skin is a column: every per-skin entry holds 16 colours indexed by a
// panel's skin. Only skin 0 (light) and skin 1 (dark, the one the user sees)
// are filled; the other columns stay transparent black. The table is written
// once, in the constructor, and read-only afterwards.
//
// The panels address the per-skin entries, the single colours and the doubles
// through the names above; the readers check every index, so a value outside
// the table reads transparent black or 0 instead of faulting.
class ZuMirabox_ColorTheme
{
public:
    static constexpr int numSkins = 16;
    using SkinColours = std::array<juce::Colour, numSkins>;
    // The opacity of the text of a disabled control that stays readable.
    static constexpr float disabledAlpha = 0.38f;

    ZuMirabox_ColorTheme();

    // Panel entries (numbers 0..51).
    SkinColours mainBgColor;
    SkinColours panelBgColor;
    SkinColours unitAreaBgColor;
    SkinColours popupBgColor;
    SkinColours accentColor;
    SkinColours knobTextColor;
    SkinColours knobThumbColor;
    SkinColours knobThumb2Color;
    SkinColours knobTrackColor;
    SkinColours knobBoxOutlineColor;
    SkinColours boxBgColor;
    SkinColours boxTextColor;
    SkinColours labelTextColor;
    SkinColours boxFocusColor;
    SkinColours comboOutlineColor;
    SkinColours comboTextColor;
    SkinColours diceTextColor;
    SkinColours modKnobThumbColor;
    SkinColours selectorOffColor;
    SkinColours selectorOnColor;
    SkinColours selectorTextOffColor;
    SkinColours buttonTextOnColor;
    SkinColours stepButtonTextOffColor;
    SkinColours buttonOutlineColor;
    SkinColours snapTextOffColor;
    SkinColours ledOffColor;
    SkinColours pageTextOffColor;
    SkinColours toggleTextOffColor;
    SkinColours iconFillColor;
    // Two entries of the single-sequencer panel set (numbers 29 and 30): a
    // line colour and the fill of its separators.
    SkinColours seq1LineColor;
    SkinColours seq1SeparatorColor;
    SkinColours unitBgColor;
    SkinColours ctrlIconColor;
    SkinColours stepKnobThumbColor;
    SkinColours stepBoxBgColor;
    SkinColours unitModKnobColor;
    SkinColours unitLabelTextColor;
    SkinColours unitBoxOutlineColor;
    SkinColours unitBoxTextColor;
    SkinColours unitBoxBgColor;
    SkinColours diceButtonTextOffColor;
    SkinColours diceButtonTextOff2Color;
    SkinColours stepLedOffColor;
    SkinColours dirButtonTextOnColor;
    SkinColours dirButtonTextOffColor;
    SkinColours arrowButtonOnColor;
    SkinColours dirButtonColor;
    SkinColours pitchUnitColor;
    SkinColours paramUnitColor;
    SkinColours ccUnitColor;
    SkinColours ccRackUnitColor;
    SkinColours octTpUnitColor;

    // Darkened unit-kind colours (single colours 0..4).
    juce::Colour pitchUnitDarkColor;
    juce::Colour paramUnitDarkColor;
    juce::Colour ccUnitDarkColor;
    juce::Colour ccRackUnitDarkColor;
    juce::Colour octTpUnitDarkColor;

    // Modulation and macro entries (numbers 52..61).
    SkinColours addMenuBgColor;
    SkinColours macroColor;
    SkinColours macroLabelBgColor;
    SkinColours macroLabelTextColor;
    SkinColours modPanelBgColor;
    SkinColours waveButtonColor;
    SkinColours waveButtonOnColor;
    SkinColours waveButtonTextOffColor;
    SkinColours waveButtonTextOnColor;
    SkinColours lfoKnobTextColor;

    // Chord tool, settings panel and top strip (single colours 5..10).
    juce::Colour chordBgColor;
    juce::Colour chordDarkColor;
    juce::Colour chordLightColor;
    juce::Colour settingsFillColor;
    juce::Colour highlightTextColor;
    juce::Colour darkBlueColor;

    // Drag-velocity offsets (doubles 0..3), the offset argument of
    // juce::Slider::setVelocityModeParameters.
    double velocityOffset = 0.033;
    double velocityOffsetClock = 0.041;
    double velocityOffsetMid = 0.038;
    double velocityOffsetStartSize = 0.031;

    static constexpr int numEntries = 62;
    static constexpr int numSingleColours = 11;
    static constexpr int numDoubles = 4;

    // Per-skin entry e at skin s; transparent black outside the table.
    juce::Colour entry(ThemeEntry e, int skin) const noexcept;
    // Single colour k; transparent black outside the table.
    juce::Colour single(ThemeSingle k) const noexcept;
    // Drag-velocity offset i; 0 outside the table.
    double dragValue(ThemeDrag i) const noexcept;

private:
    static const std::array<SkinColours ZuMirabox_ColorTheme::*, numEntries> entryTable;
    static const std::array<juce::Colour ZuMirabox_ColorTheme::*, numSingleColours> singleTable;
    static const std::array<double ZuMirabox_ColorTheme::*, numDoubles> doubleTable;
};
