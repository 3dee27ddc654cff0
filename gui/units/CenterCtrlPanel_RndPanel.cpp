// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterCtrlPanel_RndPanel.h"

#include "ZuEditorAccess.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

juce::StringArray CenterCtrlPanel_RndPanel::diceLabels(zu::units::UnitKind type)
{
    // Label k-1 goes to property k (1-based). An unknown type gives no labels, so numDice is 0 and
    // no dice is bound.
    switch (type)
    {
    case zu::units::pitch:
        return {"N", "O", "V", "G", "P", "S", "OO"};
    case zu::units::param:
    case zu::units::cc:
        return {"S", "P", "OO"};
    case zu::units::octTp:
        return {"TP", "O", "P", "OO"};
    default:
        return {};
    }
}

// numDice can be computed here because it is declared after the other members it follows. Members
// are initialised in declaration order.
CenterCtrlPanel_RndPanel::CenterCtrlPanel_RndPanel(zu::units::UnitKind type, int unitInstance, juce::ValueTree tree)
    : guiTree(tree), unitType(type), instance(unitInstance), stem(zu::units::editorKeyStem(type, unitInstance)),
      numDice(diceLabels(type).size())
{
    baseColor = colorTheme->entry(ThemeEntry::unitBgColor, skinIndex);
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinIndex); };

    const auto labels = diceLabels(unitType);
    // The array always holds seven dice, but only the first numDice are added as children and
    // bound. The others stay unbound, with property 0, and never show.
    for (int k = 1; k <= numDice; ++k)
    {
        auto& dice = diceUnits[(size_t) k - 1];
        addAndMakeVisible(dice);
        // Each dice gets its range key as stem + "_rndrng" + k and its own 1-based property index.
        dice.setLabelTextAndParamIdAndTree(labels[k - 1], stem + "_rndrng" + juce::String(k), unitType, instance, k,
                                           guiTree);
    }

    addAndMakeVisible(diceAllButton);
    diceAllButton.setButtonText("dice");
    diceAllButton.setLookAndFeel(&diceLook.get());
    diceAllButton.setTooltip("Randomizes all step parameters except it locked");
    ZuStyle::set(diceAllButton, ZuStyle::fontsize, 1.0);
    ZuStyle::set(diceAllButton, ZuStyle::focuscolor, entry(unitColourEntry(unitType)));
    ZuStyle::set(diceAllButton, ZuStyle::labeltext, "All");
    diceAllButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffc0c0c0));
    diceAllButton.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::unitAreaBgColor));
    diceAllButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::diceButtonTextOffColor));
    diceAllButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffc0c0c0));
    diceAllButton.onClick = [this] { diceAllClicked(); };
}

CenterCtrlPanel_RndPanel::~CenterCtrlPanel_RndPanel()
{
    diceAllButton.setLookAndFeel(nullptr);
}

// Property 0 asks the processor for every property of the unit at once. The button's rightClick
// flag is passed on unchanged.
void CenterCtrlPanel_RndPanel::diceAllClicked()
{
    // Locked properties are skipped by the processor itself.
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        ZuEditorAccess(editor->processor).rndRstCenterSqParams(unitType, instance, 0, diceAllButton.rightClick);
}

void CenterCtrlPanel_RndPanel::setSkinMode(int skin)
{
    skinIndex = skin;
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinIndex); };
    baseColor = entry(ThemeEntry::unitBgColor);
    // The skin is pushed to all seven dice, including the unbound ones, which are not children.
    for (auto& dice : diceUnits)
        dice.setSkinMode(skin);
    ZuStyle::set(diceAllButton, ZuStyle::focuscolor, CenterCtrlPanel_DiceUnit::unitColourOf(*this, unitType));
    ZuStyle::set(diceAllButton, ZuStyle::textcolor, entry(ThemeEntry::diceTextColor));
    diceAllButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffc0c0c0));
    diceAllButton.setColour(juce::TextButton::buttonColourId, baseColor);
    diceAllButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::diceButtonTextOffColor));
    diceAllButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffc0c0c0));
    repaint();
}

void CenterCtrlPanel_RndPanel::resized()
{
    // The inset is at least 2 px on each side, plus up to 2 px more on the left.
    auto area = getLocalBounds().reduced(juce::jmax(2, (int) (0.02 * getWidth())), 1);
    area.removeFromLeft(juce::jmin(2, area.getWidth()));

    // Column width u is 0.12 of the width. x0 centres the dice-all column and the seven dice
    // columns with their gaps.
    const int u = (int) (0.12 * area.getWidth());
    const int x0 = area.getX() + (int) ((area.getWidth() - 7 - 8 * 0.12 * area.getWidth()) * 0.5);
    const int h85 = area.getHeight() - (int) (0.15 * area.getHeight());
    // h85 is the height less 15%. The dice-all button spans from 0.19 of h85 down to h85. For
    // example, an area 98 tall gives h85 84, so the button starts 15 px down and is 69 px tall.
    const int diceAllTop = area.getY() + (int) (0.19 * h85);
    diceAllButton.setBounds(x0, diceAllTop, juce::jmax(0, u - 1), area.getY() + h85 - diceAllTop);
    for (int i = 0; i < (int) diceUnits.size(); ++i)
        diceUnits[(size_t) i].setBounds(x0 + u + 3 + i * (u + 1), area.getY(), u, area.getHeight());
}
