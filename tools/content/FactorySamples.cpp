/*
 * Renders the factory sampler sounds in code and writes them as audio files. Each recipe picks a
 * root note, a length, a channel count and a render function; write() turns the note into a
 * frequency, renders into a cleared buffer, normalises it to a common peak, writes it below the
 * factory sampler folder and records it in written. All render functions share one envelope shape
 * and sample rate, so the files differ only by their partials and decay rates.
 */
#include "FactorySamples.h"

#include "AdditiveCycle.h"
#include "ContentAudioFile.h"
#include "synth/RyxOscFiles.h"
#include "synth/RyxSamplerTable.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int sampleBits = 16;
constexpr float sampleLevel = 0.8f;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Equal temperament around note 69 at 440 Hz; note 57 gives 440 * 2^-1 = 220 Hz.
double noteHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

// The name's index in the sampler table's note list, shifted so that index 0 is note 24.
int noteNamed (const char* name)
{
    return RyxSamplerTable::getNoteNames().indexOf (name) + 24;
}

/** Linear attack, then the given exponential decay, with a short fade at the very end. */
double envelope (double t, double seconds, double attack, double decayPerSecond)
{
    // The fade-out pulls the level to zero over the last 0.05 s, so no file ends on a click.
    constexpr double endFade = 0.05;
    // With attack 0.002, t = 0.001 gives 0.5; from t = attack onwards this stays 1.
    const auto rise = juce::jmin (1.0, t / attack);
    const auto fall = juce::jmin (1.0, (seconds - t) / endFade);
    return rise * fall * std::exp (-decayPerSecond * t);
}

void normalise (juce::AudioBuffer<float>& audio)
{
    // Scales every sample file to the same 0.8 peak; an all-silent buffer is left untouched so
    // nothing divides by zero.
    const auto peak = audio.getMagnitude (0, audio.getNumSamples());
    if (peak > 0.0f)
        audio.applyGain (sampleLevel / peak);
}

/** Plucked string: harmonics 1/h, the higher ones dying away faster. */
void pluck (juce::AudioBuffer<float>& audio, double hz)
{
    const auto seconds = audio.getNumSamples() / sampleRate;
    // Harmonics stop below 0.45 of the sample rate (about 19.8 kHz) or at the 40th, whichever
    // comes first. For the C3 pluck that limit is 40, and a higher note gets fewer.
    for (int h = 1; h * hz < 0.45 * sampleRate && h <= 40; ++h)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto t = i / sampleRate;
            // Decay grows with the harmonic number: harmonic 1 falls at 2.9 per second, harmonic
            // 10 at 11.
            audio.addSample (
                0, i,
                (float) (envelope (t, seconds, 0.002, 2.0 + 0.9 * h) * std::sin (twoPi * h * hz * t) / h));
        }
}

/** Sub bass: a sine with a little second and third harmonic. */
void subBass (juce::AudioBuffer<float>& audio, double hz)
{
    const auto seconds = audio.getNumSamples() / sampleRate;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto t = i / sampleRate;
        const auto phase = twoPi * hz * t;
        const auto wave = std::sin (phase) + 0.3 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase);
        audio.setSample (0, i, (float) (envelope (t, seconds, 0.005, 0.8) * wave));
    }
}

/** Bell: inharmonic partials of a struck bar, the upper ones shorter. */
void bell (juce::AudioBuffer<float>& audio, double hz)
{
    const double ratios[] = {1.0, 2.0, 2.76, 5.4, 8.93};
    const double levels[] = {1.0, 0.5, 0.6, 0.3, 0.2};
    const auto seconds = audio.getNumSamples() / sampleRate;
    for (int p = 0; p < (int) std::size (ratios); ++p)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto t = i / sampleRate;
            // Each partial decays faster than the one before it: 1.2 per second for the first, 7.2
            // for the fifth.
            const auto env = envelope (t, seconds, 0.001, 1.2 + 1.5 * p);
            audio.addSample (0, i, (float) (levels[p] * env * std::sin (twoPi * ratios[p] * hz * t)));
        }
}

