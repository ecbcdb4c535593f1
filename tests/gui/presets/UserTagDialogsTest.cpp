/*
 * Tests the two user-tag dialogs by clicking their public buttons and pumping the message loop
 * between steps. The add dialog enables OK for any non-empty text, blanks included, and ignores
 * Return. On cancel it broadcasts one change, empties its editor and disables OK again. The
 * removal question holds the answer of its most recent click.
 */
#include "gui/presets/ConfirmRemoveUserTag.h"
#include "gui/presets/RyxAddUserTagComp.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// Counts change broadcasts, to show that Return sends none and cancel sends exactly one.
struct Changes : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST (UserTagDialogs, AddingNeedsATextAndCancelEmptiesIt)
{
    RyxAddUserTagComp dialog;
    Changes changes;
    dialog.addChangeListener (&changes);
    dialog.setBounds (0, 0, 200, 100);
    dialog.nameEditor.setBounds (10, 10, 150, 20);
    EXPECT_FALSE (dialog.okButton.isEnabled());

    // clang-format off
    const struct { const char* text; bool ok; } cases[] = {
        { "mine", true }, { "", false }, { "  ", true }, // blanks count as text
    };
    // clang-format on
    for (const auto& c : cases)
    {
        dialog.nameEditor.setText (c.text, true);
        runMessageLoopFor (10); // the editor reports changes asynchronously
        EXPECT_EQ (dialog.okButton.isEnabled(), c.ok) << "'" << c.text << "'";
    }

    // Return neither confirms nor closes.
    dialog.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runMessageLoopFor (20);
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (dialog.nameEditor.getText(), "  ");

    dialog.cancelButton.triggerClick();
    runMessageLoopFor (20);
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (dialog.nameEditor.getText().isEmpty());
    EXPECT_FALSE (dialog.okButton.isEnabled());
    // changes is destroyed before dialog, so it is unregistered first.
    dialog.removeChangeListener (&changes);
}

TEST (UserTagDialogs, TheRemovalQuestionRemembersTheLastAnswer)
{
    ConfirmRemoveUserTag dialog;
    // Nothing is confirmed before the first answer.
    EXPECT_FALSE (dialog.isConfirmed());
    dialog.okButton.triggerClick();
    runMessageLoopFor (20);
    EXPECT_TRUE (dialog.isConfirmed());
    dialog.cancelButton.triggerClick();
    runMessageLoopFor (20);
    EXPECT_FALSE (dialog.isConfirmed());
}
