// SPDX-License-Identifier: GPL-3.0-or-later
// The unit frame: header layout, colours, mouse and the unit menu's entries.
#include "MessagePump.h"
#include "UnitFrameFixture.h"
#include "ZuMirabox_CenterContent.h"
#include "ZuMirabox_CenterPanelMain.h"

#include <gtest/gtest.h>

namespace
{
using zutest::TestUnitPanel;

// Builds a MouseEvent at local point (5, 5) with the given click count and modifiers, using the
// desktop's main mouse source. Both the event component and the originator are the target, and the
// mouse-down time equals the event time. The tests pass it to handlers directly, so no real input
// is needed.
juce::MouseEvent clickOn(juce::Component& target, int clicks, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                            {5.0f, 5.0f}, now, clicks, false);
}

// Returns the front modal component, or nullptr when none is open. The menu tests use it to see
// whether the popup opened.
juce::Component* frontModal()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent(0) : nullptr;
}

TEST(UnitFrame, AFrame1000WideHasA15PixelStripAndItsContentBesideTheName)
{
    // Kind 0, index 0 without the third constructor argument, so this frame has no expand button.
    // Later tests pass true to add it.
    TestUnitPanel frame(0, 0);
    frame.setBounds(0, 0, 1000, 200);
    EXPECT_EQ(frame.stripArea, juce::Rectangle<float>(0.0f, 0.0f, 15.0f, 200.0f));
    // The name area is trunc(985 x 0.1562) wide; the content the rest.
    EXPECT_EQ(frame.nameArea, juce::Rectangle<int>(15, 0, 153, 200));
    EXPECT_EQ(frame.contentArea, juce::Rectangle<int>(168, 0, 832, 200));
    // Without the expand button: square header buttons of side s - 2.
    EXPECT_EQ(frame.powerButton.getBounds(), juce::Rectangle<int>(2, 5, 11, 11));
    EXPECT_EQ(frame.minimizeButton.getBounds(), juce::Rectangle<int>(2, 24, 11, 11));
    EXPECT_EQ(frame.modButton.getBounds(), juce::Rectangle<int>(2, 182, 11, 11));
}

// With the expand button, the header buttons are 13 wide from x 1 and the expand button spans the
// full 15. When expanded, the expand and mod cells grow to 12 high and the name label widens from
// 11 to 15 and from 130 to 132 high, starting at y 46 instead of 48.
TEST(UnitFrame, WithTheExpandButtonTheStripCellsFollowTheExpandState)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        bool expanded;
        R power, minimize, expand, mod, name;
    };
    for (const auto& c :
         {Case{false, {1, 5, 13, 11}, {1, 20, 13, 11}, {0, 34, 15, 11}, {1, 183, 13, 11}, {2, 48, 11, 130}},
          Case{true, {1, 5, 13, 11}, {1, 20, 13, 11}, {0, 33, 15, 12}, {1, 181, 13, 12}, {0, 46, 15, 132}}})
    {
        SCOPED_TRACE(c.expanded);
        TestUnitPanel frame(0, 0, true);
        // The state is set before setBounds, so the first layout already sees it.
        frame.expandButton.setToggleState(c.expanded, juce::dontSendNotification);
        frame.setBounds(0, 0, 1000, 200);
        EXPECT_EQ(frame.powerButton.getBounds(), c.power);
        EXPECT_EQ(frame.minimizeButton.getBounds(), c.minimize);
        EXPECT_EQ(frame.expandButton.getBounds(), c.expand);
        EXPECT_EQ(frame.modButton.getBounds(), c.mod);
        EXPECT_EQ(frame.nameLabel.getBounds(), c.name);
    }
}

