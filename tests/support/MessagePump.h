// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waiting on the message thread in tests. Timers and asynchronous updates run
// only while the message loop is pumped; a loaded CI machine can delay them by
// far more than their nominal period, so tests wait for the condition they
// need, with a generous deadline, and never for a fixed time.

#include <juce_events/juce_events.h>

#include <memory>

namespace zutest
{
// Pumps the message loop until done() holds or timeoutMs have passed; returns
// done() at the end. A wait that ends without its condition is a failure:
// check the result.
template <typename Condition> [[nodiscard]] bool pumpUntil(Condition done, int timeoutMs = 20000)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return done();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

// Pumps until quiet() holds and still holds once every message posted until
// then has been delivered: whatever was pending (asynchronous value and
// property callbacks, the timers they start) has run. For a component that
// must be at rest before a check.
template <typename Condition> [[nodiscard]] bool pumpUntilSettled(Condition quiet, int timeoutMs = 20000)
{
    std::shared_ptr<bool> delivered;
    return pumpUntil(
        [&]
        {
            if (!quiet())
            {
                delivered.reset();
                return false;
            }
            if (delivered == nullptr)
            {
                delivered = std::make_shared<bool>(false);
                juce::MessageManager::callAsync([flag = delivered] { *flag = true; });
                return false;
            }
            return *delivered;
        },
        timeoutMs);
}

// Pumps for about ms milliseconds. Only for checks that something does NOT
// happen: a slow machine can make such a check pass wrongly, never fail.
inline void pumpFor(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// Milliseconds since an earlier reading of getMillisecondCounterHiRes().
inline double millisecondsSince(double start)
{
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace zutest
