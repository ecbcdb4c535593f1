#pragma once

#include "core/FloatParameterMod.h"
#include "synth/RyxSamplerOscData.h"
#include "synth/RyxWavetableOscData.h"
#include "synth/SamplerOscVoice.h"
#include "synth/WavetableOscVoice.h"
#include "tests/synth/TableTestSupport.h"
#include "tools/content/AdditiveCycle.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

/** Drives the oscillator engines as a voice does, with oscillator data filled with steady
    values, on tables written to a temporary folder, and measures what comes out. */
namespace OscTest
{
constexpr int frameLength = 2048;

struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // A unique name: CTest runs tests as parallel processes, and a name merely free when asked
    // for can be taken by two of them at once.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ryx-osc-test-" + juce::Uuid().toString());
};

/** A table of numFrames single cycles, frame f written by makeFrame (f, dest). */
inline RyxWavetable::Ptr makeWavetable (const juce::File& file, int numFrames,
                                        const std::function<void (int, float*)>& makeFrame, bool is3D = true)
{
    juce::AudioBuffer<float> audio (1, numFrames * frameLength);
    for (int f = 0; f < numFrames; ++f)
        makeFrame (f, audio.getWritePointer (0, f * frameLength));
    ContentAudioFile::write (file, audio, 44100.0);
    return TableTest::loadWavetable (file, is3D);
}

/** One frame of an additive waveform (peak 0.9). */
inline RyxWavetable::Ptr makeCycleTable (const juce::File& file, const AdditiveCycle::Spectrum& spectrum)
{
    return makeWavetable (
        file, 1, [&] (int, float* dest) { AdditiveCycle::render (dest, frameLength, frameLength, spectrum); },
        false);
}

/** Steady values for every buffer and flag of a main oscillator's data. */
struct WavetableValues
{
    float gain = 1.0f, pan = 0.5f, tune = 1.0f, morph = 0.0f, phase = 0.0f, pulseWidth = 0.0f, sync = 0.0f,
          detune = 0.0f, spread = 0.5f, sub = 0.0f, width = 1.0f, fmAmount = 0.0f;
    float keyTrack = 1.0f, velocitySensitivity = 0.0f, morphVelocity = 0.0f;
    int unison = 1, fmSource = 0;
    bool retrigger = true;
};

inline void fill (RyxWavetableOscData& data, const WavetableValues& v, int blockSize)
{
    data.ensureBufferSize (blockSize, true);
    const std::pair<juce::AudioBuffer<float>*, float> buffers[] = {{&data.gainBuffer, v.gain},
                                                                   {&data.panBuffer, v.pan},
                                                                   {&data.tuneBuffer, v.tune},
                                                                   {&data.filterRoutingBuffer, 0.0f},
                                                                   {&data.morphBuffer, v.morph},
                                                                   {&data.phaseBuffer, v.phase},
                                                                   {&data.pulseWidthBuffer, v.pulseWidth},
                                                                   {&data.syncBuffer, v.sync},
                                                                   {&data.detuneBuffer, v.detune},
                                                                   {&data.spreadBuffer, v.spread},
                                                                   {&data.subLevelBuffer, v.sub},
                                                                   {&data.widthBuffer, v.width},
                                                                   {&data.fmAmountBuffer, v.fmAmount}};
    for (auto& [buffer, value] : buffers)
        juce::FloatVectorOperations::fill (buffer->getWritePointer (0), value, buffer->getNumSamples());
    data.fmInputBuffer.clear();
    data.keyTrack = v.keyTrack;
    data.velocitySensitivity = v.velocitySensitivity;
    data.morphVelocity = v.morphVelocity;
    data.numUnisonVoices = v.unison;
    data.fmSource = v.fmSource;
    data.retrigger = v.retrigger;
}

/** Steady values for a sampler oscillator's data. */
struct SamplerValues
{
    float gain = 1.0f, pan = 0.5f, tune = 1.0f, hiPass = 0.0f, start = 0.0f, end = 1.0f, loopStart = 0.0f,
          crossfade = 0.0f;
    float keyTrack = 1.0f, velocitySensitivity = 0.0f;
    bool retrigger = true, loop = false, reverse = false;
};

inline void fill (RyxSamplerOscData& data, const SamplerValues& v, int blockSize)
{
    data.ensureBufferSize (blockSize, true);
    const std::pair<juce::AudioBuffer<float>*, float> buffers[] = {{&data.gainBuffer, v.gain},
                                                                   {&data.panBuffer, v.pan},
                                                                   {&data.tuneBuffer, v.tune},
                                                                   {&data.filterRoutingBuffer, 0.0f},
                                                                   {&data.hiPassBuffer, v.hiPass},
                                                                   {&data.startBuffer, v.start},
                                                                   {&data.endBuffer, v.end},
                                                                   {&data.loopStartBuffer, v.loopStart},
                                                                   {&data.crossfadeBuffer, v.crossfade}};
    for (auto& [buffer, value] : buffers)
        juce::FloatVectorOperations::fill (buffer->getWritePointer (0), value, buffer->getNumSamples());
    data.keyTrack = v.keyTrack;
    data.velocitySensitivity = v.velocitySensitivity;
    data.retrigger = v.retrigger;
    data.loop = v.loop;
    data.reverse = v.reverse;
}

/** What a voice passes to an engine's note start. */
struct NoteStart
{
    NoteStart (int noteNumber, float noteVelocity = 1.0f)
        : note (noteNumber), velocity (noteVelocity), glideFrom (noteNumber)
    {
    }

    NoteStart& glidingFrom (int fromNote, int lengthInSamples)
    {
        glide = true;
        glideFrom = fromNote;
        glideLength = lengthInSamples;
        return *this;
    }

