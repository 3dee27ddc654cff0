// SPDX-License-Identifier: GPL-3.0-or-later
// Screens of the unit frame, the message overlay and the overwrite question.
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"
#include "ZuMessageWindows.h"

#include <gtest/gtest.h>

namespace
{
// A pitch unit frame in the visible skin's colours.
std::unique_ptr<zutest::TestUnitPanel> skinnedFrame()
{
    // The header colours are copied from the theme before colorMappingGlobalStuff runs, so the
    // call works from them; the test body calls it again after changing the toggles.
    ZuShared<ZuMirabox_ColorTheme> theme;
    auto frame = std::make_unique<zutest::TestUnitPanel>(0, 0, true);
    frame->headerColor = theme->pitchUnitColor[1];
    frame->minimizedHeaderColor = theme->pitchUnitDarkColor;
    frame->colorMappingGlobalStuff();
    return frame;
}

TEST(Screens, UnitFrameNormalMinimisedAndWithTheModulationArea)
{
    const int width = 1000;
    // Heights for the normal, minimised and modulation-area frames. The sheet is their sum plus
    // 40, so each row gets a 10 px gap: rows start at y 10, 141 and 168, and the last one ends at
    // 424, leaving 10 px below it in the 434 px sheet.
    const std::array<int, 3> heights{121, 17, 256};
    juce::Image sheet(juce::Image::ARGB, width + 20, 121 + 17 + 256 + 40, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff101010));
    int y = 10;
    for (int variant = 0; variant < 3; ++variant)
    {
        auto frame = skinnedFrame();
        // The toggles are set without notification, so no button listener runs before the colour
        // mapping and layout below.
        if (variant == 1)
            frame->minimizeButton.setToggleState(true, juce::dontSendNotification);
        if (variant == 2)
        {
            frame->modButton.setToggleState(true, juce::dontSendNotification);
            frame->expandButton.setToggleState(true, juce::dontSendNotification);
        }
        frame->colorMappingGlobalStuff();
        frame->setBounds(0, 0, width, heights[(size_t) variant]);
        const auto image = frame->createComponentSnapshot(frame->getLocalBounds());
        if (variant == 0)
        {
            // Pixel (1, 60) lies at the left edge, about half way down the 121 px frame.
            EXPECT_EQ(image.getPixelAt(1, 60), frame->headerColor) << "the strip in the unit's colour";
        }
        if (variant == 2)
        {
            EXPECT_EQ(image.getPixelAt(frame->modArea.getCentreX(), frame->modArea.getCentreY()),
                      juce::Colour(0xff2a2a2a));
        }
        // Each snapshot is pasted 10 px from the left, below the one before.
        g.drawImageAt(image, 10, y);
        y += heights[(size_t) variant] + 10;
    }
    EXPECT_TRUE(zutest::writeScreen(sheet, "gui-unit-frame.png"));
}

TEST(Screens, MessageWindow)
{
    const juce::Colour black(0xff000000);
    ZuMessageWindow window("Folder permission denied.", "Please check the folder permissions.", 0.21f,
                           juce::Colour(0xff505050), juce::Colour(0xffdddddd), black, black, black, black);
    window.setBounds(0, 0, 1000, 580);
    EXPECT_TRUE(zutest::writeScreen(window.createComponentSnapshot(window.getLocalBounds()), "gui-message-window.png"));
}

TEST(Screens, OverwriteQuestionInItsCallOut)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    zutest::TestUnitPanel frame(0, 0, true);
    editor->addAndMakeVisible(frame);
    frame.setBounds(0, 100, 1000, 121);
    frame.openOverWritePresetWndw(frame.menuButton);
    // The call-out is looked up among the editor's direct children; if several match, the last one
    // is kept.
    juce::CallOutBox* box = nullptr;
    for (auto* child : editor->getChildren())
        if (auto* b = dynamic_cast<juce::CallOutBox*>(child))
            box = b;
    ASSERT_NE(box, nullptr);
    const auto image = box->createComponentSnapshot(box->getLocalBounds());
    EXPECT_TRUE(zutest::writeScreen(image, "gui-overwrite.png"));
    // Closes the call-out while the editor still exists.
    EXPECT_TRUE(zutest::dismissCallOuts(*editor));
}
} // namespace
