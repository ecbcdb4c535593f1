#include "gui/skin/SkinValueText.h"

#include <gtest/gtest.h>

TEST (SkinValueText, ColoursReadEveryHexDigitAndKeepTheLastEight)
{
    struct Case
    {
        const char* text;
        juce::uint32 argb;
    };
    // clang-format off
    const Case cases[] = {
        { "ff407382",            0xFF407382 },
        { "FF407382",            0xFF407382 },
        { "#ff-40-73-82",        0xFF407382 }, // separators are skipped
        { "ff 40 73 82",         0xFF407382 },
        { "0xff407382",          0xFF407382 }, // the x is skipped, the 0 is one more leading digit
        { "407382",              0x00407382 }, // six digits: transparent, as stored skins rely on
        { "11ff407382",          0xFF407382 }, // more than eight: the last eight count
        { "",                    0x00000000 },
        { "no digits here",      0x00000DEE }, // d, e and e are hex digits too
        { "ghijkl",              0x00000000 },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (SkinValueText::parseColour (c.text), c.argb) << c.text;
}

TEST (SkinValueText, IntegersReadLikeAtoiAndStayBounded)
{
    struct Case
    {
        const char* text;
        int value;
    };
    // clang-format off
    const Case cases[] = {
        { "12",        12 },
        { "  -7",      -7 },
        { "+5",        5 },
        { "10px",      10 },
        { "",          0 },
        { "abc",       0 },
        { "- 3",       0 },
        { "3.9",       3 },
        { "99999999999999999999", 1000000 },
        { "-99999999999999999999", -1000000 },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (SkinValueText::parseInt (c.text), c.value) << c.text;
}

TEST (SkinValueText, FlagsAndScales)
{
    for (const auto* yes : {"1", "true", "True", "yes", "  y"})
        EXPECT_TRUE (SkinValueText::parseBool (yes)) << yes;
    for (const auto* no : {"", "0", "false", "no", "on"})
        EXPECT_FALSE (SkinValueText::parseBool (no)) << no;

    // Halves go to the even neighbour.
    EXPECT_EQ (SkinValueText::scaled (10, 1.25f), 12);
    EXPECT_EQ (SkinValueText::scaled (14, 1.25f), 18);
    EXPECT_EQ (SkinValueText::scaled (10, 1.5f), 15);
    EXPECT_EQ (SkinValueText::scaled (-1, 1.5f), -2);
    EXPECT_EQ (SkinValueText::scaled (10, std::numeric_limits<float>::quiet_NaN()), 10);
    EXPECT_EQ (SkinValueText::scaled (10, -2.0f), 10);
}
