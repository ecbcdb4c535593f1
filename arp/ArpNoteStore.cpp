/*
 * Keeps the pattern document and the atomic step grid in agreement. Each function edits the "note"
 * children of noteEntries and then stores the matching cell's length, or 0, with release order, so
 * the audio thread's acquire load sees only finished values. Entries are found by their step,
 * pitch and octave properties. Loading clears the pattern and rebuilds it through addArpNoteEntry,
 * so stored files pass the same bounds check and length limit as edits.
 */
#include "arp/ArpNoteStore.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
const juce::Identifier stepId ("step"), pitchId ("pitch"), octaveId ("octave"), lengthId ("length");

std::atomic<int>& cellOf (ArpNoteStore& store, int step, int pitch, int octave)
{
    // The octave runs from -1 to 1 and is shifted to a column from 0 to 2; nothing is checked
    // here, so callers test isInsideGrid first.
    return store.stepGrid[(size_t) step][(size_t) (octave + 1)][(size_t) pitch];
}

/** A stored number as an integer (truncated, as an integer attribute reads; 0 when missing),
    kept far inside the int range; `fallback` when it is not finite. */
int storedInt (const juce::XmlElement& element, const char* name, int fallback)
{
    const auto value = element.getDoubleAttribute (name);
    if (!std::isfinite (value))
        return fallback;
    // Limiting before the cast keeps the conversion defined: 3.7e12 becomes 1e9, which
    // isInsideGrid then rejects, and 2.9 truncates to 2.
    return (int) juce::jlimit (-1.0e9, 1.0e9, value);
}
} // namespace

ArpNoteStore::ArpNoteStore()
{
    for (auto& step : stepGrid)
        for (auto& column : step)
            for (auto& c : column)
                c.store (0, std::memory_order_relaxed);
}

bool ArpNoteStore::isInsideGrid (int step, int pitch, int octave) noexcept
{
    return juce::isPositiveAndBelow (step, numSteps) && juce::isPositiveAndBelow (pitch, numRows) &&
           juce::isPositiveAndBelow (octave + 1, numOctaves);
}

bool arpNoteEntryMatches (const juce::ValueTree& entry, int step, int pitch, int octave)
{
    return (int) entry.getProperty (stepId, 0) == step && (int) entry.getProperty (pitchId, 0) == pitch &&
           (int) entry.getProperty (octaveId, 0) == octave;
}

bool addArpNoteEntry (ArpNoteStore& store, int step, int pitch, int octave, int length)
{
    if (!ArpNoteStore::isInsideGrid (step, pitch, octave) || length < 1)
        return false;
    // A length of 100 is stored as 64.
    length = juce::jmin (length, ArpNoteStore::maxLength);

    auto& entries = store.noteEntries;
    for (auto entry : entries)
        if (arpNoteEntryMatches (entry, step, pitch, octave))
        {
            // An occupied cell keeps its single entry; only a changed length is written, and the
            // call still reports success.
            if ((int) entry.getProperty (lengthId, 0) != length)
            {
                entry.setProperty (lengthId, length, nullptr);
                cellOf (store, step, pitch, octave).store (length, std::memory_order_release);
            }
            return true;
        }

    juce::ValueTree entry ("note");
    entry.setProperty (stepId, step, nullptr);
    entry.setProperty (pitchId, pitch, nullptr);
    entry.setProperty (octaveId, octave, nullptr);
    entry.setProperty (lengthId, length, nullptr);
    if (entries.isValid())
        entries.appendChild (entry, nullptr);
    cellOf (store, step, pitch, octave).store (length, std::memory_order_release);
    return true;
}

void removeArpNoteEntry (ArpNoteStore& store, int step, int pitch, int octave)
{
    auto& entries = store.noteEntries;
    // A cell holds at most one entry, so the search stops at the first match.
    for (int i = 0; i < entries.getNumChildren(); ++i)
        if (arpNoteEntryMatches (entries.getChild (i), step, pitch, octave))
        {
            entries.removeChild (i, nullptr);
            if (ArpNoteStore::isInsideGrid (step, pitch, octave))
                cellOf (store, step, pitch, octave).store (0, std::memory_order_release);
            return;
        }
}

