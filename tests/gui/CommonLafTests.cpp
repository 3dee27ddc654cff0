// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "ZuCLAF_Base.h"
#include "ZuStyleProps.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The colour the tests treat as unpainted. inkBounds looks for pixels that differ from it, and the
// corner checks expect it.
const juce::Colour background(0xff000000);

// Columns of row y whose pixel is at least half white.
juce::Range<int> brightColumns(const juce::Image& image, int y)
{
    // Returns a half-open range: bright pixels at columns 2 to 5 give {2, 6}. If no pixel is
    // bright, the range is empty.
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt(x, y).getBrightness() > 0.5f)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? juce::Range<int>() : juce::Range<int>(first, last + 1);
}

// GoogleTest builds a new fixture for each test, so colours set on laf in one test never reach
// another.
class CommonLookAndFeel : public ::testing::Test
{
protected:
    ZuCLAF_Base laf;
};

TEST_F(CommonLookAndFeel, ScrollbarThumbIsThinnerAtRest)
{
    juce::ScrollBar bar(true);
    bar.setColour(juce::ScrollBar::backgroundColourId, background);
    bar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffc0c0c0));

    struct Case
    {
        bool hovered;
        juce::Range<int> columns;
    };
    // At rest the thumb covers columns 2 to 5 of the 8-wide bar. Hovered, it covers 1 to 6, one
    // pixel wider on each side.
    const Case cases[] = {{false, {2, 6}}, {true, {1, 7}}};
    for (const auto& c : cases)
    {
        // Both the painted ink and the static scrollbarThumb rectangle are checked, so drawing and
        // geometry must agree.
        const auto image = zutest::paintImage(
            8, 100,
            [&](juce::Graphics& g) { laf.drawScrollbar(g, bar, 0, 0, 8, 100, true, 10, 60, c.hovered, false); });
        // Row 40 lies inside the thumb, which starts at 10 and is 60 long. The horizontal case
        // below shows the length inset by 1 at each end: start 11, length 58.
        EXPECT_EQ(brightColumns(image, 40), c.columns) << (c.hovered ? "hovered" : "at rest");
        EXPECT_EQ(ZuCLAF_Base::scrollbarThumb(0, 0, 8, 100, true, 10, 60, c.hovered).getHorizontalRange(), c.columns);
    }
    EXPECT_FALSE(laf.areScrollbarButtonsVisible());
    // A horizontal bar 8 high is thinned across its height the same way.
    EXPECT_EQ(ZuCLAF_Base::scrollbarThumb(0, 0, 100, 8, false, 10, 60, false), juce::Rectangle<int>(11, 2, 58, 4));
    // Sizes never go below zero.
    EXPECT_EQ(ZuCLAF_Base::scrollbarThumb(0, 0, 1, 2, true, 0, 2, true).getWidth(), 0);
}

TEST_F(CommonLookAndFeel, PopupItemFontAndIconInset)
{
    // For a 20-high item the font height is 13. The icon area below is the row reduced by 1 and
    // then inset by 3: x = 1 + 3 = 4, width 13 − 6 = 7, height 18 − 6 = 12.
    EXPECT_FLOAT_EQ(ZuCLAF_Base::popupItemFontHeight(20), 13.0f);
    // r = 18 high: 0.15 x 18 = 2 clamps to 3; icon width 3/4 x 18 = 13.
    EXPECT_EQ(ZuCLAF_Base::popupItemIconArea({0, 0, 200, 20}), juce::Rectangle<int>(4, 4, 7, 12));
    // Tall items clamp the inset at 12.
    EXPECT_EQ(ZuCLAF_Base::popupItemIconArea({0, 0, 400, 102}).getX(), 1 + 12);

    laf.setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    const auto image = zutest::paintImage(
        200, 20,
        [&](juce::Graphics& g) {
            // The flags draw an active, ticked, unhighlighted item with no text and no submenu, so
            // the only ink is the tick.
            laf.drawPopupMenuItem(g, {0, 0, 200, 20}, false, true, false, true, false, "", "", nullptr, nullptr);
        });
    const auto tick = zutest::inkBounds(image, background);
    EXPECT_FALSE(tick.isEmpty());
    // The tick must stay within the icon area (4, 4, 7, 12) grown by 1 pixel, which is (3, 3, 9,
    // 14).
    EXPECT_TRUE(juce::Rectangle<int>(3, 3, 9, 14).contains(tick)) << tick.toString();
}

