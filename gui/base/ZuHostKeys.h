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
} // namespace zu::hostkeys
