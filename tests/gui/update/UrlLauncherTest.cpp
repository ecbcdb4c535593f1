#include "gui/update/UrlLauncher.h"
#include "support/FakeOpener.h"
#include "support/HangGuard.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
using Outcome = UrlLauncher::Outcome;
using Open = void (*) (const juce::File&, UrlLauncher::Answer);

/** The answer to opening target, waited for on the message loop; none when it took too long. */
template <typename Target>
std::optional<Outcome> answerTo (void (*open) (const Target&, UrlLauncher::Answer), const Target& target,
                                 int timeoutMs = 5000)
{
    // Shared: an answer after the timeout must find it alive.
    auto outcome = std::make_shared<std::optional<Outcome>>();
    open (target, [outcome] (Outcome o) { *outcome = o; });
    runMessageLoopUntil ([&] { return outcome->has_value(); }, timeoutMs);
    return *outcome;
}

/** A folder of the test's own with a file whose name a shell would act on. */
class Targets
{
public:
    Targets()
    {
        folder.createDirectory();
        file.replaceWithText ("%PDF-1.4\n");
    }
    ~Targets() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("ryx-targets-" + juce::Uuid().toString() + " with spaces");
    const juce::File file = folder.getChildFile ("it's \"$(touch pwned)\"; `id` & x.pdf");
};
} // namespace

TEST (UrlLauncher, OnlyWebAddressesAreOpened)
{
    const FakeOpener opener (0);
    for (auto* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "", "/bin/sh"})
        EXPECT_EQ (answerTo (UrlLauncher::openInBrowser, juce::URL (address)), Outcome::missing) << address;
    EXPECT_TRUE (opener.arguments().isEmpty()) << "the opener ran";
}

TEST (UrlLauncher, OnlyExistingFilesAndFoldersAreOpened)
{
    const FakeOpener opener (0);
    const Targets targets;
    const auto missing = targets.folder.getChildFile ("missing");
    EXPECT_EQ (answerTo (UrlLauncher::openFile, missing), Outcome::missing);
    EXPECT_EQ (answerTo (UrlLauncher::openFile, targets.folder), Outcome::missing); // a folder is no file
    EXPECT_EQ (answerTo (UrlLauncher::openFile, {}), Outcome::missing);
    EXPECT_EQ (answerTo (UrlLauncher::openFolder, missing), Outcome::missing);
    EXPECT_EQ (answerTo (UrlLauncher::openFolder, targets.file), Outcome::missing); // a file is no folder
    EXPECT_TRUE (opener.arguments().isEmpty()) << "the opener ran";
}

TEST (UrlLauncher, TheOpenersExitStatusIsTheAnswer)
{
    const Targets targets;
    // xdg-open's own statuses: 3 when no application is found, 4 when the one found failed.
    // clang-format off
    const struct { int status; Outcome outcome; } cases[] = {
        { 0, Outcome::opened }, { 3, Outcome::failed }, { 4, Outcome::failed },
    };
    // clang-format on
    const juce::URL page ("https://example.com/c/plugins/ryx-2?q=$(touch%20pwned)&x='`id`'");
    for (const auto& c : cases)
    {
        for (const auto& [open, target] :
             {std::pair<Open, juce::File> (UrlLauncher::openFile, targets.file),
              std::pair<Open, juce::File> (UrlLauncher::openFolder, targets.folder)})
        {
            const FakeOpener opener (c.status);
            EXPECT_EQ (answerTo (open, target), c.outcome) << c.status << " " << target.getFullPathName();
            // The path is one argument, as it is: no shell saw it.
            EXPECT_EQ (opener.arguments(), juce::StringArray ("1", target.getFullPathName()));
            EXPECT_TRUE (opener.ranInItsOwnSession());
        }
        const FakeOpener opener (c.status);
        EXPECT_EQ (answerTo (UrlLauncher::openInBrowser, page), c.outcome) << c.status;
        EXPECT_EQ (opener.arguments(), juce::StringArray ("1", page.toString (true)));
        EXPECT_TRUE (opener.ranInItsOwnSession());
    }
    EXPECT_FALSE (targets.folder.getChildFile ("pwned").exists());

    // No opener to start at all.
    FakeOpener opener (0);
    opener.removeOpener();
    EXPECT_EQ (answerTo (UrlLauncher::openFile, targets.file), Outcome::failed);
    EXPECT_EQ (answerTo (UrlLauncher::openFolder, targets.folder), Outcome::failed);
    EXPECT_EQ (answerTo (UrlLauncher::openInBrowser, page), Outcome::failed);
}

TEST (UrlLauncher, NoOneWaitsForTheOpenerToEnd)
{
    // The opener runs until the test releases it: a call that waited for it would never return.
    const Targets targets;
    const FakeOpener opener (3, FakeOpener::Ends::whenReleased);
    auto outcome = std::make_shared<std::optional<Outcome>>();
    {
        const HangGuard guard ("opening a file while the opener runs", std::chrono::seconds (30));
        UrlLauncher::openFile (targets.file, [outcome] (Outcome o) { *outcome = o; });
    }
    EXPECT_FALSE (outcome->has_value());

    // Running, and no answer until it ends.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !opener.arguments().isEmpty(); }));
    runMessageLoopFor (200);
    EXPECT_FALSE (outcome->has_value()) << "answered before the opener ended";

    opener.release();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return outcome->has_value(); }));
    EXPECT_EQ (*outcome, Outcome::failed);
}
