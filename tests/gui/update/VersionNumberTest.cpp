/*
 * Tests reading a version string into major, minor, patch and beta parts, and ordering two such
 * strings.
 */
#include "gui/update/VersionNumber.h"

#include <gtest/gtest.h>

// Missing parts read as 0 and parts past the third are ignored. A b or B, with or without spaces
// around it, marks a beta and may lack a number. A part's leading digits count, so 7y reads as 7
// and x as 0. A number too large for int stays at 2147483647.
TEST (VersionNumber, ReadsTheThreeNumbersAndTheBeta)
{
    // clang-format off
    const struct { const char* text; int major, minor, patch; bool beta; int betaNumber; } cases[] = {
        { "2.0.99",      2, 0, 99,  false, 0 },
        { "2.0.99b3",    2, 0, 99,  true,  3 },
        { " 3.1 B 12 ",  3, 1, 0,   true,  12 },
        { "4",           4, 0, 0,   false, 0 },
        { "1.2.3.4",     1, 2, 3,   false, 0 },
        { "",            0, 0, 0,   false, 0 },
        { "x.7y.z",      0, 7, 0,   false, 0 },
        { "2.0.99b",     2, 0, 99,  true,  0 },
        { "99999999999.1", 2147483647, 1, 0, false, 0 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const auto v = VersionNumber::parse (c.text);
        EXPECT_EQ (v.major, c.major) << c.text;
        EXPECT_EQ (v.minor, c.minor) << c.text;
        EXPECT_EQ (v.patch, c.patch) << c.text;
        EXPECT_EQ (v.isBeta, c.beta) << c.text;
        EXPECT_EQ (v.betaNumber, c.betaNumber) << c.text;
    }
}

// Each pair is checked both ways. A beta ranks below its release but above the previous patch, an
// empty string is oldest, and equal versions are not older.
TEST (VersionNumber, ComparesPartByPartWithAReleaseAboveItsBetas)
{
    // clang-format off
    const struct { const char* older; const char* newer; } cases[] = {
        { "2.0.99",   "2.1.0" },
        { "2.0.99",   "2.0.100" },
        { "2.0.100",  "3.0.0" },
        { "2.0.99b3", "2.0.99" },
        { "2.0.99b3", "2.0.99b4" },
        { "2.0.98",   "2.0.99b1" },
        { "",         "2.0.99" },
        { "0.0.0",    "0.0.1" },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_TRUE (VersionNumber::isOlder (c.older, c.newer)) << c.older << " < " << c.newer;
        EXPECT_FALSE (VersionNumber::isOlder (c.newer, c.older)) << c.newer << " < " << c.older;
    }
    EXPECT_FALSE (VersionNumber::isOlder ("2.0.99", "2.0.99"));
    EXPECT_FALSE (VersionNumber::isOlder ("2.0.99", ""));
}