// With the mod button on, content starts at y 0. Without expand, content is 99 high and the mod
// area 96 high from y 102; with expand, 132 and 63 from y 135. In both cases the heights add to
// 195, with 3 pixels between the two areas and 2 at the bottom (102 + 96 = 135 + 63 = 198). The
// mod area starts at x 17 and is 981 wide, ending 2 short of 1000.
TEST(UnitFrame, TheModulationAreaIsTheLowerHalfOrWithExpandTheLowerThird)
{
    struct Case
    {
        bool expand;
        juce::Rectangle<int> modArea;
        int contentHeight;
    };
    for (const auto& c : {Case{false, {17, 102, 981, 96}, 99}, Case{true, {17, 135, 981, 63}, 132}})
    {
        SCOPED_TRACE(c.expand);
        TestUnitPanel frame(0, 0, true);
        frame.modButton.setToggleState(true, juce::dontSendNotification);
        frame.expandButton.setToggleState(c.expand, juce::dontSendNotification);
        frame.setBounds(0, 0, 1000, 200);
        EXPECT_EQ(frame.modArea, c.modArea);
        EXPECT_EQ(frame.contentArea.getHeight(), c.contentHeight);
    }
}

// Minimised at 17 high, the three buttons are 18 x 15 at x 11, 45 and 79, a step of 34, and expand
// gets empty bounds. colorMappingGlobalStuff and resized are called explicitly because the toggle
// is set without notification; this applies the new state before the bounds are checked.
TEST(UnitFrame, MinimisedThreeButtonsSitInARowAndOnlyTheBarNameShows)
{
    TestUnitPanel frame(0, 0, true);
    frame.setBounds(0, 0, 1000, 17);
    frame.minimizeButton.setToggleState(true, juce::dontSendNotification);
    frame.colorMappingGlobalStuff();
    frame.resized();

    EXPECT_EQ(frame.powerButton.getBounds(), juce::Rectangle<int>(11, 1, 18, 15));
    EXPECT_EQ(frame.minimizeButton.getBounds(), juce::Rectangle<int>(45, 1, 18, 15));
    EXPECT_EQ(frame.modButton.getBounds(), juce::Rectangle<int>(79, 1, 18, 15));
    EXPECT_TRUE(frame.expandButton.getBounds().isEmpty());
    EXPECT_EQ(frame.minimizedNameLabel.getBounds(), juce::Rectangle<int>(156, 0, 688, 17));
    EXPECT_TRUE(frame.minimizedNameLabel.isVisible());
    EXPECT_FALSE(frame.nameLabel.isVisible());
    EXPECT_EQ(frame.stripArea, juce::Rectangle<float>(0.0f, 0.0f, 1000.0f, 17.0f));
    // Both labels show the same name.
    frame.nameLabel.setText("Bass", juce::dontSendNotification);
    // Setting only nameLabel's text also changes minimizedNameLabel, so the two labels stay in
    // step without a second call.
    EXPECT_EQ(frame.minimizedNameLabel.getText(), "Bass");
}

// Before minimising, the power and menu buttons take headerColor, and nameLabel's "bgcolor"
// property holds the same colour as text, compared through toString. After minimising and
// remapping, the mod button's on colour becomes minimizedHeaderColor.
TEST(UnitFrame, HeaderColoursFollowTheMinimiseState)
{
    TestUnitPanel frame(0, 0, true);
    frame.colorMappingGlobalStuff();
    EXPECT_EQ(frame.powerButton.findColour(juce::TextButton::buttonColourId), frame.headerColor);
    EXPECT_EQ(frame.menuButton.findColour(juce::TextButton::textColourOnId), frame.headerColor);
    EXPECT_EQ(frame.modButton.findColour(juce::TextButton::textColourOffId), juce::Colour(0xff202020));
    EXPECT_EQ(frame.minimizeButton.findColour(juce::TextButton::textColourOffId), juce::Colour(0xffcfcfcf));
    EXPECT_EQ(frame.nameLabel.getProperties()["bgcolor"].toString(), frame.headerColor.toString());

    frame.minimizeButton.setToggleState(true, juce::dontSendNotification);
    frame.colorMappingGlobalStuff();
    EXPECT_EQ(frame.modButton.findColour(juce::TextButton::buttonOnColourId), frame.minimizedHeaderColor);
    // The bar's name takes the unit area's colour as its text colour and
    // keeps the unit's name as its text.
    ZuShared<ZuMirabox_ColorTheme> theme;
    EXPECT_EQ(frame.minimizedNameLabel.findColour(juce::Label::textColourId), theme->unitAreaBgColor[0]);
    EXPECT_EQ(frame.minimizedNameLabel.getText(), "Pitch SEQ 1");
}

