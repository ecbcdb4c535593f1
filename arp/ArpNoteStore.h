#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

/** The arpeggiator's step pattern, held twice: the "NoteEntries" document that the editor edits
    and the state saves, and the step grid that the audio thread plays. Every change goes through
    the functions below, which write both in one call on the message thread; the audio thread only
    loads grid cells (acquire).

    One entry per cell (step, pitch, octave): adding on an occupied cell sets that entry's length.
    A cell outside the grid never reaches it, so whatever a file holds cannot write out of bounds. */
struct ArpNoteStore
{
    static constexpr int numSteps = 64;
    static constexpr int numRows = 6;
    static constexpr int numOctaves = 3;
    /** The longest note in steps: the whole sequence. */
    static constexpr int maxLength = numSteps;

    using StepCells = std::array<std::array<std::atomic<int>, numRows>, numOctaves>;

    ArpNoteStore();

    /** The length in steps of the note starting at the cell, 0 for none; (octave column, row). */
    int cell (int step, int octaveColumn, int row) const noexcept
    {
        return stepGrid[(size_t) step][(size_t) octaveColumn][(size_t) row].load (std::memory_order_acquire);
    }

    /** True when (step, pitch, octave) lies inside the grid. */
    static bool isInsideGrid (int step, int pitch, int octave) noexcept;

    juce::ValueTree noteEntries{"NoteEntries"};
    /** Per step, octave column (octave + 1) and row (pitch). */
    std::array<StepCells, numSteps> stepGrid;

    JUCE_DECLARE_NON_COPYABLE (ArpNoteStore)
};

/** Adds a note, or sets the length of the note already on its cell. Lengths are limited to
    1 .. maxLength. False (nothing changes) when the cell lies outside the grid or length < 1. */
bool addArpNoteEntry (ArpNoteStore& store, int step, int pitch, int octave, int length);

/** Removes the note on the cell, if any, and empties the cell. */
void removeArpNoteEntry (ArpNoteStore& store, int step, int pitch, int octave);

/** True when the entry's "step", "pitch" and "octave" are those given. */
bool arpNoteEntryMatches (const juce::ValueTree& entry, int step, int pitch, int octave);

/** Removes every note starting on steps firstStep .. firstStep + count - 1. */
void removeArpNoteEntriesInStepRange (ArpNoteStore& store, int firstStep, int count);

/** Replaces the whole pattern with the "note" children of a stored "NoteEntries" element, read
    from the last to the first (so they come back in reverse order). A cell named twice keeps the
    length of the later entry; entries outside the grid are dropped. */
void readArpNoteEntries (ArpNoteStore& store, const juce::XmlElement* storedEntries);
