#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** One HTTP or HTTPS GET whose transfer stops within a few tens of milliseconds of being asked to,
    whatever the server or the name lookup does. Only http and https are followed, redirects
    included. Blocking: run it on a thread of its own. */
namespace WebDocumentRequest
{
struct Result
{
    /** The HTTP status of the final answer; 0 without one. */
    int status = 0;
    juce::MemoryBlock body;
    /** The whole body arrived, within the size limit, and the transfer was not stopped. */
    bool complete = false;
};

Result get (const juce::URL& url, int connectTimeoutMs, int maxRedirects, size_t maxBodyBytes,
            const std::function<bool()>& shouldStop);
} // namespace WebDocumentRequest
