/*
 * Collects raised requests as bits of one atomic word and, every intervalMs on the message thread,
 * calls the handler once for each raised bit, lowest request first.
 */
#include "core/MessageThreadRelay.h"

MessageThreadRelay::MessageThreadRelay (std::function<void (int)> requestHandler)
    : handler (std::move (requestHandler))
{
    startTimer (intervalMs);
}

MessageThreadRelay::~MessageThreadRelay()
{
    stopTimer();
}

void MessageThreadRelay::raise (int request) noexcept
{
    if (juce::isPositiveAndBelow (request, maxRequests))
        pending.fetch_or (1u << (unsigned) request);
}

void MessageThreadRelay::deliverPending()
{
    // Clearing while reading means a request raised during the handlers is delivered on the next
    // tick.
    const auto raised = pending.exchange (0);
    for (int request = 0; request < maxRequests; ++request)
        if ((raised & (1u << (unsigned) request)) != 0)
            handler (request);
}
