/*
 * Tests how the editor imports sampler and wavetable files, what its oscillator context menu
 * contains, how the FM filter entry sets its parameter, and how the file chooser and copy pop-up
 * flow behaves. Each test gets a fresh editor and an "Imported" subfolder in the user sampler
 * folder. copyToUserFolderAndLoad reports a failure through a modal alert, which closeAlert
 * detects and dismisses by running the message loop. The chooseFile and showWarning hooks are
 * swapped for lambdas that store the request and the answer callback, so a test can later answer
 * the way a user would.
 */
#include "EditorFixture.h"
#include "synth/RyxOscFiles.h"

namespace
{
class RyxEditorOscillatorsTest : public EditorFixture
{
protected:
    // The "Imported" folder is created before each test because a copy never creates its target
    // folder on the way (see the "Missing" case below).
    void SetUp() override
    {
        editor = makeEditor();
        userFolder.getChildFile ("Imported").createDirectory();
    }

    // createDirectory also makes missing parents, and replaceWithText overwrites any existing
    // file, so one call can set up either a new file or a clash with an existing one.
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
        // The 30 ms loop gives an alert launched asynchronously time to become the modal component
        // before it is looked up.
        runMessageLoopFor (30);
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (alert == nullptr)
            return false;
        // The second loop lets the dismissal finish, so a later closeAlert does not find the same
        // window again.
        alert->exitModalState (0);
        runMessageLoopFor (30);
        return true;
    }

    // Reads the path the synth holds for sampler slot i; an empty string means nothing is loaded.
    const juce::String& sampler (int i) const { return processor->synth.samplerOscsFiles[(size_t) i]; }

    std::unique_ptr<RyxEditor> editor;
    const juce::File userFolder = RyxOscFiles::getUserSamplerOscFolder();
};
} // namespace

// Covers a successful replace of a same-named file and a blocked replace: the target must end up
// fully new or fully untouched, with no leftover temporary either way.
TEST_F (RyxEditorOscillatorsTest, ACopyReplacesASameNamedFileWholeOrNotAtAll)
{
    editor->setVisible (true);
    editor->addToDesktop (0);
    const auto downloads = roots.userRoot().getChildFile ("Downloads");
    const auto outside = fileIn (downloads, "loop.wav", "new take");
    const auto imported = userFolder.getChildFile ("Imported");
    const auto old = fileIn (imported, "loop.wav", "the user's own");

    // Both files are named loop.wav, so the copy must replace the existing file; slot 0 then loads
    // the path inside Imported, not the one in Downloads.
    editor->copyToUserFolderAndLoad (true, 0, outside, imported);
    EXPECT_EQ (old.loadFileAsString(), "new take");
    EXPECT_EQ (sampler (0), old.getFullPathName());
    // A temporary file left behind would make this count 2.
    EXPECT_EQ (imported.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "no temporary left";
    // A successful copy shows no alert.
    EXPECT_FALSE (closeAlert());

    // A target that cannot be replaced (a folder of that name) stays as it was, and says so.
    const auto blocked = fileIn (imported.getChildFile ("kick.wav"), "keep.txt", "kept");
    editor->copyToUserFolderAndLoad (true, 1, fileIn (downloads, "kick.wav", "x"), imported);
    EXPECT_EQ (blocked.loadFileAsString(), "kept");
    EXPECT_TRUE (closeAlert());
    // findFiles skips the kick.wav directory, so the only file counted is loop.wav from the first
    // step.
    EXPECT_EQ (imported.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary left";
    editor->removeFromDesktop();
}

// Each case deletes its target first, so a copy left by an earlier case cannot pass for a new one;
// an alert must appear exactly when nothing was copied.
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
        // The expected target is the folder's child with the source's name, including the
        // upper-case extension of pad.WAV.
        const auto target = c.folder.getChildFile (c.file.getFileName());
        target.deleteRecursively();
        editor->copyToUserFolderAndLoad (true, 2, c.file, c.folder);
        EXPECT_EQ (target.existsAsFile(), c.copied);
        EXPECT_EQ (closeAlert(), !c.copied);
    }
    editor->removeFromDesktop();
}

// A file already anywhere under the user folder loads at its own path and opens no copy pop-up,
// even when the folder is reached through a different letter case.
TEST_F (RyxEditorOscillatorsTest, ASampleInsideTheUserFolderInAnyCaseLoadsWhereItLies)
{
    const auto deep = fileIn (userFolder.getChildFile ("Drums/Kicks"), "808.wav", "RIFF");
    // The same path with the user folder's "Sampler Osc" in lower case; loading it in place
    // requires the inside-the-folder check to ignore case.
    const auto otherCase = juce::File (deep.getFullPathName().replace ("Sampler Osc", "sampler osc"));
    // Three levels up from Drums/Kicks/808.wav is the lower-case user folder itself; on a
    // case-insensitive file system this is the same folder that already exists.
    ASSERT_TRUE (otherCase.getParentDirectory().getParentDirectory().getParentDirectory().createDirectory());
    const auto caseFile = fileIn (otherCase.getParentDirectory(), "808.wav", "RIFF");

    for (const auto& file : {deep, caseFile})
    {
        editor->importSamplerFile (1, file);
        EXPECT_EQ (sampler (1), file.getFullPathName());
        EXPECT_FALSE (editor->samplerCopyPopup.isVisible());
    }
    // A text file neither loads nor opens the pop-up.
    editor->importSamplerFile (1, fileIn (roots.userRoot(), "readme.txt", "text"));
    EXPECT_FALSE (editor->samplerCopyPopup.isVisible()) << "not audio: no import";
}

