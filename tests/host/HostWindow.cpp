// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

// Xlib's macros (None, Bool, Status ...) come last, after every other header.
#include "XAtomsEnvironment.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
// The atoms a window manager would make, before any test loads the plug-in.
[[maybe_unused]] auto* const atomsRegistered = ::testing::AddGlobalTestEnvironment(new zutest::XAtomsEnvironment());

// Counts errors on the plug-in's connections once countXErrors has installed the handler. The
// counter only ever grows.
int xErrorCount = 0;
// Holds the text of the most recent counted error, with its request codes and resource id.
std::string lastXErrorText;
// The harness's own connections: a window that goes while the harness walks
// the screen's windows (a menu closing) is no error of the plug-in's.
std::set<Display*> harnessDisplays;

// Installed as Xlib's error handler for the whole process. Errors on harness displays are dropped;
// others are counted and described. Xlib ignores the return value.
int countXError(Display* display, XErrorEvent* error)
{
    if (harnessDisplays.count(display) != 0)
        return 0;
    ++xErrorCount;
    // The buffer is zero-filled so the text is terminated even if XGetErrorText writes nothing.
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof(text));
    lastXErrorText = std::string(text) + " (request " + std::to_string((int) error->request_code) + "." +
                     std::to_string((int) error->minor_code) + ", resource " + std::to_string(error->resourceid) + ")";
    return 0;
}

// Calls fn on each child of window in the order XQueryTree lists them, bottom of the stacking
// order first. If the query fails, count stays 0 and fn is not called. The list is freed
// afterwards.
template <typename Fn> void forEachChild(Display* display, Window window, Fn fn)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, window, &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i)
        fn(children[i]);
    if (children != nullptr)
        XFree(children);
}
} // namespace

// Opens the harness's own connection and a 1000x580 window at x, y with a black background and
// border. Without a display nothing else is set up, and the destructor does nothing.
HostWindow::HostWindow(int x, int y)
{
    display = zutest::openDisplay();
    if (display == nullptr)
        return;
    // Registered at once, so errors from this connection never count against the plug-in.
    harnessDisplays.insert(display);
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 1000, 580, 0, 0, 0);
    // The host listens for its shortcuts.
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask);
    XMapWindow(display, window);
    // The sync makes the window exist on the server before a plug-in is attached to it.
    XSync(display, False);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    // Destroys the window before the display leaves the harness set, so an error raised while it
    // goes is still ignored.
    destroy();
    harnessDisplays.erase(display);
    XCloseDisplay(display);
}

// Clearing window makes a second call, including the destructor's, do nothing.
void HostWindow::destroy()
{
    if (window == 0)
        return;
    XDestroyWindow(display, window);
    XSync(display, False);
    window = 0;
}

bool HostWindow::childHasKeyboard() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The focus must be exactly the first child. The focus != 0 check keeps a missing child
    // (firstChild gives 0) from matching a focus of 0.
    return focus != 0 && focus == firstChild();
}

// Returns the bottom-most child of the host's window, or 0 when there is none or the window has
// been destroyed.
unsigned long HostWindow::firstChild() const
{
    Window first = 0;
    if (window == 0)
        return first;
    forEachChild(display, window,
                 [&](Window child)
                 {
                     if (first == 0)
                         first = child;
                 });
    return first;
}

void HostWindow::resize(int w, int h) const
{
    XResizeWindow(display, window, (unsigned) w, (unsigned) h);
    XSync(display, False);
}

// Returns the size of the first child, or {0, 0} when there is none or its attributes cannot be
// read.
std::pair<int, int> HostWindow::childSize() const
{
    XWindowAttributes attributes{};
    if (const auto child = firstChild(); child != 0 && XGetWindowAttributes(display, child, &attributes) != 0)
        return {attributes.width, attributes.height};
    return {0, 0};
}

int HostWindow::numChildren() const
{
    int count = 0;
    if (window == 0)
        return count;
    forEachChild(display, window, [&](Window) { ++count; });
    return count;
}

