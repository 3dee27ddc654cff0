// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestHelpers.h"
#include "MacroPanel.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "ZuEditorAccess.h"
#include "ZuModulatableKnob.h"

#include <gtest/gtest.h>

namespace
{
// Test fixture that builds a processor, a document window and the macro page over the processor's
// parameter state and main tree, then sizes the page to 1000 x 130 so every layout check works
// from the same numbers. The members are constructed in declaration order, so processor and window
// exist before the constructor body reads the tree and builds the page.
struct MacroPage
{
    // With dropThirdName set, the third macro name is removed from the tree before the page
    // exists, so only the page's own construction can put it back.
    explicit MacroPage(bool dropThirdName = false)
    {
        // The juce::ValueTree copy shares its data with the processor's tree, so the removal below
        // changes the processor's state and not a private copy.
        auto tree = ZuEditorAccess(processor).getMainTree();
        if (dropThirdName)
            tree.removeProperty("macrolabel3", nullptr);
        page = std::make_unique<ModPanelMain>(ZuEditorAccess(processor).getParameterState(), tree, processor.globalData,
                                              processor.lfoData, window, juce::Value(), juce::Value());
        // Setting the bounds runs the page's layout, and the Layout test's numbers all follow from
        // 1000 x 130.
        page->setBounds(0, 0, 1000, 130);
    }

