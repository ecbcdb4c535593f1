#pragma once

#include <juce_core/juce_core.h>

/** The note values of the tempo-synced rates that the LFOs and the graphical envelopes share:
    their 39 texts (the "Rate (Synced)" parameters show them) and the cycle length each gives.

    A note value counts quarter notes at the host tempo, whatever the time signature: "1/4" is one
    quarter note, "1/1" four, in 4/4, 6/8 and 2/2 alike. Hosts report tempo and song position in
    quarter notes, so this keeps a synced LFO on the beat the musician hears.

    Pure functions; the text list is built once, thread-safely, on first use. */
struct TempoSync
{
    static constexpr int numRates = 39;
    /** "1/4": what an index outside 0..38 plays. */
    static constexpr int quarterIndex = 19;
    static constexpr double minimumBpm = 10.0;

    /** "16/1d", "16/1", "16/1t", "8/1d" … "1/256t". */
    static const juce::StringArray& getRateTexts();

    /** The cycle length in whole notes of a synced-rate index ("1/4" → 0.25). */
    static double getWholeNotes (int index) noexcept;

    /** The cycle length in quarter notes (host beats). */
    static double getQuarterNotes (int index) noexcept { return 4.0 * getWholeNotes (index); }

    /** The tempo the synced rates run at: the host's tempo as HostPosition bounds it (a missing,
        non-positive or not finite tempo is 120 BPM), and a tempo below 10 BPM counts as 10. */
    static double getUsableBpm (double bpm) noexcept;

    static double getSecondsPerCycle (int index, double bpm) noexcept;
    static double getRateHz (int index, double bpm) noexcept { return 1.0 / getSecondsPerCycle (index, bpm); }

    /** Where the song position (in quarter notes) falls in the cycle: the fraction of
        position / cycle length, keeping its sign, so a pre-roll gives a negative position. */
    static double getCyclePosition (int index, double ppqPosition) noexcept;
};
