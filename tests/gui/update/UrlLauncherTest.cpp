#include "gui/update/UrlLauncher.h"

#include <gtest/gtest.h>

TEST (UrlLauncher, OnlyWebAddressesAreOpened)
{
    for (auto* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "", "/bin/sh"})
        EXPECT_FALSE (UrlLauncher::openInBrowser (juce::URL (address))) << address;
}

TEST (UrlLauncher, OnlyExistingFilesAndFoldersAreOpened)
{
    const juce::TemporaryFile temp;
    const auto missing = temp.getFile(); // not created
    EXPECT_FALSE (UrlLauncher::openFile (missing));
    EXPECT_FALSE (UrlLauncher::openFile (missing.getParentDirectory())); // a folder is no file
    EXPECT_FALSE (UrlLauncher::openFile ({}));
    EXPECT_FALSE (UrlLauncher::openFolder (missing));
}
