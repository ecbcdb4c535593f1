// ArpEditor: clicks, the timer, the sequencer's change messages, the tempo arrows and painting.
#include "gui/arp/ArpEditor.h"

#include "arp/ArpSequencer.h"

namespace
{
// Property names read from each note entry in the note store's noteEntries tree.
const juce::Identifier stepId ("step"), pitchId ("pitch"), octaveId ("octave"), lengthId ("length");

// Key of one step's value in a modulation row: step 17 gives "step17". Steps count across all
// bars, so bar 1 holds "step16" to "step31".
juce::Identifier stepProperty (int step)
{
    return "step" + juce::String (step);
}

/** Adds a copy, shifted by shift steps, of every note that starts in [first, first + count). */
void copyNotes (ArpNoteStore& store, int first, int count, int shift)
{
    // The loop bound is taken once, before any entry is added, so it walks only the entries
    // present at the start.
    auto& entries = store.noteEntries;
    const int n = entries.getNumChildren();
    for (int i = 0; i < n; ++i)
    {
        const auto entry = entries.getChild (i);
        const int step = entry.getProperty (stepId, 0);
        // With first 16 and count 16, only notes starting on steps 16 to 31 are copied.
        if (step >= first && step < first + count)
            addArpNoteEntry (store, step + shift, entry.getProperty (pitchId, 0),
                             entry.getProperty (octaveId, 0), entry.getProperty (lengthId, 0));
    }
}
} // namespace

void ArpEditor::buttonClicked (juce::Button* b)
{
    const bool on = b->getToggleState();
    // A bar button not found in barButtons gives -1, which is clamped to bar 0.
    if (b->getRadioGroupId() == barRadioGroup)
    {
        const int bar = barButtons.indexOf (static_cast<StripImageToggle*> (b));
        selectBar (juce::jmax (0, bar));
    }
    else if (b == &octaveButtonMinus1 || b == &octaveButton0 || b == &octaveButtonPlus1)
    {
        // Only the button turned on acts, so the radio partner turned off sends nothing. +1 maps
        // to mode 0, 0 to mode 1 and -1 to mode 2, which setViewMode turns back into octaves 1, 0
        // and -1.
        if (on)
            setViewMode (b == &octaveButtonPlus1 ? 0 : b == &octaveButton0 ? 1 : 2);
    }
    else if (auto* copy = dynamic_cast<CopyButton*> (b); copy != nullptr && copyButtons.contains (copy))
    {
        markCopySource (*copy);
    }
    else if (auto* paste = dynamic_cast<PasteButton*> (b); paste != nullptr && pasteButtons.contains (paste))
    {
        pasteInto (paste->barIndex);
    }
    else if (b == &copyFirstHalf)
    {
        copyFirstHalfOfBar();
    }
    else if (b == &clearButton)
    {
        clearShownBar();
    }
    else if (b == saveAsPreset.get())
    {
        savePreset();
    }
    else if (b == modButtons[0].get() || b == modButtons[1].get() || b == arpVelocityModButton.get())
    {
        // Modes 3 and 4 show the two modulation rows and mode 5 the velocity row.
        if (on)
            setViewMode (b == modButtons[0].get() ? 3 : b == modButtons[1].get() ? 4 : 5);
    }
    else if (b == arpPresetLockButton.get())
    {
        // With the lock on, the sequencer keeps its current parameters when a preset is loaded,
        // because every arp parameter is marked to be skipped.
        arpSequencer->presetLocked = on;
        for (auto* parameter : arpSequencer->arpParameters)
            parameter->skipOnLoad = on;
    }
}

void ArpEditor::selectBar (int bar)
{
    noteMatrixView->shownBar = bar;
    for (auto* row : {modSliders[0].get(), modSliders[1].get(), velocitySliders.get()})
        row->setCurrentBar (bar);
    scrollGridView();
    // The indicator shows the steps left from the shown bar's start. A length of 40 gives 24 on
    // bar 1 and 0 on bar 3, where 40 - 48 is clamped.
    sequenceLengthIndicator->length = juce::jmax (0, plainSequenceLength() - stepsPerBar * bar);
    sequenceLengthIndicator->repaint();
}

