// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the common windows at their default sizes into build/test/screens/.

#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "TempFolder.h"
#include "ZuCLAF_Base.h"
#include "ZuCLAF_StripMembers.h"

#include <gtest/gtest.h>

namespace
{
// Returns the first entry of the modal stack, or null when nothing is modal. Popup menu windows
// show up here after showMenuAsync, so the helpers below use it both to find a shown menu and to
// confirm that it has closed.
juce::Component* frontModal()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return modal->getNumModalComponents() > 0 ? modal->getModalComponent(0) : nullptr;
}

// Shows menu as the user would see it and takes a snapshot of its window.
juce::Image snapshotOfMenu(juce::PopupMenu& menu)
{
    // The menu opens asynchronously against a 1x1 target at (200, 200), so its window exists only
    // once the message loop has run. The fixed minimum width and item height keep the two menus'
    // snapshots comparable.
    menu.showMenuAsync(juce::PopupMenu::Options()
                           .withTargetScreenArea({200, 200, 1, 1})
                           .withMinimumWidth(160)
                           .withStandardItemHeight(22));
    // Stays a null image if no modal window appears in time, so the caller's isValid check fails
    // instead of reading pixels.
    juce::Image image;
    if (zutest::pumpUntil([] { return frontModal() != nullptr; }))
    {
        auto* window = frontModal();
        image = window->createComponentSnapshot(window->getLocalBounds());
    }
    // Dismisses whether or not a snapshot was taken, then waits for the modal stack to empty so
    // the next call to frontModal cannot pick up this menu.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(zutest::pumpUntil([] { return frontModal() == nullptr; }));
    return image;
}

// Builds the same menu for any look-and-feel, with an enabled item, a disabled item, a separator,
// a ticked item and a submenu, so the sheet shows every way an entry can be drawn.
juce::PopupMenu sampleMenu(juce::LookAndFeel& laf)
{
    juce::PopupMenu sub;
    sub.addItem(11, "Pitch SEQ");
    juce::PopupMenu menu;
    menu.setLookAndFeel(&laf);
    menu.addItem(1, "Midi Learn");
    menu.addItem(2, "Midi UnLearn", false);
    menu.addSeparator();
    menu.addItem(3, "Initialize", true, true);
    menu.addSubMenu("Load Preset", sub);
    menu.addItem(4, "Save as...", true, false);
    return menu;
}

// The two ZuShared holders are declared first, so the look-and-feels outlive both menus and both
// snapshots.
TEST(Screens, PopupMenus)
{
    ZuShared<ZuCLAF_Base> common;
    ZuShared<ZuCLAF_MidiLearnPopMenu> small;
    auto commonMenu = sampleMenu(common.get());
    auto smallMenu = sampleMenu(small.get());
    const auto a = snapshotOfMenu(commonMenu);
    const auto b = snapshotOfMenu(smallMenu);
    ASSERT_TRUE(a.isValid() && b.isValid());

    // The small dark menu has its grey frame and dark fill.
    EXPECT_EQ(b.getPixelAt(0, 0), juce::Colour(0xff808080));
    // Reads 4 pixels in from the bottom-right corner so the sample falls inside the fill and past
    // the frame.
    EXPECT_EQ(b.getPixelAt(b.getWidth() - 4, b.getHeight() - 4), juce::Colour(0xff101010));

    // Layout: a 10 px margin, menu a, a 10 px gap, menu b, then a 10 px margin gives a width of a
    // + b + 30. The height adds 10 px above and below. The last argument clears the image before
    // drawing.
    juce::Image sheet(juce::Image::ARGB, a.getWidth() + b.getWidth() + 30,
                      juce::jmax(a.getHeight(), b.getHeight()) + 20, true);
    {
        // The Graphics object is scoped so that drawing ends before the sheet is written out.
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(0xff292929));
        g.drawImageAt(a, 10, 10);
        g.drawImageAt(b, a.getWidth() + 20, 10);
    }
    EXPECT_TRUE(zutest::writeScreen(sheet, "gui-popup-menu.png"));
}

TEST(Screens, AlertWindow)
{
    ZuShared<ZuCLAF_Base> laf;
    std::unique_ptr<juce::AlertWindow> window(
        laf->createAlertWindow("Overwrite preset?", "A preset with this name already exists in the folder.",
                               "Overwrite", "Cancel", "", juce::MessageBoxIconType::WarningIcon, 2, nullptr));
    // The window is created by the look-and-feel but draws with its own look-and-feel pointer.
    // That pointer is cleared at the end, before the window is destroyed.
    window->setLookAndFeel(&laf.get());
    window->setMessage("A preset with this name already exists in the folder."); // lays out with its look-and-feel
    // A zero width would give an empty snapshot, making the pixel checks below meaningless.
    ASSERT_GT(window->getWidth(), 0);
    const auto image = window->createComponentSnapshot(window->getLocalBounds());
    // The fill starts at the dark teal of the gradient.
    const auto corner = image.getPixelAt(1, 1);
    // Each channel may be off by up to 3 to allow for rounding in the gradient.
    EXPECT_NEAR(corner.getRed(), 0x1d, 3);
    EXPECT_NEAR(corner.getGreen(), 0x44, 3);
    EXPECT_NEAR(corner.getBlue(), 0x43, 3);
    EXPECT_TRUE(zutest::writeScreen(image, "gui-alert.png"));
    window->setLookAndFeel(nullptr);
}

