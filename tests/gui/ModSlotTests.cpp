// SPDX-License-Identifier: GPL-3.0-or-later
#include "DraggableItemBase2.h"
#include "MacroPanel.h"
#include "MessagePump.h"
#include "UnitFrameFixture.h"
#include "ZuModulatableKnob.h"

#include <gtest/gtest.h>

namespace
{
using zutest::TestUnitPanel;

// Builds a one-click, not-dragged mouse event at (2, 2) in target's coordinates, with target as
// both event and originating component. The mouse-down time equals the event time.
juce::MouseEvent eventOn(juce::Component& target, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                            {2.0f, 2.0f}, now, 1, false);
}

// The drag description carries the source text, such as "MACRO2" or "m11MOD1". The drop position
// is left at zero.
juce::DragAndDropTarget::SourceDetails dragOf(const juce::String& text, juce::Component* source = nullptr)
{
    return {text, source, {}};
}

// A popup menu shows as a modal component, so a non-null result means a menu is open.
juce::Component* frontModal()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent(0) : nullptr;
}

// Returns an invalid tree if either "seqmain" or the named unit node is absent.
juce::ValueTree unitNode(ZumiraboxAudioProcessor& processor, const juce::String& name)
{
    return ZuEditorAccess(processor).getParamTree().getChildWithName("seqmain").getChildWithName(name);
}

// A missing property converts to 0, so a key that was never written reads the same as one written
// as 0.
double number(const juce::ValueTree& tree, const juce::String& key)
{
    return (double) tree.getProperty(juce::Identifier(key));
}

// A knob bound inside a unit panel of an editor, as the unit panels build it.
struct KnobInEditor
{
    // The initialisers run in declaration order, so processor exists before makeEditor uses it and
    // before unitNode reads its tree.
    KnobInEditor(int kind, const juce::String& node, const juce::String& id)
        : editor(zutest::makeEditor(processor)), unit(kind, 0), tree(unitNode(processor, node))
    {
        editor->addAndMakeVisible(unit);
        unit.setBounds(0, 0, 600, 200);
        unit.addAndMakeVisible(knob);
        knob.setBounds(300, 20, 40, 60);
        // Binding writes the _ms and _md assignment keys of each slot into tree under id.
        knob.setAttachment(tree, id, 0.0f, {0.0, 1.0});
    }

    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor;
    TestUnitPanel unit;
    // Declared after unit, so the knob is destroyed before the panel that holds it.
    ZuModulatableKnob knob{2};
    juce::ValueTree tree;
};

TEST(ModSlots, BindingWritesMissingAssignmentKeysAsZeroAndKeepsPresentOnes)
{
    ZumiraboxAudioProcessor processor;
    auto tree = unitNode(processor, "ptchsq1");
    ASSERT_TRUE(tree.isValid());
    // Both keys of slot 1 are removed so that binding meets them missing. Slot 2's keys are set to
    // non-zero values.
    for (auto key : {"p1m11_pch3_ms1", "p1m11_pch3_md1"})
        tree.removeProperty(key, nullptr);
    tree.setProperty("p1m11_pch3_ms2", 5.0, nullptr);
    tree.setProperty("p1m11_pch3_md2", 0.25, nullptr);

    ZuModulatableKnob knob(2);
    knob.setAttachment(tree, "p1m11_pch3", 0.0f, {0.0, 12.0, 1.0});
    EXPECT_EQ(number(tree, "p1m11_pch3_ms1"), 0.0);
    EXPECT_EQ(number(tree, "p1m11_pch3_md1"), 0.0);
    EXPECT_EQ(number(tree, "p1m11_pch3_ms2"), 5.0);
    EXPECT_EQ(number(tree, "p1m11_pch3_md2"), 0.25);

    // Accepted texts are MOD1 to MOD8 with the same "m11" that appears in the bound id, or MACRO1
    // to MACRO8. Another unit's prefix, no prefix, or an index of 9 is refused.
    for (auto text : {"m11MOD1", "m11MOD8", "MACRO1", "MACRO8"})
        EXPECT_TRUE(knob.slots[0].isInterestedInDragSource(dragOf(text))) << text;
    for (auto text : {"m12MOD1", "MOD1", "MACRO9", "m11MOD9"})
        EXPECT_FALSE(knob.slots[0].isInterestedInDragSource(dragOf(text))) << text;
}

