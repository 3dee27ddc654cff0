// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessagePump.h"
#include "ModDisplayFixture.h"
#include "PluginProcessor.h"
#include "ScreenWriter.h"
#include "SeqUnitModPanelMain.h"

#include <gtest/gtest.h>

namespace
{
using zutest::pumpUntil;

// The second CC rack's area on the processor's own "ccrack2mod" tree.
struct RackModArea : ::testing::Test
{
    // The processor is declared before tree because members are initialised in declaration order,
    // and tree's initializer reads processor.paramTree.
    ZumiraboxAudioProcessor processor;
    juce::ValueTree tree = processor.paramTree.getChildWithName("modmain").getChildWithName("ccrack2mod");
    zutest::ShowingHost host{1000, 200};
    // Members are destroyed in reverse order, so area goes before host and processor, whose tree
    // and lfoData it was built on.
    std::unique_ptr<SeqUnitModPanelMain> area;

    // Kept apart from the fixture's construction so that a test can set properties on tree before
    // the panel exists, as StoredPageOpensAfterTheAsynchronousUpdate does with the tab.
    void build()
    {
        area = std::make_unique<SeqUnitModPanelMain>(tree, processor.lfoData, zu::units::ccRack, 1);
        host.addAndMakeVisible(*area);
        area->setBounds(0, 0, 960, 180);
    }
};

TEST_F(RackModArea, NewUnitBuildsTheFirstPageOnly)
{
    ASSERT_TRUE(tree.isValid());
    build();
    ASSERT_NE(area->getPage(0), nullptr);
    EXPECT_EQ(area->getPage(1), nullptr);
    EXPECT_EQ(area->getPagesBuilt(), 1);
    // A fresh unit's tab property reads as 0, which selects the first page.
    EXPECT_EQ((double) tree.getProperty("p6m520_tab"), 0.0);
    for (int k = 0; k < 4; ++k)
    {
        // For k = 0 this is "p6m521_" and the slot tree is "mod1". Every one of the four
        // first-page slots must carry its engn property and its own handle, and only page 0 is
        // built at this point.
        const juce::String prefix = "p6m52" + juce::String(k + 1) + "_";
        auto slotTree = tree.getChildWithName("mod" + juce::String(k + 1));
        EXPECT_TRUE(slotTree.hasProperty(prefix + "engn")) << prefix;
        EXPECT_EQ(area->getPage(0)->getSlotEditor(k).getHeader().getHandle().ddId, "m52MOD" + juce::String(k + 1));
    }
}

TEST_F(RackModArea, SecondPageIsBuiltOnceOnClick)
{
    build();
    // Waits until the tab row reports no pending update, so the click below starts from a settled
    // state.
    ASSERT_TRUE(pumpUntil([&] { return !area->getTabButton().isUpdatePending(); }));
    area->getTabButton().getButton(1).triggerClick();
    // The click lands in the tree first; the current tab index follows only after the asynchronous
    // update, so each needs its own wait.
    ASSERT_TRUE(pumpUntil([&] { return (double) tree.getProperty("p6m520_tab") == 1.0; }));
    ASSERT_TRUE(pumpUntil([&] { return area->getCurrentTabIndex() == 1; }));
    ASSERT_NE(area->getPage(1), nullptr);
    // Slot 3 on page 1 is the eighth slot overall, 1 × 4 + 3 + 1 = 8, hence "m52MOD8" and the
    // "mod8" tree below.
    EXPECT_EQ(area->getPage(1)->getSlotEditor(3).getHeader().getHandle().ddId, "m52MOD8");
    EXPECT_TRUE(tree.getChildWithName("mod8").hasProperty("p6m528_pwr"));
    auto* second = area->getPage(1);

    area->getTabButton().getButton(0).triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return area->getCurrentTabIndex() == 0; }));
    area->getTabButton().getButton(1).triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return area->getCurrentTabIndex() == 1; }));
    // Returning to page 1 gives back the same page pointer and the count stays at 2, so a built
    // page is kept rather than rebuilt.
    EXPECT_EQ(area->getPage(1), second);
    EXPECT_EQ(area->getPagesBuilt(), 2);
}

