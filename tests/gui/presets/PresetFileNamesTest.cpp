/*
 * Checks two naming helpers against a throwaway data folder. saveTarget turns a typed name into a
 * file inside the presets folder: it drops characters such as slashes, colons and question marks,
 * keeps every dot as part of the name, and appends the given extension. A typed name that reduces
 * to nothing usable gives an empty File. freeTarget picks a file name in a folder that no existing
 * file already has.
 */
#include "gui/presets/PresetFileNames.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

TEST (PresetFileNames, TargetsStayInsideTheFolder)
{
    TempDataRoots roots;
    const auto folder = roots.folder().getChildFile ("User Presets");
    // clang-format off
    const struct { const char* typed; const char* file; } cases[] = {
        { "Bass.old",   "Bass.old.SndPr" },
        { "Pad",        "Pad.SndPr" },
        { "a/b:c?",     "abc.SndPr" },
        { "Pad v1.2",   "Pad v1.2.SndPr" }, // what follows a dot is the name's, not an extension
        { "Pad v1.3",   "Pad v1.3.SndPr" },
        { "",           "" },
        { ".",          "" },
        { "..",         "" },
        { " . .",       "" },
        { "/..",        "" },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto target = PresetFileNames::saveTarget (folder, c.typed, ".SndPr");
        // An empty expected file marks a name that must be refused: the target is the default
        // File, and isUsable also rejects what legalName makes of the same text, so both helpers
        // agree.
        if (juce::String (c.file).isEmpty())
        {
            EXPECT_EQ (target, juce::File());
            EXPECT_FALSE (PresetFileNames::isUsable (PresetFileNames::legalName (c.typed)));
        }
        else
        {
            EXPECT_EQ (target, folder.getChildFile (c.file));
        }
    }
}

TEST (PresetFileNames, AFreeNameNeverReplacesAFile)
{
    TempDataRoots roots;
    const auto folder = roots.folder();
    EXPECT_EQ (PresetFileNames::freeTarget (folder, "Bass.SndPr"), folder.getChildFile ("Bass.SndPr"));
    folder.getChildFile ("Bass.SndPr").replaceWithText ("a");
    // Once "Bass.SndPr" exists, " (2)" goes in before the extension; with that taken too, the
    // count moves on to " (3)", so an existing file is never chosen.
    EXPECT_EQ (PresetFileNames::freeTarget (folder, "Bass.SndPr"), folder.getChildFile ("Bass (2).SndPr"));
    folder.getChildFile ("Bass (2).SndPr").replaceWithText ("b");
    EXPECT_EQ (PresetFileNames::freeTarget (folder, "Bass.SndPr"), folder.getChildFile ("Bass (3).SndPr"));
}
