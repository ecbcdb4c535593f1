#pragma once

#include <juce_events/juce_events.h>

// JUCE's own message pump step (modal loops are off in this build, so the public
// runDispatchLoopUntil is not compiled); returns false when nothing was pending.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the message loop of the test thread until pred() holds or the timeout passes, so that
    timers and async updates fire inside a test. Returns pred()'s last answer. The timeout only
    guards against a hang: it returns as soon as pred() holds, and a sanitized run on a busy
    machine takes ten times as long as a plain one on a calm machine. */
template <typename Predicate>
bool runMessageLoopUntil (Predicate&& pred, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!pred() && juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return pred();
}

inline void runMessageLoopFor (int ms)
{
    runMessageLoopUntil ([] { return false; }, ms);
}
