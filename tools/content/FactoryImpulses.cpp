#include "FactoryImpulses.h"

#include "ContentAudioFile.h"
#include "core/DataFolders.h"

#include <cmath>

namespace
{
// At most two seconds at 44.1 kHz: what the convolution reads of a file.
constexpr double sampleRate = 44100.0;
constexpr int sampleBits = 24;
constexpr float peakLevel = 0.9f;
constexpr double endFadeShare = 0.25; // the last quarter fades out, so no tail ends abruptly

struct Space
{
    const char* fileName;
    double seconds; // length of the file
    double reverbSeconds; // time to fall 60 dB
    double preDelaySeconds;
    double brightHz; // the noise's low-pass corner at the start ...
    double darkHz; // ... and once the tail has fallen 60 dB
    int reflections; // early reflections before the diffuse tail
    juce::int64 seed;
};

/** One channel: sparse early reflections, then the decaying noise tail, through a one-pole
    low-pass that closes as the tail falls. */
void renderChannel (float* out, int numSamples, const Space& space, juce::Random random)
{
    const auto preDelay = (int) (space.preDelaySeconds * sampleRate);
    const double decayPerSample = std::log (1000.0) / (space.reverbSeconds * sampleRate); // -60 dB
    const int earlyEnd = preDelay + (int) (0.08 * sampleRate * space.reverbSeconds / 2.0);

    for (int k = 0; k < space.reflections; ++k)
    {
        const int at = preDelay + (int) (random.nextDouble() * (earlyEnd - preDelay));
        if (at < numSamples)
            out[at] += (float) ((random.nextBool() ? 1.0 : -1.0) * (0.3 + 0.5 * random.nextDouble()) *
                                std::exp (-decayPerSample * (at - preDelay)));
    }

    double state = 0.0;
    const int fadeStart = numSamples - (int) (endFadeShare * numSamples);
    for (int i = preDelay; i < numSamples; ++i)
    {
        const double t = i - preDelay;
        const double level = std::exp (-decayPerSample * t);
        // The corner slides from bright to dark as the level falls.
        const double corner = space.darkHz + (space.brightHz - space.darkHz) * level * level;
        const double coefficient = 1.0 - std::exp (-juce::MathConstants<double>::twoPi * corner / sampleRate);
        state += coefficient * (random.nextDouble() * 2.0 - 1.0 - state);
        // Diffuse density builds up over the early part.
        const double build = juce::jmin (1.0, t / (double) juce::jmax (1, earlyEnd - preDelay));
        double sample = 0.6 * build * level * state;
        if (i >= fadeStart) // a raised cosine down to 0 at the last sample
            sample *= 0.5 + 0.5 * std::cos (juce::MathConstants<double>::pi * (i - fadeStart) /
                                            (double) (numSamples - 1 - fadeStart));
        out[i] += (float) sample;
    }
}
} // namespace

juce::File FactoryImpulses::getFolder()
{
    return getPresetsFolder().getChildFile ("IR Presets").getChildFile ("Factory");
}

bool FactoryImpulses::write (juce::Array<FactoryFile>& written)
{
    // clang-format off
    const Space spaces[] = {
        {"Small Room.wav",    0.6, 0.35, 0.002, 9000.0,  2500.0, 10, 0x52314d31},
        {"Wooden Studio.wav", 1.0, 0.7,  0.004, 7000.0,  1500.0, 14, 0x52314d32},
        {"Stone Chamber.wav", 1.6, 1.3,  0.008, 11000.0, 3000.0, 18, 0x52314d33},
        {"Concert Hall.wav",  2.0, 2.4,  0.018, 8000.0,  1200.0, 24, 0x52314d34},
        {"Cathedral.wav",     2.0, 4.5,  0.03,  6000.0,  800.0,  30, 0x52314d35},
    };
    // clang-format on

    for (const auto& space : spaces)
    {
        juce::AudioBuffer<float> audio (2, juce::roundToInt (space.seconds * sampleRate));
        audio.clear();
        juce::Random random (space.seed);
        for (int c = 0; c < 2; ++c)
            renderChannel (audio.getWritePointer (c), audio.getNumSamples(), space,
                           juce::Random (random.nextInt64()));

        if (const auto peak = audio.getMagnitude (0, audio.getNumSamples()); peak > 0.0f)
            audio.applyGain (peakLevel / peak);

        const auto file = getFolder().getChildFile (space.fileName);
        if (!ContentAudioFile::write (file, audio, sampleRate, sampleBits))
            return false;

        FactoryFile entry;
        entry.file = file;
        entry.kind = FactoryFile::Kind::impulseResponse;
        entry.numChannels = 2;
        written.add (entry);
    }
    return true;
}
