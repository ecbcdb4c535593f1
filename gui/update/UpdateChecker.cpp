#include "gui/update/UpdateChecker.h"

#include "core/UserFileWriter.h"
#include "gui/update/WebDocumentRequest.h"

namespace
{
// clang-format off
/** The versions document's keys, each version text followed by its release date. */
const char* const versionKeys[4][2] = {
    { "latest_version_number_mac",      "latest_version_release_date_mac" },
    { "latest_version_number_win",      "latest_version_release_date_win" },
    { "latest_beta_version_number_mac", "latest_beta_version_release_date_mac" },
    { "latest_beta_version_number_win", "latest_beta_version_release_date_win" },
};
// clang-format on
constexpr const char* requiredVersionKey = "latest_version_number_mac";
constexpr const char* defaultVersion = "0.0.0";
constexpr int httpOk = 200;

bool isWebAddress (const juce::URL& url)
{
    const auto scheme = url.getScheme();
    return scheme == "https" || scheme == "http";
}

/** Whether the framework's JSON parser may be given text: nested at most maxJsonDepth levels
    (it recurses once a level, so a deep answer would overflow the thread's stack) and holding at
    most maxJsonSeparators separators outside strings (it looks each key up along its object's
    list, so 131,543 keys took seconds). One linear pass. */
bool isWithinBounds (const juce::String& text)
{
    int depth = 0, separators = 0;
    bool inString = false;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (c == '\\' && (++p).isEmpty())
                break;
            if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > UpdateChecker::maxJsonDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
        else if ((c == ',' || c == ':') && ++separators > UpdateChecker::maxJsonSeparators)
            return false;
    }
    return true;
}

juce::String textOf (const juce::var& object, const char* key, const juce::String& fallback)
{
    const juce::Identifier id (key);
    return object.hasProperty (id) ? object[id].toString() : fallback;
}
} // namespace

UpdateChecker::UpdateChecker (const juce::File& file) : juce::Thread ("Web connection"), changeLogFile (file)
{
}

UpdateChecker::~UpdateChecker()
{
    // A run hears this within one poll of its transfer and parses only bounded answers, so it
    // ends within tens of milliseconds. It is never killed: that would leave the allocator's or
    // the TLS library's locks held in a process that goes on.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (stopTimeoutMs);
    cancelPendingUpdate();
}

void UpdateChecker::requestLatestVersions()
{
    fetchLatestVersions = true;
    queue (versionsRequest);
}

void UpdateChecker::requestChangeLog()
{
    fetchChangeLog = true;
    changeLogDownloaded = false;
    queue (changeLogRequest);
}

void UpdateChecker::requestBetaChangeLog()
{
    fetchBetaChangeLog = true;
    betaChangeLogDownloaded = false;
    queue (betaChangeLogRequest);
}

void UpdateChecker::queue (Request request)
{
    queued.fetch_or (request);
    if (isThreadRunning())
        notify();
    else
        startThread();
}

void UpdateChecker::run()
{
    while (!threadShouldExit())
    {
        const int requests = queued.exchange (0);
        if (requests == 0)
        {
            wait (-1);
            continue;
        }
        for (auto request : {versionsRequest, changeLogRequest, betaChangeLogRequest})
            if ((requests & request) != 0 && !threadShouldExit())
                serve (request);
    }
}

void UpdateChecker::serve (Request request)
{
    // Both addresses must be there, whatever is asked for.
    if (!isWebAddress (latestVersionsUrl) || !isWebAddress (changeLogUrl))
        return;

    const auto object = fetchObject (request == versionsRequest ? latestVersionsUrl : changeLogUrl);
    if (!object.isObject() || threadShouldExit())
        return;

    const juce::ScopedLock sl (resultLock);
    if (request == versionsRequest)
    {
        if (!object.hasProperty (requiredVersionKey))
            return;
        for (int i = 0; i < 4; ++i)
        {
            answers.versionTexts[i] = textOf (object, versionKeys[i][0], defaultVersion);
            answers.dates[i] = juce::Time::fromISO8601 (textOf (object, versionKeys[i][1], {}));
        }
        answers.versions = true;
    }
    else
    {
        const auto* key = request == changeLogRequest ? "change_log" : "beta_change_log";
        if (!object.hasProperty (key))
            return;
        (request == changeLogRequest ? answers.changeLogText : answers.betaChangeLogText) =
            object[key].toString();
        (request == changeLogRequest ? answers.changeLog : answers.betaChangeLog) = true;
    }
    triggerAsyncUpdate();
}

juce::var UpdateChecker::fetchObject (const juce::URL& url)
{
    const auto answer = WebDocumentRequest::get (url, connectTimeoutMs, maxRedirects, (size_t) maxBodyBytes,
                                                 [this] { return threadShouldExit(); });
    if (!answer.complete || answer.status != httpOk || threadShouldExit())
        return {};
    const auto body = answer.body.toString();
    return isWithinBounds (body) ? juce::JSON::parse (body) : juce::var();
}

void UpdateChecker::handleAsyncUpdate()
{
    {
        const juce::ScopedLock sl (resultLock);
        if (answers.versions)
        {
            latestVersionMac = answers.versionTexts[0];
            latestVersionReleaseDateMac = answers.dates[0];
            latestVersionWin = answers.versionTexts[1];
            latestVersionReleaseDateWin = answers.dates[1];
            latestBetaVersionMac = answers.versionTexts[2];
            latestBetaVersionReleaseDateMac = answers.dates[2];
            latestBetaVersionWin = answers.versionTexts[3];
            latestBetaVersionReleaseDateWin = answers.dates[3];
            versionsDownloaded = true;
        }
        if (answers.changeLog)
        {
            changeLog = answers.changeLogText;
            changeLogDownloaded = true;
        }
        if (answers.betaChangeLog)
        {
            betaChangeLog = answers.betaChangeLogText;
            betaChangeLogDownloaded = true;
        }
        answers = {};
    }

    if (fetchLatestVersions && versionsDownloaded)
    {
        fetchLatestVersions = false;
        versionsDownloaded = false;
        for (int i = listeners.size(); --i >= 0;)
            if (auto* l = listeners[i])
                l->latestVersionsReceived (this, latestVersionMac, latestVersionReleaseDateMac,
                                           latestBetaVersionMac, latestBetaVersionReleaseDateMac);
    }

    if (fetchChangeLog && changeLogDownloaded)
    {
        fetchChangeLog = false;
        writeChangeLogFile (changeLogFile, changeLog); // a file that cannot be written keeps the old one
        announceChangeLog();
    }

    if (fetchBetaChangeLog && betaChangeLogDownloaded)
    {
        fetchBetaChangeLog = false;
        for (int i = listeners.size(); --i >= 0;)
            if (auto* l = listeners[i])
                l->changeLogReceived (this, betaChangeLog);
    }
}

void UpdateChecker::announceChangeLog()
{
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->changeLogReceived (this, changeLog);
}

bool UpdateChecker::writeChangeLogFile (const juce::File& file, const juce::String& text)
{
    // Every line feed gets its carriage return, one already in front of it is kept single.
    return UserFileWriter::writeText (file, text.replace ("\r\n", "\n").replace ("\n", "\r\n")).wasOk();
}
