#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cerrno>
#include <map>

#include <sys/socket.h>

/** A small HTTP server on 127.0.0.1 (a free port) for tests of web requests: it answers each GET
    with the response set for its path (404 otherwise), optionally after a delay, and optionally
    trickling its body a byte at a time. It serves at most maxRequests requests and stops by itself
    after lifetimeMs, so a test that forgets it cannot hang. */
class TestHttpServer : private juce::Thread
{
public:
    struct Response
    {
        int status = 200;
        juce::String body;
        int delayMs = 0;
        juce::String contentType{"application/json"};
        /** When above 0, the body goes out one byte each trickleMs. */
        int trickleMs = 0;
    };

    static constexpr int maxRequests = 64;
    static constexpr int lifetimeMs = 30000;

    TestHttpServer() : juce::Thread ("Test HTTP server")
    {
        if (listener.createListener (0, "127.0.0.1"))
            startThread();
    }

    ~TestHttpServer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (2000);
    }

    bool isListening() const { return listener.isConnected() && listener.getBoundPort() > 0; }
    juce::String address() const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()); }

    void respond (const juce::String& path, const Response& response)
    {
        const juce::ScopedLock sl (lock);
        responses[path] = response;
    }

    int requestsFor (const juce::String& path) const
    {
        const juce::ScopedLock sl (lock);
        const auto found = counts.find (path);
        return found == counts.end() ? 0 : found->second;
    }

private:
    void run() override
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) lifetimeMs;
        int served = 0;
        while (!threadShouldExit() && served < maxRequests && juce::Time::getMillisecondCounter() < end)
        {
            if (listener.waitUntilReady (true, 50) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                continue;
            ++served;
            serve (*client);
        }
    }

    void serve (juce::StreamingSocket& client)
    {
        juce::String request;
        char buffer[1024];
        while (!request.contains ("\r\n\r\n") && client.waitUntilReady (true, 2000) == 1)
        {
            const auto n = client.read (buffer, (int) sizeof (buffer), false);
            if (n <= 0)
                break;
            request += juce::String::fromUTF8 (buffer, n);
        }

        const auto path = request.upToFirstOccurrenceOf ("\r\n", false, false)
                              .fromFirstOccurrenceOf (" ", false, false)
                              .upToFirstOccurrenceOf (" ", false, false);
        Response response{404, "not here", 0, "text/plain", 0};
        {
            const juce::ScopedLock sl (lock);
            ++counts[path];
            if (const auto found = responses.find (path); found != responses.end())
                response = found->second;
        }

        for (int waited = 0; waited < response.delayMs && !threadShouldExit(); waited += 10)
            juce::Thread::sleep (10);
        if (threadShouldExit())
            return;

        const auto body = response.body.toStdString();
        const juce::String head =
            "HTTP/1.1 " + juce::String (response.status) + " Test\r\nContent-Type: " + response.contentType +
            "\r\nContent-Length: " + juce::String ((int) body.size()) + "\r\nConnection: close\r\n\r\n";
        if (!sendAll (client, head.toRawUTF8(), head.getNumBytesAsUTF8()))
            return;
        if (response.trickleMs <= 0)
        {
            sendAll (client, body.data(), body.size());
            return;
        }
        for (size_t i = 0; i < body.size() && !threadShouldExit(); ++i)
        {
            if (!sendAll (client, body.data() + i, 1))
                return;
            for (int waited = 0; waited < response.trickleMs && !threadShouldExit(); waited += 10)
                juce::Thread::sleep (10);
        }
    }

    /** Writes without SIGPIPE: the client may have gone before its answer (a test closes what
        asked, or ends, once the request is counted), and the signal would end the test process.
        The socket does not block: a full send buffer is waited on until the client reads. */
    bool sendAll (juce::StreamingSocket& client, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto sent = ::send (client.getRawSocketHandle(), data, size, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !threadShouldExit())
            {
                client.waitUntilReady (false, 50);
                continue;
            }
            if (sent <= 0)
                return false;
            data += sent;
            size -= (size_t) sent;
        }
        return true;
    }

    juce::StreamingSocket listener;
    juce::CriticalSection lock;
    std::map<juce::String, Response> responses;
    std::map<juce::String, int> counts;
};