TEST(ModSlots, KnobAndPairLayouts)
{
    ZuModulatableKnob knob(2);
    knob.setBounds(0, 0, 40, 60);
    // In layout 0 on a 40x60 knob, the main knob keeps a 1 pixel margin above the slot row. The
    // two 14 pixel slots sit at y 45, at x 4 and 21.
    EXPECT_EQ(knob.mainKnob.getBounds(), juce::Rectangle<int>(1, 1, 38, 43));
    EXPECT_EQ(knob.slots[0].getBounds(), juce::Rectangle<int>(4, 45, 14, 14));
    EXPECT_EQ(knob.slots[1].getBounds(), juce::Rectangle<int>(21, 45, 14, 14));
    EXPECT_EQ(knob.slots[0].amountKnob.getBounds(), juce::Rectangle<int>(1, 1, 12, 12));

    knob.layoutMode = 1;
    knob.setBounds(0, 0, 60, 40);
    // m = 14 at the right; gap trunc((38 - 28) x 0.333333) = 3.
    EXPECT_EQ(knob.mainKnob.getBounds(), juce::Rectangle<int>(1, 1, 43, 38));
    EXPECT_EQ(knob.slots[0].getBounds(), juce::Rectangle<int>(45, 4, 14, 14));
    EXPECT_EQ(knob.slots[1].getBounds(), juce::Rectangle<int>(45, 21, 14, 14));

    ZuPairOfModKnobs pair(true, 2);
    pair.setBounds(0, 0, 40, 16);
    // The pair's slots are 16 pixels square and fill the full 16 pixel height.
    EXPECT_EQ(pair.slots[0].getBounds(), juce::Rectangle<int>(2, 0, 16, 16));
    EXPECT_EQ(pair.slots[1].getBounds(), juce::Rectangle<int>(21, 0, 16, 16));
}

TEST(ModSlots, DepthTextsAndTheSnapAtHalf)
{
    FxModKnob slot;
    struct Case
    {
        double depth;
        const char* text;
    };
    for (auto c : {Case{1.0, "+100 %"}, Case{-1.0, "-100 %"}, Case{0.0, "0 %"}})
        EXPECT_EQ(slot.depthText(c.depth), c.text) << c.depth;
    // Only the signs of half depths are checked here, not the rest of their text.
    EXPECT_TRUE(slot.depthText(-0.5).startsWith("-"));
    EXPECT_TRUE(slot.depthText(0.5).startsWith("+"));

    // Snapping to 0.5 happens only strictly inside 0.495..0.505: 0.4951 and 0.5049 snap, while
    // both bounds and 0.3 pass through unchanged.
    for (auto [in, out] :
         {std::pair{0.497, 0.5}, {0.4951, 0.5}, {0.5049, 0.5}, {0.495, 0.495}, {0.505, 0.505}, {0.3, 0.3}})
        EXPECT_EQ(slot.amountKnob.snapValue(in, juce::Slider::absoluteDrag), out) << in;

    // A drag that ends at 0.497 stores 0.5 in the depth key.
    juce::ValueTree tree("ccsq1");
    // The arguments are the depth key, the source key and the prefix "m31" that a modulator's text
    // must carry to be accepted.
    slot.setAttachment(tree, "p3m31_sval1_md1", "p3m31_sval1_ms1", "m31");
    slot.setSrcVal(9.0);
    // Snapping is applied explicitly, as a drag would, and the synchronous notification writes md1
    // before the check below.
    slot.amountKnob.setValue(slot.amountKnob.snapValue(0.497, juce::Slider::absoluteDrag), juce::sendNotificationSync);
    EXPECT_EQ(number(tree, "p3m31_sval1_md1"), 0.5);
}

