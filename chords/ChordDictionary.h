#pragma once

#include <juce_core/juce_core.h>

/** Names a list of MIDI notes as a chord: "Am7/C", "C G (Fifth)", or the note names when the set
    is no known chord. It learns 72 qualities from a table of formulas written on C; each quality
    is keyed by its name, so of a name written twice the later formula counts.

    Naming allocates its texts, so it runs on the message thread. The dictionary is not changed
    after construction: concurrent calls need no lock. */
class ChordDictionary
{
public:
    ChordDictionary();

    /** Fills the two maps from the chord table. Called once, by the constructor. */
    void build();

    /** The name of notes, taken in the order given; the first note is the bass. */
    juce::String getChordName (const juce::Array<int>& notes) const;

    /** The distinct pitch classes of notes in their closest order: the one whose steps up span
        the least, then the one whose steps are lexicographically smallest, then the one that
        starts lowest. */
    static juce::Array<int> getNormalForm (const juce::Array<int>& notes);
    /** The steps (0..11) between neighbours of an ordering; a single 0 for fewer than two. */
    static juce::Array<int> getIntervals (const juce::Array<int>& pitchClasses);
    /** The name of every entry (flat spellings), joined by single blanks. */
    static juce::String getNoteNames (const juce::Array<int>& notes);
    static juce::String getIntervalName (int semitones);
    static juce::String formatChordName (const juce::String& quality, int root, int bass);

    /** The flat name of a note's pitch class; empty outside 0..127. */
    static juce::String getNoteName (int note);
    /** A formula token's pitch class ("Db", "c#", "B#"), -1 when it spells none. */
    static int getPitchClass (const juce::String& token);

private:
    static constexpr int numSlots = 101;

    juce::HashMap<juce::String, juce::Array<int>> chordIntervals{numSlots};
    juce::HashMap<juce::String, int> chordRootPositions{numSlots};

    JUCE_DECLARE_NON_COPYABLE (ChordDictionary)
};
