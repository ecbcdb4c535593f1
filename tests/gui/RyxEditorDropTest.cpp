/*
 * These tests cover file drops on RyxEditor: which dragged lists it accepts, how the sampler drag
 * window appears and lights up, where a drop loads, and how a file from outside the user sampler
 * folder goes through a copy popup. Each test builds an editor in SetUp and runs the message loop
 * until the first mod-envelope button is toggled on. The later lookups of panels and buttons rely
 * on that. The test files hold only the text RIFF, and each sampler's loaded path is read back
 * from the processor.
 */
#include "EditorFixture.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "synth/RyxOscFiles.h"

namespace
{
class RyxEditorDropTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        editor = makeEditor();
        runMessageLoopUntil ([&] { return editor->modEnvButtons[0]->getToggleState(); });
    }

    juce::File fileIn (const juce::File& folder, const juce::String& name)
    {
        // The folder may not exist yet in the fresh data roots. Without it, the write has nowhere
        // to go.
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        file.replaceWithText ("RIFF");
        return file;
    }

    juce::Point<int> samplerCentre() const { return editor->samplerOscPanels[0]->getBounds().getCentre(); }
    const juce::String& sampler (int i) const { return processor->synth.samplerOscsFiles[(size_t) i]; }

    std::unique_ptr<RyxEditor> editor;
};
} // namespace

TEST_F (RyxEditorDropTest, OnlyAudioFilesFirstInTheListAreAccepted)
{
    const auto outside = roots.userRoot();
    const auto wav = fileIn (outside, "x.WAV").getFullPathName();
    const auto flac = fileIn (outside, "x.flac").getFullPathName();
    const auto folder = outside.getChildFile ("kit.wav");
    folder.createDirectory();

    // clang-format off
    const std::pair<juce::StringArray, bool> cases[] = {
        { { wav }, true },
        { { fileIn (outside, "y.aiff").getFullPathName(), flac }, true },
        { { flac, wav }, false },
        { { folder.getFullPathName(), wav }, false },
        { {}, false },
        { { "relative.wav" }, false },
    };
    // clang-format on
    for (const auto& [files, accepted] : cases)
        EXPECT_EQ (editor->isInterestedInFileDrag (files), accepted) << files.joinIntoString (",");
}

TEST_F (RyxEditorDropTest, TheWindowLightsUnderThePointerAndADropLoadsTheFirstFile)
{
    auto& window = editor->samplerDragWindow;
    const auto inside = window.getBounds().getCentre();
    const auto first = fileIn (RyxOscFiles::getUserSamplerOscFolder(), "first.wav");
    const auto second = fileIn (RyxOscFiles::getUserSamplerOscFolder(), "second.wav");
    const juce::StringArray files{first.getFullPathName(), second.getFullPathName()};

    // Entering at (1, 1), away from the window, shows it but leaves it unlit. Because it takes no
    // clicks, it cannot steal mouse events from the panels below.
    editor->fileDragEnter (files, 1, 1);
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (window.highlighted);
    bool takesClicks = true, childrenTakeClicks = true;
    window.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);
    editor->fileDragMove (files, inside.x, inside.y);
    EXPECT_TRUE (window.highlighted);
    // The window must lie above the sampler panels in child order to be seen over them.
    EXPECT_GT (editor->getIndexOfChildComponent (&window),
               editor->getIndexOfChildComponent (editor->samplerOscPanels[2]));

    // Over the wavetable area nothing loads.
    const auto wavetable = editor->wavetableOscPanels[0]->getBounds().getCentre();
    editor->filesDropped (files, wavetable.x, wavetable.y);
    EXPECT_FALSE (window.isVisible());
    // A drop outside the sampler area still hides the window but must not load into sampler 0.
    EXPECT_TRUE (sampler (0).isEmpty() || sampler (0) != first.getFullPathName());

    // On the sampler with page 2 shown: only the first file, only into sampler 2.
    editor->samplerOscButtons[1]->triggerClick();
    runMessageLoopUntil ([&] { return editor->samplerOscPanels[1]->isVisible(); });
    editor->fileDragEnter (files, inside.x, inside.y);
    editor->filesDropped (files, samplerCentre().x, samplerCentre().y);
    EXPECT_EQ (sampler (1), first.getFullPathName());
    EXPECT_NE (sampler (0), first.getFullPathName());
    EXPECT_NE (sampler (2), first.getFullPathName());
    EXPECT_FALSE (window.isVisible());
}

TEST_F (RyxEditorDropTest, AFileFromElsewhereIsCopiedOnlyWhenConfirmed)
{
    auto& popup = editor->samplerCopyPopup;
    const auto outside = fileIn (roots.userRoot().getChildFile ("Downloads"), "loop.wav");
    const auto userFolder = RyxOscFiles::getUserSamplerOscFolder();
    const auto imported = userFolder.getChildFile ("Imported");
    imported.createDirectory();

    // The file lies outside the user sampler folder, so the editor asks first. The popup records
    // sampler index 2 and the file.
    editor->importSamplerFile (2, outside);
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.oscillatorIndex, 2);
    EXPECT_EQ (popup.fileToCopy, outside);
    // The popup fills its folder list asynchronously. The assertion stops the test if no folder is
    // ever selected.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return popup.folderComboBox.getSelectedId() > 0; }));

    popup.buttonClicked (&popup.cancelButton);
    runMessageLoopUntil ([&] { return !popup.isVisible(); });
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (imported.getChildFile ("loop.wav").exists());

    editor->importSamplerFile (2, outside);
    // Confirming copies the file into Imported, the subfolder made above, and loads the copy's
    // path rather than the original's.
    popup.buttonClicked (&popup.okButton);
    runMessageLoopUntil ([&] { return !popup.isVisible(); });
    const auto copy = imported.getChildFile ("loop.wav");
    EXPECT_TRUE (copy.existsAsFile());
    EXPECT_EQ (sampler (2), copy.getFullPathName());

    // A failed copy says so in an alert that does not block; a target outside the user folder
    // is not written to.
    editor->setVisible (true);
    // The editor goes on the desktop for the alert cases and is taken off at the end.
    editor->addToDesktop (0);
    const auto elsewhere = roots.userRoot().getChildFile ("elsewhere");
    elsewhere.createDirectory();
    for (const auto& [file, folder] :
         {std::pair (outside, elsewhere), std::pair (roots.userRoot().getChildFile ("gone.wav"), userFolder)})
    {
        // There are two failing cases: a target folder outside the user folder, and a source file
        // that does not exist.
        editor->copyToUserFolderAndLoad (true, 0, file, folder);
        // The alert is expected to appear through the message loop, not to block this call, so the
        // loop runs for a while before looking for it.
        runMessageLoopFor (50);
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Error!");
        // Closing the alert and running the loop again clears it before the next case looks for a
        // new one.
        alert->exitModalState (0);
        runMessageLoopFor (30);
    }
    EXPECT_FALSE (elsewhere.getChildFile ("loop.wav").exists());
    editor->removeFromDesktop();
}