// Flattens each menu into its top-level item texts, marking disabled ones " (off)"; a submenu only
// records whether it is "FM Filter". The "Copy to" entry for the menu's own oscillator is
// disabled, sampler menus number their targets 4 to 6, and only wavetables 0 and 1 get the FM
// Filter submenu.
TEST_F (RyxEditorOscillatorsTest, TheOscillatorMenusAsData)
{
    // clang-format off
    const struct { int index; bool sampler; const char* items; bool fmFilter; } cases[] = {
        {0, false, "Copy to 1 (off)|Copy to 2|Copy to 3|Reset|Import Sample", true},
        {1, false, "Copy to 1|Copy to 2 (off)|Copy to 3|Reset|Import Sample", true},
        {2, false, "Copy to 1|Copy to 2|Copy to 3 (off)|Reset|Import Sample", false},
        {1, true,  "Copy to 4|Copy to 5 (off)|Copy to 6|Remove sample|Import Sample", false},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const auto menu = editor->buildOscillatorMenu (c.index, c.sampler);
        juce::StringArray items;
        bool fmFilter = false;
        // The iterator is not recursive here, so items inside the FM Filter submenu are not added
        // to items.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
                fmFilter = item.text == "FM Filter";
            else
                items.add (item.text + (item.isEnabled ? "" : " (off)"));
        }
        EXPECT_EQ (items.joinIntoString ("|"), c.items) << c.index << c.sampler;
        EXPECT_EQ (fmFilter, c.fmFilter) << c.index << c.sampler;
    }
}

TEST_F (RyxEditorOscillatorsTest, TheFmFilterIsSetInOneGestureAndOnlyForTheFirstTwoOscillators)
{
    // Counts value changes and logs "(" when a gesture starts and ")" when it ends; "()" with one
    // change means a single set wrapped in one begin/end gesture.
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { log += starting ? "(" : ")"; }
        int changes = 0;
        juce::String log;
    } gestures;
    auto* filter = processor->oscParameters[1].fmFilter;
    // The listener is attached through the AudioProcessorParameter base reference.
    auto& hostSide = static_cast<juce::AudioProcessorParameter&> (*filter);
    hostSide.addListener (&gestures);
    // For wavetable 1, result 1003 leaves the filter at integer value 2.
    editor->oscillatorMenuResult (1003, 1, false);
    EXPECT_EQ (filter->getIntValue(), 2);
    EXPECT_EQ (gestures.log, "()");
    EXPECT_EQ (gestures.changes, 1);
    hostSide.removeListener (&gestures);

    // The second iterator argument searches submenus too, so this returns the first ticked item
    // anywhere in the menu, or an empty string if none is ticked.
    const auto ticked = [&] {
        const auto menu = editor->buildOscillatorMenu (1, false);
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().isTicked)
                return it.getItem().text;
        return juce::String();
    };
    // Integer value 2 is shown as the ticked "2.5k" entry.
    EXPECT_EQ (ticked(), "2.5k");

    auto* third = processor->oscParameters[2].fmFilter;
    const auto before = third->getValue();
    // The same result for wavetable 2, for a sampler and with index -1 must all leave the third
    // oscillator's filter as it was.
    editor->oscillatorMenuResult (1002, 2, false);
    editor->oscillatorMenuResult (1002, 0, true);
    editor->oscillatorMenuResult (1, -1, false); // a menu button with no tab on
    EXPECT_EQ (third->getValue(), before);
}