TEST(ModSlots, MacroHandleDroppedOnASlotInTheEditor)
{
    KnobInEditor f(2, "ccsq1", "p3m31_sval1");
    f.tree.setProperty("p3m31_sval1_md1", 0.0, nullptr);
    MyDocumentWindow window("Mod", juce::Colours::black, juce::ValueTree("window"), 0, false);
    ModPanelMain page(ZuEditorAccess(f.processor).getParameterState(), ZuEditorAccess(f.processor).getMainTree(),
                      f.processor.globalData, f.processor.lfoData, window, f.editor->modPolValue,
                      f.editor->indctSrcValue);
    f.editor->addAndMakeVisible(page);
    page.setBounds(0, 400, 1000, 180);

    // units[1] carries "MACRO2". Sources 9 to 16 stand for MACRO1 to MACRO8, so the drop stores
    // source 10.
    auto& handle = page.macroPanel.units[1]->handle;
    EXPECT_EQ(handle.ddId, "MACRO2");
    auto& slot = f.knob.slots[0];
    ASSERT_TRUE(slot.isInterestedInDragSource(dragOf(handle.ddId, &handle)));
    // The depth is set before the drop, and the drop is expected to keep 0.3 rather than reset it.
    slot.amountKnob.setValue(0.3, juce::sendNotificationSync);
    slot.itemDropped(dragOf(handle.ddId, &handle));

    EXPECT_EQ(number(f.tree, "p3m31_sval1_ms1"), 10.0);
    EXPECT_DOUBLE_EQ(number(f.tree, "p3m31_sval1_md1"), 0.3);
    ZuMirabox_ColorTheme theme;
    EXPECT_EQ(f.knob.mainKnob.getProperties()["mod1trkcolor"].toString(),
              theme.entry(ThemeEntry::macroColor, 0).toString());
    EXPECT_EQ((int) f.knob.mainKnob.getProperties()["polindex1"], 0);
    // The shown number is the macro's index within the macros, 2, not its source number 10.
    EXPECT_EQ(slot.amountKnob.getProperties()["modsrc"].toString(), "2");

    EXPECT_FALSE(slot.isInterestedInDragSource(dragOf("m12MOD1")));
    // The accepted modulator prefix follows the bound id "p3m31_sval1": it is m31, not m11.
    EXPECT_TRUE(slot.isInterestedInDragSource(dragOf("m31MOD4")));

    // A disabled slot takes no drop and opens no menu.
    f.knob.setEnabled(false);
    EXPECT_FALSE(slot.isEnabled());
    EXPECT_FALSE(slot.isInterestedInDragSource(dragOf("MACRO3")));
    slot.openPopupMenu(eventOn(slot.amountKnob, juce::ModifierKeys::rightButtonModifier));
    // Menus open asynchronously, so the message loop is pumped before checking that nothing modal
    // appeared.
    zutest::pumpFor(50);
    EXPECT_EQ(frontModal(), nullptr);
}

