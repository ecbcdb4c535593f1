// CMDProcessor's edits of the stored chords and the input note, and the chord name.
#include "chords/CMDProcessor.h"

namespace
{
/** Stored notes stay within this distance of 0, however often they are transposed. */
constexpr int noteLimit = 1 << 16;
} // namespace

void CMDProcessor::setChordOfCurrentInputNote (const juce::Array<int>& notes)
{
    Chord chord;
    chord.setFrom (notes);
    storeChord (chord);
}

// In single mode, notes dropped from the old chord are queued in pendingSingleReleases so the next
// block ends them; the name, the change message and the modified mark follow only when the chord
// differs.
void CMDProcessor::storeChord (const Chord& notes)
{
    const juce::ScopedLock sl (lock);
    if (!isMultiMode())
    {
        if (singleChord.equals (notes))
            return;
        for (const int s : singleChord)
            if (!notes.contains (s))
                pendingSingleReleases.addIfNotAlreadyThere (s);
        singleChord = notes;
        updateChordName (singleChordNameRequest);
        notifyChanged();
        chordsChanged();
        return;
    }

    // The learn path passes learnedNotes itself, so the copy is skipped when the argument is that
    // same list.
    if (currentInputNote < 0)
        return;
    if (&notes != &learnedNotes)
        learnedNotes = notes;

    const auto* old = chordMap.find (currentInputNote);
    // A chord counts as changed when it differs from the stored one or clears it, or when a new
    // input note gets a non-empty chord; for example, old 60 64 67 and new 60 63 67 is a change,
    // and 64 is queued for release if the input note is held.
    const bool changed = old != nullptr ? !old->equals (notes) || notes.isEmpty() : !notes.isEmpty();
    if (old != nullptr && changed && isInputNoteHeld (currentInputNote))
        for (const int n : *old)
            if (!notes.contains (n) && juce::isPositiveAndBelow (n, 128))
                pendingMultiReleases.addIfNotAlreadyThere (n);

    // An empty list removes the input note's mapping rather than storing an empty chord.
    if (learnedNotes.isEmpty())
        chordMap.remove (currentInputNote);
    else
        chordMap.set (currentInputNote, learnedNotes);

    updateChordName (currentInputNote);
    notifyChanged();
    // The name and change message go out even when nothing changed, but the modified mark only on
    // a real change.
    if (changed)
        chordsChanged();
}

void CMDProcessor::selectInputNote (int note)
{
    const juce::ScopedLock sl (lock);
    // Out-of-range notes go to the opposite end, not modulo: 130 becomes 0 and -5 becomes 127.
    const int target = note >= 128 ? 0 : (note < 0 ? 127 : note);
    if (note == currentInputNote)
        return;

    // Learning starts afresh for the newly selected note.
    learnedNotes.clear();
    currentInputNote = target;
    updateChordName (target);
    notifyChanged();
}

void CMDProcessor::transposeChords (int semitones)
{
    if (semitones == 0)
        return;
    // Clamping to plus or minus 65536 keeps n + semitones within int range, because stored notes
    // are themselves kept within that limit.
    semitones = juce::jlimit (-noteLimit, noteLimit, semitones);

    const juce::ScopedLock sl (lock);
    // Every pitch may move, so the next block ends all sounding notes instead of tracking each
    // one.
    allNotesOffPending.store (1, std::memory_order_release);
    chordMap.transposeNotes (semitones, noteLimit);
    Chord moved;
    for (const int n : singleChord)
        moved.add (juce::jlimit (-noteLimit, noteLimit, n + semitones));
    singleChord = moved;

    updateChordName (currentInputNote);
    notifyChanged();
    chordsChanged();
}

void CMDProcessor::transposeInputNotes (int semitones)
{
    if (semitones == 0)
        return;
    semitones = juce::jlimit (-noteLimit, noteLimit, semitones);

    const juce::ScopedLock sl (lock);
    allNotesOffPending.store (1, std::memory_order_release);
    if (chordMap.transposeInputNotes (semitones, noteLimit))
        chordsChanged();
    // The current input note moves with the map; the lock is recursive, so selectInputNote can
    // take it again here.
    selectInputNote (currentInputNote + semitones);
}

void CMDProcessor::setLearning (bool shouldLearn)
{
    // Atomic store with no device lock, since the block reads the flag directly.
    learning.store (shouldLearn);
    notifyChanged();
}

//==================================================================================================
juce::Array<int> CMDProcessor::getMappedInputNotes() const
{
    juce::Array<int> mapped;
    const juce::ScopedLock sl (lock);
    if (!on.load() || !isMultiMode())
        return mapped;
    chordMap.forEach ([&mapped] (int inputNote, const Chord& chord) {
        // Input notes whose stored chord is empty are not listed.
        if (!chord.isEmpty())
            mapped.add (inputNote);
    });
    return mapped;
}

juce::Array<int> CMDProcessor::getChordOfInputNote (int inputNote) const
{
    const juce::ScopedLock sl (lock);
    const auto* chord = chordMap.find (inputNote);
    return chord != nullptr ? chord->toArray() : juce::Array<int>();
}

juce::Array<int> CMDProcessor::getSingleChord() const
{
    const juce::ScopedLock sl (lock);
    return singleChord.toArray();
}

int CMDProcessor::getCurrentInputNote() const
{
    const juce::ScopedLock sl (lock);
    return currentInputNote;
}

juce::String CMDProcessor::getChordName() const
{
    const juce::ScopedLock sl (lock);
    return chordName;
}

juce::Array<int> CMDProcessor::chordForInputNote (int root, const juce::Array<int>& chord, int inputNote)
{
    // At the root the chord is returned unchanged, even entries outside 0..127; elsewhere, shifted
    // notes outside that range are dropped, so root 60 with 60 64 67 played at 127 gives only 127.
    if (inputNote == root)
        return chord;
    juce::Array<int> moved;
    for (const int c : chord)
        if (const int n = c + inputNote - root; juce::isPositiveAndBelow (n, 128))
            moved.add (n);
    return moved;
}

//==================================================================================================
void CMDProcessor::updateChordName (int request)
{
    // Naming allocates: from the block it is left to the message thread.
    if (insideBlock())
    {
        // The atomic holds a single request, so a later call before the message thread runs
        // replaces an earlier one.
        nameRequest.store (request);
        relay.raise (chordNameRequest);
        return;
    }
    applyNameRequest (request);
}

void CMDProcessor::applyNameRequest (int request)
{
    juce::Array<int> chord;
    {
        const juce::ScopedLock sl (lock);
        // Any other request, including clearNameRequest, leaves the chord empty for the
        // dictionary.
        if (request == singleChordNameRequest)
            chord = singleChord.toArray();
        else if (request >= 0 && isMultiMode())
            chord = getChordOfInputNote (request);
        else if (request >= 0)
            chord = chordForInputNote (singleRoot, singleChord.toArray(), request);
    }

    // The dictionary lookup runs outside the lock, keeping the lock short while naming allocates.
    const auto name = dictionary.getChordName (chord);
    const juce::ScopedLock sl (lock);
    if (name == chordName)
        return;
    chordName = name;
    notifyChanged();
}

void CMDProcessor::chordsChanged()
{
    // This can run on the audio thread when a chord is stored from the block.
    if (onChordsChanged != nullptr)
        onChordsChanged();
}
