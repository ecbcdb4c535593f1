/*
 * Loads one sample file on its own thread. run() calls load(), which opens the file, takes the
 * root note from its name, checks the header length, and builds wrap-padded sample and slope
 * buffers. The listeners are then told once, whether the load succeeded or failed.
 */
#include "synth/RyxSamplerTable.h"

#include "core/AudioFileReader.h"
#include "platform/VectorOps.h"

#include <cmath>

namespace
{
constexpr int stopTimeoutMs = 10000;
constexpr int firstNamedNote = 24; // "C0"
constexpr int numNoteNames = 112; // "C0" to "D#9"

double noteToHz (int note)
{
    // Uses equal temperament with note 69 at 440 Hz; note 60 gives 440·2^(-9/12) ≈ 261.63 Hz.
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}
} // namespace

const juce::StringArray& RyxSamplerTable::getNoteNames()
{
    static const juce::StringArray names = [] {
        const char* pitchClasses[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
        juce::StringArray result;
        // Index i names pitch class i % 12 in octave i / 12, so index 36 is "C3" and index 111 is
        // "D#9".
        for (int i = 0; i < numNoteNames; ++i)
            result.add (juce::String (pitchClasses[i % 12]) + juce::String (i / 12));
        return result;
    }();
    return names;
}

int RyxSamplerTable::rootNoteFromFileName (const juce::String& fileName)
{
    const auto noteText =
        fileName.fromLastOccurrenceOf ("_", false, false).upToFirstOccurrenceOf (".", false, false);
    const auto index = getNoteNames().indexOf (noteText, false);
    // For example, "Piano_C3.wav" gives "C3", which is index 36, so note 60.
    return index >= 0 ? index + firstNamedNote : defaultRootNote;
}

RyxSamplerTable::RyxSamplerTable (const juce::String& filePath)
    : juce::Thread ("samplerTable"), path (filePath)
{
    formatManager.registerBasicFormats();
}

RyxSamplerTable::~RyxSamplerTable()
{
    // Waits up to ten seconds; load() checks threadShouldExit between channels.
    stopThread (stopTimeoutMs);
}

void RyxSamplerTable::run()
{
    // Set before delivery, so listeners already see getLoadedPath().
    loaded = load();
    listeners.deliver ([this] (Listener& l) { l.sampleLoaded (this); },
                       [this] { return threadShouldExit(); });
}

void RyxSamplerTable::addListener (Listener* listener)
{
    listeners.add (listener);
}

void RyxSamplerTable::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

bool RyxSamplerTable::load()
{
    const auto reader = AudioFileReader::open (formatManager, path);
    if (reader == nullptr)
        return false;

    rootNote = rootNoteFromFileName (juce::File (path).getFileName());
    rootFrequency = (float) noteToHz (rootNote);

    // Checked before anything is allocated, so a huge or lying header costs nothing.
    const auto evenLength = reader->lengthInSamples & ~(juce::int64) 1;
    // The negated comparison also rejects a NaN rate.
    if (evenLength < 2 || evenLength > maxLength || !((float) reader->sampleRate > 0.0f))
        return false;

    // A compressed file may hold fewer frames than its header claims: its length is what it held.
    const auto raw =
        AudioFileReader::read (*reader, evenLength, maxChannels, [this] { return threadShouldExit(); });
    // Rounded to even again because the read may return fewer frames than requested.
    const auto n = raw.getNumSamples() & ~1;
    if (n < 2)
        return false;

    samples.setSize (maxChannels, n + 1);
    slopes.setSize (maxChannels, n + 1);
    // Both channels are cleared, so a mono file leaves the second channel at zero.
    samples.clear();
    slopes.clear();

    for (int ch = 0; ch < raw.getNumChannels(); ++ch)
    {
        if (threadShouldExit())
            return false;

        auto* s = samples.getWritePointer (ch);
        auto* d = slopes.getWritePointer (ch);
        VectorOps::copy (s, raw.getReadPointer (ch), n);
        // The extra value wraps around, so interpolation at index n - 1 reads s[n] = s[0].
        s[n] = s[0];
        // Computes d[i] = s[i + 1] - s[i] for every i below n.
        VectorOps::subtract (d, s + 1, s, n);
        d[n] = d[0];
    }

    // Set only after every step succeeded, so a failed load keeps length at 0.
    numChannels = raw.getNumChannels();
    length = n;
    sampleRate = (float) reader->sampleRate;
    return true;
}
