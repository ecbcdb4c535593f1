// Presses on the editor's keyboard and on the chord memory's two keyboards, as the mouse sends
// them through the window: the key that sounds is the key drawn under the pointer.
#include "chords/CMDProcessor.h"
#include "gui/EditorFixture.h"
#include "gui/UiScaleSetting.h"
#include "gui/chords/CMDEditor.h"
#include "support/ComponentSnapshot.h"

#include <functional>

namespace KeyboardPressTest
{
/** The notes a keyboard state was told to play. */
struct NotesPlayed : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { notes.add (note); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    juce::Array<int> notes;
};

using KeyboardPresses = EditorFixture;

/** Presses just above and just below the drawn end of each black key of the first whole octave the
    keyboard shows; pressed (a point of the editor) gives the note that sounded, or -1. */
void pressAroundEachBlackKey (RyxEditor& editor, VireloKeyboardComponent& keys,
                              const std::function<int (juce::Point<int>)>& pressed)
{
    int c = 12 * ((keys.getLowestVisibleKey() + 11) / 12);
    while (c + 11 <= keys.getRangeEnd() && keys.getRectangleForKey (c).getX() < 0.0f)
        c += 12;
    ASSERT_LE (c + 11, keys.getRangeEnd());
    ASSERT_LE (keys.getRectangleForKey (c + 11).getRight(), (float) keys.getWidth());

    for (const int black : {1, 3, 6, 8, 10})
    {
        const int note = c + black;
        SCOPED_TRACE (juce::MidiMessage::getMidiNoteName (note, true, true, 4));
        const auto* image = keys.blackKeyImageFor (note);
        ASSERT_TRUE (image != nullptr && image->isValid());
        const int end = keys.blackKeyHeight (*image); // the first row below the drawn key
        ASSERT_GT (end, 1);
        ASSERT_LT (end + 1, keys.getHeight());

        // Near the key's left edge, well inside the white key beside it.
        const auto area = keys.getRectangleForKey (note);
        const int x = (int) area.getX() + 2;
        const int white = keys.getRectangleForKey (note - 1).getRight() > (float) x ? note - 1 : note + 1;

        EXPECT_EQ (pressed (editor.getLocalPoint (&keys, juce::Point<int> (x, end - 1))), note);
        EXPECT_EQ (pressed (editor.getLocalPoint (&keys, juce::Point<int> (x, end + 1))), white);
    }
}

TEST_F (KeyboardPresses, AtEveryScaleEachKeyboardPlaysTheKeyDrawnUnderThePointer)
{
    NotesPlayed editorNotes, rootNotes;
    processor->keyboardState.addListener (&editorNotes);
    processor->cmd->rootKeyboardState.addListener (&rootNotes);
    const auto lastPlayed = [] (NotesPlayed& played) {
        return [&played] (RyxEditor& e, juce::Point<int> at) {
            played.notes.clear();
            clickAt (e, at);
            return played.notes.size() == 1 ? played.notes[0] : -1;
        };
    };

    for (const int percent : {100, 150})
    {
        SCOPED_TRACE (juce::String (percent) + " %");
        settings().setValue (UiScaleSetting::key, percent);
        auto editor = makeEditor();
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_FLOAT_EQ (editor->uiScale, (float) percent / 100.0f);

        auto& keyboard = *editor->keyboard;
        ComponentSnapshot::save (keyboard, "keyboard-" + juce::String (percent));
        const auto playEditorKey = lastPlayed (editorNotes);
        pressAroundEachBlackKey (*editor, keyboard,
                                 [&] (juce::Point<int> at) { return playEditorKey (*editor, at); });

        // The chord memory's keyboards, in the view of both devices.
        editor->arpCmdCombo.buttonClicked (&editor->arpCmdCombo.showAllButton);
        ASSERT_NE (editor->cmdEditorPage, nullptr);
        auto& chords = *editor->cmdEditorPage;
        ASSERT_TRUE (chords.mappingKeyboard->isShowing());
        const auto playRootKey = lastPlayed (rootNotes);
        pressAroundEachBlackKey (*editor, *chords.rootKeyboard,
                                 [&] (juce::Point<int> at) { return playRootKey (*editor, at); });
        pressAroundEachBlackKey (*editor, *chords.mappingKeyboard, [&] (juce::Point<int> at) {
            // A press adds the key to the chord being edited.
            chords.mappingKeyboard->selectedNotes.clear();
            clickAt (*editor, at);
            const auto& chosen = chords.mappingKeyboard->selectedNotes;
            return chosen.size() == 1 ? chosen[0] : -1;
        });
        ComponentSnapshot::save (chords, "chord-keyboards-" + juce::String (percent), juce::Colours::black);
        editor->removeFromDesktop();
    }
    processor->keyboardState.removeListener (&editorNotes);
    processor->cmd->rootKeyboardState.removeListener (&rootNotes);
}
} // namespace KeyboardPressTest
