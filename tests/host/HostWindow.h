// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A top-level X11 window of the host's own, on its own connection, in which
// the plug-in's editor is embedded; and the user's pointer and keyboard, as
// the X server delivers them (XTest), also under a window manager. Xlib's
// types stay in the source file: its macros (None, Bool, Status) clash with
// other headers.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

class HostWindow
{
public:
    // Mouse buttons as X numbers them.
    static constexpr unsigned int leftButton = 1, rightButton = 3;

    HostWindow(int x, int y);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool ok() const { return display != nullptr; }
    void* handle() const { return reinterpret_cast<void*>(window); }

    // What a Linux host does when the editor asks for another size.
    void resize(int w, int h) const;
    // The size of the first embedded window as the X server has it.
    std::pair<int, int> childSize() const;
    int numChildren() const;
    // The windows shown on the screen itself (menus open as such windows).
    int numShownTopLevelWindows() const;

    // Gives the first embedded window the keyboard, as a window manager does
    // when the user clicks into it.
    void focusChild() const;
    // Whether the first embedded window (the editor's) has the keyboard.
    bool childHasKeyboard() const;
    // Destroys the window now, as a host does after it closed the editor.
    void destroy();
    // A key typed on the keyboard (XTest), with Shift held when shift: it
    // goes where the X server's focus is.
    void typeKey(unsigned long keysym, bool shift = false) const;
    // Whether the keyboard is with the plug-in: with the editor's window or
    // a window of the plug-in's own, not the host's window nor nowhere.
    bool keyboardIsWithThePlugIn() const;
    // Where the X server's keyboard focus is, in words, for a failure's message.
    std::string describeFocus() const;
    // A key event the host's window received, as a host listening for its
    // shortcuts does.
    struct Key
    {
        unsigned long keysym = 0;
        bool press = false;
        bool operator==(const Key& other) const { return keysym == other.keysym && press == other.press; }
    };
    // The key events the host's window received since the last call, oldest
    // first: those the server delivered before it answered this call.
    std::vector<Key> takeReceivedKeys() const;
    // A key press and release sent to the first embedded window as events of
    // its own (XSendEvent), wherever the focus is: for choosing in a menu,
    // which takes its keys through the editor's window.
    void sendKeyToChild(unsigned long keysym) const;

    // The pointer moved to (x, y) of the first embedded window (XTest).
    void movePointer(int x, int y) const;
    // Puts the pointer in the screen's top-left corner.
    void parkPointer() const;
    // The pointer moved to (x, y) of the first embedded window and a button
    // pressed and released there (XTest), as the user clicks.
    void clickChild(int x, int y, unsigned int button = leftButton) const;
    // The left button pressed at (x0, y0) of the first embedded window, moved
    // to (x1, y1) and released there, each step followed by between().
    template <typename Between> void dragInChild(int x0, int y0, int x1, int y1, Between between) const
    {
        movePointer(x0, y0);
        between();
        pressButton(leftButton, true);
        waitUntilPointerMoves(x0, y0);
        between();
        for (int i = 1; i <= 8; ++i)
        {
            movePointer(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8);
            between();
        }
        pressButton(leftButton, false);
        between();
    }

    // Whether any pixel of the area differs from black.
    bool hasInk(int x, int y, int w, int h) const;
    // Clears what the embedded windows show and asks them to draw it again.
    void exposeChildren() const;
    // A fingerprint of what the window shows (its top-left w x h), 0 when it
    // is all black.
    std::uint64_t fingerprint(int w, int h) const { return fingerprint(0, 0, w, h); }
    std::uint64_t fingerprint(int left, int top, int w, int h) const;
    // Writes what the screen shows (the window and whatever shows beside it)
    // as a binary PPM image; returns the path, empty when it could not. For
    // failures to explain themselves.
    std::string saveImage(const std::string& name) const;

    // X errors from here on are counted (the plug-in runs in this process and
    // leaves X errors to its host), not fatal.
    static void countXErrors();
    static int numXErrors();
    // What the last of them was, for a failure's message.
    static std::string lastXError();

private:
    void pressButton(unsigned int button, bool down) const;
    // Waits until the pointer, pressed at (x, y) of the first embedded
    // window, follows a move of a pixel: nothing holds it any more.
    void waitUntilPointerMoves(int x, int y) const;
    unsigned long firstChild() const;

    _XDisplay* display = nullptr;
    unsigned long window = 0;
};
