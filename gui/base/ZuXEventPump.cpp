// SPDX-License-Identifier: GPL-3.0-or-later
// JUCE declares its X window system (and with it the display it reads) for a
// file that asks for the X headers before its first JUCE GUI header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ZuXEventPump.h"

#include "ZuFocusPolicy.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

ZuXEventPump::ZuXEventPump()
{
    startTimer(intervalMs);
}

ZuXEventPump::~ZuXEventPump()
{
    stopTimer();
}

void ZuXEventPump::timerCallback()
{
    // JUCE's own handler empties the queue whenever the socket wakes it, so a
    // queue found full at two ticks in a row has most likely waited for a
    // whole tick; at worst its newest events are handed over a little early.
    const bool queued = queuedEvents() > 0;
    const bool waited = queued && queuedBefore;
    queuedBefore = queued;
    if (waited || ZuFocusPolicy::keysInUse())
    {
        dispatchQueued();
        queuedBefore = false;
    }
}

_XDisplay* ZuXEventPump::juceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

int ZuXEventPump::queuedEvents()
{
    ::Display* display = juceDisplay();
    if (display == nullptr)
        return 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready);
}

void ZuXEventPump::dispatchQueued()
{
    // The display's handler returns as soon as neither the queue nor the
    // socket holds an event; it never waits.
    if (::Display* display = juceDisplay())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
            juce::X11Symbols::getInstance()->xConnectionNumber(display));
}
