#include "chords/ChordDictionary.h"

#include <gtest/gtest.h>

TEST (ChordDictionary, NamesChords)
{
    struct Case
    {
        juce::Array<int> notes;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {{}, ""},
        {{64}, "E"},
        {{60, 72, 84}, "C"},
        {{60, 67}, "C G (Fifth)"},
        {{67, 60}, "C G (Fifth)"},
        {{60, 60}, "C C (Unison)"},
        {{60, 84}, "C C (Octave)"},
        {{60, 94}, "C Bb (Minor 7th)"},
        {{60, 64, 67}, "C"},
        {{64, 67, 72}, "C/E"},
        {{67, 72, 76}, "C/G"},
        {{48, 60, 64, 67}, "C"},
        {{60, 63, 67}, "Cm"},
        {{62, 65, 69, 72}, "Dm7"},
        {{60, 64, 67, 71, 74}, "Cmaj9"},
        {{60, 65, 67}, "Csus4"},
        {{62, 67, 72}, "Gsus4/D"},
        {{60, 67, 69}, "C6"},                       // the "6" formula has no third
        {{60, 64, 67, 69}, "Am7/C"},                // the same set as a minor seventh
        {{59, 62, 65, 69}, "Dm6/B"},
        {{60, 63, 66, 69}, "Cdim7"},                // symmetric: the bass names it, no slash
        {{63, 66, 69, 72}, "Ebdim7"},
        {{64, 68, 72}, "E+"},
        {{60, 64, 68}, "C+"},
        {{60, 63, 66}, "Cdim"},
        {{60, 62, 64, 71}, "Cmaj7(9) "},            // the quality's own trailing blank stays
        {{64, 60, 62, 71}, "Cmaj7(9) /E"},
        {{60, 64, 67, 70, 65}, "Fmaj9sus4/C"},      // a tie of two qualities: the map's first wins
        {{60, 64, 67, 70, 69}, "Am7b9/C"},
        {{60, 61, 64, 70}, "Bb C Db E"},            // a formula whose name was written again later
        {{60, 64, 67, 70, 74, 77, 81}, "Gm13/C"},
        {{60, 64, 67, 70, 74, 77}, "C11"},
        {{60, 63, 70, 74, 77}, "Cm11"},
        {{60, 61, 62}, "C Db D"},                   // no match: the normal form's names
        {{60, 64, 66}, "C E Gb"},
        {{60, 72, 67}, "G C"},                      // three notes of two classes: no interval name
        {{60, 61, 62, 63, 64, 65, 66, 67}, "C Db D Eb E F Gb G"},
    };
    // clang-format on

    const ChordDictionary dictionary;
    for (const auto& c : cases)
        EXPECT_EQ (dictionary.getChordName (c.notes), juce::String (c.name)) << c.name;
}

TEST (ChordDictionary, NormalFormSkipsTheWidestGap)
{
    EXPECT_EQ (ChordDictionary::getNormalForm ({60, 64, 67, 69}), juce::Array<int> ({4, 7, 9, 0}));
    EXPECT_EQ (ChordDictionary::getIntervals ({4, 7, 9, 0}), juce::Array<int> ({3, 2, 3}));
    // Four equal gaps: the lowest start.
    EXPECT_EQ (ChordDictionary::getNormalForm ({69, 66, 63, 60}), juce::Array<int> ({0, 3, 6, 9}));
    EXPECT_EQ (ChordDictionary::getNormalForm ({62}), juce::Array<int> ({2}));
    EXPECT_EQ (ChordDictionary::getIntervals ({2}), juce::Array<int> ({0}));
}

TEST (ChordDictionary, IntervalsFoldByOctavesAboveAThirteenth)
{
    // clang-format off
    const std::pair<int, const char*> cases[] = {
        {0, "Unison"}, {7, "Fifth"}, {-7, "Fifth"}, {12, "Octave"}, {21, "13th"},
        {22, "Minor 7th"}, {33, "13th"}, {34, "Minor 7th"}, {100000, "Major 10th"}};
    // clang-format on
    for (const auto& [semitones, name] : cases)
        EXPECT_EQ (ChordDictionary::getIntervalName (semitones), juce::String (name)) << semitones;
}

TEST (ChordDictionary, SpellingsAndNamesOutsideTheRange)
{
    EXPECT_EQ (ChordDictionary::getPitchClass ("db"), 1);
    EXPECT_EQ (ChordDictionary::getPitchClass ("B#"), 0);
    EXPECT_EQ (ChordDictionary::getPitchClass ("Cb"), 11);
    EXPECT_EQ (ChordDictionary::getPitchClass ("H"), -1);
    EXPECT_EQ (ChordDictionary::getNoteName (128), "");
    EXPECT_EQ (ChordDictionary::getNoteName (-1), "");

    // Transposed chords can leave the MIDI range: they are still named, never crash.
    const ChordDictionary dictionary;
    EXPECT_EQ (dictionary.getChordName ({-12, -8, -5}), "C");
    EXPECT_EQ (dictionary.getChordName ({-100000, 100000}), "  (Flat 13th)");
}
