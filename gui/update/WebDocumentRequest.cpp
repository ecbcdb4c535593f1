#include "gui/update/WebDocumentRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>

namespace
{
constexpr int pollIntervalMs = 50;

struct Transfer
{
    juce::MemoryBlock& body;
    size_t maxBytes;
    const std::function<bool()>& shouldStop;
    bool tooLong = false;
};

size_t writeBody (char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*> (user);
    const auto n = size * count;
    if (t.body.getSize() + n > t.maxBytes)
    {
        t.tooLong = true;
        return 0; // stops the transfer
    }
    t.body.append (data, n);
    return n;
}

int progress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*> (user)->shouldStop() ? 1 : 0;
}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once (once, [] {
        curl_global_init (CURL_GLOBAL_DEFAULT);
        // A transfer dropped while its host name is looked up leaves the lookup to libcurl's
        // resolver thread (CURLOPT_QUICK_EXIT) rather than wait for the system's resolver, which
        // may take tens of seconds. That thread runs libcurl's code until the lookup ends, so
        // libcurl stays loaded for the life of the process, even when the plug-in is unloaded.
        Dl_info info{};
        if (dladdr (reinterpret_cast<void*> (&curl_easy_init), &info) != 0 && info.dli_fname != nullptr)
            dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}
} // namespace

WebDocumentRequest::Result WebDocumentRequest::get (const juce::URL& url, int connectTimeoutMs,
                                                    int maxRedirects, size_t maxBodyBytes,
                                                    const std::function<bool()>& shouldStop)
{
    Result result;
    const auto scheme = url.getScheme();
    if ((scheme != "http" && scheme != "https") || shouldStop())
        return result;

    initialiseOnce();
    auto* easy = curl_easy_init();
    auto* multi = curl_multi_init();
    if (easy == nullptr || multi == nullptr)
    {
        curl_easy_cleanup (easy);
        curl_multi_cleanup (multi);
        return result;
    }

    Transfer transfer{result.body, maxBodyBytes, shouldStop};
    const auto address = url.toString (true);
    curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8());
    curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt (easy, CURLOPT_MAXREDIRS, (long) maxRedirects);
    curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) connectTimeoutMs);
    curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt (easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt (easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt (easy, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt (easy, CURLOPT_XFERINFODATA, &transfer);
    curl_multi_add_handle (multi, easy);

    // Short polls, so that a stop request is seen while the server keeps us waiting.
    bool stopped = false;
    CURLcode outcome = CURLE_OK;
    for (;;)
    {
        int running = 0;
        if (curl_multi_perform (multi, &running) != CURLM_OK)
        {
            outcome = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0)
        {
            int queued = 0;
            while (auto* message = curl_multi_info_read (multi, &queued))
                if (message->msg == CURLMSG_DONE)
                    outcome = message->data.result;
            break;
        }
        if (shouldStop())
        {
            stopped = true;
            break;
        }
        curl_multi_poll (multi, nullptr, 0, pollIntervalMs, nullptr);
    }

    long status = 0;
    curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = (int) status;
    result.complete = !stopped && !transfer.tooLong && outcome == CURLE_OK;

    curl_multi_remove_handle (multi, easy);
    curl_easy_cleanup (easy);
    curl_multi_cleanup (multi);
    return result;
}
