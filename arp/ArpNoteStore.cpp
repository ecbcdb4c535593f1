#include "arp/ArpNoteStore.h"

#include <cmath>

namespace
{
const juce::Identifier stepId ("step"), pitchId ("pitch"), octaveId ("octave"), lengthId ("length");

std::atomic<int>& cellOf (ArpNoteStore& store, int step, int pitch, int octave)
{
    return store.stepGrid[(size_t) step][(size_t) (octave + 1)][(size_t) pitch];
}

/** A stored number as an integer (truncated, as an integer attribute reads; 0 when missing),
    kept far inside the int range; `fallback` when it is not finite. */
int storedInt (const juce::XmlElement& element, const char* name, int fallback)
{
    const auto value = element.getDoubleAttribute (name);
    if (!std::isfinite (value))
        return fallback;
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
    length = juce::jmin (length, ArpNoteStore::maxLength);

    auto& entries = store.noteEntries;
    for (auto entry : entries)
        if (arpNoteEntryMatches (entry, step, pitch, octave))
        {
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
    for (int i = entries.getNumChildren(); --i >= 0;)
    {
        const auto entry = entries.getChild (i);
        const int step = entry.getProperty (stepId, 0);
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

    // From the last to the first: the first entry seen for a cell is the file's last one, and the
    // cell is taken from then on, so an earlier duplicate is dropped.
    for (int i = storedEntries->getNumChildElements(); --i >= 0;)
    {
        const auto& stored = *storedEntries->getChildElement (i);
        const int step = storedInt (stored, "step", -1);
        const int pitch = storedInt (stored, "pitch", -1);
        const int octave = storedInt (stored, "octave", -2);
        const int length = storedInt (stored, "length", 0);
        if (ArpNoteStore::isInsideGrid (step, pitch, octave) && store.cell (step, octave + 1, pitch) == 0)
            addArpNoteEntry (store, step, pitch, octave, length);
    }
}
