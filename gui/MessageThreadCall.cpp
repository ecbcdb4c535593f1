/*
 * Runs the work at once where components may be touched; otherwise it triggers an AsyncUpdater,
 * whose repeated triggers before delivery collapse into one call.
 */
#include "gui/MessageThreadCall.h"

MessageThreadCall::MessageThreadCall (std::function<void()> workToRun) : work (std::move (workToRun))
{
}

MessageThreadCall::~MessageThreadCall()
{
    cancelPendingUpdate();
}

void MessageThreadCall::run()
{
    if (mayTouchComponents())
        work();
    else
        triggerAsyncUpdate();
}

bool MessageThreadCall::mayTouchComponents()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->currentThreadHasLockedMessageManager();
}