/** Pad: three detuned band-limited saws per side, read from one additive cycle, slow attack. */
void pad (juce::AudioBuffer<float>& audio, double hz)
{
    constexpr int cycleLength = 2048;
    // One extra slot holds a copy of the first sample, so interpolation at index 2047 can read
    // index + 1 without wrapping.
    float cycle[cycleLength + 1];
    // The harmonic limit is divided by 1.01 so that the voice detuned up by 10 cents (about 0.58
    // %) still keeps its partials below 0.45 of the sample rate.
    AdditiveCycle::render (cycle, cycleLength, (int) (0.45 * sampleRate / (hz * 1.01)), AdditiveCycle::saw());
    cycle[cycleLength] = cycle[0];

    const double detuneCents[2][3] = {{-9.0, 0.0, 6.0}, {-5.0, 0.0, 10.0}};
    const auto seconds = audio.getNumSamples() / sampleRate;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int v = 0; v < 3; ++v)
        {
            const auto step = hz * std::pow (2.0, detuneCents[ch][v] / 1200.0) / sampleRate;
            // Start phases are staggered by voice and channel so the detuned saws do not begin in
            // step.
            auto phase = 0.25 * v + 0.1 * ch;
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const auto pos = phase * cycleLength;
                const auto index = (int) pos;
                const auto frac = (float) (pos - index);
                const auto value = cycle[index] + frac * (cycle[index + 1] - cycle[index]);
                audio.addSample (ch, i, (float) envelope (i / sampleRate, seconds, 0.4, 0.3) * value);
                phase += step;
                // Keeps the phase in [0, 1), so the index always stays between 0 and 2047.
                phase -= std::floor (phase);
            }
        }
}

/** Noise hit: seeded white noise through a one-pole low-pass that closes as it decays. */
void noiseHit (juce::AudioBuffer<float>& audio, double)
{
    juce::Random random (0x52595832);
    const auto seconds = audio.getNumSamples() / sampleRate;
    double state = 0.0;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto t = i / sampleRate;
        // The low-pass starts nearly open (0.95 at t = 0) and closes towards 0.05, so the hit
        // darkens as it fades.
        const auto coefficient = 0.05 + 0.9 * std::exp (-12.0 * t);
        state += coefficient * (random.nextDouble() * 2.0 - 1.0 - state);
        audio.setSample (0, i, (float) (envelope (t, seconds, 0.001, 9.0) * state));
    }
}

struct SampleRecipe
{
    const char* folder;
    const char* fileName;
    const char* note; // nullptr: the name holds no note
    double seconds;
    int channels;
    // Pluck, bell and pad add into the buffer, so they rely on it being cleared before they run.
    void (*render) (juce::AudioBuffer<float>&, double hz);
};
} // namespace

bool FactorySamples::write (juce::Array<FactoryFile>& written)
{
    const SampleRecipe recipes[] = {
        {"Keys", "Pluck_C3.wav", "C3", 1.2, 1, pluck},
        {"Bass", "Sub Bass_A1.wav", "A1", 1.0, 1, subBass},
        {"Bells", "Bell_F#4.wav", "F#4", 2.0, 1, bell},
        {"Pads", "Warm Pad_D#3.aif", "D#3", 2.0, 2, pad},
        {"Hits", "Noise Hit.wav", nullptr, 0.5, 1, noiseHit},
        // The folders the tables browser shows in its columns.
        {"Single", "Single Pluck_E3.wav", "E3", 0.6, 1, pluck},
        {"Noise", "Noise Burst.wav", nullptr, 0.4, 1, noiseHit},
        {"Punch", "Punch Bass_C2.wav", "C2", 0.5, 1, subBass},
        {"Vocals", "Choir Pad_A3.wav", "A3", 0.8, 1, pad},
        {"Vox Chops", "Chop Bell_C5.wav", "C5", 0.5, 1, bell},
        {"Chords", "Chord Pad_C3.wav", "C3", 0.8, 1, pad},
    };

    const auto folder = RyxOscFiles::getFactoryWavesFolder()
                            .getChildFile (RyxOscFiles::factoryFolderName)
                            .getChildFile (RyxOscFiles::samplerOscFolderName);

    for (const auto& recipe : recipes)
    {
        // A recipe without a note takes the sampler table's default root note; the entry records
        // that same note.
        const auto note = recipe.note != nullptr ? noteNamed (recipe.note) : RyxSamplerTable::defaultRootNote;
        // For example, 1.2 s at 44.1 kHz is 52920 samples.
        juce::AudioBuffer<float> audio (recipe.channels, juce::roundToInt (recipe.seconds * sampleRate));
        audio.clear();
        recipe.render (audio, noteHz (note));
        normalise (audio);

        const auto file = folder.getChildFile (recipe.folder).getChildFile (recipe.fileName);
        // The first failed write stops the loop, and the entries added before it stay in written.
        if (!ContentAudioFile::write (file, audio, sampleRate, sampleBits))
            return false;

        FactoryFile entry;
        entry.file = file;
        entry.kind = FactoryFile::Kind::sample;
        entry.rootNote = note;
        entry.numChannels = recipe.channels;
        written.add (entry);
    }
    // Empty folders where imported files are copied to; the copy pop-up preselects them.
    for (const auto& user : {RyxOscFiles::getUserMainOscFolder(), RyxOscFiles::getUserSamplerOscFolder()})
        if (!user.getChildFile (RyxOscFiles::importedFolderName).createDirectory())
            return false;
    // Reached only when every sample was written and both import folders exist.
    return true;
}
