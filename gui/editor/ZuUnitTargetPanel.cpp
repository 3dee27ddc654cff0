// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuUnitTargetPanel.h"

#include "ZuGlobalPanelParts.h"
#include "ZuStyleProps.h"

#include "PluginSettingState.h"

namespace
{
// The theme's unit colour of each group (skin 0) and where the settings keep
// the colour the user chose for it.
constexpr ThemeEntry groupThemeEntry[] = {ThemeEntry::pitchUnitColor, ThemeEntry::paramUnitColor,
                                          ThemeEntry::ccUnitColor, ThemeEntry::octTpUnitColor};
// Both tables are indexed by groupOf(n), so they must list the four groups in the same order.
constexpr int groupSettingsColour[] = {PluginSettingState::pitchColor, PluginSettingState::paramColor,
                                       PluginSettingState::ccColor, PluginSettingState::octTpColor};
} // namespace

// Buttons are numbered from 1. A stem "x" with three buttons gives parameter ids x1, x2 and x3.
ZuUnitTargetPanel::ZuUnitTargetPanel(juce::AudioProcessorValueTreeState& state, const juce::String& parameterStem,
                                     int numButtons, float fontSize, const juce::String& fontFace,
                                     bool recolourWhenReparented)
    : recolourOnReparent(recolourWhenReparented)
{
    baseColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    for (int n = 1; n <= numButtons; ++n)
    {
        // Each button is held by unique_ptr, so its address stays fixed as the vector grows. The
        // component tree and the attachments keep pointing at it.
        auto& button = *buttons.emplace_back(std::make_unique<MappableButton>());
        const auto group = groupOf(n);
        addAndMakeVisible(button);
        zu::global::keepFocusAway(button);
        button.setLookAndFeel(&buttonLook.get());
        button.setClickingTogglesState(true);
        // In the octTp group the buttons show no number. The others count 1..4 repeatedly: n=5
        // shows 1 and n=8 shows 4.
        button.setButtonText(group == octTpGroup ? juce::String() : juce::String((n - 1) % 4 + 1));
        auto& props = button.getProperties();
        props.set(ZuStyle::fontsize, (double) fontSize);
        props.set(ZuStyle::fontface, fontFace);
        props.set("istextdisp", 1);
        props.set(ZuStyle::bgcolor, colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode).toString());
        props.set(ZuStyle::curvefactor, 3.0);
        props.set(ZuStyle::outlinecolor, juce::Colour().toString());
        // This is the theme's colour for the group. colorMapping later replaces it with the colour
        // kept in the settings.
        button.setColour(juce::TextButton::buttonOnColourId, colorTheme->entry(groupThemeEntry[group], skinMode));
        button.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff262626));
        button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff808080));
        button.setColour(juce::TextButton::textColourOnId, colorTheme->entry(ThemeEntry::buttonTextOnColor, skinMode));
        button.setTooltip("Selects the target units");
        button.paramId = parameterStem + juce::String(n);
    }
    // A button whose id has no parameter in the state gets no attachment and stays a plain toggle.
    for (auto& button : buttons)
        if (state.getParameter(button->paramId) != nullptr)
            attachments.push_back(std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(
                state, button->paramId, *button));
}

ZuUnitTargetPanel::~ZuUnitTargetPanel()
{
    // The attachments go first, while the buttons they refer to still exist.
    attachments.clear();
    for (auto& button : buttons)
        button->setLookAndFeel(nullptr);
}

void ZuUnitTargetPanel::colorMapping()
{
    baseColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    // When unitColours yields nothing, the on colours stay as they were. baseColor is still
    // refreshed and the panel repainted.
    if (const auto colours = zu::global::unitColours(*this))
        for (int n = 1; n <= getNumButtons(); ++n)
            getButton(n).setColour(juce::TextButton::buttonOnColourId,
                                   (*colours)[(size_t) groupSettingsColour[groupOf(n)]]);
    repaint();
}

void ZuUnitTargetPanel::parentHierarchyChanged()
{
    // Only when this is enabled does each change of parent re-run colorMapping, so the colours
    // follow what unitColours finds after the move.
    if (recolourOnReparent)
        colorMapping();
}
