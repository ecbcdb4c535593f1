#include "gui/update/UpdateChecker.h"
#include "support/HangGuard.h"
#include "support/MessageLoop.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct Recorder : UpdateChecker::Listener
{
    void latestVersionsReceived (UpdateChecker*, const juce::String& v, const juce::Time& d,
                                 const juce::String& b, const juce::Time& bd) override
    {
        ++versionCalls;
        version = v;
        date = d;
        beta = b;
        betaDate = bd;
    }
    void changeLogReceived (UpdateChecker*, const juce::String& text) override
    {
        ++changeLogCalls;
        changeLog = text;
    }

    int versionCalls = 0, changeLogCalls = 0;
    juce::String version, beta, changeLog;
    juce::Time date, betaDate;
};

/** A closing that waited for the transfer or the parser would run into the checker's whole stop
    wait; one that does not takes milliseconds, however busy the machine. */
constexpr double promptCloseMs = UpdateChecker::stopTimeoutMs / 2.0;

struct UpdateCheckerTest : ::testing::Test
{
    UpdateCheckerTest()
    {
        folder.createDirectory();
        checker.latestVersionsUrl = juce::URL (server.address() + "/products/ryx-2/latestversions");
        checker.changeLogUrl = juce::URL (server.address() + "/products/ryx-2/changelog");
        checker.addListener (&recorder);
    }
    ~UpdateCheckerTest() override { folder.deleteRecursively(); }

    void versions (const juce::String& json, int status = 200)
    {
        server.respond ("/products/ryx-2/latestversions", {status, json});
    }
    void changeLogs (const juce::String& json, int status = 200)
    {
        server.respond ("/products/ryx-2/changelog", {status, json});
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ryx-update-" + juce::Uuid().toString());
    juce::File logFile = folder.getChildFile ("changelog");
    TestHttpServer server;
    Recorder recorder;
    UpdateChecker checker{logFile};
};
} // namespace

TEST_F (UpdateCheckerTest, AVersionsDocumentWithOnlyTheVersionDeliversTheDefaultsForTheRest)
{
    ASSERT_TRUE (server.isListening());
    versions (R"({"latest_version_number_mac": "2.1.0", "latest_version_release_date_win": "27/09/2021",
                  "latest_beta_version_release_date_mac": "2021-09-27T10:30:00Z"})");
    checker.requestLatestVersions();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.versionCalls == 1; }, 5000));
    EXPECT_EQ (recorder.version, "2.1.0");
    EXPECT_EQ (recorder.date.toMilliseconds(), 0);
    EXPECT_EQ (recorder.beta, "0.0.0");
    EXPECT_EQ (recorder.betaDate, juce::Time (2021, 8, 27, 10, 30, 0, 0, false));
    EXPECT_EQ (checker.latestVersionReleaseDateWin.toMilliseconds(), 0);
    EXPECT_FALSE (checker.fetchLatestVersions);

    // A number is read as its text.
    versions (R"({"latest_version_number_mac": 2.5})");
    checker.requestLatestVersions();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.versionCalls == 2; }, 5000));
    EXPECT_EQ (recorder.version, "2.5");
}

TEST_F (UpdateCheckerTest, TheChangeLogIsCachedWithCrLfAndDeliveredUnchanged)
{
    changeLogs (R"({"change_log": "First\nSecond\r\nThird\n", "beta_change_log": "Beta notes"})");
    checker.requestChangeLog();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.changeLogCalls == 1; }, 5000));
    EXPECT_EQ (recorder.changeLog, "First\nSecond\r\nThird\n");
    juce::MemoryBlock stored;
    ASSERT_TRUE (logFile.loadFileAsData (stored));
    EXPECT_EQ (stored.toString(), "First\r\nSecond\r\nThird\r\n");

    // The beta change log comes from the same document and is not cached.
    logFile.replaceWithText ("kept");
    checker.requestBetaChangeLog();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.changeLogCalls == 2; }, 5000));
    EXPECT_EQ (recorder.changeLog, "Beta notes");
    EXPECT_EQ (logFile.loadFileAsString(), "kept");
    EXPECT_EQ (server.requestsFor ("/products/ryx-2/changelog"), 2);
    EXPECT_EQ (server.requestsFor ("/products/ryx-2/latestversions"), 0);
}

