/*
 * Names a set of MIDI notes as a chord by reducing them to the steps between their pitch classes
 * in one canonical order, then looking those steps up. The constructor's build pass reduces every
 * table formula the same way. For each quality name it stores the steps and where the formula's
 * root sits in that order. getChordName reduces the played notes, finds a quality with equal
 * steps, takes the root from the stored position and formats the name with the first played note
 * as bass. Two notes get an interval name instead, and sets with no match or too many classes get
 * plain note names.
 */
#include "chords/ChordDictionary.h"

#include <algorithm>

namespace
{
struct ChordRow
{
    const char* name;
    const char* formula;
};

/** Every quality on C: its name (what follows the root in a chord name; the major triad's is
    empty) and its notes, root first. Names written twice count with their later formula. */
const std::vector<ChordRow>& chordTable()
{
    // clang-format off
    static const std::vector<ChordRow> table{
    {"", "C,E,G"},
    {"6", "C,G,A"},
    {"maj7", "C,E,G,B"},
    {"maj7(b5)", "C,E,F#,B"},
    {"add9", "C,E,G,D"},
    {"maj7(9) ", "C,D,E,B"},
    {"6 (9)", "C,D,E,A"},
    {"+", "C,E,G#"},
    {"m", "C,Eb,G"},
    {"madd9", "C,Eb,G,D"},
    {"m7", "C,Eb,G,Bb"},
    {"m7(9)", "C,D,Eb,Bb"},
    {"mMaj7", "C,Eb,G,B"},
    {"mMaj7(9)", "C,D,Eb,B"},
    {"dim", "C,Eb,F#"},
    {"dim7", "C,Eb,F#,A"},
    {"7", "C,E,G,Bb"},
    {"7(no5)", "C,E,Bb"},
    {"7sus4", "C,F,G,Bb"},
    {"7(b5)", "C,E,F#,Bb"},
    {"7(9)", "C,D,E,Bb"},
    {"7(13)", "C,E,A,Bb"},
    {"7(b9)", "C,C#,E,Bb"},
    {"+7", "C,E,G#,Bb"},
    {"7(#9)", "C,Eb,E,Bb"},
    {"sus4", "C,F,G"},
    {"6add9", "C,E,G,A,D"},
    {"maj9", "C,E,G,B,D"},
    {"9", "C,E,G,Bb,D"},
    {"13", "C,E,G,Bb,D,A"},
    {"13", "C,E,G,Bb,D,F,A"},
    {"13", "C,E,Bb,D,A"},
    {"m6", "C,Eb,G,A"},
    {"m6add9", "C,Eb,G,A,D"},
    {"m6/9", "C,Eb,A,D"},
    {"m7add13", "C,Eb,G,A,Bb"},
    {"m9", "C,Eb,G,Bb,D"},
    {"m11", "C,Eb,G,Bb,D,f"},
    {"m11", "C,Eb,Bb,D,f"},
    {"m13", "C,Eb,G,Bb,D,F,A"},
    {"m9/maj7", "C,Eb,G,B,D"},
    {"m9(b5)", "C,Eb,Gb,Bb,D"},
    {"m11(b5)", "C,Eb,Gb,Bb,D,f"},
    {"maj7(#5)", "C,E,G#,B"},
    {"maj7(#11)", "C,E,G,B,F#"},
    {"maj9(#11)", "C,E,G,B,D,F#"},
    {"7(b9)", "C,E,G,Bb,Db"},
    {"7(#9)", "C,E,G,Bb,d#"},
    {"7(#5)(#9)", "C,E,G#,Bb,d#"},
    {"7(#11)", "C,E,G,Bb,F#"},
    {"9(#11)", "C,E,G,Bb,D,F#"},
    {"7(b9)(#11)", "C,E,G,Bb,Db,F#"},
    {"13b5", "C,E,Gb,Bb,D,A"},
    {"13b5", "C,E,Gb,Bb,D,F,A"},
    {"13b9", "C,E,G,Bb,Db,A"},
    {"13b9", "C,E,G,Bb,Db,F,A"},
    {"13#11", "C,E,G,Bb,D,F#,A"},
    {"7sus", "C,G,Bb"},
    {"maj7(no5)", "C,E,B"},
    {"13b5b9", "C,E,Gb,Bb,Db,A"},
    {"13b5b9", "C,E,Gb,Bb,Db,F,A"},
    {"7#9#11", "C,E,G,Bb,D#,F#"},
    {"add#9", "C,E,G,D#"},
    {"addb9", "C,E,G,Db"},
    {"11", "C,G,Bb,D,F"},
    {"11", "C,E,G,Bb,D,F"},
    {"add11", "C,E,G,F"},
    {"maj11", "C,E,G,B,D,F"},
    {"maj7add11", "C,E,G,B,F"},
    {"7add11", "C,E,G,Bb,F"},
    {"m7b9", "C,Eb,G,Bb,Db"},
    {"+Maj9", "C,E,G#,B,D"},
    {"+9", "C,E,G#,Bb,D"},
    {"mMaj11", "C,Eb,G,B,D,F"},
    {"+Maj11", "C,E,G#,B,D,F"},
    {"+13", "C,E,G#,Bb,D,F,A"},
    {"+Maj13", "C,E,G#,B,D,F,A"},
    {"maj7sus4", "C,F,G,B"},
    {"maj9sus4", "C,F,G,B,D"},
    {"7add13", "C,E,G,Bb,A"},
    {"mMaj7add11", "C,Eb,G,B,F"},
    {"7add11", "C,E,G,Bb,F"},
    };
    // clang-format on
    return table;
}

// clang-format off
constexpr const char* noteNames[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

// Indexed directly by semitones 0..21, so the last index equals largestNamedInterval.
constexpr const char* intervalNames[] = {
    "Unison", "Minor 2nd", "Major 2nd", "Minor 3rd", "Major 3rd", "Fourth", "Tritone", "Fifth",
    "Minor 6th", "Major 6th", "Minor 7th", "Major 7th", "Octave", "Flat 9th", "9th", "Minor 10th",
    "Major 10th", "11th", "Augmented 11th", "12th", "Flat 13th", "13th"};
// clang-format on

constexpr int largestNamedInterval = 21;
// The largest formula in the table has seven notes, so a set with more distinct classes can match
// nothing and skips the lookup.
constexpr int maxSearchedPitchClasses = 7;

int pitchClassOf (int note)
{
    // Maps any integer, negatives included, into 0..11: for -1, ((-1 % 12) + 12) % 12 gives 11,
    // where a plain % would give -1.
    return ((note % 12) + 12) % 12;
}

/** The distinct pitch classes of notes, in the order of first appearance. */
juce::Array<int> distinctPitchClasses (const juce::Array<int>& notes)
{
    juce::Array<int> classes;
    for (const int n : notes)
        classes.addIfNotAlreadyThere (pitchClassOf (n));
    return classes;
}
} // namespace

ChordDictionary::ChordDictionary()
{
    build();
}

void ChordDictionary::build()
{
    // Clearing first means a second call rebuilds the maps rather than mixing into them.
    chordIntervals.clear();
    chordRootPositions.clear();

    for (const auto& row : chordTable())
    {
        juce::StringArray tokens;
        // Splits on commas. getPitchClass matches each token without regard to case, and any token
        // it cannot read is dropped.
        tokens.addTokens (row.formula, ",", "");

        juce::Array<int> classes;
        for (const auto& token : tokens)
            if (const int pc = getPitchClass (token); pc >= 0)
                classes.add (pc);

        const auto normal = getNormalForm (classes);
        // set replaces an earlier entry of the same name, so a quality written twice keeps the
        // later formula's steps and root position.
        chordIntervals.set (row.name, getIntervals (normal));
        // The root position is where C, the formula's first note, lands in the normal form. For
        // "6", the formula C,G,A sorts to {0,7,9}, and its widest gap (7, after 0) gives the
        // normal form {7,9,0} with steps {2,3}, so the root sits at position 2. An empty formula
        // stores -1.
        chordRootPositions.set (row.name, classes.isEmpty() ? -1 : normal.indexOf (classes.getFirst()));
    }
}

juce::String ChordDictionary::getChordName (const juce::Array<int>& notes) const
{
    if (notes.isEmpty())
        return {};

    // Two notes are named as an interval from the raw notes, before octaves merge: 60 and 67 give
    // "C G (Fifth)", and 60 and 72 give "C C (Octave)".
    if (notes.size() == 2)
    {
        const int a = juce::jmin (notes[0], notes[1]);
        const int b = juce::jmax (notes[0], notes[1]);
        return getNoteName (a) + " " + getNoteName (b) + " (" + getIntervalName (b - a) + ")";
    }

    if (distinctPitchClasses (notes).size() > maxSearchedPitchClasses)
        return getNoteNames (notes);

    const auto normal = getNormalForm (notes);
    // One class, meaning a single note or its octaves, is named by that class alone.
    if (normal.size() == 1)
        return getNoteName (normal[0]);

    const auto intervals = getIntervals (normal);
    // The first quality whose steps equal the played ones wins; when several qualities share
    // steps, the map's iteration order decides which.
    for (juce::HashMap<juce::String, juce::Array<int>>::Iterator it (chordIntervals); it.next();)
    {
        if (it.getValue() != intervals)
            continue;

        const auto quality = it.getKey();
        const int position = chordRootPositions.contains (quality) ? chordRootPositions[quality] : 0;
        // A missing or out-of-range position falls back to class 0. Example: E G C (64,67,72)
        // normalises to {0,4,7} with steps {4,3}, which matches the major triad at position 0, so
        // the root is 0 and the bass E gives "C/E".
        const int root = juce::isPositiveAndBelow (position, normal.size()) ? normal[position] : 0;
        return formatChordName (quality, root, notes.getFirst());
    }

    // With no match, the classes are listed in normal-form order, not as played.
    return getNoteNames (normal);
}

juce::Array<int> ChordDictionary::getNormalForm (const juce::Array<int>& notes)
{
    auto classes = distinctPitchClasses (notes);
    if (classes.size() < 2)
        return classes;
    classes.sort();

    // Round the circle of pitch classes, the ordering that spans the least skips the widest gap:
    // it starts on the class after that gap. Equal gaps go to the smaller steps, then the lower
    // start.
    const int k = classes.size();
    // The lambdas capture classes by reference, so they see it already sorted.
    auto stepsFrom = [&classes, k] (int start) {
        juce::Array<int> ordered;
        for (int i = 0; i < k; ++i)
            ordered.add (classes[(start + i) % k]);
        return getIntervals (ordered);
    };
    auto gapAfter = [&classes, k] (int i) {
        // The gap after the last class wraps round the octave: for {0,4,7} it is 0 + 12 - 7 = 5.
        return i == k - 1 ? classes[0] + 12 - classes[i] : classes[i + 1] - classes[i];
    };

    int widest = 0;
    for (int i = 0; i < k; ++i)
        widest = juce::jmax (widest, gapAfter (i));

    int best = -1;
    juce::Array<int> bestSteps;
    for (int i = 0; i < k; ++i)
    {
        if (gapAfter (i) != widest)
            continue;
        // A candidate ordering starts just past a widest gap.
        const int start = (i + 1) % k;
        const auto steps = stepsFrom (start);
        // For {0,5,7}, the gaps after 0 and after 7 are both 5. Starting at 5 gives steps {2,5}
        // and starting at 0 gives {5,2}, so {5,7,0} wins lexicographically. For {0,3,6,9}, every
        // start gives {3,3,3}, so class 0 wins as the lowest start.
        const bool better =
            best < 0 ||
            std::lexicographical_compare (steps.begin(), steps.end(), bestSteps.begin(), bestSteps.end()) ||
            (steps == bestSteps && classes[start] < classes[best]);
        if (better)
        {
            best = start;
            bestSteps = steps;
        }
    }

    juce::Array<int> normal;
    for (int i = 0; i < k; ++i)
        normal.add (classes[(best + i) % k]);
    return normal;
}

juce::Array<int> ChordDictionary::getIntervals (const juce::Array<int>& pitchClasses)
{
    if (pitchClasses.size() < 2)
        return {0};
    juce::Array<int> steps;
    for (int i = 1; i < pitchClasses.size(); ++i)
        steps.add (pitchClassOf (pitchClasses[i] - pitchClasses[i - 1]));
    return steps;
}

juce::String ChordDictionary::getNoteNames (const juce::Array<int>& notes)
{
    juce::StringArray names;
    for (const int n : notes)
        names.add (getNoteName (n));
    return names.joinIntoString (" ");
}

juce::String ChordDictionary::getIntervalName (int semitones)
{
    // Wider than a thirteenth folds down by whole octaves into the named compound intervals.
    auto d = std::abs ((juce::int64) semitones);
    if (d > largestNamedInterval)
        d -= 12 * ((d - largestNamedInterval + 11) / 12);
    return intervalNames[(size_t) d];
}

juce::String ChordDictionary::formatChordName (const juce::String& quality, int root, int bass)
{
    // Symmetric chords have no root of their own: the bass names them.
    if (quality == "dim7" || quality == "+")
        root = bass;

    // Notes 64,68,72 normalise to {0,4,8} and match "+" at position 0, yet the bass override makes
    // the name "E+" rather than "C+/E".
    auto name = getNoteName (pitchClassOf (root)) + quality;
    // The slash is added only when the bass's class differs from the root's: bass 48 with root 0
    // gives a plain "C6".
    if (pitchClassOf (bass) != pitchClassOf (root))
        name << "/" << getNoteName (bass);
    return name;
}

juce::String ChordDictionary::getNoteName (int note)
{
    // A note outside the MIDI range names nothing, so no class is taken from it.
    if (!juce::isPositiveAndBelow (note, 128))
        return {};
    return noteNames[(size_t) pitchClassOf (note)];
}

int ChordDictionary::getPitchClass (const juce::String& token)
{
    // clang-format off
    static const std::pair<const char*, int> spellings[] = {
        {"C", 0},  {"B#", 0}, {"C#", 1}, {"DB", 1},  {"D", 2},  {"D#", 3}, {"EB", 3}, {"E", 4},
        {"FB", 4}, {"F", 5},  {"E#", 5}, {"F#", 6},  {"GB", 6}, {"G", 7},  {"G#", 8}, {"AB", 8},
        {"A", 9},  {"A#", 10}, {"BB", 10}, {"B", 11}, {"CB", 11}};
    // clang-format on
    const auto upper = token.toUpperCase();
    // The token is uppercased and compared with uppercase spellings, which is why flats are stored
    // as "DB" or "EB": "Db", "db" and "DB" all give 1. Enharmonic spellings such as B#, Fb, E# and
    // Cb give their sounding class.
    for (const auto& [spelling, pc] : spellings)
        if (upper == spelling)
            return pc;
    return -1;
}
