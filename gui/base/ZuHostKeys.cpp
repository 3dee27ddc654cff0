// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuHostKeys.h"

#include "ZuXEventPump.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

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

// Whether a window manager manages window as a top-level window (it marks
// those with WM_STATE); wmState is that atom, 0 when no one made it.
bool isManaged(Display* display, Window window, Atom wmState)
{
    if (wmState == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool managed = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format,
                                            &items, &after, &data) == Success &&
                         type != 0;
    if (data != nullptr)
        XFree(data);
    return managed;
}

// The host's window that holds window: the outermost one a window manager
// manages, or without one the outermost below the root; 0 when window is a
// top-level window of its own.
Window hostTopLevel(Display* display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    Window root = 0, managed = 0, outermost = 0;
    for (Window w = parentOf(display, window, root); w != 0 && w != root; w = parentOf(display, w, root))
    {
        outermost = w;
        if (isManaged(display, w, wmState))
            managed = w;
    }
    return managed != 0 ? managed : outermost;
}

Window windowOf(juce::ComponentPeer& peer)
{
    return (Window) reinterpret_cast<juce::pointer_sized_uint>(peer.getNativeHandle());
}

// Whether window lies inside a window of another program's (the host's): its
// parent is not the root, and no window manager took it for a top-level
// window of its own (a reparenting one moves those into frames of its own).
bool isEmbedded(Display* display, Window window)
{
    Window root = 0;
    const Window parent = parentOf(display, window, root);
    return parent != 0 && parent != root && !isManaged(display, window, XInternAtom(display, "WM_STATE", True));
}

// The windows that show an editor: the component the host wrapper makes
// around it, or the editor itself on the desktop. The plug-in's other
// windows (menus, call-outs, floating windows) are top-level windows of their
// own and keep asking for keys.
bool showsAnEditor(juce::Component& c)
{
    const auto isEditor = [](juce::Component* e) { return dynamic_cast<juce::AudioProcessorEditor*>(e) != nullptr; };
    return isEditor(&c) || std::any_of(c.getChildren().begin(), c.getChildren().end(), isEditor);
}

constexpr long keyEvents = KeyPressMask | KeyReleaseMask;

// A window that shows an editor, as routeKeys last left it.
struct EditorWindow
{
    Window window = 0;
    bool embedded = false;
    // What JUCE asked for on it, keys left out.
    long otherEvents = 0;
    // JUCE asks for keys on every window it makes.
    bool asksForKeys = true;
    bool stillThere = true;
};

std::vector<EditorWindow>& editorWindows()
{
    static std::vector<EditorWindow> windows;
    return windows;
}
} // namespace

void zu::hostkeys::giveBack(juce::ComponentPeer& peer)
{
    const auto window = windowOf(peer);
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

void zu::hostkeys::routeKeys(bool toPlugIn)
{
    auto& windows = editorWindows();
    // JUCE's own connection: what a window asks for is asked per connection,
    // and JUCE's is the one that reads the plug-in's events.
    Display* display = ZuXEventPump::juceDisplay();
    if (display == nullptr)
    {
        windows.clear();
        return;
    }
    for (auto& w : windows)
        w.stillThere = false;
    bool changed = false;
    XLockDisplay(display);
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        const auto window = windowOf(*peer);
        if (window == 0 || !showsAnEditor(peer->getComponent()))
            continue;
        auto known = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.window == window; });
        if (known == windows.end())
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, window, &attributes) == 0)
                continue;
            EditorWindow found;
            found.window = window;
            found.embedded = isEmbedded(display, window);
            found.otherEvents = attributes.your_event_mask & ~keyEvents;
            known = windows.insert(windows.end(), found);
        }
        known->stillThere = true;
        if (known->embedded && known->asksForKeys != toPlugIn)
        {
            XSelectInput(display, window, known->otherEvents | (toPlugIn ? keyEvents : 0));
            known->asksForKeys = toPlugIn;
            changed = true;
        }
    }
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](const auto& w) { return !w.stillThere; }),
                  windows.end());
    // The server has it before the plug-in goes on: a key typed from now on
    // goes where it says.
    if (changed)
        XSync(display, False);
    XUnlockDisplay(display);
}
