// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_events/juce_events.h>

// Xlib's display, declared without Xlib's headers and their macros.
struct _XDisplay;

// Hands JUCE the X events that wait in Xlib's queue while the editor is open.
// JUCE reads X events when the display's socket has data. Xlib also reads the
// socket while JUCE waits for a reply (a paint, a focus query), and queues the
// events it finds then: with nothing more arriving, a click or a key typed
// meanwhile (Return in a menu, say) waits there until the pointer next moves.
// While a menu, another modal window or a text field waits for keys, this
// lets JUCE look at that queue a few times a second; otherwise only events
// that have waited there a whole tick are handed over, so that a window's
// configure events, which JUCE handles as soon as the socket wakes it, do not
// meet the host wrapper's own resizing of the editor out of turn. Message
// thread only.
class ZuXEventPump : private juce::Timer
{
public:
    ZuXEventPump();
    ~ZuXEventPump() override;

    // Lets JUCE handle every X event queued by now.
    static void dispatchQueued();

    // The display JUCE reads the plug-in's X events from, nullptr before
    // JUCE opened it.
    static _XDisplay* juceDisplay();

    // How many events wait in Xlib's queue of JUCE's display (0 without one);
    // reads nothing from the socket.
    static int queuedEvents();

private:
    static constexpr int intervalMs = 50;
    void timerCallback() override;

    // Events were queued at the last tick.
    bool queuedBefore = false;
};
