// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuXEventPump.h"

#include "ZuFocusPolicy.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

namespace
{
// The display's connection is the one event source of JUCE's that is
// connected to a named peer (the X server's socket); its message queue is an
// unnamed socket pair. JUCE keeps its display to itself.
bool isDisplayConnection(int fd)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    if (peer.ss_family != AF_UNIX)
        return true;
    return length > (socklen_t) offsetof(sockaddr_un, sun_path);
}
} // namespace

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
    if (juce::Component::getNumCurrentlyModalComponents() > 0 || ZuFocusPolicy::getOpenField() != nullptr)
        dispatchQueued();
}

void ZuXEventPump::dispatchQueued()
{
    // The display's handler returns as soon as neither the queue nor the
    // socket holds an event; it never waits.
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (isDisplayConnection(fd))
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
}
