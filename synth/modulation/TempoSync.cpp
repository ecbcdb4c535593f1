/*
 * Builds the 39 synced-rate texts and cycle lengths from thirteen note values, each in dotted,
 * plain and triplet form. An index divided by three picks the note value and its remainder picks
 * the form; seconds per cycle then follow from the tempo once HostPosition and the 10 BPM floor
 * have bounded it.
 */
#include "synth/modulation/TempoSync.h"

#include "core/HostPosition.h"

#include <cmath>

namespace
{
// Thirteen note values from sixteen bars down to a 256th, each dotted, plain and triplet.
constexpr int numNoteValues = 13;
constexpr double dottedFactor = 1.5;
constexpr double tripletFactor = 2.0 / 3.0;

// Each step halves the value: index 0 gives 16, 4 gives 1, 6 gives 0.25.
double noteValueInWholeNotes (int noteIndex)
{
    // 16/1, 8/1, 4/1, 2/1, 1/1, 1/2 … 1/256
    return std::ldexp (16.0, -noteIndex);
}

juce::String noteValueText (int noteIndex)
{
    // Index 2 gives "4/1"; index 6 gives "1/4".
    return noteIndex <= 4 ? juce::String (16 >> noteIndex) + "/1"
                          : "1/" + juce::String (1 << (noteIndex - 4));
}
} // namespace

const juce::StringArray& TempoSync::getRateTexts()
{
    static const juce::StringArray texts = [] {
        juce::StringArray t;
        for (int i = 0; i < numNoteValues; ++i)
        {
            const auto base = noteValueText (i);
            t.add (base + "d");
            t.add (base);
            t.add (base + "t");
        }
        return t;
    }();
    return texts;
}

double TempoSync::getWholeNotes (int index) noexcept
{
    if (index < 0 || index >= numRates)
        index = quarterIndex;

    // Index 19: 19 / 3 = 6, which is 0.25 whole notes; 19 % 3 = 1, the plain form.
    const double base = noteValueInWholeNotes (index / 3);
    switch (index % 3)
    {
        case 0:
            return base * dottedFactor;
        case 2:
            return base * tripletFactor;
        default:
            return base;
    }
}

double TempoSync::getUsableBpm (double bpm) noexcept
{
    return juce::jmax (HostPosition::usableBpm (bpm), minimumBpm);
}

double TempoSync::getSecondsPerCycle (int index, double bpm) noexcept
{
    // Index 19 at 120 BPM gives 60 / 120 × 1 = 0.5 s.
    return 60.0 / getUsableBpm (bpm) * getQuarterNotes (index);
}

double TempoSync::getCyclePosition (int index, double ppqPosition) noexcept
{
    if (!std::isfinite (ppqPosition))
        return 0.0;
    const double q = ppqPosition / getQuarterNotes (index);
    // trunc keeps the sign, so q = -1.25 gives -0.25.
    return q - std::trunc (q);
}