    ZumiraboxAudioProcessor processor;
    MyDocumentWindow window{"Mod", juce::Colours::black, juce::ValueTree("window"), 0, false};
    // Declared last so that it is destroyed first, before the window and the processor it was
    // constructed with.
    std::unique_ptr<ModPanelMain> page;
};

// Macro names are one-based tree properties while units are zero-based, so units[2] pairs with
// macrolabel3 and units[4] with macrolabel5.
TEST(MacroPage, MissingNamesAreCreatedAndRenamesStored)
{
    MacroPage f(true);
    auto tree = ZuEditorAccess(f.processor).getMainTree();
    EXPECT_EQ(tree["macrolabel3"].toString(), "Macro");
    EXPECT_EQ(f.page->macroPanel.units[2]->nameLabel.getText(), "Macro");

    // sendNotificationSync runs the label's listeners before setText returns, so the tree can be
    // checked at once without pumping messages.
    f.page->macroPanel.units[4]->nameLabel.setText("Cutoff", juce::sendNotificationSync);
    EXPECT_EQ(tree["macrolabel5"].toString(), "Cutoff");
    // Checked without pumping: the page has to copy a tree change into the label synchronously,
    // inside setProperty.
    tree.setProperty("macrolabel1", "Drive", nullptr);
    EXPECT_EQ(f.page->macroPanel.units[0]->nameLabel.getText(), "Drive");
}

TEST(MacroPage, HostParameterMovesTheKnob)
{
    MacroPage f;
    // The eighth macro: parameter p7_macro8 belongs to units[7], whose knob is named 8 and whose
    // drag handle carries MACRO8.
    auto* parameter = ZuEditorAccess(f.processor).getParameterState().getParameter("p7_macro8");
    ASSERT_NE(parameter, nullptr);
    // The value may reach the knob only after a round of the message loop, hence pumpUntil below
    // rather than an immediate check.
    parameter->setValueNotifyingHost(0.75f);
    auto& knob = f.page->macroPanel.units[7]->knob;
    EXPECT_TRUE(zutest::pumpUntil([&] { return std::abs(knob.getValue() - 0.75) < 1e-6; }));
    EXPECT_EQ(knob.getName(), "8");
    EXPECT_EQ(f.page->macroPanel.units[7]->handle.ddId, "MACRO8");
}

TEST(MacroPage, Layout)
{
    MacroPage f;
    // Page 1000 x 130: margin 3, sides 149, row at (150, 3, 700, 124).
    EXPECT_EQ(f.page->macroPanel.getBounds(), juce::Rectangle<int>(150, 3, 700, 124));
    // Row: c = 694, unit width 79, gap 7, first x int((694 - 632 - 49) / 2) + 3 = 9.
    EXPECT_EQ(f.page->macroPanel.units[0]->getBounds(), juce::Rectangle<int>(9, 3, 79, 118));
    // Units repeat every 79 + 7 = 86 pixels, so the eighth starts at 9 + 7 x 86 = 611.
    EXPECT_EQ(f.page->macroPanel.units[7]->getBounds(), juce::Rectangle<int>(9 + 7 * 86, 3, 79, 118));
    auto& unit = *f.page->macroPanel.units[0];
    // Unit 77 x 116 inside: knob 87 high, gap 5, bottom row 24, handle 28 wide.
    EXPECT_EQ(unit.knob.getBounds(), juce::Rectangle<int>(2, 1, 75, 87));
    // The handle starts at 50, two pixels after the name label's right edge at 1 + 47 = 48, and
    // both sit at y 93 = 1 + 87 + 5, below the knob and the gap.
    EXPECT_EQ(unit.handle.getBounds(), juce::Rectangle<int>(50, 93, 27, 24));
    EXPECT_EQ(unit.nameLabel.getBounds(), juce::Rectangle<int>(1, 93, 47, 24));
}

TEST(MacroPage, SkinChangeRecoloursLabelsButNotTheHandleHighlight)
{
    // Skin mode 1 is compared with the theme's mode 1 entries, except the handle icon, which must
    // keep the mode 0 macro colour.
    MacroPage f;
    ZuMirabox_ColorTheme theme;
    f.page->setSkinMode(1);
    auto& unit = *f.page->macroPanel.units[0];
    EXPECT_EQ(unit.nameLabel.findColour(juce::Label::backgroundColourId),
              theme.entry(ThemeEntry::macroLabelBgColor, 1));
    EXPECT_EQ(unit.nameLabel.findColour(juce::Label::textColourId), theme.entry(ThemeEntry::macroLabelTextColor, 1));
    EXPECT_EQ(unit.handle.handleBgColor, theme.entry(ThemeEntry::panelBgColor, 1));
    EXPECT_EQ(unit.handle.iconColor, theme.entry(ThemeEntry::macroColor, 0));
}

TEST(MacroPage, ScreensOfTheMacroPageAndTheKnobs)
{
    MacroPage f;
    f.page->setSkinMode(1);
    // The test checks only that the snapshot of the whole page in skin mode 1 could be written,
    // not what it shows.
    const auto page = f.page->createComponentSnapshot(f.page->getLocalBounds());
    EXPECT_TRUE(zutest::writeScreen(page, "gui-macro-page.png"));

    juce::Component sheet;
    sheet.setSize(240, 100);
    // The knobs bind to a bare ValueTree, so no processor or parameter state is involved in this
    // picture.
    juce::ValueTree tree("ptchsq1");
    ZuModulatableKnob below(2), beside(2);
    below.setAttachment(tree, "p1m11_pch3", 0.4f, {0.0, 1.0});
    beside.setAttachment(tree, "p1m11_pch4", 0.7f, {0.0, 1.0});
    // One knob gets layoutMode 1 and the other keeps the default, and the bounds below give one a
    // tall box and the other a wide one, so both layouts appear on the sheet.
    beside.layoutMode = 1;
    // Two modulation slots on one knob, one with a negative value, so both signs appear in the
    // image.
    below.slots[0].setSrcVal(3.0);
    below.slots[0].setValue(0.6f);
    below.slots[1].setSrcVal(10.0);
    below.slots[1].setValue(-0.4f);
    ZuPairOfModKnobs pair(true, 2);
    pair.setAttachment(tree, "p1m11_oct");
    pair.slots[0].setSrcVal(12.0);
    pair.slots[0].setValue(0.8f);
    for (auto* c : std::initializer_list<juce::Component*>{&below, &beside, &pair})
        sheet.addAndMakeVisible(c);
    below.setBounds(10, 10, 60, 80);
    beside.setBounds(90, 10, 80, 60);
    pair.setBounds(180, 40, 50, 20);
    EXPECT_TRUE(zutest::writeScreen(sheet.createComponentSnapshot(sheet.getLocalBounds()), "gui-mod-knobs.png"));
}
} // namespace