TEST(Screens, FileBrowser)
{
    // Fills a fresh folder with a subfolder and three files of 3000, 1 and 40000 characters, so
    // the listing shows a directory and files of different sizes.
    const auto folder = zutest::uniqueTempFolder("zu-screens-presets");
    folder.getChildFile("Drums").createDirectory();
    folder.getChildFile("Bass Line.pchsq").replaceWithText(juce::String::repeatedString("x", 3000));
    folder.getChildFile("Chord Walk.pchsq").replaceWithText("x");
    folder.getChildFile("Evening.zip").replaceWithText(juce::String::repeatedString("x", 40000));

    ZuShared<ZuCLAF_Base> laf;
    juce::FileBrowserComponent browser(
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, folder, nullptr, nullptr);
    browser.setLookAndFeel(&laf.get());
    browser.setSize(600, 400);

    // Searches only the browser's direct children. If there is more than one list box, the last
    // one found is used.
    juce::ListBox* list = nullptr;
    for (auto* child : browser.getChildren())
        if (auto* l = dynamic_cast<juce::ListBox*>(child))
            list = l;
    ASSERT_NE(list, nullptr);
    // The folder listing fills in asynchronously. The wait is for all four entries, then
    // updateContent makes the list take the rows before row 1 is selected.
    ASSERT_TRUE(zutest::pumpUntil([&] { return list->getModel()->getNumRows() == 4; }));
    list->updateContent();
    list->selectRow(1);

    const auto image = browser.createComponentSnapshot(browser.getLocalBounds());
    EXPECT_TRUE(zutest::writeScreen(image, "gui-file-browser.png"));
    // Detaches the look-and-feel before the ZuShared holder, declared earlier, is destroyed. The
    // temporary folder is deleted only after the snapshot has been written.
    browser.setLookAndFeel(nullptr);
    folder.deleteRecursively();
}

// The tooltip strip as the editor's bottom row shows it.
class TooltipStrip : public juce::Component
{
public:
    // Both labels get the theme's mainBgColor[1] as background and their own look-and-feel, while
    // the text colours are set apart for the icon and the text.
    TooltipStrip()
    {
        icon.setLookAndFeel(&iconLaf.get());
        text.setLookAndFeel(&textLaf.get());
        for (auto* label : {&icon, &text})
        {
            label->setColour(juce::Label::backgroundColourId, theme->mainBgColor[1]);
            addAndMakeVisible(*label);
        }
        icon.setColour(juce::Label::textColourId, juce::Colour(0xffafafaf));
        text.setColour(juce::Label::textColourId, juce::Colour(0xffd5d5d5));
        text.setJustificationType(juce::Justification::centredLeft);
        text.setText("Sets the base note of relative step pitch", juce::dontSendNotification);
    }

    // Clears both labels' look-and-feel pointers before the members are destroyed.
    ~TooltipStrip() override
    {
        icon.setLookAndFeel(nullptr);
        text.setLookAndFeel(nullptr);
    }

    // The icon takes a square as high as the strip, and the text takes the rest less a 4 px gap.
    // At 600x20 the icon gets x 0 to 20 and the text starts at x 24 with width 576, which are the
    // regions the test below searches for ink.
    void resized() override
    {
        auto area = getLocalBounds();
        icon.setBounds(area.removeFromLeft(getHeight()));
        text.setBounds(area.withTrimmedLeft(4));
    }

    // Supplies the background colour used in the constructor. It is declared before the labels, so
    // it is built before the constructor body runs.
    ZuShared<ZuMirabox_ColorTheme> theme;
    ZuShared<ZuCLAF_InfoSvgLabel> iconLaf;
    ZuShared<ZuCLAF_TooltipLabel> textLaf;
    juce::Label icon, text;
};

TEST(Screens, TooltipStrip)
{
    TooltipStrip strip;
    strip.setSize(600, 20);
    const auto image = strip.createComponentSnapshot(strip.getLocalBounds());
    // Looks for black ink in the icon square and in the text region. The text must span more than
    // 150 px to show that the sentence was drawn and not cut short.
    const auto iconInk = zutest::inkBoundsIn(image, {0, 0, 20, 20}, juce::Colour(0xff000000));
    EXPECT_FALSE(iconInk.isEmpty());
    const auto textInk = zutest::inkBoundsIn(image, {24, 0, 576, 20}, juce::Colour(0xff000000));
    EXPECT_GT(textInk.getWidth(), 150);
    EXPECT_TRUE(zutest::writeScreen(image, "gui-tooltip.png"));
}
} // namespace