TEST_F(CommonLookAndFeel, HighlightedAndInactivePopupItems)
{
    laf.setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff2040ff));
    const auto image = zutest::paintImage(
        100, 20,
        [&](juce::Graphics& g) {
            // An inactive, highlighted item with a submenu arrow, to show that the highlight is
            // drawn even when the item is inactive.
            laf.drawPopupMenuItem(g, {0, 0, 100, 20}, false, false, true, false, true, "Item", "", nullptr, nullptr);
        });
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colour(0xff2040ff)); // the highlight fills, active or not
    EXPECT_EQ(image.getPixelAt(0, 0), background);               // inside the area reduced by 1
}

TEST_F(CommonLookAndFeel, FileRowShowsSizeAndTimeOnlyAbove450Pixels)
{
    // The thread is needed only to construct the contents list. It is never started here, and no
    // filter is given.
    juce::TimeSliceThread thread("unused");
    juce::DirectoryContentsList contents(nullptr, thread);
    juce::FileListComponent list(contents);
    laf.setColour(juce::DirectoryContentsDisplayComponent::textColourId, juce::Colours::white);
    list.setColour(juce::DirectoryContentsDisplayComponent::textColourId, juce::Colours::white);

    struct Case
    {
        int width;
        bool isDirectory;
        bool details;
    };
    // 450 is the last width without details and 451 the first with them. A directory at 600 shows
    // none despite its width.
    const Case cases[] = {{450, false, false}, {451, false, true}, {600, true, false}};
    for (const auto& c : cases)
    {
        const auto image = zutest::paintImage(c.width, 24,
                                              [&](juce::Graphics& g) {
                                                  laf.drawFileBrowserRow(g, c.width, 24, {}, "a", nullptr, "88 KB",
                                                                         "1 Jan 2026", c.isDirectory, false, 0, list);
                                              });
        // Details are looked for in the right 30% of the row. At width 451, 0.7 × 451 rounds to
        // 316, so the area is x 316 to 451.
        const juce::Rectangle<int> detailArea(juce::roundToInt(0.7f * (float) c.width), 0,
                                              c.width - juce::roundToInt(0.7f * (float) c.width), 24);
        EXPECT_EQ(!zutest::inkBoundsIn(image, detailArea, background).isEmpty(), c.details) << c.width;
        // The icon is drawn in its box left of the name.
        const auto icon = zutest::inkBoundsIn(image, {0, 0, 30, 24}, background);
        EXPECT_FALSE(icon.isEmpty());
        // Icon ink must lie within x 3 to 29 and y 3 to 21 of the 24-high row.
        EXPECT_TRUE(juce::Rectangle<int>(3, 3, 26, 18).contains(icon)) << icon.toString();
    }
}

TEST_F(CommonLookAndFeel, SliderBubbleTextFromPopupFontSize)
{
    juce::Slider slider;
    slider.setSize(100, 40);
    EXPECT_FLOAT_EQ(laf.getSliderPopupFont(slider).getHeight(), 12.0f);
    ZuStyle::setReal(slider, ZuStyle::popupfontsize, 0.5f);
    // On this 40-high slider, popupfontsize 0.5 gives a 20-high font, against 12 when unset.
    EXPECT_FLOAT_EQ(laf.getSliderPopupFont(slider).getHeight(), 20.0f);
    EXPECT_EQ(laf.getSliderPopupPlacement(slider), juce::BubbleComponent::above);
}

TEST_F(CommonLookAndFeel, AlertFontsAndFlags)
{
    EXPECT_EQ(laf.getAlertWindowButtonHeight(), 28);
    EXPECT_EQ(laf.getAlertBoxWindowFlags(), 0x101);
    // Heights are compared in points, with a 0.01 tolerance for float rounding.
    const auto pointHeight = [](const juce::Font& f) { return f.getHeightInPoints(); };
    EXPECT_NEAR(pointHeight(laf.getAlertWindowFont()), 11.2f, 0.01f);
    EXPECT_NEAR(pointHeight(laf.getAlertWindowTitleFont()), 16.24f, 0.01f);
    EXPECT_NEAR(pointHeight(laf.getAlertWindowMessageFont()), 15.96f, 0.01f);
}