void removeArpNoteEntriesInStepRange (ArpNoteStore& store, int firstStep, int count)
{
    auto& entries = store.noteEntries;
    // Walking backwards keeps the children not yet visited at their indices while entries are
    // removed.
    for (int i = entries.getNumChildren(); --i >= 0;)
    {
        const auto entry = entries.getChild (i);
        const int step = entry.getProperty (stepId, 0);
        // The 64-bit difference cannot overflow: with step 2147483647 and firstStep -1, an int
        // subtraction would.
        if (step < firstStep || (juce::int64) step - firstStep >= count)
            continue;
        const int pitch = entry.getProperty (pitchId, 0);
        const int octave = entry.getProperty (octaveId, 0);
        if (ArpNoteStore::isInsideGrid (step, pitch, octave))
            cellOf (store, step, pitch, octave).store (0, std::memory_order_release);
        entries.removeChild (i, nullptr);
    }
}

void readArpNoteEntries (ArpNoteStore& store, const juce::XmlElement* storedEntries)
{
    removeArpNoteEntriesInStepRange (store, 0, ArpNoteStore::numSteps);
    if (storedEntries == nullptr)
        return;

    // Read from the last entry to the first, a cell taken by the first entry seen for it: so each
    // cell keeps the file's last usable entry for it, and the entries come back in reverse order.
    // The list is walked once, forwards (asking for child i walks it from the start again), and
    // only one entry a cell is kept, however many the file holds.
    struct Kept
    {
        int index = -1, length = 0;
    };
    constexpr int numCells = ArpNoteStore::numSteps * ArpNoteStore::numOctaves * ArpNoteStore::numRows;
    std::array<Kept, (size_t) numCells> kept;
    const auto cellIndex = [] (int step, int pitch, int octave) {
        // Cells are laid out by step, then octave column, then pitch: step 2, octave 0, pitch 4
        // gives (2 * 3 + 1) * 6 + 4 = 46.
        return (step * ArpNoteStore::numOctaves + octave + 1) * ArpNoteStore::numRows + pitch;
    };

    int index = 0;
    for (const auto* stored : storedEntries->getChildIterator())
    {
        // A non-finite attribute gets a fallback that fails the test below (octave -2 gives column
        // -1, length 0 fails length >= 1); a missing one reads as 0.
        const int step = storedInt (*stored, "step", -1);
        const int pitch = storedInt (*stored, "pitch", -1);
        const int octave = storedInt (*stored, "octave", -2);
        const int length = storedInt (*stored, "length", 0);
        if (ArpNoteStore::isInsideGrid (step, pitch, octave) && length >= 1)
            kept[(size_t) cellIndex (step, pitch, octave)] = {index, length};
        ++index;
    }

    std::vector<int> cells;
    for (int c = 0; c < numCells; ++c)
        if (kept[(size_t) c].index >= 0)
            cells.push_back (c);
    // Sorting by descending file position adds the file's last kept entry first, which gives the
    // reversed document order.
    std::sort (cells.begin(), cells.end(),
               [&kept] (int a, int b) { return kept[(size_t) a].index > kept[(size_t) b].index; });

    for (const int c : cells)
    {
        // This reverses cellIndex: for 46, pitch 46 % 6 = 4, octave (46 / 6) % 3 - 1 = 0, and step
        // 46 / 18 = 2.
        const int pitch = c % ArpNoteStore::numRows;
        const int octave = (c / ArpNoteStore::numRows) % ArpNoteStore::numOctaves - 1;
        const int step = c / (ArpNoteStore::numRows * ArpNoteStore::numOctaves);
        addArpNoteEntry (store, step, pitch, octave, kept[(size_t) c].length);
    }
}