TEST(ModSlots, SourceMenuEntriesChoicesAndDismissal)
{
    const auto entries = zutest::entriesOf(FxModKnob::buildSourceMenu());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, 1);
    EXPECT_EQ(entries[0].text, "Clear");
    EXPECT_EQ(entries[1].text, "Modulator");
    EXPECT_TRUE(entries[1].isSubMenu);
    EXPECT_EQ(entries[2].text, "Macro");
    EXPECT_TRUE(entries[2].isSubMenu);
    const auto menu = FxModKnob::buildSourceMenu();
    juce::PopupMenu::MenuItemIterator top(menu);
    std::vector<std::pair<int, juce::String>> subItems;
    while (top.next())
        if (auto* sub = top.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator it(*sub); it.next();)
                subItems.emplace_back(it.getItem().itemID, it.getItem().text);
    // The menu IDs map to sources as ID minus 1: 2 to 9 are Mod1 to Mod8 (sources 1 to 8), and 10
    // to 17 are Macro1 to Macro8 (sources 9 to 16). Clear is ID 1.
    ASSERT_EQ(subItems.size(), 16u);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(subItems[(size_t) i], std::make_pair(2 + i, "Mod" + juce::String(i + 1)));
        EXPECT_EQ(subItems[(size_t) i + 8], std::make_pair(10 + i, "Macro" + juce::String(i + 1)));
    }

    KnobInEditor f(0, "ptchsq1", "p1m11_pch3");
    auto& slot = f.knob.slots[0];
    // The right press goes to the amount knob, not the slot, and the menu appears only after
    // pumping.
    slot.amountKnob.mouseDown(eventOn(slot.amountKnob, juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE(zutest::pumpUntil([] { return frontModal() != nullptr; })) << "a right press opens the menu";
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(zutest::pumpUntil([] { return frontModal() == nullptr; }));
    zutest::pumpFor(20);
    // A dismissed menu delivers no choice, so ms1 keeps the 0 that binding wrote.
    EXPECT_EQ(number(f.tree, "p1m11_pch3_ms1"), 0.0) << "dismissing writes nothing";

    // ID 12 is Macro3, which is stored as source 11.
    slot.sourceMenuChosen(12);
    EXPECT_EQ(number(f.tree, "p1m11_pch3_ms1"), 11.0) << "Macro3";
    slot.amountKnob.setValue(0.4, juce::sendNotificationSync);
    // Clear resets both the source and the depth set just before, and takes the track colour to
    // fully transparent.
    slot.sourceMenuChosen(1);
    EXPECT_EQ(number(f.tree, "p1m11_pch3_ms1"), 0.0) << "Clear";
    EXPECT_EQ(number(f.tree, "p1m11_pch3_md1"), 0.0) << "a cleared source takes its depth to 0";
    EXPECT_EQ(f.knob.mainKnob.getProperties()["mod1trkcolor"].toString(), juce::Colour(0x00000000).toString());
    EXPECT_EQ((float) f.knob.mainKnob.getProperties()["Mod1"], 0.0f);
}

TEST(ModSlots, KnobValueCodes)
{
    juce::ValueTree tree("prmsq1");
    ZuModulatableKnob knob(2);
    knob.setAttachment(tree, "p2m21_sval1", 0.5f, {0.0, 1.0});
    // Code 4 writes slot 2's source, code 3 writes slot 2's depth and code 0 writes the main
    // value. Code 7 writes nothing.
    knob.setKnobVal(4, 9.0f);
    EXPECT_EQ(number(tree, "p2m21_sval1_ms2"), 9.0);
    // Source 9 is the first macro, so the number shown on the slot is "1".
    EXPECT_EQ(knob.slots[1].amountKnob.getProperties()["modsrc"].toString(), "1");
    knob.setKnobVal(3, 0.25f);
    EXPECT_EQ(number(tree, "p2m21_sval1_md2"), 0.25);
    knob.setKnobVal(0, 0.75f);
    EXPECT_EQ(number(tree, "p2m21_sval1"), 0.75);
    knob.setKnobVal(7, 0.1f);
    EXPECT_EQ(number(tree, "p2m21_sval1"), 0.75);
}

TEST(ModSlots, ForeignSourcesOutsideTheTableShowNoNumber)
{
    KnobInEditor f(1, "prmsq1", "p2m21_sval1");
    // 40 lies outside sources 1 to 16. The slot is expected to show no number, a transparent track
    // and polarity 0.
    f.tree.setProperty("p2m21_sval1_ms1", 40.0, nullptr);
    f.knob.slots[0].updateModTargetDisp();
    EXPECT_EQ(f.knob.slots[0].amountKnob.getProperties()["modsrc"].toString(), "");
    EXPECT_EQ(f.knob.mainKnob.getProperties()["mod1trkcolor"].toString(), juce::Colour(0x00000000).toString());
    EXPECT_EQ((int) f.knob.mainKnob.getProperties()["polindex1"], 0);
    EXPECT_EQ(f.knob.slots[0].sourceText(17), "");
    EXPECT_EQ(f.knob.slots[0].sourceText(24), "");
    // 17 and 24 lie past the last macro and -3 below the first source, so all three give empty
    // text.
    EXPECT_EQ(f.knob.slots[0].sourceText(-3), "");
}

TEST(ModSlots, SlotsLinkThemselvesAndFollowThePolarityOfTheirSource)
{
    KnobInEditor f(0, "ptchsq1", "p1m11_pch3");
    auto& slot = f.knob.slots[0];
    // Linking happens some time after the knob is placed in the editor, so the test pumps until
    // isLinked turns true.
    ASSERT_TRUE(zutest::pumpUntil([&] { return slot.isLinked; })) << "linked once it sits in the editor";

    // Source 3 of the ptchsq1 unit is read from node mod3, whose p6m113_bbi key holds its
    // polarity.
    auto slotNode = ZuEditorAccess(f.processor)
                        .getParamTree()
                        .getChildWithName("modmain")
                        .getChildWithName("ptchsq1mod")
                        .getChildWithName("mod3");
    ASSERT_TRUE(slotNode.isValid());
    slotNode.setProperty("p6m113_bbi", 1.0, nullptr);
    // Setting the source re-reads the polarity, so the bipolar flag set just before shows at once
    // on both the main knob and the slot.
    slot.setSrcVal(3.0);
    EXPECT_EQ((int) f.knob.mainKnob.getProperties()["polindex1"], 1);
    EXPECT_EQ((int) slot.amountKnob.getProperties()["polindex"], 1);

    slotNode.setProperty("p6m113_bbi", 0.0, nullptr);
    // The Value is flipped rather than set to a fixed value, so it always changes and its
    // listeners always run.
    f.editor->modPolValue.setValue(!(bool) f.editor->modPolValue.getValue());
    EXPECT_TRUE(zutest::pumpUntil([&] { return (int) f.knob.mainKnob.getProperties()["polindex1"] == 0; }));
}

// The handle is hovered with no editor above it, so there is nowhere to publish its text.
TEST(ModSlots, OutsideAnEditorNothingIsPublishedOrAsked)
{
    juce::Component holder;
    DraggableItemBase2 handle("MACRO4", juce::Colours::orange);
    holder.addAndMakeVisible(handle);
    handle.setBounds(0, 0, 10, 10);
    handle.mouseEnter(eventOn(handle));
    handle.mouseExit(eventOn(handle));

    juce::ValueTree tree("ptchsq1");
    ZuModulatableKnob knob(2);
    holder.addAndMakeVisible(knob);
    knob.setAttachment(tree, "p1m11_pch3", 0.0f, {0.0, 1.0});
    knob.slots[0].setSrcVal(2.0);
    knob.slots[0].tryToLink();
    // Without an editor ancestor, tryToLink leaves the slot unlinked. Polarity stays 0 and the
    // track shows the grey colour 0xffc0c0c0, not a source colour.
    EXPECT_FALSE(knob.slots[0].isLinked);
    EXPECT_EQ((int) knob.mainKnob.getProperties()["polindex1"], 0);
    EXPECT_EQ(knob.mainKnob.getProperties()["mod1trkcolor"].toString(), juce::Colour(0xffc0c0c0).toString());
}

TEST(ModSlots, HoveredHandleOfTheSourceMakesTheSlotBlink)
{
    KnobInEditor f(0, "ptchsq1", "p1m11_pch3");
    auto& slot = f.knob.slots[0];
    slot.tryToLink();
    ASSERT_TRUE(slot.isLinked);
    slot.setSrcVal(3.0);
    // A missing "indicator" property reads as 0, which means unlit.
    auto indicator = [&slot] { return (int) slot.amountKnob.getProperties().getWithDefault("indicator", 0); };

    // The hovered text "m11MOD3" names source 3 with this unit's prefix, which matches the slot.
    f.editor->indctSrcValue.setValue("m11MOD3");
    ASSERT_TRUE(zutest::pumpUntil([&] { return indicator() == 1; })) << "lit after the first 10 ms";
    // After the first lit step, the blink runs every 350 ms.
    EXPECT_EQ(slot.getTimerInterval(FxModKnob::blinkTimer), 350);
    ASSERT_TRUE(zutest::pumpUntil([&] { return indicator() == 0; }));
    ASSERT_TRUE(zutest::pumpUntil([&] { return indicator() == 1; })) << "it keeps toggling";

    f.editor->indctSrcValue.setValue("m11MOD4");
    // Hovering another source stops the timer and leaves the indicator off.
    ASSERT_TRUE(zutest::pumpUntil([&] { return !slot.isTimerRunning(FxModKnob::blinkTimer); }));
    EXPECT_EQ(indicator(), 0);

    f.editor->indctSrcValue.setValue("MACRO3");
    zutest::pumpFor(50);
    // "MACRO3" is source 11, not 3, so it must not match a slot holding source 3.
    EXPECT_FALSE(slot.isTimerRunning(FxModKnob::blinkTimer)) << "macro 3 is source 11";
}

TEST(ModSlots, HandlesPublishTheirTextWhileHovered)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    DraggableItemBase2 first("m11MOD1", juce::Colours::black), second("MACRO8", juce::Colours::orange);
    editor->addAndMakeVisible(first);
    editor->addAndMakeVisible(second);
    first.setBounds(10, 10, 12, 12);
    second.setBounds(30, 10, 12, 12);

    first.mouseEnter(eventOn(first));
    // Entering a handle publishes its drag text to the editor's indctSrcValue.
    EXPECT_EQ(editor->indctSrcValue.toString(), "m11MOD1");
    first.mouseExit(eventOn(first));
    second.mouseEnter(eventOn(second));
    EXPECT_EQ(editor->indctSrcValue.toString(), "MACRO8");

    // A handle that goes while hovered takes its text with it.
    auto third = std::make_unique<DraggableItemBase2>("m11MOD2", juce::Colours::black);
    editor->addAndMakeVisible(*third);
    third->mouseEnter(eventOn(*third));
    // Destroying the handle while it is still hovered resets the published text to "off".
    third.reset();
    EXPECT_EQ(editor->indctSrcValue.toString(), "off");
}

