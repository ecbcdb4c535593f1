/*
 * Tests the update notice against a local HTTP server whose address the fixture writes into the
 * settings. Each notice asks that server for the latest version and, when that version is newer,
 * for the change log. A newer version opens the popup centred in the notice. Skipping stores the
 * version and leaves only the indicator; reminding stores the time and stops checks for a day;
 * updating stores neither. Other tests cover which server addresses are accepted, and check that a
 * slow or late answer blocks neither opening nor closing the notice.
 */
#include "gui/update/UpdatesNotificationComponent.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/TestHttpServer.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets fresh temporary data roots, its own server and processor, and a record of the
// pages the popup asked to open.
struct UpdateNotice : ::testing::Test
{
    static constexpr const char* versionsPath = "/products/ryx-2/latestversions";
    static constexpr const char* changeLogPath = "/products/ryx-2/changelog";

    UpdateNotice()
    {
        processor = std::make_unique<TestProcessor>();
        settings().setValue (UpdatesNotificationComponent::baseUrlKey, server.address());
        // Every test serves the same change log; its two lines come back in the cached file with
        // CRLF line endings.
        server.respond (changeLogPath,
                        {200, R"({"change_log": "Line one\nLine two", "beta_change_log": "b"})"});
    }

    ~UpdateNotice() override { processor.reset(); }

    juce::PropertiesFile& settings() { return processor->getSettingsFile(); }

    // The versions answer is set before the notice is built, because building it starts the check.
    // The page opener is replaced, so clicks record the page instead of launching anything.
    std::unique_ptr<UpdatesNotificationComponent> open (const juce::String& latest)
    {
        server.respond (versionsPath, {200, "{\"latest_version_number_mac\": \"" + latest + "\"}"});
        auto notice = std::make_unique<UpdatesNotificationComponent> (*processor);
        notice->setBounds (0, 0, 1000, 500);
        notice->updateComponent.openPage = [this] (const juce::URL& url, UrlLauncher::Answer) {
            opened.add (url.toString (true));
        };
        return notice;
    }

    // True once the server has seen at least n requests for the versions path within five seconds.
    bool versionsAnswered (int n = 1)
    {
        return runMessageLoopUntil ([&] { return server.requestsFor (versionsPath) >= n; }, 5000);
    }

    TempDataRoots roots;
    TestHttpServer server;
    std::unique_ptr<TestProcessor> processor;
    juce::StringArray opened;
};
} // namespace

TEST_F (UpdateNotice, ANewerVersionIsOfferedWithItsChangeLog)
{
    auto notice = open ("3.0.0");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return notice->updateComponent.isVisible(); }, 5000));
    // The popup is 600 by 300, centred in the 1000 by 500 notice: (1000 - 600) / 2 = 200 and (500
    // - 300) / 2 = 100.
    EXPECT_EQ (notice->updateComponent.getBounds(), juce::Rectangle<int> (200, 100, 600, 300));
    EXPECT_EQ (notice->updateComponent.changeLogText.getText(), "Line one\nLine two");
    EXPECT_EQ (notice->changeLogFile.loadFileAsString(), "Line one\r\nLine two");
    EXPECT_FALSE (notice->updateStillAvailableButton->isVisible());
    EXPECT_FALSE (notice->info.isVisible());
    EXPECT_EQ (notice->getName(), "whatever");
    EXPECT_EQ (notice->updateComponent.getName(), "whatever2");

    // Update now: the page opens, nothing is stored, the indicator goes.
    notice->updateComponent.buttonClicked (&notice->updateComponent.updateButton);
    // The page is the server address plus the update path, with 2.0.99 as the version in its
    // query.
    EXPECT_EQ (opened, juce::StringArray (server.address() + "/products/ryx-2/update?version=2.0.99"));
    EXPECT_FALSE (notice->updateComponent.isVisible());
    EXPECT_FALSE (notice->updateStillAvailableButton->isVisible());
    EXPECT_FALSE (settings().containsKey ("skip"));
    EXPECT_FALSE (settings().containsKey ("lastUpdateCheck"));
}

TEST_F (UpdateNotice, VersionsNotNewerShowNothing)
{
    // An equal version, a beta of it and an older one all count as not newer, so the change log is
    // never fetched.
    for (auto* latest : {"2.0.99", "2.0.99b5", "1.9.0"})
    {
        auto notice = open (latest);
        const auto asked = server.requestsFor (versionsPath);
        // Waiting for latestVersion shows the answer was read; the extra 100 ms gives a late popup
        // time to appear.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return notice->latestVersion == latest; }, 5000)) << latest;
        runMessageLoopFor (100);
        EXPECT_FALSE (notice->updateComponent.isVisible()) << latest;
        EXPECT_FALSE (notice->updateStillAvailableButton->isVisible()) << latest;
        EXPECT_EQ (server.requestsFor (changeLogPath), 0) << latest;
        juce::ignoreUnused (asked);
    }
}

