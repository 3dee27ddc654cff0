// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A bare Xvfb has no window manager, so the EWMH atoms JUCE looks up "only if
// they exist" (once, when it first connects to the display) are missing, and
// JUCE then sets a window property with atom 0: an X error that ends the
// process. A window manager would have created them; tests that show windows
// create them before anything connects, and keep the connection open so that
// the server does not reset and drop them.
//
// Include after GoogleTest and every other header: Xlib defines macros (None,
// Bool, Status) that clash with their names.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

namespace zutest
{
// A connection to the test display, or nullptr when there is none. Tests in
// parallel share one server, which refuses connections while it resets after
// its last client left: wait for the connection itself, up to 30 s, rather
// than let JUCE connect later to a server without the atoms.
inline Display* openDisplay()
{
    if (std::getenv("DISPLAY") == nullptr)
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;)
    {
        if (auto* d = XOpenDisplay(nullptr))
            return d;
        if (std::chrono::steady_clock::now() > deadline)
            return nullptr;
        std::this_thread::yield();
    }
}

// A plug-in leaves X errors to its host, and every host's toolkit handles them;
// without a handler, Xlib's default one ends the process. JUCE asks which
// window has the focus and then, in a second request, about that window; when
// it belongs to another client that closes it in between, the second request
// fails. Tests in parallel share one display and take the focus from each
// other, so there the race is real: like a host, ignore an error about a window
// of another client (and say so), while an error about one of our own windows
// or any other error still ends the process with Xlib's report.
inline XErrorHandler xlibErrorHandler = nullptr;

inline bool isOwnResource(Display* display, XID id)
{
    // The connection's resource id base and mask (resource_base and
    // resource_mask in Xlibint.h): every id this client creates lies there.
    const auto* d = reinterpret_cast<_XPrivDisplay>(display);
    return (id & ~d->private4) == d->private3;
}

inline int ignoreVanishedWindowsOfOtherClients(Display* display, XErrorEvent* event)
{
    if (event->error_code == BadWindow && event->resourceid != 0 && !isOwnResource(display, event->resourceid))
    {
        std::fprintf(stderr, "Ignored X error: window 0x%lx of another client is gone (request %d)\n",
                     (unsigned long) event->resourceid, (int) event->request_code);
        return 0;
    }
    return xlibErrorHandler != nullptr ? xlibErrorHandler(display, event) : 0;
}

inline void handleXErrorsAsAHost()
{
    const auto previous = XSetErrorHandler(ignoreVanishedWindowsOfOtherClients);
    if (previous != ignoreVanishedWindowsOfOtherClients)
        xlibErrorHandler = previous;
}

class XAtomsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        handleXErrorsAsAHost();
        display = openDisplay();
        if (display == nullptr)
            return;
        for (auto* name :
             {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
              "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_COMBO",
              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS",
              "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA"})
            XInternAtom(display, name, False);
        XSync(display, False);
    }

    void TearDown() override
    {
        if (display != nullptr)
            XCloseDisplay(display);
        display = nullptr;
    }

private:
    Display* display = nullptr;
};
} // namespace zutest