TEST_F (UpdateCheckerTest, AFailedRunDeliversNothingAndKeepsTheCache)
{
    logFile.replaceWithText ("cached");
    // clang-format off
    const struct { int status; juce::String body; } failures[] = {
        { 404, R"({"change_log": "not found, but JSON"})" },
        { 500, R"({"change_log": "broken"})" },
        { 200, "<html><body>A login page</body></html>" },
        { 200, R"(["change_log", "an array"])" },
        { 200, R"({"beta_change_log": "only the beta"})" },
        // The framework's parser recursed once a level until the thread's stack overflowed.
        { 200, "{\"change_log\": \"[{\\\"\", \"x\": " + juce::String::repeatedString ("[", 200000) + "}" },
    };
    // clang-format on
    for (const auto& f : failures)
    {
        changeLogs (f.body, f.status);
        const auto before = server.requestsFor ("/products/ryx-2/changelog");
        checker.requestChangeLog();
        ASSERT_TRUE (runMessageLoopUntil (
            [&] { return server.requestsFor ("/products/ryx-2/changelog") > before; }, 5000));
        runMessageLoopFor (100);
        EXPECT_EQ (recorder.changeLogCalls, 0) << f.body;
        EXPECT_TRUE (checker.fetchChangeLog) << "stays requested";
    }
    EXPECT_EQ (logFile.loadFileAsString(), "cached");

    versions (R"({"latest_beta_version_number_mac": "3.0.0"})");
    checker.requestLatestVersions();
    ASSERT_TRUE (runMessageLoopUntil (
        [&] { return server.requestsFor ("/products/ryx-2/latestversions") == 1; }, 5000));
    runMessageLoopFor (100);
    EXPECT_EQ (recorder.versionCalls, 0);
}

TEST_F (UpdateCheckerTest, ARequestMadeWhileAnotherRunsIsServedAfterIt)
{
    versions (R"({"latest_version_number_mac": "3.0.0"})");
    changeLogs (R"({"change_log": "New"})");
    checker.requestLatestVersions();
    checker.requestChangeLog(); // at once, while the first run is under way
    ASSERT_TRUE (runMessageLoopUntil (
        [&] { return recorder.versionCalls == 1 && recorder.changeLogCalls == 1; }, 5000));
    EXPECT_EQ (recorder.changeLog, "New");
}

TEST_F (UpdateCheckerTest, WithoutBothAddressesNothingIsAsked)
{
    versions (R"({"latest_version_number_mac": "3.0.0"})");
    checker.changeLogUrl = juce::URL();
    checker.requestLatestVersions();
    runMessageLoopFor (300);
    EXPECT_EQ (server.requestsFor ("/products/ryx-2/latestversions"), 0);
    EXPECT_EQ (recorder.versionCalls, 0);
}

TEST (UpdateCheckerBounds, AnAnswerOfTooManyKeysIsRefusedAndClosingDoesNotWaitForIt)
{
    // Distinct keys of one to three characters after the version: 131,543 of them stay under the
    // size limit, and the framework's parser looked each up along the object's list, for seconds.
    const auto answerWithKeys = [] (int count) {
        std::string alphabet;
        for (char c = ' '; c <= '~'; ++c)
            if (c != '"' && c != '\\')
                alphabet += c;
        const int n = (int) alphabet.size();
        std::string json = R"({"latest_version_number_mac": "3.0.0")";
        for (int i = 0; i < count; ++i)
        {
            std::string key;
            for (int rest = i; rest >= 0; rest = rest / n - 1)
                key += alphabet[(size_t) (rest % n)];
            json += ",\"" + key + "\":0";
        }
        return juce::String (json + "}");
    };
    const auto tooMany = answerWithKeys (131543);
    ASSERT_LT (tooMany.getNumBytesAsUTF8(), (size_t) UpdateChecker::maxBodyBytes);

    TestHttpServer server;
    Recorder recorder;
    auto checker = std::make_unique<UpdateChecker> (juce::File());
    checker->latestVersionsUrl = juce::URL (server.address() + "/v");
    checker->changeLogUrl = juce::URL (server.address() + "/c");
    checker->addListener (&recorder);
    const auto ask = [&] (const juce::String& answer) {
        server.respond ("/v", {200, answer});
        const auto before = server.requestsFor ("/v");
        checker->requestLatestVersions();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return server.requestsFor ("/v") > before; }, 5000));
    };

    ask (tooMany);
    runMessageLoopFor (300);
    EXPECT_EQ (recorder.versionCalls, 0);

    // The thread is free at once for the next request; a thousand keys are still taken.
    ask (answerWithKeys (1000));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.versionCalls == 1; }, 5000));
    EXPECT_EQ (recorder.version, "3.0.0");

    // Closing while the refused answer is looked at does not wait for the parser.
    ask (tooMany);
    runMessageLoopFor (300);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, promptCloseMs);
    EXPECT_EQ (recorder.versionCalls, 1);
}