    int note;
    float velocity;
    bool glide = false;
    int glideFrom, glideLength = 0;
};

inline void setTable (WavetableOscVoice& engine, RyxWavetable* table)
{
    engine.setWavetable (table);
}

inline void setTable (SamplerOscVoice& engine, RyxSamplerTable* sample)
{
    engine.setSample (sample);
}

/** A voice's note start: the table, the rate, then the note (no drift). */
template <typename Engine, typename Data, typename Table>
void startNote (Engine& engine, const Data& data, Table* table, float sampleRate, const NoteStart& start,
                int blockSize = 512)
{
    setTable (engine, table);
    engine.prepare (sampleRate, blockSize);
    engine.startNote (start.note, data, start.glide, start.glideFrom, start.glideLength, start.velocity,
                      0.0f);
}

inline bool beginBlock (WavetableOscVoice& engine, const RyxWavetableOscData& data)
{
    return engine.beginBlock (data);
}

inline bool beginBlock (SamplerOscVoice& engine, const RyxSamplerOscData&)
{
    return engine.beginBlock();
}

/** One stretch as the voice renders it, under the engine lock, into oscBuffer from s0. False
    when the engine had nothing to play. */
template <typename Engine, typename Data>
bool renderStretch (Engine& engine, const Data& data, juce::AudioBuffer<float>& oscBuffer, int s0, int count)
{
    const juce::ScopedLock sl (engine.getLock());
    if (!beginBlock (engine, data))
        return false;
    engine.render (data, OscBlockContext{oscBuffer, nullptr, nullptr, s0, count});
    return true;
}

/** Everything a voice does to an engine on the audio thread: blocks rendered in two stretches
    (the first takes any waiting delivery), a new note on nextTable with glide, a re-trigger and a
    re-targeted legato note, then short blocks. */
template <typename Engine, typename Data, typename Table>
void audioThreadWork (Engine& engine, const Data& data, Table* nextTable, float sampleRate,
                      juce::AudioBuffer<float>& oscBuffer)
{
    for (int block = 0; block < 4; ++block)
    {
        renderStretch (engine, data, oscBuffer, 0, 100);
        renderStretch (engine, data, oscBuffer, 100, 412);
    }
    startNote (engine, data, nextTable, sampleRate, NoteStart (67, 0.7f).glidingFrom (60, 1000));
    engine.retriggerVelocity (0.2f);
    engine.setNoteFrequency (data, 72, 500, true);
    for (int block = 0; block < 20; ++block)
        renderStretch (engine, data, oscBuffer, 0, 64);
    setTable (engine, nullptr); // the voice stops
}

/** Renders numSamples as a voice would, in host blocks of blockSize; each host block is rendered
    in two stretches split at splitAt (as the voice does at a fade end) when that lies inside it.
    beforeBlock (sample index) runs before each host block. */
template <typename Engine, typename Data>
juce::AudioBuffer<float> render (Engine& engine, const Data& data, int numSamples, int blockSize,
                                 int splitAt = 0, const std::function<void (int)>& beforeBlock = {})
{
    juce::AudioBuffer<float> result (2, numSamples);
    result.clear();
    juce::AudioBuffer<float> oscBuffer (2, blockSize);

    for (int pos = 0; pos < numSamples; pos += blockSize)
    {
        if (beforeBlock)
            beforeBlock (pos);
        const auto length = juce::jmin (blockSize, numSamples - pos);
        const int bounds[] = {0, splitAt > 0 && splitAt < length ? splitAt : length, length};

        for (int part = 0; part < 2; ++part)
        {
            const auto s0 = bounds[part];
            const auto count = bounds[part + 1] - s0;
            if (count < 1)
                continue;

            if (renderStretch (engine, data, oscBuffer, s0, count))
                for (int ch = 0; ch < 2; ++ch)
                    result.copyFrom (ch, pos + s0, oscBuffer, ch, s0, count);
        }
    }
    return result;
}

inline float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}

/** Left plus right. */
inline std::vector<float> mono (const juce::AudioBuffer<float>& stereo)
{
    std::vector<float> sum ((size_t) stereo.getNumSamples());
    juce::FloatVectorOperations::add (sum.data(), stereo.getReadPointer (0), stereo.getReadPointer (1),
                                      stereo.getNumSamples());
    return sum;
}

/** Frequency from the rising zero crossings after `from`, each placed by linear interpolation. */
inline double zeroCrossingFrequency (const std::vector<float>& x, double sampleRate, size_t from = 0)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = juce::jmax ((size_t) 1, from); i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const auto t = (double) (i - 1) + x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** Peak amplitude of the component at exactly this frequency (Hann-windowed DFT). */
inline double amplitudeAt (const float* x, int n, double frequency, double sampleRate)
{
    std::complex<double> sum;
    double windowSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / n);
        windowSum += w;
        sum += w * x[i] * std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
    }
    return 2.0 * std::abs (sum) / windowSum;
}

/** Hann-windowed power spectrum of the first 2^order samples: bin b is b x rate / 2^order. */
inline std::vector<double> powerSpectrum (const float* x, int order)
{
    const int n = 1 << order;
    std::vector<float> bins ((size_t) (2 * n), 0.0f);
    for (int i = 0; i < n; ++i)
        bins[(size_t) i] = x[i] * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / n));
    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (bins.data());

    std::vector<double> power ((size_t) (n / 2 + 1));
    for (size_t b = 0; b < power.size(); ++b)
        power[b] = (double) bins[b] * bins[b];
    return power;
}

inline float peakOf (const juce::AudioBuffer<float>& buffer)
{
    return juce::jmax (buffer.getMagnitude (0, 0, buffer.getNumSamples()),
                       buffer.getMagnitude (1, 0, buffer.getNumSamples()));
}
} // namespace OscTest
