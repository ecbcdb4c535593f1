#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Carries requests raised on any thread, the audio thread among them, to the message thread.
    Raising a request only sets a bit in an atomic word: no lock, no allocation and no posted
    message on the raising thread. A timer on the message thread collects the bits and hands each
    raised one to the handler once, however often it was raised in between. Built, started and
    destroyed on the message thread. */
class MessageThreadRelay : private juce::Timer
{
public:
    static constexpr int maxRequests = 32;
    static constexpr int intervalMs = 20;

    explicit MessageThreadRelay (std::function<void (int request)> handler);
    ~MessageThreadRelay() override;

    /** Raises request (0 .. maxRequests - 1). Any thread. */
    void raise (int request) noexcept;
    /** No more deliveries by the timer (the owner is going). */
    void stop() { stopTimer(); }
    /** Hands every raised request to the handler now; the message thread only. */
    void deliverPending();

private:
    void timerCallback() override { deliverPending(); }

    std::function<void (int)> handler;
    std::atomic<juce::uint32> pending{0};

    JUCE_DECLARE_NON_COPYABLE (MessageThreadRelay)
};
