#include "presets/OnePreset.h"
#include "presets/PresetTestFiles.h"

#include <gtest/gtest.h>

// A name so long that the temporary file written beside it cannot be created: the write fails
// even for a user who may write everywhere.
TEST (OnePresetWriteFailure, AFailedWriteKeepsTheFileAndTheOldValue)
{
    PresetTestFiles files;
    const auto written = files.write ("User/A/Short.SndPr", {{"rating", "3"}, {"genres", "Pop"}});
    const auto file = written.getSiblingFile (juce::String::repeatedString ("n", 245) + ".SndPr");
    ASSERT_TRUE (written.moveFileTo (file));
    const auto before = file.loadFileAsString();

    OnePreset preset (file, files.root);
    ASSERT_EQ (preset.rating, 3);
    preset.setRating (5);
    preset.setGenres ({"Rock"});
    preset.setCategory ("Pad");

    EXPECT_EQ (preset.rating, 3);
    EXPECT_EQ (preset.genres, juce::StringArray ("Pop"));
    EXPECT_TRUE (preset.categories.isEmpty());
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}
