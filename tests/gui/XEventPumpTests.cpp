// SPDX-License-Identifier: GPL-3.0-or-later
// A click that Xlib read off the display's socket while JUCE waited for a
// reply (a paint does) lies in Xlib's queue with the socket empty: JUCE, which
// reads X events when the socket wakes it, would leave it there until the
// pointer next moves. The editor's event pump hands it over by itself.

#include <gtest/gtest.h>

// JUCE's display, to leave an event in its queue as a paint would. After
// gtest, whose names Xlib's macros would replace.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "MessagePump.h"
#include "ZuXEventPump.h"

#include <cstdlib>

#include <poll.h>

namespace
{
struct ClickTarget : juce::Component
{
    int presses = 0;
    int releases = 0;
    void mouseDown(const juce::MouseEvent&) override { ++presses; }
    void mouseUp(const juce::MouseEvent&) override { ++releases; }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
};

// Sends a press or release of the first button to the middle of window, from
// a connection of the test's own, and waits until the server has handled it.
void sendButton(::Display* own, ::Window window, int type)
{
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = own;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(own);
    event.xbutton.x = 20;
    event.xbutton.y = 20;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    event.xbutton.time = CurrentTime;
    XSendEvent(own, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XSync(own, False);
}

// Waits (20 s at most) until JUCE's socket has data, then moves it into
// Xlib's queue, as Xlib does while JUCE waits for a reply; tells whether
// anything is queued now.
bool strandEvents(::Display* display)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 20000.0;
    for (;;)
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            if (XEventsQueued(display, QueuedAfterReading) > 0)
                return true;
        }
        const double left = deadline - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0.0)
            return false;
        pollfd socket{ConnectionNumber(display), POLLIN, 0};
        poll(&socket, 1, (int) left + 1);
    }
}
} // namespace

TEST(XEventPump, AClickLeftInXlibsQueueReachesTheComponentWithNothingElseArriving)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ::Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);

    ClickTarget target;
    target.setBounds(50, 50, 120, 80);
    target.addToDesktop(0);
    target.setVisible(true);
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    ASSERT_NE(windowSystem, nullptr);
    ::Display* display = windowSystem->getDisplay();
    ASSERT_NE(display, nullptr);
    ZuXEventPump pump;
    // At rest: shown, and nothing of the window's own left to handle.
    ASSERT_TRUE(zutest::pumpUntilSettled([&] { return target.isShowing() && ZuXEventPump::queuedEvents() == 0; }))
        << "shown " << target.isShowing() << ", events queued " << ZuXEventPump::queuedEvents();
    const auto window = (::Window) target.getWindowHandle();
    for (const int type : {ButtonPress, ButtonRelease})
    {
        sendButton(own, window, type);
        // Read off the socket and left queued.
        ASSERT_TRUE(strandEvents(display)) << type;
        EXPECT_TRUE(zutest::pumpUntil([&] { return (type == ButtonPress ? target.presses : target.releases) == 1; }))
            << type;
    }
    EXPECT_EQ(target.presses, 1);
    EXPECT_EQ(target.releases, 1);
    XCloseDisplay(own);
}
