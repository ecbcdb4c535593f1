#include "gui/update/UpdateChecker.h"
#include "support/MessageLoop.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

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

TEST (UpdateCheckerShutdown, ClosingDuringASlowAnswerReturnsWithinASecond)
{
    TestHttpServer server;
    server.respond ("/v", {200, R"({"latest_version_number_mac": "3.0.0"})", 3000});
    auto checker = std::make_unique<UpdateChecker> (juce::File());
    checker->latestVersionsUrl = juce::URL (server.address() + "/v");
    checker->changeLogUrl = juce::URL (server.address() + "/c");
    checker->requestLatestVersions();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return server.requestsFor ("/v") == 1; }, 5000));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1000.0);
}