TEST_F(RackModArea, StoredPageOpensAfterTheAsynchronousUpdate)
{
    // The stored tab is set before construction. Page 0 is still built at once, but page 1 appears
    // only after the pump delivers the update.
    tree.setProperty("p6m520_tab", 1.0, nullptr);
    build();
    EXPECT_NE(area->getPage(0), nullptr); // built during construction
    ASSERT_TRUE(pumpUntil([&] { return area->getCurrentTabIndex() == 1; }));
    EXPECT_NE(area->getPage(1), nullptr);
    EXPECT_TRUE(area->getTabButton().getButton(1).getToggleState());
}

TEST_F(RackModArea, SkinReachesBuiltPagesAndLaterOnes)
{
    build();
    const juce::Colour unit(0xffc07040);
    // Skin mode 1 is set while only page 0 exists; page 1 is built afterwards and must pick up the
    // same background and label colour.
    area->setSkinMode(1, unit);
    EXPECT_EQ(area->getPage(0)->getSlotEditor(0).getBgColour(),
              ZuShared<ZuMirabox_ColorTheme>()->entry(ThemeEntry::modPanelBgColor, 1));
    // Writing the tab property directly, with no click, is enough to build page 1.
    tree.setProperty("p6m520_tab", 1.0, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return area->getPage(1) != nullptr; }));
    EXPECT_EQ(area->getPage(1)->getSlotEditor(2).getBgColour(),
              ZuShared<ZuMirabox_ColorTheme>()->entry(ThemeEntry::modPanelBgColor, 1));
    EXPECT_EQ(area->getPage(1)->getSlotEditor(2).getHeader().getSlotLabel().findColour(juce::Label::textColourId),
              unit);
}

TEST(UnitModArea, ModulationUnitNumbers)
{
    ZumiraboxAudioProcessor processor;
    const auto modmain = processor.paramTree.getChildWithName("modmain");
    // Each case gives a tree name, unit kind and unit index, and the handle expected on the first
    // slot of the first page.
    const struct
    {
        const char* tree;
        zu::units::UnitKind type;
        int index;
        const char* handle;
    } cases[] = {{"octtpsqmod", zu::units::octTp, 0, "m41MOD1"},
                 {"ptchsq2mod", zu::units::pitch, 1, "m12MOD1"},
                 {"ccsq4mod", zu::units::cc, 3, "m34MOD1"}};
    for (const auto& c : cases)
    {
        // Built on the stack without a host or bounds; page 0 still exists straight after
        // construction.
        SeqUnitModPanelMain area(modmain.getChildWithName(c.tree), processor.lfoData, c.type, c.index);
        EXPECT_EQ(area.getPage(0)->getSlotEditor(0).getHeader().getHandle().ddId, c.handle) << c.tree;
    }
}

TEST_F(RackModArea, Screen)
{
    build();
    // Mixed power and engine values make the slots differ in the snapshot. pumpFor(400) lets
    // pending asynchronous updates and repaints finish before the image is taken at scale 1.5.
    tree.getChildWithName("mod1").setProperty("p6m521_pwr", 1, nullptr);
    tree.getChildWithName("mod2").setProperty("p6m522_pwr", 1, nullptr);
    tree.getChildWithName("mod2").setProperty("p6m522_engn", 1.0, nullptr);
    tree.getChildWithName("mod3").setProperty("p6m523_engn", 2.0, nullptr);
    area->setSkinMode(1, ZuShared<ZuMirabox_ColorTheme>()->entry(ThemeEntry::ccRackUnitColor, 1));
    zutest::pumpFor(400);
    EXPECT_TRUE(zutest::writeScreen(area->createComponentSnapshot(area->getLocalBounds(), true, 1.5f),
                                    "gui-unit-mod-panel-ccrack2.png"));
}
} // namespace
