#pragma once

#include "gui/MessageThreadCall.h"

#include <array>
#include <functional>

/** How a panel follows the renames of the processor's MacroManager: a rename on the message
    thread (or under the message-manager lock) is shown at once; one made on another thread (a
    state restored in the background) is shown once it reaches the message thread, the latest name
    of each macro only. Built and destroyed with its panel, on the message thread. */
class MacroNameFollower
{
public:
    static constexpr int numMacros = 4;

    explicit MacroNameFollower (std::function<void (int index, const juce::String& name)> showName);
    ~MacroNameFollower();

    /** From MacroManager::Listener::macroNameChanged, on any thread; other indices are ignored. */
    void nameChanged (int index, const juce::String& name);

private:
    void showPending();

    std::function<void (int, const juce::String&)> show;
    std::array<juce::String, numMacros> pendingNames;
    std::array<bool, numMacros> pending{};
    juce::CriticalSection lock;
    MessageThreadCall showLater{[this] { showPending(); }};

    JUCE_DECLARE_NON_COPYABLE (MacroNameFollower)
};