void ArpEditor::scrollGridView()
{
    noteMatrix->setViewPosition (
        noteMatrixView->viewPositionFor (noteMatrixView->shownBar, noteMatrixView->shownOctave));
}

void ArpEditor::setViewMode (int mode)
{
    viewMode = mode;
    // The three step-row views share one background, and the grid views share the other.
    currentBackground = mode >= 3 ? &modBackgroundImage : &backgroundImage;
    repaint();
    // Only grid modes move the octave block: mode 0 shows octave 1, mode 2 shows octave -1. Row
    // views keep the last octave shown.
    if (mode < 3)
        noteMatrixView->shownOctave = 1 - mode;
    noteMatrix->setVisible (mode < 3);
    scrollGridView();
    modSliders[0]->setVisible (mode == 3);
    modSliders[1]->setVisible (mode == 4);
    velocitySliders->setVisible (mode == 5);
}

void ArpEditor::markCopySource (CopyButton& button)
{
    // copiedBar starts at 0, so the first mark also stops bar 0's flash. The check keeps an index
    // outside 0 to 3 from being used.
    if (juce::isPositiveAndBelow (copiedBar, numBars))
    {
        copyButtons[copiedBar]->stopTimer();
        copyButtons[copiedBar]->setToggleState (false, juce::dontSendNotification);
    }
    copiedBar = button.barIndex;
    button.startTimer (button.flashIntervalMs);
}

void ArpEditor::pasteInto (int bar)
{
    if (!juce::isPositiveAndBelow (copiedBar, numBars))
        return;
    // Any paste ends the source's flashing, even one that goes on to do nothing.
    copyButtons[copiedBar]->stopTimer();
    copyButtons[copiedBar]->setToggleState (false, juce::dontSendNotification);
    // A paste onto its own source would remove the notes before reading them: nothing to do.
    if (bar == copiedBar || !juce::isPositiveAndBelow (bar, numBars))
        return;

    auto& store = arpSequencer->noteStore;
    // Copying bar 0 into bar 2 gives a shift of 32. Steps 32 to 47 are emptied, then the notes of
    // steps 0 to 15 are added again at 32 to 47.
    const int shift = stepsPerBar * (bar - copiedBar);
    removeArpNoteEntriesInStepRange (store, stepsPerBar * bar, stepsPerBar);
    copyNotes (store, stepsPerBar * copiedBar, stepsPerBar, shift);

    // The three children of modulationDataTree are the two modulation rows and the velocity row,
    // in the order that clearShownBar reaches by viewMode - 3. A missing row is skipped.
    for (int r = 0; r < 3; ++r)
    {
        auto row = arpSequencer->modulationDataTree.getChild (r);
        if (!row.isValid())
            continue;
        for (int i = 0; i < stepsPerBar; ++i)
        {
            // A step with no stored value reads as 0.
            const auto value =
                (float) (double) row.getProperty (stepProperty (stepsPerBar * copiedBar + i), 0.0);
            row.setProperty (stepProperty (stepsPerBar * bar + i), (double) value, nullptr);
        }
    }
}

void ArpEditor::copyFirstHalfOfBar()
{
    // With bar 1 shown, half is 8 and first is 16: steps 24 to 31 are emptied and the notes of
    // steps 16 to 23 are copied 8 steps later.
    const int half = stepsPerBar / 2, first = stepsPerBar * noteMatrixView->shownBar;
    auto& store = arpSequencer->noteStore;
    removeArpNoteEntriesInStepRange (store, first + half, half);
    copyNotes (store, first, half, half);
}

