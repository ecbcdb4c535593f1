/*
 * With the preset's folder read-only and the edits run unprivileged, setRating, setGenres and
 * setCategory each fail and record noPermission in lastWrite. The record's values and the file's
 * bytes stay as they were, and no temporary file is left beside the preset. Once mode 0755 is
 * restored, the same setRating succeeds.
 */
#include "presets/OnePreset.h"
#include "presets/PresetTestFiles.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// A folder this user may not write: the tag edits rewrite the header through a temporary file
// beside the preset, which cannot be made there.
TEST (OnePresetWriteFailure, AFailedWriteKeepsTheFileAndTheOldValueAndSaysWhy)
{
    PresetTestFiles files;
    const auto file = files.write ("User/A/Short.SndPr", {{"rating", "3"}, {"genres", "Pop"}});
    const auto before = file.loadFileAsString();
    ASSERT_TRUE (WriteFailures::makeReadOnly (file.getParentDirectory()));

    OnePreset preset (file, files.root);
    ASSERT_EQ (preset.rating, 3);
    {
        const WriteFailures::UnprivilegedAccess normalUser;
        preset.setRating (5);
        EXPECT_EQ (preset.lastWrite.failure, UserFileWriter::Failure::noPermission);
        preset.setGenres ({"Rock"});
        preset.setCategory ("Pad");
    }
    // lastWrite reflects the last of the three setters and still names the preset file.
    EXPECT_EQ (preset.lastWrite.file, file);
    EXPECT_EQ (preset.lastWrite.failure, UserFileWriter::Failure::noPermission);

    EXPECT_EQ (preset.rating, 3);
    EXPECT_EQ (preset.genres, juce::StringArray ("Pop"));
    EXPECT_TRUE (preset.categories.isEmpty());
    EXPECT_EQ (file.loadFileAsString(), before);
    // Exactly one file in the folder means no temporary file was left behind.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    ::chmod (file.getParentDirectory().getFullPathName().toRawUTF8(), 0755);
    preset.setRating (5);
    // A successful write makes lastWrite test true.
    EXPECT_TRUE (preset.lastWrite);
    EXPECT_EQ (preset.rating, 5);
}
