// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessagePump.h"
#include "WidgetTestHelpers.h"
#include "ZuCallOut.h"
#include "ZuMidiLearnWndw.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour c1(0xff303030), c2(0xffdddddd), c3(0xff2a2a2a), c4(0xffdddddd), c5(0xffdddddd), c6(0xff303030);

TEST(MidiLearnWindow, LaysOutAHundredPixelWindow)
{
    ZuMidiLearnWndw window(nullptr, {}, c1, c2, c3, c4, c5, c6);
    window.setSize(100, 100);
    EXPECT_EQ(window.getLearnButton().getBounds(), juce::Rectangle<int>(7, 10, 86, 16));
    EXPECT_EQ(window.getDeleteButton().getBounds(), juce::Rectangle<int>(7, 35, 86, 16));
    EXPECT_EQ(window.getCaption().getBounds(), juce::Rectangle<int>(7, 58, 86, 13));
    EXPECT_EQ(window.getValueLabel().getBounds(), juce::Rectangle<int>(7, 77, 86, 13));
    EXPECT_EQ(window.getCaption().getText(), "Assigned CC");
    EXPECT_EQ(window.getValueLabel().getText(), "test");
}

TEST(MidiLearnWindow, SecondWindowFollowsTheSinglePrecisionMargins)
{
    bool flag = false;
    ZuMidiLearnWndw2 window(nullptr, flag, {}, c1, c2, c3, c4, c5, c6);
    window.setSize(100, 100);
    // 100 x 0.04 in single precision is 4.
    EXPECT_EQ(window.getModeCaption().getBounds(), juce::Rectangle<int>(8, 5, 84, 8));
    EXPECT_EQ(window.getModeSwitch().getBounds(), juce::Rectangle<int>(8, 16, 84, 12));
    EXPECT_EQ(window.getLearnButton().getBounds(), juce::Rectangle<int>(7, 38, 86, 11));
    EXPECT_EQ(window.getDeleteButton().getBounds(), juce::Rectangle<int>(7, 56, 86, 11));
    EXPECT_EQ(window.getCaption().getBounds(), juce::Rectangle<int>(7, 72, 86, 10));
    EXPECT_EQ(window.getValueLabel().getBounds(), juce::Rectangle<int>(7, 86, 86, 10));
}

TEST(MidiLearnWindow, SwitchIsTheOppositeOfTheFlag)
{
    bool flag = true;
    ZuMidiLearnWndw2 window(nullptr, flag, {}, c1, c2, c3, c4, c5, c6);
    EXPECT_FALSE(window.getModeSwitch().getToggleState());
    ASSERT_TRUE(zutest::click(window.getModeSwitch()));
    EXPECT_TRUE(window.getModeSwitch().getToggleState());
    EXPECT_FALSE(flag);
    ASSERT_TRUE(zutest::click(window.getModeSwitch()));
    EXPECT_TRUE(flag);
}

TEST(MidiLearnWindow, ButtonsOnlyCloseTheCallOut)
{
    juce::Component parent;
    parent.setSize(400, 300);
    juce::Component target;
    for (int which = 0; which < 2; ++which)
    {
        ZuMidiLearnWndw window(&target, {}, c1, c2, c3, c4, c5, c6);
        window.setSize(100, 100);
        juce::CallOutBox box(window, {10, 10, 20, 20}, &parent);
        ASSERT_TRUE(zutest::click(which == 0 ? window.getLearnButton() : window.getDeleteButton()));
        EXPECT_TRUE(zutest::pumpUntil([&] { return !box.isVisible(); }));
    }
    // Outside a call-out a click does nothing.
    ZuMidiLearnWndw alone(nullptr, {}, c1, c2, c3, c4, c5, c6);
    EXPECT_TRUE(zutest::click(alone.getLearnButton()));
}

// Counts the repaints asked of the component it is attached to: JUCE hands
// every repaint of a visible component to its cached image first.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter(int& countToRaise) : count(countToRaise) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}

private:
    int& count;
};

// A control on a panel whose repaints are counted, as the window's target.
struct CountedTarget
{
    CountedTarget()
    {
        panel.setSize(400, 300);
        control.setBounds(300, 250, 40, 20);
        panel.addAndMakeVisible(control);
        control.setCachedComponentImage(new RepaintCounter(repaints));
        repaints = 0; // attaching the counter repaints
    }
    int repaints = 0;
    juce::Component panel, control;
};

// Opens window in a call-out over the target's panel, checks that nothing
// repaints the target while it is open, then closes it with its learn button
// and checks that the target was repainted once, when the window went.
template <class Window> void expectTargetRepaintedOnlyOnClosing(std::unique_ptr<Window> window, CountedTarget& target)
{
    window->setSize(100, 100);
    auto& learn = window->getLearnButton();
    juce::Component::SafePointer<Window> open(window.get());
    zu::callout::launch(std::move(window), {10, 10, 20, 20}, target.panel, c1, c1);
    ASSERT_TRUE(zutest::pumpUntilSettled([] { return true; }));
    EXPECT_EQ(target.repaints, 0) << "while the window is open";

    // The box deletes the window on the message loop once it has hidden.
    learn.triggerClick();
    ASSERT_TRUE(zutest::pumpUntil([&] { return open == nullptr; }));
    EXPECT_EQ(target.repaints, 1) << "once the window has closed";
}

TEST(MidiLearnWindow, RepaintsALiveTargetOnlyWhenClosing)
{
    {
        SCOPED_TRACE("learn window");
        CountedTarget target;
        expectTargetRepaintedOnlyOnClosing(
            std::make_unique<ZuMidiLearnWndw>(&target.control, juce::String(), c1, c2, c3, c4, c5, c6), target);
    }
    {
        SCOPED_TRACE("learn window with the button mode switch");
        CountedTarget target;
        bool flag = false;
        expectTargetRepaintedOnlyOnClosing(
            std::make_unique<ZuMidiLearnWndw2>(&target.control, flag, juce::String(), c1, c2, c3, c4, c5, c6), target);
    }

    // A window whose target went first closes without touching it (a
    // sanitizer build would report the touch).
    auto control = std::make_unique<juce::Component>();
    auto window = std::make_unique<ZuMidiLearnWndw>(control.get(), juce::String(), c1, c2, c3, c4, c5, c6);
    control.reset();
    window.reset();
}
} // namespace
