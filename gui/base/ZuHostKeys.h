// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace juce
{
class ComponentPeer;
}

namespace zu::hostkeys
{
// When the window of peer has the keyboard and sits inside a window of the
// host's own (the editor in a host), hands the keyboard back to that window:
// a field the user typed into has closed, and the host's shortcuts work
// again. A window of its own on the desktop needs nothing: the window
// manager gives the keys on when it goes. Message thread only.
void giveBack(juce::ComponentPeer& peer);

// Sends the keys typed over the editor in a host to the plug-in while
// toPlugIn, to the host otherwise. X hands a key to the window under the
// pointer when that window lies inside the focused window (the host's), and
// passes it up to the nearest window above that asks for keys: the editor's
// window asks for them only while the plug-in uses them, so the host keeps
// its shortcuts wherever the pointer is. The plug-in's windows of their own
// on the desktop (menus, call-outs, floating windows) always ask: X gives
// them keys only when they have the focus, which the window manager or the
// plug-in gave them for a reason. A window JUCE makes anew asks for keys
// until the next call. Message thread only.
void routeKeys(bool toPlugIn);
} // namespace zu::hostkeys
