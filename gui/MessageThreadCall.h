#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs a piece of GUI work on the message thread. Called there, or on a thread that holds the
    message-manager lock (the preset loader while it applies a preset), the work runs at once;
    called on any other thread (a host restoring a state in the background), it runs later on the
    message thread, once however often it was asked for in between. The owner destroys it on the
    message thread, which cancels a pending run. Not for the audio thread: asking from elsewhere
    posts a message. */
class MessageThreadCall : private juce::AsyncUpdater
{
public:
    explicit MessageThreadCall (std::function<void()> work);
    ~MessageThreadCall() override;

    void run();

    /** True on the message thread or while this thread holds the message-manager lock. */
    static bool mayTouchComponents();

private:
    void handleAsyncUpdate() override { work(); }

    std::function<void()> work;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadCall)
};
