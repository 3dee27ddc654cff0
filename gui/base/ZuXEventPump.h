// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_events/juce_events.h>

// Hands JUCE the X events that wait in Xlib's queue while the editor is open.
// JUCE reads X events when the display's socket has data. Xlib also reads the
// socket while JUCE waits for a reply (a paint, a focus query), and queues the
// events it finds then: with nothing more arriving, a key typed meanwhile
// (Return in a menu, say) waits there until the pointer next moves. While a
// menu, another modal window or a text field waits for keys, this lets JUCE
// look at that queue a few times a second. Otherwise the queue is left to
// JUCE: handled out of turn, a window's configure events can meet the host
// wrapper's own resizing of the editor. Message thread only.
class ZuXEventPump : private juce::Timer
{
public:
    ZuXEventPump();
    ~ZuXEventPump() override;

    // Lets JUCE handle every X event queued by now.
    static void dispatchQueued();

private:
    static constexpr int intervalMs = 50;
    void timerCallback() override;
};