TEST_F (RyxEditorOscillatorsTest, AnImportedFileLoadsWhereItLiesOrIsCopiedThroughThePopUpAndCancelDoesNothing)
{
    // Each request is stored, and only the latest answer callback is kept; calling answer plays
    // the user's choice.
    std::vector<RyxEditor::FileRequest> requests;
    RyxEditor::FileAnswer answer;
    editor->chooseFile = [&] (const RyxEditor::FileRequest& request, RyxEditor::FileAnswer a) {
        requests.push_back (request);
        answer = std::move (a);
    };
    juce::StringArray warnings;
    editor->showWarning = [&] (const juce::String& title, const juce::String& text) {
        warnings.add (title + text);
    };
    auto& synth = processor->synth;
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto tables = RyxOscFiles::getUserMainOscFolder();
    tables.getChildFile ("Imported").createDirectory();
    const auto own = fileIn (tables.getChildFile ("Mine"), "Own.wav", "RIFF");
    const auto outside = fileIn (roots.userRoot().getChildFile ("Downloads"), "Grit.WAV", "RIFF");
    auto& popup = editor->wavetableCopyPopup;

    // Cancelled: nothing loads, no pop-up, and the chooser keeps its folder.
    const auto before = synth.mainOscsFiles[1];
    editor->oscillatorMenuResult (5, 1, false);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, "Import Wavetable...");
    EXPECT_EQ (requests[0].startFolder, documents);
    EXPECT_TRUE (requests[0].patterns.contains ("*.wav") && requests[0].patterns.contains ("*.WAV"));
    // folder false means the chooser picks files, not folders.
    EXPECT_FALSE (requests[0].folder);
    // An empty File answer is treated as a cancel.
    answer ({});
    EXPECT_EQ (synth.mainOscsFiles[1], before);
    EXPECT_FALSE (popup.isVisible());

    // A table inside the user folder loads where it lies.
    editor->oscillatorMenuResult (5, 1, false);
    EXPECT_EQ (requests[1].startFolder, documents) << "kept after the cancel";
    answer (own);
    EXPECT_EQ (synth.mainOscsFiles[1], own.getFullPathName());
    EXPECT_FALSE (popup.isVisible());

    // One from elsewhere waits for the pop-up; OK copies it and loads the copy.
    editor->oscillatorMenuResult (5, 2, false);
    // After a pick, the next wavetable chooser starts in the folder of the chosen file.
    EXPECT_EQ (requests[2].startFolder, own.getParentDirectory()) << "follows the chosen file";
    answer (outside);
    EXPECT_TRUE (popup.isVisible());
    // The outside file is not loaded until the pop-up is confirmed.
    EXPECT_NE (synth.mainOscsFiles[2], outside.getFullPathName());
    // The pop-up's folder list fills asynchronously, so the test waits until "Imported" is shown
    // before pressing OK.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return popup.folderComboBox.getText() == "Imported"; }));
    popup.buttonClicked (&popup.okButton);
    const auto copy = tables.getChildFile ("Imported/Grit.WAV");
    // The load after OK lands through the message loop, hence the wait.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return synth.mainOscsFiles[2] == copy.getFullPathName(); }));
    EXPECT_EQ (copy.loadFileAsString(), "RIFF");
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (warnings.isEmpty());

    // The sample chooser has its own folder; Cancel in the pop-up copies and loads nothing.
    editor->oscillatorMenuResult (5, 0, true);
    EXPECT_EQ (requests[3].title, "Import Sample...");
    // The sampler chooser still starts in documents even though the wavetable chooser moved, so
    // each chooser keeps its own start folder.
    EXPECT_EQ (requests[3].startFolder, documents);
    answer (outside);
    auto& samplerPopup = editor->samplerCopyPopup;
    ASSERT_TRUE (samplerPopup.isVisible());
    samplerPopup.buttonClicked (&samplerPopup.cancelButton);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !samplerPopup.isVisible(); }));
    EXPECT_TRUE (sampler (0).isEmpty());
    EXPECT_FALSE (userFolder.getChildFile ("Imported/Grit.WAV").exists());

    // OK with no folder chosen tells of the failure through the warning.
    editor->importSamplerFile (0, outside);
    // Id 0 clears the combo box selection without a change callback, so OK has no target folder.
    samplerPopup.folderComboBox.setSelectedId (0, juce::dontSendNotification);
    samplerPopup.buttonClicked (&samplerPopup.okButton);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !warnings.isEmpty(); }));
    // The hook joins title and text, so the title "Error!" and text "Failed to copy file" arrive
    // as one string.
    EXPECT_EQ (warnings[0], "Error!Failed to copy file");
    EXPECT_TRUE (sampler (0).isEmpty());
}

// Two chooser answers are collected, then the editor is destroyed before either is answered; the
// late answers must change neither the sampler slot nor the stored setting.
TEST_F (RyxEditorOscillatorsTest, AChooserAnswerAfterTheEditorIsGoneDoesNothing)
{
    std::vector<RyxEditor::FileAnswer> answers;
    editor->chooseFile = [&] (const RyxEditor::FileRequest&, RyxEditor::FileAnswer a) {
        answers.push_back (std::move (a));
    };
    editor->oscillatorMenuResult (5, 0, true);
    // Opening the folder chooser for an additional sampler folder goes through the same chooseFile
    // hook, giving the second stored answer.
    editor->chooseAdditionalFolder (true);
    ASSERT_EQ (answers.size(), 2u);
    editor.reset();

    const auto inside = fileIn (userFolder.getChildFile ("Drums"), "Kick.wav", "RIFF");
    answers[0](inside);
    answers[1](userFolder);
    EXPECT_TRUE (sampler (0).isEmpty());
    EXPECT_TRUE (settings().getValue ("additionalSamplerFolders").isEmpty());
}