TEST_F (UpdateNotice, ASkippedVersionShowsOnlyTheIndicatorWithTheCachedLog)
{
    {
        auto notice = open ("3.0.0");
        ASSERT_TRUE (runMessageLoopUntil ([&] { return notice->updateComponent.isVisible(); }, 5000));
        notice->updateComponent.buttonClicked (&notice->updateComponent.skipButton);
        EXPECT_EQ (settings().getValue ("skip"), "3.0.0");
        EXPECT_TRUE (notice->updateStillAvailableButton->isVisible());
        EXPECT_TRUE (opened.isEmpty());
    }

    // Skip stores no time, so the next editor asks again and finds the skipped version.
    auto notice = open ("3.0.0");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return notice->updateStillAvailableButton->isVisible(); }, 5000));
    EXPECT_FALSE (notice->updateComponent.isVisible());
    // The log matches the cached file with its CRLF endings, and the server's change-log count
    // stays at the one request from the first notice.
    EXPECT_EQ (notice->updateChecker.changeLog, "Line one\r\nLine two"); // from the file
    EXPECT_TRUE (notice->updateComponent.changeLogText.getText().contains ("Line two"));
    EXPECT_EQ (server.requestsFor (changeLogPath), 1);
}

TEST_F (UpdateNotice, RemindLaterWaitsADay)
{
    {
        auto notice = open ("3.0.0");
        ASSERT_TRUE (runMessageLoopUntil ([&] { return notice->updateComponent.isVisible(); }, 5000));
        notice->updateComponent.buttonClicked (&notice->updateComponent.remindButton);
        // Remind stores the current time in milliseconds; the five-second margin covers the click
        // and the read.
        EXPECT_NEAR ((double) settings().getValue ("lastUpdateCheck").getLargeIntValue(),
                     (double) juce::Time::currentTimeMillis(), 5000.0);
        EXPECT_TRUE (notice->updateStillAvailableButton->isVisible());
    }
    const auto asked = server.requestsFor (versionsPath);
    {
        auto notice = open ("3.0.0");
        runMessageLoopFor (300);
        EXPECT_EQ (server.requestsFor (versionsPath), asked);
    }

    // More than a day later the check runs again.
    settings().setValue ("lastUpdateCheck", juce::String (juce::Time::currentTimeMillis() - 86401000));
    auto notice = open ("3.0.0");
    EXPECT_TRUE (versionsAnswered (asked + 1));
}

TEST_F (UpdateNotice, WithoutAServerNothingIsAsked)
{
    settings().removeValue (UpdatesNotificationComponent::baseUrlKey);
    // With no key the compiled default address is used. A non-web scheme, a missing scheme or a
    // missing host gives an empty address, and the last such setting keeps the notice from asking
    // anything.
    EXPECT_EQ (UpdatesNotificationComponent::serverAddress (settings()), juce::String (RYX_UPDATE_BASE_URL));
    for (auto* address : {"ftp://example.com", "file:///etc/passwd", "not a url", "https://"})
    {
        settings().setValue (UpdatesNotificationComponent::baseUrlKey, address);
        EXPECT_EQ (UpdatesNotificationComponent::serverAddress (settings()), "") << address;
    }
    auto notice = open ("3.0.0");
    runMessageLoopFor (300);
    EXPECT_EQ (server.requestsFor (versionsPath), 0);
}

TEST_F (UpdateNotice, ASlowServerNeitherBlocksTheEditorNorItsClosing)
{
    // The server answers after a minute: a notice that waited for it on the message thread would
    // take that minute to open and the checker's whole stop wait to close. Each bound below is far
    // from those and from the milliseconds the notice takes, however busy the machine.
    server.respond (versionsPath, {200, R"({"latest_version_number_mac": "3.0.0"})", 60000});
    // A 10 ms timer counts message-loop turns; more than five while the answer is pending show
    // that the loop kept running.
    int ticks = 0;
    struct Ticker : juce::Timer
    {
        explicit Ticker (int& n) : count (n) { startTimer (10); }
        void timerCallback() override { ++count; }
        int& count;
    } ticker (ticks);

    auto start = juce::Time::getMillisecondCounterHiRes();
    auto notice = std::make_unique<UpdatesNotificationComponent> (*processor);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 20000.0);
    ASSERT_TRUE (versionsAnswered());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ticks > 5; }));
    EXPECT_TRUE (notice->latestVersion.isEmpty()); // the timers ran while the answer was awaited

    start = juce::Time::getMillisecondCounterHiRes();
    notice.reset();
    // Closing must take well under half the checker's stop timeout, so it cannot be sitting out
    // the minute-long request.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, UpdateChecker::stopTimeoutMs / 2.0);
}

TEST_F (UpdateNotice, AnAnswerArrivingAfterTheNoticeClosedIsDroppedQuietly)
{
    // The notice goes while the server is about to answer: the connection is closed under the
    // answer, and the next notice still asks and shows what it gets.
    server.respond (versionsPath, {200, R"({"latest_version_number_mac": "3.0.0"})", 300});
    auto notice = std::make_unique<UpdatesNotificationComponent> (*processor);
    ASSERT_TRUE (versionsAnswered());
    notice.reset();
    // The 600 ms lets the answer, delayed by 300 ms, arrive after the notice is gone; the next
    // notice must still ask and show the popup.
    runMessageLoopFor (600);

    notice = open ("3.0.0");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return notice->updateComponent.isVisible(); }, 5000));
}
