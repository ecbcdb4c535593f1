#include "EditorFixture.h"
#include "synth/RyxOscFiles.h"

namespace
{
class RyxEditorOscillatorsTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        editor = makeEditor();
        userFolder.getChildFile ("Imported").createDirectory();
    }

    static juce::File fileIn (const juce::File& folder, const juce::String& name, const juce::String& content)
    {
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        file.replaceWithText (content);
        return file;
    }

    /** Whether an alert was shown; closes it. */
    static bool closeAlert()
    {
        runMessageLoopFor (30);
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (alert == nullptr)
            return false;
        alert->exitModalState (0);
        runMessageLoopFor (30);
        return true;
    }

    const juce::String& sampler (int i) const { return processor->synth.samplerOscsFiles[(size_t) i]; }

    std::unique_ptr<RyxEditor> editor;
    const juce::File userFolder = RyxOscFiles::getUserSamplerOscFolder();
};
} // namespace

TEST_F (RyxEditorOscillatorsTest, ACopyReplacesASameNamedFileWholeOrNotAtAll)
{
    editor->setVisible (true);
    editor->addToDesktop (0);
    const auto downloads = roots.userRoot().getChildFile ("Downloads");
    const auto outside = fileIn (downloads, "loop.wav", "new take");
    const auto imported = userFolder.getChildFile ("Imported");
    const auto old = fileIn (imported, "loop.wav", "the user's own");

    editor->copyToUserFolderAndLoad (true, 0, outside, imported);
    EXPECT_EQ (old.loadFileAsString(), "new take");
    EXPECT_EQ (sampler (0), old.getFullPathName());
    EXPECT_EQ (imported.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "no temporary left";
    EXPECT_FALSE (closeAlert());

    // A target that cannot be replaced (a folder of that name) stays as it was, and says so.
    const auto blocked = fileIn (imported.getChildFile ("kick.wav"), "keep.txt", "kept");
    editor->copyToUserFolderAndLoad (true, 1, fileIn (downloads, "kick.wav", "x"), imported);
    EXPECT_EQ (blocked.loadFileAsString(), "kept");
    EXPECT_TRUE (closeAlert());
    EXPECT_EQ (imported.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary left";
    editor->removeFromDesktop();
}

TEST_F (RyxEditorOscillatorsTest, OnlyAnAudioFileGoesOnlyIntoAnExistingFolderOfTheUserFolder)
{
    editor->setVisible (true);
    editor->addToDesktop (0);
    const auto downloads = roots.userRoot().getChildFile ("Downloads");
    const auto outside = fileIn (downloads, "pad.WAV", "RIFF");
    // clang-format off
    const struct { juce::File file, folder; bool copied; } cases[] = {
        { outside, userFolder.getChildFile ("Imported"), true },
        { outside, userFolder, true },                                   // the user folder itself
        { outside, juce::File(), false },                                // no folder: never "/" + name
        { outside, userFolder.getChildFile ("Missing"), false },         // not created on the way
        { outside, roots.userRoot().getChildFile ("Downloads"), false }, // outside the user folder
        { fileIn (downloads, "notes.txt", "text"), userFolder, false },  // not audio
        { downloads, userFolder, false },                                // a folder
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName() + " into " + c.folder.getFullPathName());
        const auto target = c.folder.getChildFile (c.file.getFileName());
        target.deleteRecursively();
        editor->copyToUserFolderAndLoad (true, 2, c.file, c.folder);
        EXPECT_EQ (target.existsAsFile(), c.copied);
        EXPECT_EQ (closeAlert(), !c.copied);
    }
    editor->removeFromDesktop();
}

TEST_F (RyxEditorOscillatorsTest, ASampleInsideTheUserFolderInAnyCaseLoadsWhereItLies)
{
    const auto deep = fileIn (userFolder.getChildFile ("Drums/Kicks"), "808.wav", "RIFF");
    const auto otherCase = juce::File (deep.getFullPathName().replace ("Sampler Osc", "sampler osc"));
    ASSERT_TRUE (otherCase.getParentDirectory().getParentDirectory().getParentDirectory().createDirectory());
    const auto caseFile = fileIn (otherCase.getParentDirectory(), "808.wav", "RIFF");

    for (const auto& file : {deep, caseFile})
    {
        editor->importSamplerFile (1, file);
        EXPECT_EQ (sampler (1), file.getFullPathName());
        EXPECT_FALSE (editor->samplerCopyPopup.isVisible());
    }
    editor->importSamplerFile (1, fileIn (roots.userRoot(), "readme.txt", "text"));
    EXPECT_FALSE (editor->samplerCopyPopup.isVisible()) << "not audio: no import";
}
