/*
 * Checks FileNameMatching's two path tests against one folder. samePath accepts only the folder
 * itself, in any letter case. isInside accepts only files below it, in any case; it rejects a
 * sibling whose name merely begins with the folder's name, the parent folder and a file with no
 * path.
 */
#include "platform/FileNameMatching.h"

#include <gtest/gtest.h>

TEST (FileNameMatchingTest, SamePathAndInsideIgnoreCaseButNotNameBoundaries)
{
    const juce::File folder ("/data/Waves/Main Osc");
    // clang-format off
    const struct { const char* path; bool same, inside; } cases[] = {
        { "/data/Waves/Main Osc",               true,  false },
        { "/DATA/waves/main osc",               true,  false },
        { "/data/waves/main osc/Analog/Saw.wav", false, true },
        { "/data/Waves/Main Osc/Saw.wav",       false, true },
        { "/data/Waves/Main Oscillators/a.wav", false, false },
        { "/data/Waves",                        false, false },
        { "",                                   false, false },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // An empty row becomes a default File, so both tests also meet a file with no path.
        const auto file = juce::String (c.path).isEmpty() ? juce::File() : juce::File (c.path);
        EXPECT_EQ (FileNameMatching::samePath (file, folder), c.same) << c.path;
        EXPECT_EQ (FileNameMatching::isInside (file, folder), c.inside) << c.path;
    }
    // A default File as the folder contains nothing, while the root folder contains any absolute
    // path.
    EXPECT_FALSE (FileNameMatching::isInside (juce::File ("/a/b.wav"), juce::File()));
    EXPECT_TRUE (FileNameMatching::isInside (juce::File ("/a/b.wav"), juce::File ("/")));
}
