#include "gui/update/UrlLauncher.h"

#include <gtest/gtest.h>

TEST (UrlLauncher, OnlyWebAddressesAreOpened)
{
    for (auto* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "", "/bin/sh"})
        EXPECT_FALSE (UrlLauncher::openInBrowser (juce::URL (address))) << address;
}
