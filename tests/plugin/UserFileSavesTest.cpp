/*
 * Checks three saves a musician can ask for: an arpeggiator preset, a chord preset, and copying a
 * sampler file into the user folder. Each entry pairs a save call with the folder to lock and the
 * file it should produce. With write permission removed and an unprivileged scope active, each
 * result must report noPermission for its target, and no file may appear. After mode 0755 is
 * restored, the same call must succeed and create the file.
 */
#include "arp/ArpPresetFiles.h"
#include "chords/CMDProcessor.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/TempDataRoots.h"
#include "support/WriteFailures.h"
#include "synth/RyxOscFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

// Every save the musician asks for of the processor's parts, into a folder they may not write:
// each says why and leaves what was there, and each works once the folder may be written.
TEST (UserFileSaves, EachSaveIntoAFolderWithoutWritePermissionSaysWhyAndChangesNothing)
{
    TempDataRoots roots;
    RyxAudioProcessor processor;
    auto& synth = processor.synth;
    // The sample lives outside every user folder and holds only four bytes; the copy just needs a
    // file to exist at that path.
    const auto outside = roots.folder().getChildFile ("Downloads/kick_C3.wav");
    ASSERT_TRUE (outside.getParentDirectory().createDirectory());
    ASSERT_TRUE (outside.replaceWithText ("RIFF"));
    const auto imported =
        RyxOscFiles::getUserSamplerOscFolder().getChildFile (RyxOscFiles::importedFolderName);
    const auto presets = roots.folder().getChildFile ("Presets");

    // clang-format off
    const struct { const char* what; juce::File folder; juce::File target; std::function<UserFileWriter::Result()> save; } saves[] = {
        {"an arpeggiator preset", presets, presets.getChildFile ("Run.xml"),
         [&] { return ArpPresetFiles::save (*processor.arp, presets.getChildFile ("Run.xml")); }},
        {"a chord preset", presets, presets.getChildFile ("Chords.xml"),
         [&] { return processor.cmd->savePresetFile (presets.getChildFile ("Chords.xml")); }},
        {"a sample copied into the user folder", imported, imported.getChildFile ("kick_C3.wav"),
         [&] { return synth.copyOscFileToUserFolder (4); }},
    };
    // clang-format on
    synth.samplerOscsFiles[1] = outside.getFullPathName();
    for (const auto& s : saves)
    {
        SCOPED_TRACE (s.what);
        ASSERT_TRUE (WriteFailures::makeReadOnly (s.folder));
        UserFileWriter::Result result;
        {
            // The scope wraps only the save, so makeReadOnly and the later chmod run with the
            // test's own rights.
            const WriteFailures::UnprivilegedAccess normalUser;
            result = s.save();
        }
        EXPECT_EQ (result.failure, UserFileWriter::Failure::noPermission);
        EXPECT_EQ (result.file, s.target);
        EXPECT_TRUE (result.describe().startsWith (s.target.getFullPathName()));
        EXPECT_FALSE (s.target.exists());
        // Checked after every failed save, so the two successful preset saves are also shown to
        // leave slot 1 alone.
        EXPECT_EQ (synth.samplerOscsFiles[1], outside.getFullPathName())
            << "a failed copy keeps the slot's file";

        ASSERT_EQ (::chmod (s.folder.getFullPathName().toRawUTF8(), 0755), 0);
        EXPECT_TRUE (s.save());
        EXPECT_TRUE (s.target.existsAsFile());
    }
    // Only the copy that succeeds in the last iteration moves slot 1 to the imported file.
    EXPECT_EQ (synth.samplerOscsFiles[1], imported.getChildFile ("kick_C3.wav").getFullPathName());
}
