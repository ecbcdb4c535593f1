#pragma once

#include "FuzzSeeds.h"
#include "synth/RyxSamplerTable.h"
#include "synth/RyxWavetable.h"
#include "tools/content/ContentAudioFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <functional>

/** Helpers for the table tests: audio files made on the spot, tables loaded to the end, a
    listener that counts its calls. */
namespace TableTest
{
constexpr int loadTimeoutMs = 20000;

/** A WAV (or AIFF, by extension) of numSamples frames whose channel ch holds value (ch, i). */
inline bool writeAudio (const juce::File& file, int numSamples, int numChannels,
                        const std::function<float (int ch, int i)>& value, int bits = 24)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (ch, i, value (ch, i));
    return ContentAudioFile::write (file, audio, 44100.0, bits);
}

/** A sine of the given harmonic over a period of `period` samples, in every channel. */
inline bool writeSine (const juce::File& file, int numSamples, int period, int numChannels = 1)
{
    return writeAudio (file, numSamples, numChannels, [period] (int, int i) {
        return (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * i / period));
    });
}

/** A 16-bit PCM WAV header that claims claimedFrames frames of numChannels channels, followed
    by a few real bytes: what a truncated or lying file looks like. */
inline void writeLyingWav (const juce::File& file, juce::uint32 claimedFrames, juce::uint16 numChannels = 1)
{
    juce::MemoryOutputStream out;
    const juce::uint16 bytesPerFrame = (juce::uint16) (2 * numChannels);
    const auto dataBytes =
        (juce::uint32) juce::jmin ((juce::uint64) claimedFrames * bytesPerFrame, (juce::uint64) 0xfffffff0u);
    out.write ("RIFF", 4);
    out.writeInt ((int) (dataBytes + 36));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort ((short) numChannels);
    out.writeInt (44100);
    out.writeInt (44100 * bytesPerFrame);
    out.writeShort ((short) bytesPerFrame);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    for (int i = 0; i < 64; ++i)
        out.writeShort ((short) (i * 100));
    file.replaceWithData (out.getData(), out.getDataSize());
}

/** The fuzz seeds' lying AIFF (sample size and sound length given) and empty FLAC, as files. */
inline void writeAiff (const juce::File& file, juce::uint16 sampleSize, juce::uint32 soundBytes = 0xffffffffu)
{
    const auto bytes = FuzzSeeds::aiffWithSampleSize (sampleSize, soundBytes);
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

inline void writeEmptyFlac (const juce::File& file, juce::uint32 claimedFrames)
{
    const auto bytes = FuzzSeeds::emptyFlac (claimedFrames);
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

inline RyxWavetable::Ptr loadWavetable (const juce::File& file, bool is3D)
{
    RyxWavetable::Ptr table (new RyxWavetable (file.getFullPathName(), is3D));
    table->startThread();
    table->waitForThreadToExit (loadTimeoutMs);
    return table;
}

inline RyxSamplerTable::Ptr loadSample (const juce::File& file)
{
    RyxSamplerTable::Ptr table (new RyxSamplerTable (file.getFullPathName()));
    table->startThread();
    table->waitForThreadToExit (loadTimeoutMs);
    return table;
}

/** Amplitude of harmonic k in n samples of one cycle (a DFT bin, scaled to the sine's peak). */
inline double harmonicAmplitude (const float* x, int n, int k)
{
    double re = 0.0, im = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * k * i / n;
        re += x[i] * std::cos (phase);
        im += x[i] * std::sin (phase);
    }
    return (k == 0 ? 1.0 : 2.0) * std::sqrt (re * re + im * im) / n;
}

struct CountingWavetableListener : RyxWavetable::Listener
{
    void wavetableLoaded (RyxWavetable* table) override
    {
        last = table;
        ++calls;
    }
    std::atomic<RyxWavetable*> last{nullptr};
    std::atomic<int> calls{0};
};

struct CountingSampleListener : RyxSamplerTable::Listener
{
    void sampleLoaded (RyxSamplerTable*) override { ++calls; }
    std::atomic<int> calls{0};
};
} // namespace TableTest