// Counts the viewable direct children of the root, so top-level windows such as menus show up
// here.
int HostWindow::numShownTopLevelWindows() const
{
    int shown = 0;
    forEachChild(display, DefaultRootWindow(display),
                 [&](Window child)
                 {
                     XWindowAttributes attributes{};
                     if (XGetWindowAttributes(display, child, &attributes) != 0 && attributes.map_state == IsViewable)
                         ++shown;
                 });
    return shown;
}

// RevertToParent sends the focus back to the host window if the child is unmapped. The sync runs
// even when there is no child.
void HostWindow::focusChild() const
{
    if (const auto child = firstChild(); child != 0)
        XSetInputFocus(display, child, RevertToParent, CurrentTime);
    XSync(display, False);
}

// Sends a press and then a release straight to the child as synthetic events, whatever holds the
// focus. A keysym with no keycode gives keycode 0.
void HostWindow::sendKeyToChild(unsigned long keysym) const
{
    const auto child = firstChild();
    if (child == 0)
        return;
    for (int type : {KeyPress, KeyRelease})
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = child;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = XKeysymToKeycode(display, keysym);
        event.xkey.same_screen = True;
        XSendEvent(display, child, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

// Types through XTEST, so the server treats the key as real input and delivers it to whatever
// holds the focus. Shift is held around the key when asked.
void HostWindow::typeKey(unsigned long keysym, bool shift) const
{
    const auto shiftKey = XKeysymToKeycode(display, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
    const auto keycode = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
    XSync(display, False);
}

// Drains, without blocking, the key events the host window received. XSync runs first so pending
// events are in the queue. Index 0 gives the unshifted keysym, and a second call returns only
// newer keys.
std::vector<HostWindow::Key> HostWindow::takeReceivedKeys() const
{
    std::vector<Key> keys;
    if (window == 0)
        return keys;
    XSync(display, False);
    XEvent event{};
    while (XCheckWindowEvent(display, window, KeyPressMask | KeyReleaseMask, &event) == True)
        keys.push_back({XLookupKeysym(&event.xkey, 0), event.type == KeyPress});
    return keys;
}

// True when the focus is on any window other than the host's or the root, and is not None or
// PointerRoot. Windows outside the host's count too.
bool HostWindow::keyboardIsWithThePlugIn() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus != None && focus != PointerRoot && focus != window && focus != DefaultRootWindow(display);
}

std::string HostWindow::describeFocus() const
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None)
        return "nowhere";
    if (focus == PointerRoot)
        return "wherever the pointer is";
    const Window root = DefaultRootWindow(display);
    if (focus == root)
        return "the root window";
    if (focus == window)
        return "the host's window";
    if (focus == firstChild())
        return "the plug-in's window";
    // Up from the focus window: inside the host's window, or outside it (a
    // frame of the window manager, a window of the plug-in's own or another
    // program's) with its top-level window below the root.
    Window top = focus;
    // Walks parents up to the root. top ends as the last window below the root, and a failed query
    // stops the walk there.
    for (Window w = focus; w != 0 && w != root;)
    {
        if (w == window)
            return "window " + std::to_string(focus) + " inside the host's window";
        top = w;
        Window parent = 0, unusedRoot = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, w, &unusedRoot, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            XFree(children);
        w = parent;
    }
    return "window " + std::to_string(focus) + " outside the host's window (top-level " + std::to_string(top) + ")";
}

// x and y are relative to the plug-in's window. Without a child, rootX and rootY stay 0 and the
// pointer goes to the screen's corner.
void HostWindow::movePointer(int x, int y) const
{
    int rootX = 0, rootY = 0;
    Window unused = 0;
    if (const auto child = firstChild(); child != 0)
        XTranslateCoordinates(display, child, DefaultRootWindow(display), x, y, &rootX, &rootY, &unused);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void HostWindow::parkPointer() const
{
    XTestFakeMotionEvent(display, DefaultScreen(display), 0, 0, CurrentTime);
    XSync(display, False);
}

void HostWindow::pressButton(unsigned int button, bool down) const
{
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XSync(display, False);
}

// Nudges the pointer between rootX+1 and rootX (step 1 gives +1, step 2 gives +0) until a query
// finds it at the target. It gives up silently after 20 seconds.
void HostWindow::waitUntilPointerMoves(int x, int y) const
{
    Window child = firstChild(), unusedWindow = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, child, DefaultRootWindow(display), x, y, &rootX, &rootY, &unusedWindow);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int step = 1; std::chrono::steady_clock::now() < deadline; ++step)
    {
        // One pixel to and fro, inside what was pressed.
        const int target = rootX + (step & 1);
        XTestFakeMotionEvent(display, DefaultScreen(display), target, rootY, CurrentTime);
        XSync(display, False);
        Window root = 0, under = 0;
        int px = 0, py = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &under, &px, &py, &wx, &wy, &mask);
        // Each try waits for the server's answer: that alone paces the tries.
        if (px == target)
            return;
    }
}

