// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <thread>

// The value trees belong to the message thread: the editor, the unit
// operations and the processor's timers all write them there. Another thread
// (a host saving or restoring the state on its own thread, as JUCE's VST2
// wrapper lets it on Linux) touches them only while it holds the message
// manager's lock, which the message thread grants between two messages, so
// the two sides never overlap. The audio thread never touches the trees and
// never takes this lock.
//
// On the message thread, or on a thread that already holds the lock, access
// is granted at once: a host calling from the message thread itself cannot
// deadlock. Elsewhere the wait is bounded: a message thread that does not
// come round within maxWaitMs is blocked (most likely on the very thread that
// calls), and the caller must then do without the trees. A wait that cannot
// be bounded (no thread left to start the watchdog) is not started at all and
// counts as not granted, with a message thread that may well be running: a
// host call must never see an exception. (JUCE's lock itself answers false,
// without throwing, when it has no memory for its message.)
class ZuTreeAccess
{
public:
    static constexpr int defaultMaxWaitMs = 10000;

    explicit ZuTreeAccess(int maxWaitMs = defaultMaxWaitMs);
    ~ZuTreeAccess();

    bool granted() const noexcept { return isGranted; }

    // Not granted because the message thread did not come round within the
    // wait: it stands still, so it writes no tree while the caller reads.
    bool messageThreadStandsStill() const noexcept { return waitedInVain; }

    // Whether the calling thread may touch the trees right now.
    static bool isHeldByThisThread() noexcept;

    // Starts the watchdog's thread; may throw as std::thread's constructor
    // does. Tests swap it to play a process that can start no more threads.
    using ThreadStarter = std::thread (*)(std::function<void()> body);
    static std::thread startThread(std::function<void()> body);
    static std::atomic<ThreadStarter> threadStarter;

private:
    juce::MessageManager::Lock lock;
    bool locked = false;
    bool isGranted = false;
    bool waitedInVain = false;

    JUCE_DECLARE_NON_COPYABLE(ZuTreeAccess)
};