// The frame is handed to the content with adoptUnitPanel, which takes ownership; the raw reference
// is used only while the container lives. A double click toggles minimise and adds one layout to
// the container. Each state change rewrites "ctstate" in the main tree, and the expected strings
// follow minimise on, mod on, then minimise off.
TEST(UnitFrame, ADoubleClickTogglesMinimiseAndTheContainerStoresTheState)
{
    ZumiraboxAudioProcessor processor;
    ZuMirabox_CenterPanelMain container(processor.paramState, processor.mainTree, processor.paramTree,
                                        processor.globalData, processor.scaleData, processor.chordData,
                                        processor.pitchSeqData, processor.lfoData);
    auto& content = *container.getCenterContent();
    auto owned = std::make_unique<TestUnitPanel>(0, 0, true);
    auto& frame = *owned;
    frame.unitId = 1;
    content.adoptUnitPanel(std::move(owned), -1);
    frame.setBounds(0, 0, 1000, 200);
    // Layouts are counted before the click, so the check sees exactly one new layout.
    const int layouts = container.getNumLayouts();

    frame.mouseDoubleClick(clickOn(frame, 2));
    EXPECT_TRUE(frame.minimizeButton.getToggleState());
    EXPECT_EQ(container.getNumLayouts(), layouts + 1);
    EXPECT_EQ(processor.mainTree["ctstate"].toString(), "CT:110 ");

    frame.modButton.triggerClick();
    // triggerClick delivers the click through the message queue, so the loop is pumped until the
    // toggle shows before the stored state is read.
    ASSERT_TRUE(zutest::pumpUntil([&] { return frame.modButton.getToggleState(); }));
    EXPECT_EQ(processor.mainTree["ctstate"].toString(), "CT:111 ");

    frame.mouseDoubleClick(clickOn(frame, 2));
    EXPECT_FALSE(frame.minimizeButton.getToggleState());
    EXPECT_EQ(processor.mainTree["ctstate"].toString(), "CT:101 ");
}