// Searches only direct children and returns the first TextButton with matching text, or nullptr.
// resultOfClicking dereferences the result, so it must be given a name that exists.
juce::TextButton* buttonNamed(juce::Component& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

// The result a click on that button ends the window's modal state with.
int resultOfClicking(juce::AlertWindow& window, const juce::String& text)
{
    // result starts at -1 so that pumpUntil can tell when the callback has run; every expected
    // result is 0 or more.
    int result = -1;
    // The two false flags mean no keyboard focus is taken and the window is not deleted on
    // dismissal, since the caller's unique_ptr owns it.
    window.enterModalState(false, juce::ModalCallbackFunction::create([&](int r) { result = r; }), false);
    buttonNamed(window, text)->triggerClick();
    EXPECT_TRUE(zutest::pumpUntil([&] { return result >= 0; })) << text;
    return result;
}

TEST_F(CommonLookAndFeel, AlertWindowButtonsHaveTheirResultCodesAndKeys)
{
    using juce::KeyPress;
    struct Button
    {
        const char* text;
        int result;
        std::vector<KeyPress> keys;
        std::vector<KeyPress> notKeys;
    };
    struct Case
    {
        int numButtons;
        std::vector<Button> buttons;
    };
    const KeyPress ret(KeyPress::returnKey), esc(KeyPress::escapeKey);
    // Button texts fill the name slots in order. One button gives OK → 0. Two buttons give the
    // first → 1 and the second → 0. Three give Yes 1, No 2, Cancel 0. Return is tied to no button
    // in the three-button case.
    const Case cases[] = {
        {1, {{"OK", 0, {esc, ret}, {}}}},
        {2, {{"Overwrite", 1, {ret, KeyPress('o')}, {esc}}, {"Cancel", 0, {esc, KeyPress('c')}, {ret}}}},
        {2, {{"Save", 1, {ret, KeyPress('s')}, {}}, {"Skip", 0, {esc}, {KeyPress('s')}}}},
        {3,
         {{"Yes", 1, {KeyPress('y')}, {ret}},
          {"No", 2, {KeyPress('n')}, {esc}},
          {"Cancel", 0, {esc}, {KeyPress('c')}}}},
    };
    for (const auto& c : cases)
    {
        juce::String names[3];
        for (size_t i = 0; i < c.buttons.size(); ++i)
            names[i] = c.buttons[i].text;
        for (const auto& b : c.buttons)
        {
            // A new window is built for each button, because clicking ends that window's modal
            // state.
            std::unique_ptr<juce::AlertWindow> window(laf.createAlertWindow("Title", "Message", names[0], names[1],
                                                                            names[2], juce::MessageBoxIconType::NoIcon,
                                                                            c.numButtons, nullptr));
            ASSERT_EQ(window->getNumButtons(), c.numButtons);
            // Both button colours are expected to be fully transparent.
            EXPECT_EQ(window->findColour(juce::TextButton::buttonColourId), juce::Colour(0x00000000));
            EXPECT_EQ(window->findColour(juce::TextButton::buttonOnColourId), juce::Colour(0x00000000));
            auto* button = buttonNamed(*window, b.text);
            ASSERT_NE(button, nullptr) << b.text;
            for (const auto& key : b.keys)
                EXPECT_TRUE(button->isRegisteredForShortcut(key)) << b.text << " " << key.getTextDescription();
            for (const auto& key : b.notKeys)
                EXPECT_FALSE(button->isRegisteredForShortcut(key)) << b.text << " " << key.getTextDescription();
            EXPECT_EQ(resultOfClicking(*window, b.text), b.result) << b.text;
        }
    }

    // A button count of 4 gives a window with no buttons, even though three names are passed.
    std::unique_ptr<juce::AlertWindow> none(
        laf.createAlertWindow("T", "M", "A", "B", "C", juce::MessageBoxIconType::NoIcon, 4, nullptr));
    EXPECT_EQ(none->getNumButtons(), 0);
}

TEST_F(CommonLookAndFeel, FileBrowserLayout)
{
    juce::FileBrowserComponent browser(juce::FileBrowserComponent::openMode |
                                           juce::FileBrowserComponent::canSelectFiles,
                                       juce::File::getSpecialLocation(juce::File::tempDirectory), nullptr, nullptr);
    // The look-and-feel is set before setSize, so the first resize uses its layout. It is cleared
    // at the end, so the browser never points at laf after the test.
    browser.setLookAndFeel(&laf);
    browser.setSize(600, 400);

    juce::ComboBox* pathBox = nullptr;
    juce::TextEditor* nameBox = nullptr;
    juce::Button* upButton = nullptr;
    juce::ListBox* list = nullptr;
    // Children are told apart by type, in this order; any Button that matched none of the earlier
    // types is taken as the up button.
    for (auto* child : browser.getChildren())
    {
        if (auto* c = dynamic_cast<juce::ComboBox*>(child))
            pathBox = c;
        else if (auto* t = dynamic_cast<juce::TextEditor*>(child))
            nameBox = t;
        else if (auto* l = dynamic_cast<juce::ListBox*>(child))
            list = l;
        else if (auto* b = dynamic_cast<juce::Button*>(child))
            upButton = b;
    }
    ASSERT_TRUE(pathBox != nullptr && nameBox != nullptr && upButton != nullptr && list != nullptr);

    // Inside the bounds reduced by 20 and 5: width 560.
    EXPECT_EQ(pathBox->getBounds(), juce::Rectangle<int>(20, 5, 510, 24));
    // The up button at 536 with width 44 ends at 580, the inner right edge. The path box ends at
    // 530 (20 + 510), leaving a 6-pixel gap.
    EXPECT_EQ(upButton->getBounds(), juce::Rectangle<int>(536, 5, 44, 24));
    // The name box sits 10 below the top row (5 + 24 + 10 = 39) and starts 28 to the right of the
    // left inset.
    EXPECT_EQ(nameBox->getBounds(), juce::Rectangle<int>(48, 39, 532, 24));
    EXPECT_EQ(nameBox->getTextToShowWhenEmpty(), "Enter the preset name here");
    // The list starts 10 below the name box (39 + 24 + 10 = 73). It runs to 395, the height less
    // the 5 inset, minus a further 20: 322 − 20 = 302.
    EXPECT_EQ(list->getBounds(), juce::Rectangle<int>(20, 73, 560, 322 - 20));
    browser.setLookAndFeel(nullptr);
}

TEST_F(CommonLookAndFeel, TitleBarButtonsCloseAlwaysAtTheRight)
{
    std::unique_ptr<juce::Button> close(laf.createDocumentWindowButton(juce::DocumentWindow::closeButton));
    std::unique_ptr<juce::Button> minimise(laf.createDocumentWindowButton(juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> maximise(laf.createDocumentWindowButton(juce::DocumentWindow::maximiseButton));
    ASSERT_TRUE(close && minimise && maximise);
    EXPECT_EQ(close->getName(), "close");
    EXPECT_EQ(minimise->getName(), "minimise");
    EXPECT_EQ(maximise->getName(), "maximise");
    // A value that matches none of the three button kinds gives nullptr.
    EXPECT_EQ(laf.createDocumentWindowButton(8), nullptr);

    juce::DocumentWindow window("w", juce::Colours::grey, 0);
    // Title bar 200 x 22: buttons 22 high and 26 wide.
    laf.positionDocumentWindowButtons(window, 0, 0, 200, 22, minimise.get(), maximise.get(), close.get(), true);
    // Close sits flush right at 200 − 26 = 174, both with true here and with false below.
    EXPECT_EQ(close->getBounds(), juce::Rectangle<int>(174, 0, 26, 22));
    laf.positionDocumentWindowButtons(window, 0, 0, 200, 22, minimise.get(), maximise.get(), close.get(), false);
    EXPECT_EQ(close->getBounds(), juce::Rectangle<int>(174, 0, 26, 22));
    // The others step left by the 26-pixel width: maximise at 148, minimise at 122.
    EXPECT_EQ(maximise->getBounds(), juce::Rectangle<int>(148, 0, 26, 22));
    EXPECT_EQ(minimise->getBounds(), juce::Rectangle<int>(122, 0, 26, 22));
    // A missing maximise button leaves no gap.
    laf.positionDocumentWindowButtons(window, 0, 0, 200, 22, minimise.get(), nullptr, close.get(), false);
    EXPECT_EQ(minimise->getBounds(), juce::Rectangle<int>(148, 0, 26, 22));
}

TEST_F(CommonLookAndFeel, CallOutUsesTheBoxColoursAndKeepsItsShadow)
{
    juce::Component content;
    content.setSize(60, 40);
    juce::Component parent;
    parent.setSize(300, 300);
    // The box is placed around a 10 x 10 target inside a 300 x 300 parent.
    juce::CallOutBox box(content, {100, 100, 10, 10}, &parent);
    box.setColour(juce::BubbleComponent::backgroundColourId, juce::Colour(0xff303030));
    box.setColour(juce::BubbleComponent::outlineColourId, juce::Colour(0xffaaaaaa));

    juce::Path path;
    // The outline path is inset 20 from the box edges, so x 20 falls on its stroke, which is
    // checked below.
    path.addRectangle(box.getLocalBounds().toFloat().reduced(20.0f));
    // The cache starts empty; the first draw must fill it.
    juce::Image cache;
    const auto image = zutest::paintImage(
        box.getWidth(), box.getHeight(), [&](juce::Graphics& g) { laf.drawCallOutBoxBackground(box, g, path, cache); },
        juce::Colours::white);
    EXPECT_TRUE(cache.isValid());
    const auto centre = box.getLocalBounds().getCentre();
    EXPECT_EQ(image.getPixelAt(centre.x, centre.y), juce::Colour(0xff303030));
    EXPECT_EQ(image.getPixelAt(20, centre.y), juce::Colour(0xffaaaaaa));

    // A second paint reuses the cached shadow.
    const auto cached = cache;
    zutest::paintImage(box.getWidth(), box.getHeight(),
                       [&](juce::Graphics& g) { laf.drawCallOutBoxBackground(box, g, path, cache); });
    // juce::Image equality compares the shared pixel data, so this checks that the cached image
    // was kept rather than rebuilt.
    EXPECT_EQ(cache, cached);
}

// A minimal concrete BubbleComponent with fixed 10 x 10 content and no content painting, so only
// the look-and-feel's bubble shape is drawn.
class Bubble : public juce::BubbleComponent
{
public:
    void getContentSize(int& w, int& h) override { w = h = 10; }
    void paintContent(juce::Graphics&, int, int) override {}
};

TEST_F(CommonLookAndFeel, ValueBubbleUsesItsOwnConstants)
{
    Bubble bubble;
    bubble.setColour(juce::BubbleComponent::backgroundColourId, juce::Colours::red);
    const auto image = zutest::paintImage(60, 40,
                                          [&](juce::Graphics& g) {
                                              // The component's background is set to red, but grey
                                              // is expected below, so the drawn fill does not use
                                              // that colour.
                                              laf.drawBubble(g, bubble, {30.0f, 38.0f}, {10.0f, 5.0f, 40.0f, 25.0f});
                                          });
    // 0xff303030 at alpha 0.6 over black.
    const auto inside = image.getPixelAt(30, 17);
    EXPECT_NEAR(inside.getRed(), 0x1d, 2);
    // Equal red and green show grey, not the red set on the bubble. The corner at (2, 2) lies
    // outside the body, which spans x 10 to 50 and y 5 to 30.
    EXPECT_EQ(inside.getRed(), inside.getGreen());
    EXPECT_EQ(image.getPixelAt(2, 2), background);
}

TEST_F(CommonLookAndFeel, TitleBarShowsNoWindowName)
{
    juce::DocumentWindow window("Test", juce::Colours::grey, juce::DocumentWindow::closeButton);
    // The expected fill is the colour scheme's widgetBackground.
    const auto fill = laf.getCurrentColourScheme().getUIColour(juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    const auto image = zutest::paintImage(
        200, 22, [&](juce::Graphics& g) { laf.drawDocumentWindowTitleBar(window, g, 200, 22, 0, 200, nullptr, true); });
    EXPECT_EQ(image.getPixelAt(100, 11), fill);
    // Using the fill as the background colour, inkBounds finds nothing, so no title text or other
    // ink is drawn over the bar.
    EXPECT_TRUE(zutest::inkBounds(image, fill).isEmpty());
}
} // namespace
