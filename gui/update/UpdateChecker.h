#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

/** Fetches the published versions and the change logs from the maker's web server on its own
    thread "Web connection" and hands them to its listeners on the message thread.

    Requests are queued on the message thread and served one after another by the thread, which
    then waits for the next; a request made while another runs is served after it. A run delivers
    only a complete answer: status 200, a body that is a JSON object holding the requested key.
    Anything else delivers nothing and leaves the cached change log alone. The release change log
    is also written to a file (CRLF line ends), which serves as a cache.

    An answer reaches the framework's JSON parser only within bounds far above ours (which hold
    about a dozen keys and a change log of a few kilobytes): at most maxBodyBytes (1 MB), nested
    at most maxJsonDepth (32) levels, with at most maxJsonSeparators (2048) commas and colons
    outside strings, that is about a thousand keys; one linear pass over the text checks it.
    Beyond them the parser's time grows with the square of the keys, or its stack with the depth.

    Destruction asks the thread to stop and waits for it, stopTimeoutMs at most: a transfer in
    progress stops within one poll of WebDocumentRequest (tens of milliseconds), whatever the
    server does, and a bounded answer parses in well under that. The thread is never killed. */
class UpdateChecker : public juce::Thread, public juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void latestVersionsReceived (UpdateChecker* checker, const juce::String& version,
                                             const juce::Time& releaseDate, const juce::String& betaVersion,
                                             const juce::Time& betaReleaseDate) = 0;
        virtual void changeLogReceived (UpdateChecker* checker, const juce::String& changeLog) = 0;
    };

    static constexpr int connectTimeoutMs = 4000;
    static constexpr int maxRedirects = 5;
    static constexpr int maxBodyBytes = 1 << 20;
    static constexpr int maxJsonDepth = 32;
    static constexpr int maxJsonSeparators = 2048;
    static constexpr int stopTimeoutMs = 5000;

    explicit UpdateChecker (const juce::File& changeLogFile);
    ~UpdateChecker() override;

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    // Message thread. The addresses are set before the first request.
    void requestLatestVersions();
    void requestChangeLog();
    void requestBetaChangeLog();

    /** Tells every listener changeLogReceived with the current changeLog, last added first. */
    void announceChangeLog();

    /** Writes text to the file in UTF-8 with "\r\n" line ends, through a hidden temporary file in
        the same folder; false when nothing could be written. */
    static bool writeChangeLogFile (const juce::File& file, const juce::String& text);

    juce::Array<Listener*> listeners;
    juce::File changeLogFile;
    juce::URL latestVersionsUrl;
    juce::URL changeLogUrl;

    // The last delivered answers; message thread.
    juce::String changeLog;
    juce::String latestVersionMac;
    juce::Time latestVersionReleaseDateMac;
    juce::String latestVersionWin;
    juce::Time latestVersionReleaseDateWin;
    juce::String betaChangeLog;
    juce::String latestBetaVersionMac;
    juce::Time latestBetaVersionReleaseDateMac;
    juce::String latestBetaVersionWin;
    juce::Time latestBetaVersionReleaseDateWin;

    // Requested, and (for the change logs) downloaded but not yet delivered.
    std::atomic<bool> fetchLatestVersions{false};
    std::atomic<bool> fetchChangeLog{false};
    std::atomic<bool> changeLogDownloaded{false};
    std::atomic<bool> fetchBetaChangeLog{false};
    std::atomic<bool> betaChangeLogDownloaded{false};

private:
    enum Request
    {
        versionsRequest = 1,
        changeLogRequest = 2,
        betaChangeLogRequest = 4
    };

    /** What a run found, handed over under resultLock. */
    struct Answers
    {
        bool versions = false, changeLog = false, betaChangeLog = false;
        juce::String versionTexts[4];
        juce::Time dates[4];
        juce::String changeLogText, betaChangeLogText;
    };

    void run() override;
    void handleAsyncUpdate() override;
    void queue (Request request);
    void serve (Request request);
    /** The body of a GET of url as a JSON object; a void var when the run failed. */
    juce::var fetchObject (const juce::URL& url);

    std::atomic<int> queued{0};
    juce::CriticalSection resultLock;
    Answers answers;
    bool versionsDownloaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
};