TEST (UpdateCheckerShutdown, ClosingDuringASlowAnswerReturnsPromptly)
{
    // The answer is due long after the checker's stop wait would have run out.
    TestHttpServer server;
    server.respond ("/v", {200, R"({"latest_version_number_mac": "3.0.0"})", 20000});
    auto checker = std::make_unique<UpdateChecker> (juce::File());
    checker->latestVersionsUrl = juce::URL (server.address() + "/v");
    checker->changeLogUrl = juce::URL (server.address() + "/c");
    checker->requestLatestVersions();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return server.requestsFor ("/v") == 1; }, 5000));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, promptCloseMs);
}

TEST (UpdateCheckerShutdown, ClosingWhileTheServerTricklesOrNeverAnswersReturnsPromptly)
{
    // clang-format off
    const struct { const char* what; TestHttpServer::Response response; } servers[] = {
        { "never answers", { 200, "{}", 60000 } },
        { "trickles",      { 200, R"({"latest_version_number_mac": "3.0.0", "change_log": "...."})", 0, "application/json", 100 } },
    };
    // clang-format on
    for (const auto& [what, response] : servers)
    {
        TestHttpServer server;
        server.respond ("/v", response);
        auto checker = std::make_unique<UpdateChecker> (juce::File());
        checker->latestVersionsUrl = juce::URL (server.address() + "/v");
        checker->changeLogUrl = juce::URL (server.address() + "/c");
        checker->requestLatestVersions();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return server.requestsFor ("/v") == 1; }, 5000)) << what;
        runMessageLoopFor (300);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        checker.reset();
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, promptCloseMs) << what;
    }
}

namespace
{
/** In a process of its own (a child of the test): a mount namespace whose resolv.conf names a
    name server that takes questions and never answers, then a checker asked for a page on a
    name to look up and destroyed once the lookup's question reached the server. Exits 0 when the
    destruction was prompt, 2 without the rights to make the namespace, 3 when no question reached
    the server, 1 otherwise. */
int closeDuringANameLookupThatNeverEnds (const juce::File& folder)
{
    if (unshare (CLONE_NEWNS) != 0 || mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 2;
    // An address of this process's own on the loopback device, port 53 as the resolver knows.
    const auto pid = (unsigned) getpid();
    const auto server = "127." + juce::String ((pid >> 8) & 0xff) + "." + juce::String (pid & 0xff) + ".53";
    const int silent = socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons (53);
    inet_pton (AF_INET, server.toRawUTF8(), &address.sin_addr);
    if (silent < 0 || bind (silent, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        return 2;
    const auto resolvConf = folder.getChildFile ("resolv.conf");
    resolvConf.replaceWithText ("nameserver " + server + "\noptions timeout:5 attempts:2\n", false, false,
                                "\n");
    if (mount (resolvConf.getFullPathName().toRawUTF8(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
        return 2;

    auto checker = std::make_unique<UpdateChecker> (juce::File());
    checker->latestVersionsUrl = juce::URL ("https://updates.ryx-test.invalid/v");
    checker->changeLogUrl = juce::URL ("https://updates.ryx-test.invalid/c");
    checker->requestLatestVersions();
    // The lookup is under way once its question reaches the silent server, and waits for an
    // answer that never comes.
    pollfd question{silent, POLLIN, 0};
    if (poll (&question, 1, 20000) != 1)
        return 3;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker.reset();
    const auto took = juce::Time::getMillisecondCounterHiRes() - start;
    // One that waited for the lookup would wait until the connection's timeout gave it up.
    return took < UpdateChecker::connectTimeoutMs / 2.0 ? 0 : 1;
}
} // namespace

TEST (UpdateCheckerShutdown, ClosingDuringANameLookupThatNeverEndsReturnsPromptly)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ryx-lookup-" + juce::Uuid().toString());
    folder.createDirectory();
    // Forked before any other thread of ours exists: a thread starting at that moment may hold
    // the allocator's lock, which the child would then wait on for good. The child dies with
    // this process, so a guard firing here leaves no child behind holding the test's output.
    const auto child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        prctl (PR_SET_PDEATHSIG, SIGKILL);
        _exit (closeDuringANameLookupThatNeverEnds (folder));
    }
    const HangGuard guard ("a checker closed during a name lookup", std::chrono::seconds (60));
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    folder.deleteRecursively();
    ASSERT_TRUE (WIFEXITED (status));
    if (WEXITSTATUS (status) == 2)
        GTEST_SKIP() << "no mount namespace to give the resolver a silent name server";
    EXPECT_NE (WEXITSTATUS (status), 3) << "the name lookup did not reach the silent server";
    EXPECT_NE (WEXITSTATUS (status), 1) << "the checker waited for the name lookup";
    EXPECT_EQ (WEXITSTATUS (status), 0);
}
