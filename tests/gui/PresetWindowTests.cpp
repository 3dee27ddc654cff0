// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColumnUnits.h"
#include "GuiTestHelpers.h"
#include "RenameWndw.h"
#include "ScreenWriter.h"
#include "WidgetTestHelpers.h"
#include "ZuOverWritePresetWndw2.h"
#include "ZuSaveAsWndw.h"

#include <gtest/gtest.h>

namespace
{
// The six colours every window in these tests takes, in the order they are passed.
const juce::Colour c1(0xff303030), c2(0xffdddddd), c3(0xff2a2a2a), c4(0xffdddddd), c5(0xffdddddd), c6(0xff303030);

// The processor is declared first, so it exists when the editor is made from it and outlives the
// editor when the fixture is torn down.
struct EditorFixture : ::testing::Test
{
    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor = zutest::makeEditor(processor);
};

using RenameWindow = EditorFixture;

// Inserting 51 characters keeps 50, and a further insert at the limit is refused.
TEST_F(RenameWindow, RefusesA51stCharacter)
{
    RenameWndw window(*editor, 1, "Pitch 1", c1, c2, c3, c4, c5, c6);
    auto& field = window.getTextField();
    EXPECT_EQ(field.getText(), "Pitch 1");
    // The field is cleared first so the preset name "Pitch 1" does not count toward the 50.
    field.setText({});
    field.insertTextAtCaret(juce::String::repeatedString("a", 51));
    EXPECT_EQ(field.getText().length(), 50);
    field.insertTextAtCaret("b");
    EXPECT_EQ(field.getText().length(), 50);
}

TEST_F(RenameWindow, ReturnClosesTheCallOutAndEscapeIsPassedOn)
{
    RenameWndw window(*editor, 1, "Pitch 1", c1, c2, c3, c4, c5, c6);
    window.setSize(180, 58);
    // The call-out is shown on construction, so the window is sized beforehand.
    juce::CallOutBox box(window, {10, 10, 20, 20}, editor.get());
    ASSERT_TRUE(box.isVisible());

    // The field leaves Escape to the call-out, which closes on it.
    EXPECT_FALSE(window.getTextField().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    // Return is not reported as handled either, yet the box closes; the close arrives as a
    // message, so the test pumps messages until the box is hidden.
    EXPECT_FALSE(window.getTextField().keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(zutest::pumpUntil([&] { return !box.isVisible(); }));
}

TEST_F(RenameWindow, LaysTheFieldOutInsideItsMargins)
{
    RenameWndw window(*editor, 1, "Pitch 1", c1, c2, c3, c4, c5, c6);
    window.setSize(180, 58);
    // In 180 by 58 the field keeps 18 on each side (180 - 36 = 144) and 12 above and below (58 -
    // 24 = 34).
    EXPECT_EQ(window.getTextField().getBounds(), juce::Rectangle<int>(18, 12, 144, 34));
}

// The rename and overwrite windows answer their editor while it is there;
// once it has gone, a name committed or a button pressed reaches nothing.
TEST(PresetWindows, AnswersGivenAfterTheEditorWentReachNothing)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    // A pitch unit is added to column 0 before any rename window is made.
    zutest::addToColumn<ZuCenterUnitPanelBase>(*editor, zu::units::pitch, 0);
    int choosers = 0;
    // The chooser is replaced by a counter, so no file dialog opens and each request to save as
    // new can be counted.
    editor->launchSaveAsChooser = [&](const juce::File&) { ++choosers; };
    const auto unitName = [&] { return processor.mainTree.getProperty(zu::units::unitLabelKey(1)).toString(); };

    {
        RenameWndw rename(*editor, 1, "Pitch 1", c1, c2, c3, c4, c5, c6);
        rename.getTextField().setText("Lead");
    }
    ASSERT_EQ(unitName(), "Lead") << "a closing rename window names the unit";
    ZuOverWritePresetWndw2 overwrite(*editor, "A.zip", c1, c2, c3, c4, c5, c6);
    // exitWndw is called with a button's address directly, without a call-out around the window.
    overwrite.exitWndw(&overwrite.getSaveAsNewButton());
    ASSERT_EQ(choosers, 1) << "\"Save as new\" asks for a file";

    auto rename = std::make_unique<RenameWndw>(*editor, 1, "Lead", c1, c2, c3, c4, c5, c6);
    auto late = std::make_unique<ZuOverWritePresetWndw2>(*editor, "A.zip", c1, c2, c3, c4, c5, c6);
    // The editor is destroyed while both windows still live; the answers after this must change
    // neither the chooser count nor the unit's name.
    editor.reset();
    late->exitWndw(&late->getSaveAsNewButton());
    late->exitWndw(&late->getOverwriteButton());
    rename->getTextField().setText("Solo");
    // Destroying the rename window now would commit "Solo" if it still reached the editor.
    rename.reset();
    EXPECT_EQ(unitName(), "Lead");
    EXPECT_EQ(choosers, 1);
}

using WholePresetOverwriteWindow = EditorFixture;

TEST_F(WholePresetOverwriteWindow, AsksAboutTheFileWithTwoBlanksBeforeTheSuffix)
{
    ZuOverWritePresetWndw2 window(*editor, "A.zip", c1, c2, c3, c4, c5, c6);
    // The quoted file name is followed by two spaces before "already".
    EXPECT_EQ(window.getMessage(), "\"A.zip\"  already exists.");
    EXPECT_EQ(window.getOverwriteButton().getCommandID(), 0);
    EXPECT_EQ(window.getSaveAsNewButton().getCommandID(), 1);

    window.setSize(190, 85);
    // side 12, top 17, text 13; below 31, rem 53; inner 152, bw 66; pad 13, bh0 27, d 2.
    EXPECT_EQ(window.getMessageArea(), juce::Rectangle<int>(12, 17, 166, 13));
    // Both buttons are 66 wide and 25 high at y 46: 19 + 66 = 85 leaves a 20 gap to 105, and 105 +
    // 66 = 171 leaves 19 on the right of 190.
    EXPECT_EQ(window.getOverwriteButton().getBounds(), juce::Rectangle<int>(19, 46, 66, 25));
    EXPECT_EQ(window.getSaveAsNewButton().getBounds(), juce::Rectangle<int>(105, 46, 66, 25));
}

TEST_F(WholePresetOverwriteWindow, AButtonAnswersAndClosesTheCallOut)
{
    ZuOverWritePresetWndw2 window(*editor, "A.zip", c1, c2, c3, c4, c5, c6);
    window.setSize(190, 85);
    juce::CallOutBox box(window, {10, 10, 20, 20}, editor.get());
    // Set before clicking so any change made by the answer would show.
    processor.curPresetPath = "/presets/old.zip";
    ASSERT_TRUE(zutest::click(window.getSaveAsNewButton()));
    EXPECT_TRUE(zutest::pumpUntil([&] { return !box.isVisible(); }));
    EXPECT_EQ(processor.curPresetPath, "/presets/old.zip");

    // "Overwrite" with no save as waiting for it changes nothing.
    ZuOverWritePresetWndw2 again(*editor, "A.zip", c1, c2, c3, c4, c5, c6);
    juce::CallOutBox box2(again, {10, 10, 20, 20}, editor.get());
    ASSERT_TRUE(zutest::click(again.getOverwriteButton()));
    EXPECT_TRUE(zutest::pumpUntil([&] { return !box2.isVisible(); }));
    // No save as is waiting for the answer: nothing is overwritten.
    EXPECT_EQ(processor.curPresetPath, "/presets/old.zip");
}

using SaveAsWindow = EditorFixture;

TEST_F(SaveAsWindow, ShowsTheDescriptionAndWritesItBack)
{
    // The tree holds a name and category 100005 but no rating or author, so the window falls back
    // to the given author "Me" and to rating "3".
    juce::ValueTree info("PresetInfo");
    info.setProperty("preset_name", "Preset", nullptr);
    info.setProperty("preset_cate", 100005, nullptr);
    ZuSaveAsWndw window(*editor, info, {}, "Me", c1, c2, c3, c4, c5, c6);

    // The stored name is not put into the field, and Save stays disabled until a name is typed.
    EXPECT_TRUE(window.getNameField().getText().isEmpty());
    EXPECT_FALSE(window.getSaveButton().isEnabled());
    EXPECT_EQ(window.getAuthorField().getText(), "Me");
    EXPECT_EQ(window.getCategoryBox().getNumItems(), 17);
    EXPECT_EQ(window.getCategoryBox().getText(), "Guitars");
    EXPECT_EQ(window.getRatingBox().getNumItems(), 6);
    EXPECT_EQ(window.getRatingBox().getText(), "3");

    window.getNameField().insertTextAtCaret("My: <Lead>?");
    // The button is enabled in response to a message, so messages are pumped until it is.
    EXPECT_TRUE(zutest::pumpUntil([&] { return window.getSaveButton().isEnabled(); }));
    window.getRatingBox().setSelectedItemIndex(0, juce::dontSendNotification);
    ASSERT_TRUE(zutest::click(window.getSaveButton()));
    // The characters ':', '<', '>' and '?' are dropped from "My: <Lead>?", leaving "My Lead";
    // rating index 0 is stored as 400001.
    EXPECT_EQ(info.getProperty("preset_name").toString(), "My Lead");
    EXPECT_EQ(info.getProperty("preset_author").toString(), "Me");
    EXPECT_EQ((int) info.getProperty("preset_cate"), 100005);
    EXPECT_EQ((int) info.getProperty("preset_rating"), 400001);
}

TEST_F(SaveAsWindow, KeepsStoredIndicesInRange)
{
    // Each case holds the stored category and rating, or void for none, then the expected category
    // and rating index: 100050 and 400010 end at the last entries, 16 and 5, while 5 and 7 fall
    // back to 0 and 2.
    const std::tuple<juce::var, juce::var, int, int> cases[] = {
        {100050, 400010, 16, 5}, {5, 7, 0, 2}, {juce::var(), juce::var(), 0, 2}, {100016, 400005, 16, 4}};
    for (const auto& [cate, rating, category, ratingIndex] : cases)
    {
        juce::ValueTree info("PresetInfo");
        if (!cate.isVoid())
            info.setProperty("preset_cate", cate, nullptr);
        if (!rating.isVoid())
            info.setProperty("preset_rating", rating, nullptr);
        info.setProperty("preset_author", "Someone", nullptr);
        ZuSaveAsWndw window(*editor, info, {}, "Me", c1, c2, c3, c4, c5, c6);
        EXPECT_EQ(window.getCategoryBox().getSelectedItemIndex(), category);
        EXPECT_EQ(window.getRatingBox().getSelectedItemIndex(), ratingIndex);
        // An author stored in the tree wins over the "Me" passed to the window.
        EXPECT_EQ(window.getAuthorField().getText(), "Someone");
    }
}

// Writes snapshots of both windows to image files; the overwrite window is drawn with a darker
// popup colour than the one the other tests use.
TEST(Screens, RenameAndOverwrite)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    RenameWndw rename(*editor, 1, "Pitch SEQ 1", c1, c2, c3, c4, c5, c6);
    rename.setSize(180, 58);
    EXPECT_TRUE(zutest::writeScreen(rename.createComponentSnapshot(rename.getLocalBounds()), "gui-rename.png"));

    const juce::Colour popup(0xff262626);
    ZuOverWritePresetWndw2 overwrite(*editor, "My Preset.zip", popup, juce::Colour(0xffdddddd), popup,
                                     juce::Colour(0xffdddddd), juce::Colour(0xffdddddd), popup);
    overwrite.setSize(190, 85);
    EXPECT_TRUE(
        zutest::writeScreen(overwrite.createComponentSnapshot(overwrite.getLocalBounds()), "gui-overwrite2.png"));
}
} // namespace
