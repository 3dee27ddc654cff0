// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuHostKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Xlib's macros (None, Bool, Status ...) come last, after every other header.
#include <X11/Xlib.h>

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
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (focus == window && XQueryTree(display, window, &root, &parent, &children, &count) != 0 && parent != 0 &&
        parent != root)
        XSetInputFocus(display, parent, RevertToParent, CurrentTime);
    if (children != nullptr)
        XFree(children);
    XCloseDisplay(display);
}
