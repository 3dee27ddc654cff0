// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the editor tests of the host harness share: the editor's size as the
// host reads it, scaling it as hosts with scaled displays do, waiting for a
// settled picture, the settings file's window scale, and the plug-in with its
// editor open in a window of the host's own.

#include "HostSession.h"
#include "HostWindow.h"
#include "VstHost.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hostedit
{
constexpr std::intptr_t fourCharCode(const char (&c)[5])
{
    return (std::intptr_t)(((unsigned) c[0] << 24) | ((unsigned) c[1] << 16) | ((unsigned) c[2] << 8) |
                           (unsigned) c[3]);
}

bool haveDisplay();

struct EditorSize
{
    int width = 0, height = 0;
};
EditorSize editorRect(VstHost& host);

// Asks the editor for a content scale, as hosts with scaled displays do, and
// waits until it asks the host for base scaled by that much.
[[nodiscard]] bool scaleEditor(VstHost& host, float scale, EditorSize base);

// Waits until the window shows the same non-black picture on many idles in a
// row and for a while: the editor finishes its first build on timers (the unit
// column 300 ms, the skin and labels later), so a quick run of equal idles alone
// could catch the picture before them. Returns the picture's fingerprint, 0
// when it never settled within timeoutMs.
[[nodiscard]] std::uint64_t settledPicture(VstHost& host, const HostWindow& window, int visibleHeight,
                                           int visibleWidth = 1000, int timeoutMs = 20000);

// Waits until the plug-in has handled every X event its editor's window was
// sent before the call: a patch of the window's top left is blacked out and
// exposed, and the plug-in draws it again only once it has handled the events
// queued before that Expose. Call it while the picture holds still, so that
// no redraw of the plug-in's own fills the patch first.
[[nodiscard]] bool handledWindowEvents(VstHost& host, const HostWindow& window);

// The plug-in's settings file under HOME.
std::string settingsFile();
// Writes a settings file that holds only the window scale.
void storeWindowScale(double scale);
// The window scale the settings file holds, -1 when it holds none.
double storedWindowScale();

// The middle of the menu strip's "Menu" button, at scale 1.
constexpr std::pair<int, int> menuButtonCentre{428, 13};

// The plug-in in a window of the host's own, with its editor opened there and
// settled; the editor closes (if open) before the plug-in and the window go.
struct HostedEditor
{
    HostWindow window{0, 0};
    std::unique_ptr<VstHost> host = hostsession::openPlugin();
    // The editor's scale: its width over the design width.
    float s = 1.0f;
    bool editorOpen = false;

    ~HostedEditor();

    // The plug-in with the unit list units ("ctstate") and its editor open.
    [[nodiscard]] bool open(const char* units);
    [[nodiscard]] bool openEditor();
    void closeEditor();

    // A design coordinate in the window.
    int at(int v) const { return (int) ((float) v * s); }
    // A click with the pointer, as the X server delivers the user's: a press
    // sent to the window while the pointer is elsewhere may meet the window
    // manager's crossing events between press and release.
    void click(int x, int y) const { window.clickChild(at(x), at(y)); }
    // What the window shows in a design area.
    std::uint64_t picture(int x, int y, int w, int h) const { return window.fingerprint(at(x), at(y), at(w), at(h)); }
    // Saves the window's picture and says where, for a failure's message.
    std::string explain(const std::string& name) const;
};

// Saves what window shows and says where, for a failure's message.
std::string explainWindow(const HostWindow& window, const std::string& name);

// The bottom area's page column at scale 1: the middle of page button i.
std::pair<int, int> pageButtonCentre(int i);
// Shows page i of the bottom area with a click on its button and waits until
// the page holds still.
void showPage(HostedEditor& hosted, int i);
} // namespace hostedit