TEST(ModSlots, HandlePicturesAndShapes)
{
    DraggableItemBase2 handle("MACRO1", juce::Colours::orange);
    EXPECT_EQ(handle.getTooltip(),
              "Drag and drop this modulator to a crossed circle next to a parameter for assignment");
    handle.setBounds(0, 0, 4, 4);
    // Even a 4x4 handle gets a drag image of at least 10 pixels in each direction.
    EXPECT_GE(handle.dragImage.getWidth(), 10);
    EXPECT_GE(handle.dragImage.getHeight(), 10);
    handle.setBounds(0, 0, 20, 20);
    // A 20 pixel handle gets a 40 pixel drag image, twice its width.
    EXPECT_EQ(handle.dragImage.getWidth(), 40);
    EXPECT_FALSE(handle.iconShape.getPath().isEmpty());
    EXPECT_TRUE(juce::Rectangle<float>(0.0f, 0.0f, 20.0f, 20.0f).contains(handle.iconShape.getPath().getBounds()));

    handle.setEnabled(false);
    // A disabled handle draws neither its icon nor its highlight.
    EXPECT_TRUE(handle.iconShape.getPath().isEmpty());
    EXPECT_TRUE(handle.highlightShape.getPath().isEmpty());
    handle.setEnabled(true);
    EXPECT_FALSE(handle.iconShape.getPath().isEmpty());

    handle.showHighlight = true;
    // The highlight path is only rebuilt once updateDrawable runs after showHighlight is set.
    handle.updateDrawable();
    EXPECT_FALSE(handle.highlightShape.getPath().isEmpty());
}

TEST(ModSlots, RightButtonDragsStartNothing)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    DraggableItemBase2 handle("MACRO1", juce::Colours::orange);
    editor->addAndMakeVisible(handle);
    handle.setBounds(10, 10, 12, 12);
    // The right button is kept held for the drag, and the editor must then see no drag-and-drop in
    // progress.
    zutest::HeldModifiers held(juce::ModifierKeys::rightButtonModifier);
    handle.mouseDrag(eventOn(handle, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE(editor->isDragAndDropActive());
}
} // namespace