void ArpEditor::clearShownBar()
{
    const int first = stepsPerBar * noteMatrixView->shownBar;
    // In a row view only that row's 16 steps of the shown bar are reset. The velocity row goes to
    // the sequencer's default step velocity, and the modulation rows go to 0.
    if (viewMode >= 3)
    {
        auto row = arpSequencer->modulationDataTree.getChild (viewMode - 3);
        if (!row.isValid())
            return;
        const double value = viewMode == 5 ? (double) ArpSequencer::defaultStepVelocity : 0.0;
        for (int k = first; k < first + stepsPerBar; ++k)
            row.setProperty (stepProperty (k), value, nullptr);
        return;
    }
    // The notes of the shown bar in the shown octave block only, each cell cleared before its entry.
    auto& store = arpSequencer->noteStore;
    auto& entries = store.noteEntries;
    // Walking from the last index down leaves the lower, still unvisited indexes in place when an
    // entry is removed.
    for (int i = entries.getNumChildren(); --i >= 0;)
    {
        const auto entry = entries.getChild (i);
        const int step = entry.getProperty (stepId, 0), octave = entry.getProperty (octaveId, 0);
        if (step < first || step >= first + stepsPerBar || octave != noteMatrixView->shownOctave)
            continue;
        removeArpNoteEntry (store, step, entry.getProperty (pitchId, 0), octave);
    }
}

void ArpEditor::timerCallback()
{
    // The sequence length is polled, and refreshSequenceLength redraws only on a change.
    refreshSequenceLength();
}

void ArpEditor::refreshSequenceLength()
{
    const int length = plainSequenceLength();
    // shownSequenceLength starts at -1, so the first call always applies the length.
    if (length == shownSequenceLength)
        return;
    noteMatrixView->sequenceLength = length;
    noteMatrixView->layoutNotes();
    sequenceLengthIndicator->length = juce::jmax (0, length - stepsPerBar * noteMatrixView->shownBar);
    sequenceLengthIndicator->repaint();
    shownSequenceLength = length;
}

void ArpEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& arp = *arpSequencer;
    if (source == &arp)
    {
        const int held = arp.heldNoteCount.load();
        // A note order value of 1 means the active notes are drawn from the top. Every other value
        // draws them from the bottom.
        const bool fromBottom = (int) arp.noteOrderParameter->getPlainValue() != 1;
        if (activeNotes.activeCount != held || activeNotes.fromBottom != fromBottom)
        {
            activeNotes.activeCount = held;
            activeNotes.fromBottom = fromBottom;
            activeNotes.repaint();
        }
        // The step is relative to the shown bar: step 20 with bar 1 shown gives 4. While another
        // bar plays, it falls below 0 or at 16 and above.
        const int step = arp.currentStep.load() - stepsPerBar * noteMatrixView->shownBar;
        if (currentStep.step != step)
        {
            currentStep.step = step;
            currentStep.repaint();
        }
    }
    else if (source == &arp.stateBroadcaster)
    {
        // A preset file not in the list gives -1, and so id 0, which clears the selection. No
        // notification is sent, so nothing is loaded again.
        const int index = arpPresetFiles.indexOf (arp.presetFile.getFullPathName());
        presetList->setSelectedId (index + 1, juce::dontSendNotification);
    }
    else
    {
        // Every other broadcaster is taken as a change to the modulation targets, and both target
        // menus are rebuilt.
        fillTargetMenus();
    }
}

void ArpEditor::navigationArrowClicked (NavigationArrowsComp* arrows, bool left)
{
    if (arrows == bpmArrows.get())
    {
        // One arrow click moves the tempo by one unit, and the change is notified asynchronously.
        bpmSlider->setValue (bpmSlider->getValue() + (left ? -1.0 : 1.0), juce::sendNotificationAsync);
        return;
    }
    for (size_t i = 0; i < 2; ++i)
    {
        if (arrows != arpTargetComboBoxArrows[i].get())
            continue;
        auto& box = *arpTargetComboBoxes[i];
        const int n = box.getNumItems();
        // With fewer than two items there is nothing to step to.
        if (n < 2)
            return;
        const int next = NavigationArrowsComp::steppedIndex (box.getSelectedItemIndex(), left ? -1 : 1, n);
        box.setSelectedId (box.getItemId (next), juce::sendNotificationAsync);
    }
}

void ArpEditor::paint (juce::Graphics& g)
{
    // Nothing is drawn until a layout has supplied a valid image. The image is stretched over the
    // whole page.
    if (currentBackground != nullptr && currentBackground->isValid())
        g.drawImage (*currentBackground, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
