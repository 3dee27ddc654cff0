// SPDX-License-Identifier: GPL-3.0-or-later
// X errors in the GUI tests are handled as a host handles them: a window of
// another client that vanished between two requests is no reason to end the
// process (parallel tests on one display race for the focus), an error about
// our own window still is, with Xlib's report and its exit code.

#include <gtest/gtest.h>

#include "XAtomsEnvironment.h"

namespace
{
// Asks the server, through display, about a window that no longer exists,
// made and destroyed by owner; returns whether the request succeeded.
bool queryVanishedWindow(Display* owner, Display* display)
{
    const Window window = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(owner, window);
    XSync(owner, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    const Status ok = XQueryTree(display, window, &root, &parent, &children, &count);
    if (children != nullptr)
        XFree(children);
    XSync(display, False);
    return ok != 0;
}

TEST(XErrorHandling, AVanishedWindowOfAnotherClientIsNoFatalError)
{
    Display* other = zutest::openDisplay();
    if (other == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(queryVanishedWindow(other, own)) << i;
    XCloseDisplay(own);
    XCloseDisplay(other);
}

TEST(XErrorHandlingDeathTest, AnErrorAboutAnOwnWindowStillEndsTheProcessCleanly)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    // A fresh process, with JUCE up as in every test: it ends with Xlib's
    // report and exit code, not with a crash while JUCE shuts down.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Display* own = zutest::openDisplay();
            queryVanishedWindow(own, own);
        },
        ::testing::ExitedWithCode(1), "BadWindow");
}
} // namespace
