// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModSyncPanel.h"

#include "LfoDrawParams.h"
#include "ZuStyleProps.h"

// A sync toggle plus a clock-type selector that is visible only while sync is on, both bound to
// the slot's tree in setAttachment. A click and a change of the bound toggle value each show or
// hide the selector and then tell the enclosing LfoEditorHooks. Clicks report a sync menu change,
// while value changes ask for the rate knob that fits the sync state. setAttachment registers the
// listener that the destructor removes.
ModSyncPanel::ModSyncPanel()
{
    addAndMakeVisible(clockType);
    clockType.setCenterPanelFlag();
    addAndMakeVisible(syncButton);
    syncButton.setButtonText("sync");
    syncButton.setLookAndFeel(&svgLook.get());
    syncButton.setClickingTogglesState(true);
    syncButton.setTooltip({});
    ZuStyle::set(syncButton, ZuStyle::outlinecolor, colorTheme->entry(ThemeEntry::buttonOutlineColor, 0));
    ZuStyle::set(syncButton, ZuStyle::reducefactor, 0.1f);
    syncButton.setColour(juce::TextButton::buttonOnColourId, colorTheme->entry(ThemeEntry::selectorOnColor, 0));
    syncButton.setColour(juce::TextButton::buttonColourId, colorTheme->entry(ThemeEntry::modPanelBgColor, 0));
    syncButton.setColour(juce::TextButton::textColourOffId, colorTheme->entry(ThemeEntry::selectorTextOffColor, 0));
    syncButton.setColour(juce::TextButton::textColourOnId, colorTheme->entry(ThemeEntry::buttonTextOnColor, 0));
    syncButton.onClick = [this] { syncButtonClicked(); };
}

ModSyncPanel::~ModSyncPanel()
{
    syncButton.getToggleStateValue().removeListener(this);
    syncButton.setLookAndFeel(nullptr);
}

void ModSyncPanel::setAttachment(juce::ValueTree tree, juce::String prefix)
{
    // Binds "csync", off by default.
    attacher->attachToButton(tree, prefix + "csync", false, syncButton);
    clockType.setAttachment(tree, prefix);
    syncButton.getToggleStateValue().addListener(this);
    // Brings the selector's visibility in line with the stored state at once.
    syncButtonClicked();
}

void ModSyncPanel::syncButtonClicked()
{
    clockType.setVisible(isSyncOn());
    if (auto* editor = findParentComponentOfClass<LfoEditorHooks>())
        editor->syncMenuChanged();
}

void ModSyncPanel::valueChanged(juce::Value&)
{
    clockType.setVisible(isSyncOn());
    if (auto* editor = findParentComponentOfClass<LfoEditorHooks>())
        editor->showRateKnobFor(isSyncOn());
}

void ModSyncPanel::setBaseColor(juce::Colour c)
{
    // The background is fixed to skin 1's panel colour; the passed colour drives outline, focus
    // and text.
    bgColour = colorTheme->entry(ThemeEntry::modPanelBgColor, 1);
    ZuStyle::set(syncButton, ZuStyle::outlinecolor, c.darker(0.9f));
    ZuStyle::set(syncButton, ZuStyle::focuscolor, c);
    syncButton.setColour(juce::TextButton::buttonOnColourId, c);
    syncButton.setColour(juce::TextButton::buttonColourId, bgColour);
    syncButton.setColour(juce::TextButton::textColourOffId, c);
    syncButton.setColour(juce::TextButton::textColourOnId, bgColour);
    clockType.setBaseColor(c);
    clockType.setBgColor(bgColour);
}

void ModSyncPanel::resized()
{
    const auto b = getLocalBounds();
    const int w2 = std::max(0, b.getWidth() - 2), h2 = std::max(0, b.getHeight() - 2);
    // A 102 x 52 panel gives w2 100, h2 50, dx 10 and hs 20, so the button sits at x 11 and is 80
    // wide.
    const int dx = (int) (0.1 * w2), hs = std::min(h2, (int) (0.41 * h2));
    syncButton.setBounds(b.getX() + 1 + dx, b.getY() + 1, std::max(0, w2 - 2 * dx), hs);
    // For that panel hc is min(20, 30) = 20, so the selector sits flush with the bottom at y 31.
    const int hc = std::min(hs, h2 - hs);
    clockType.setBounds(b.getX() + 1, b.getY() + 1 + h2 - hc, w2, hc);
}
