#pragma once

#include <juce_events/juce_events.h>

/** Runs the message loop of the test thread until pred() holds or the timeout passes, so that
    timers and async updates fire inside a test. Returns pred()'s last answer. */
template <typename Predicate>
bool runMessageLoopUntil (Predicate&& pred, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! pred() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return pred();
}

inline void runMessageLoopFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