// A left press opens no menu, and neither does a right press on a frame with no parent. Only a
// right press on the frame inside the editor opens the menu as a modal. It is dismissed and waited
// out before the next step, so frontModal starts from nothing.
TEST(UnitFrame, OnlyARightPressInsideTheEditorOpensTheMenu)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    TestUnitPanel frame(0, 0, true);
    editor->addAndMakeVisible(frame);
    frame.setBounds(0, 50, 1000, 200);

    {
        zutest::HeldModifiers left(juce::ModifierKeys::leftButtonModifier);
        frame.mouseDown(clickOn(frame, 1, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ(frontModal(), nullptr);
    }
    TestUnitPanel outside(0, 0, true);
    outside.setSize(1000, 200);
    zutest::HeldModifiers right(juce::ModifierKeys::rightButtonModifier);
    outside.mouseDown(clickOn(outside, 1, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(frontModal(), nullptr);

    frame.mouseDown(clickOn(frame, 1, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE(zutest::pumpUntil([] { return frontModal() != nullptr; }));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(zutest::pumpUntil([] { return frontModal() == nullptr; }));

    // A frame deleted while its menu is open gets no answer.
    auto doomed = std::make_unique<TestUnitPanel>(0, 0, true);
    editor->addAndMakeVisible(*doomed);
    doomed->setBounds(0, 300, 1000, 200);
    doomed->mouseDown(clickOn(*doomed, 1, juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE(zutest::pumpUntil([] { return frontModal() != nullptr; }));
    // The frame is destroyed while its menu is still the front modal; dismissal must still close
    // the modal afterwards.
    doomed.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(zutest::pumpUntil([] { return frontModal() == nullptr; }));
}

// Separators and the "Preset" heading come back with id 0; only the real commands carry ids from
// 1000 up.
TEST(UnitFrame, APitchUnitsMenuListsItsEntriesInOrderAndACcUnitsHasNoExpand)
{
    using Entries = std::vector<std::pair<int, juce::String>>;
    const auto idsAndTexts = [](TestUnitPanel& frame)
    {
        Entries out;
        for (const auto& e : zutest::entriesOf(frame.getDeleteItemMenu()))
            out.emplace_back(e.id, e.text);
        return out;
    };
    TestUnitPanel pitch(0, 0, true);
    const Entries expected{{0, "Preset"},
                           {0, "---"},
                           {1000, "Save"},
                           {1001, "Save as..."},
                           {0, "---"},
                           {1008, "Minimize the panel"},
                           {1009, "Show the Mod panel"},
                           {1010, "Expand the panel"},
                           {0, "---"},
                           {1005, "Delete This Unit"},
                           {0, "---"},
                           {1004, "Initialize"},
                           {0, "---"},
                           {1002, "Open Preset Folder"},
                           {1003, "Set Preset Folder"}};
    EXPECT_EQ(idsAndTexts(pitch), expected);

    // All three buttons are set together. Indices 5, 6 and 7 then still hold the same commands,
    // with their opposite texts.
    for (auto* button : {&pitch.minimizeButton, &pitch.modButton, &pitch.expandButton})
        button->setToggleState(true, juce::dontSendNotification);
    const auto toggled = idsAndTexts(pitch);
    EXPECT_EQ(toggled[5].second, "Maximize the panel");
    EXPECT_EQ(toggled[6].second, "Hide the Mod panel");
    EXPECT_EQ(toggled[7].second, "Contract the panel");

    // Kind 2 omits the expand entry at index 7, leaving the rest of the list in the same order,
    // and uses ".ccsq" as its preset extension.
    TestUnitPanel cc(2, 0);
    auto ccEntries = idsAndTexts(cc);
    auto withoutExpand = expected;
    withoutExpand.erase(withoutExpand.begin() + 7);
    EXPECT_EQ(ccEntries, withoutExpand);
    EXPECT_EQ(cc.presetExtension, ".ccsq");
}

// menuHandler with the toggle ids flips the buttons as a click would, including showing the
// minimised label. Ids 0, 1006, 1007, 1011 and 99999 are not menu commands and must not start an
// initialisation, which the initializations counter would record.
TEST(UnitFrame, MenuTogglesRunTheButtonsClickActions)
{
    TestUnitPanel frame(0, 0, true);
    frame.setBounds(0, 0, 1000, 200);
    frame.menuHandler(ZuCenterUnitPanelBase::minimizeId, nullptr);
    EXPECT_TRUE(frame.minimizeButton.getToggleState());
    EXPECT_TRUE(frame.minimizedNameLabel.isVisible());
    frame.menuHandler(ZuCenterUnitPanelBase::modPanelId, nullptr);
    frame.menuHandler(ZuCenterUnitPanelBase::expandId, nullptr);
    EXPECT_TRUE(frame.modButton.getToggleState());
    EXPECT_TRUE(frame.expandButton.getToggleState());
    for (int id : {0, 1006, 1007, 1011, 99999})
        frame.menuHandler(id, nullptr);
    EXPECT_EQ(frame.initializations, 0);
}

// The frame refuses a drag whether its description is "snapshot" or empty. The snapshot's
// top-centre pixel must not be the drop highlight colour, so no highlight is painted.
TEST(UnitFrame, DeclinesEveryDragSoTheHighlightNeverShows)
{
    TestUnitPanel frame(0, 0);
    frame.setBounds(0, 0, 400, 100);
    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails details("snapshot", &source, {10, 10});
    EXPECT_FALSE(frame.isInterestedInDragSource(details));
    EXPECT_FALSE(frame.isInterestedInDragSource({"", &source, {10, 10}}));
    const auto image = frame.createComponentSnapshot(frame.getLocalBounds());
    EXPECT_NE(image.getPixelAt(200, 0), juce::Colour(0xffe4dd43).brighter(0.1f));
}

// Ids 1 and 14 are split into kind and index by kindOf and indexOf. deleteId on the first panel
// removes and destroys it, as the SafePointer going null shows. One panel is left, and the stored
// state changes to match.
TEST(UnitFrame, DeleteThisUnitRemovesTheFrameFromItsContainer)
{
    ZumiraboxAudioProcessor processor;
    ZuMirabox_CenterContent content(processor.paramState, processor.mainTree, processor.paramTree, processor.globalData,
                                    processor.scaleData, processor.chordData, processor.pitchSeqData,
                                    processor.lfoData);
    for (int id : {1, 14})
    {
        auto frame = std::make_unique<TestUnitPanel>(zu::units::kindOf(id), zu::units::indexOf(id));
        frame->unitId = id;
        content.adoptUnitPanel(std::move(frame), -1);
    }
    juce::Component::SafePointer<ZuCenterUnitPanelBase> first(content.getUnitPanel(0));
    first->menuHandler(ZuCenterUnitPanelBase::deleteId, nullptr);
    EXPECT_EQ(first.getComponent(), nullptr);
    EXPECT_EQ(content.getNumUnitPanels(), 1);
    EXPECT_EQ(processor.mainTree["ctstate"].toString(), "CT:1400 ");

    // unitNameChanged finds the panel by unit id, not by position: id 14 now sits at position 0.
    // Unknown id 3 and deleteItem(7) on a missing item change nothing.
    content.unitNameChanged(14, "Rack");
    EXPECT_EQ(content.getUnitPanel(0)->nameLabel.getText(), "Rack");
    content.unitNameChanged(3, "Nobody");
    content.deleteItem(7);
    EXPECT_EQ(content.getNumUnitPanels(), 1);
}

// A second setPowerButtonAttach replaces the first: powerParamId holds the second id. Turning the
// button off with a synchronous notification writes 0 to p1m12_pwr before the check, while
// p1m11_pwr keeps 1.
TEST(UnitFrame, PowerAttachmentCalledTwiceBindsOnlyTheSecondParameter)
{
    ZumiraboxAudioProcessor processor;
    TestUnitPanel frame(0, 0);
    frame.setPowerButtonAttach(processor.paramState, "p1m11_pwr");
    frame.setPowerButtonAttach(processor.paramState, "p1m12_pwr");
    EXPECT_EQ(frame.powerParamId, "p1m12_pwr");
    frame.powerButton.setToggleState(false, juce::sendNotificationSync);
    EXPECT_EQ(processor.paramState.getRawParameterValue("p1m12_pwr")->load(), 0.0f);
    EXPECT_EQ(processor.paramState.getRawParameterValue("p1m11_pwr")->load(), 1.0f);
}

// The result is written into the passed string. With the second argument 0, 1 and 2 the texts come
// out plain, ending in T, and ending in D. A NaN value leaves the string empty rather than keeping
// the previous text.
TEST(UnitFrame, SyncedRateTextsAndTheirLimits)
{
    TestUnitPanel frame(0, 0);
    juce::String text;
    frame.getSyncedRateStr(text, 0, 0.0);
    EXPECT_EQ(text, "1/128");
    frame.getSyncedRateStr(text, 1, 1.0);
    EXPECT_EQ(text, "8/1T");
    frame.getSyncedDelayTimeStr(text, 2, 1.0);
    EXPECT_EQ(text, "1/1D");
    frame.getSyncedRateStr(text, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(text, "");
}
} // namespace

namespace
{
// Building the content with a fresh "param" tree adds a "modmain" child with one modulator tree
// for each of the four pitch sequencers, each holding 8 children. No such tree is made for the cc
// sequencer.
TEST(UnitColumn, MakesSureThePitchUnitsHaveTheirModulatorTrees)
{
    ZumiraboxAudioProcessor processor;
    juce::ValueTree params("param");
    ZuMirabox_CenterContent content(processor.paramState, processor.mainTree, params, processor.globalData,
                                    processor.scaleData, processor.chordData, processor.pitchSeqData,
                                    processor.lfoData);
    const auto modMain = params.getChildWithName("modmain");
    ASSERT_TRUE(modMain.isValid());
    for (auto name : {"ptchsq1mod", "ptchsq2mod", "ptchsq3mod", "ptchsq4mod"})
        EXPECT_EQ(modMain.getChildWithName(name).getNumChildren(), 8) << name;
    EXPECT_FALSE(modMain.getChildWithName("ccsq1mod").isValid());

    // Outside a container a state change stores nothing.
    processor.mainTree.setProperty("ctstate", "CT:", nullptr);
    content.seqUnitPanelStateChanged();
    EXPECT_EQ(processor.mainTree["ctstate"].toString(), "CT:");
}
} // namespace
