/*
 * Checks that an editor detaches everything it attached to the processor. Listener counts on the
 * skin, settings file, macros, MIDI learn and both wheels are taken before, while the editor is
 * open, and after twenty open, show and close cycles. The processor is then exercised, so any
 * listener a destroyed editor left behind would be called. A second test checks that closing the
 * editor writes a pending settings change at once.
 */
#include "EditorFixture.h"
#include "gui/RyxSettingsComponent.h"
#include "support/ChangeListenerCount.h"

using RyxEditorTeardownTest = EditorFixture;

namespace
{
// One snapshot of the processor's listener counts, compared as a whole once the editors are gone.
struct ListenerCounts
{
    int skin, settings, macros, midiLearn, modWheel, pitchWheel;

    static ListenerCounts of (RyxAudioProcessor& p)
    {
        return {p.getNumSkinListeners(),          countChangeListeners (p.getSettingsFile()),
                p.macroManager.getNumListeners(), countChangeListeners (p.getMidiLearn()),
                p.modWheel->getNumListeners(),    p.pitchWheel->getNumListeners()};
    }

    bool operator== (const ListenerCounts& o) const
    {
        return skin == o.skin && settings == o.settings && macros == o.macros && midiLearn == o.midiLearn &&
               modWheel == o.modWheel && pitchWheel == o.pitchWheel;
    }
};
} // namespace

TEST_F (RyxEditorTeardownTest, OpeningAndClosingTwentyTimesLeavesNoListenerBehind)
{
    const auto before = ListenerCounts::of (*processor);
    for (int i = 0; i < 20; ++i)
    {
        auto editor = makeEditor();
        // Only the first editor's increments are checked; the final comparison covers the rest.
        if (i == 0)
        {
            const auto open = ListenerCounts::of (*processor);
            EXPECT_EQ (open.skin, before.skin + 2);
            EXPECT_EQ (open.settings, before.settings + 3); // the tables browser's column folders too
            EXPECT_EQ (open.macros, before.macros + 3); // the preset browser's macro strip too
            EXPECT_EQ (open.pitchWheel, before.pitchWheel + 1);
        }
        // Showing the editor and pumping messages means listeners attached once it is on screen
        // are also covered by the final comparison.
        editor->addToDesktop (0);
        editor->setVisible (true);
        runMessageLoopFor (5);
    }
    // All six counts must match, including the mod wheel and MIDI learn counts that were not
    // checked while the editor was open.
    EXPECT_TRUE (ListenerCounts::of (*processor) == before);

    // The processor lives on and still works without them.
    processor->setTheme ("Default");
    processor->macroManager.setMacroName (0, "After");
    settings().setValue ("noteOptim", true);
    // Pumping messages delivers the broadcasts these changes cause, which would reach any listener
    // a destroyed editor left attached.
    runMessageLoopFor (30);
}

TEST_F (RyxEditorTeardownTest, ADirtySettingsFileIsSavedWhenTheEditorCloses)
{
    const auto file = settings().getFile();
    auto editor = makeEditor();
    // The file is deleted so that its reappearance proves the save happened on close.
    file.deleteFile();
    settings().setValue ("noteOptim", true); // saved 10 ms later, unless the editor goes first
    ASSERT_TRUE (settings().needsToBeSaved());

    // Destroying the editor writes the dirty file at once instead of waiting for the delayed save.
    editor.reset();
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (settings().needsToBeSaved());

    // Nothing is left to write: the file is not written a second time.
    file.deleteFile();
    // 50 ms covers the delayed save; the file staying absent shows the close also cleared the
    // dirty state.
    runMessageLoopFor (50);
    EXPECT_FALSE (file.existsAsFile());
}