void HostWindow::clickChild(int x, int y, unsigned int button) const
{
    movePointer(x, y);
    pressButton(button, true);
    // A window manager that binds presses on its windows (openbox focuses and
    // raises on them) holds the pointer until it has looked at the press and
    // passed it on; a release queued meanwhile may reach the plug-in with the
    // press delivered twice. A hand is never that quick: the button is held
    // until the pointer moves again, which it does once nothing holds it.
    waitUntilPointerMoves(x, y);
    pressButton(button, false);
}

// True when any pixel in the rectangle, relative to the host window, is non-zero in its low 24
// bits, stopping at the first such pixel. A failed capture counts as no ink.
bool HostWindow::hasInk(int x, int y, int w, int h) const
{
    XSync(display, False);
    XImage* image = XGetImage(display, window, x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    bool ink = false;
    for (int j = 0; j < h && !ink; ++j)
        for (int i = 0; i < w && !ink; ++i)
            ink = (XGetPixel(image, i, j) & 0xffffff) != 0;
    XDestroyImage(image);
    return ink;
}

// A zero width and height clear the whole child, and exposures set to True make the server send
// Expose events so the plug-in repaints.
void HostWindow::exposeChildren() const
{
    forEachChild(display, window, [&](Window child) { XClearArea(display, child, 0, 0, 0, 0, True); });
    XFlush(display);
}

// Hashes every pixel's low 24 bits by xor and then multiply, starting from a fixed seed. It
// returns 0 for an area with no non-zero pixel or a failed capture, so 0 means nothing was drawn.
std::uint64_t HostWindow::fingerprint(int left, int top, int w, int h) const
{
    XSync(display, False);
    XImage* image = XGetImage(display, window, left, top, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    std::uint64_t hash = 1469598103934665603ull;
    bool anyInk = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto pixel = XGetPixel(image, x, y) & 0xffffff;
            anyInk = anyInk || pixel != 0;
            hash = (hash ^ pixel) * 1099511628211ull;
        }
    XDestroyImage(image);
    return anyInk ? hash : 0;
}

// Returns the path of the written file, or an empty string if the screen could not be read or the
// file could not be written.
std::string HostWindow::saveImage(const std::string& name) const
{
    // The whole screen: menus and call-outs of their own show beside the window.
    XWindowAttributes attributes{};
    if (display == nullptr || XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) == 0)
        return {};
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, (unsigned) attributes.width,
                              (unsigned) attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    const std::string path = std::string(ZU_HOST_IMAGES_DIR) + "/" + name + ".ppm";
    std::error_code ignored;
    std::filesystem::create_directories(ZU_HOST_IMAGES_DIR, ignored);
    bool written = false;
    if (FILE* out = std::fopen(path.c_str(), "wb"))
    {
        // Writes a binary PPM: a header with width, height and 255, then three bytes per pixel
        // taken from bits 16 to 23, 8 to 15 and 0 to 7 of each pixel value.
        std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {(unsigned char) (pixel >> 16), (unsigned char) (pixel >> 8),
                                              (unsigned char) pixel};
                std::fwrite(rgb, 1, 3, out);
            }
        written = std::fclose(out) == 0;
    }
    XDestroyImage(image);
    return written ? path : std::string();
}

// Installs the counter for the whole process. Errors on harness connections stay excluded.
void HostWindow::countXErrors()
{
    XSetErrorHandler(countXError);
}

int HostWindow::numXErrors()
{
    return xErrorCount;
}

std::string HostWindow::lastXError()
{
    return lastXErrorText;
}
