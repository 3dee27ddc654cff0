// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuHostKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Xlib's macros (None, Bool, Status ...) come last, after every other header.
#include <X11/Xlib.h>

namespace
{
Window parentOf(Display* display, Window window, Window& root)
{
    Window parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree(children);
    return parent;
}

// The host's window that holds window: the outermost one a window manager
// manages (it carries WM_STATE), or without one the outermost below the
// root; 0 when window is a top-level window of its own.
Window hostTopLevel(Display* display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    Window root = 0, managed = 0, outermost = 0;
    for (Window w = parentOf(display, window, root); w != 0 && w != root; w = parentOf(display, w, root))
    {
        outermost = w;
        if (wmState == 0)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items, &after,
                               &data) == Success &&
            type != 0)
            managed = w;
        if (data != nullptr)
            XFree(data);
    }
    return managed != 0 ? managed : outermost;
}
} // namespace

void zu::hostkeys::giveBack(juce::ComponentPeer& peer)
{
    const auto window = (Window) reinterpret_cast<juce::pointer_sized_uint>(peer.getNativeHandle());
    if (window == 0)
        return;
    // A connection of our own: JUCE keeps its display to itself, and focus is
    // the server's, whichever client asks.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == window)
        if (const auto hostWindow = hostTopLevel(display, window); hostWindow != 0)
            XSetInputFocus(display, hostWindow, RevertToParent, CurrentTime);
    XCloseDisplay(display);
}
