#pragma once

#include "support/TempDataRoots.h"
#include "tests/synth/OscTestSupport.h"
#include "tests/synth/SynthFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

/** Helpers that drive a synthesiser block by block, with data roots in a temporary folder and
    tables written there, and look at what it and its voices do. */
namespace SynthTest
{
inline void setPlain (PluginParameter* p, float plain)
{
    p->setValue (p->convertTo0to1 (plain));
}

inline void setSwitch (PluginParameter* p, bool on)
{
    p->setValue (on ? 1.0f : 0.0f);
}

struct Event
{
    int sample;
    juce::MidiMessage message;
};

inline Event noteOn (int sample, int note, float velocity = 1.0f)
{
    return {sample, juce::MidiMessage::noteOn (1, note, velocity)};
}

inline Event noteOff (int sample, int note, float velocity = 0.0f)
{
    return {sample, juce::MidiMessage::noteOff (1, note, velocity)};
}

/** The messages, each at the first sample. */
inline std::vector<Event> atStart (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<Event> list;
    for (const auto& m : messages)
        list.push_back ({0, m});
    return list;
}

/** Waits (at most a few seconds) until ready() holds. */
inline bool waitFor (const std::function<bool()>& ready)
{
    for (int i = 0; i < 500 && !ready(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return ready();
}

/** Owner is what holds the synthesiser: SynthFixture, or the whole processor. Either has a
    public synth and synthParameters and runs prepareToPlay() and processBlock(). */
template <typename Owner>
class BasicHarness
{
public:
    explicit BasicHarness (double rate = 48000.0, int maximumBlock = 512)
        : sampleRate (rate), blockSize (maximumBlock)
    {
        owner = std::make_unique<Owner>();
        // Oscillator 1 alone, at 0 dB, every note starting its cycle at phase 0. The other two
        // main oscillators have no unison copy and the samplers no sample by default.
        setPlain (oscillator (0).oscGain, 0.0f);
        setSwitch (oscillator (0).retrig, true);
        owner->prepareToPlay (sampleRate, blockSize);
    }

    SynthParameters& parameters() { return owner->synthParameters; }
    RyxSynth& synth() { return owner->synth; }
    RyxVoice& voice (int i) { return *synth().getRyxVoice (i); }
    OscParameters& oscillator (int i) { return parameters().oscillators[(size_t) i]; }
    SamplerParameters& sampler (int i) { return parameters().samplers[(size_t) i]; }
    EnvelopeParameters& envelope (int k) { return parameters().envelopes[(size_t) k]; }

    int numActiveVoices()
    {
        int count = 0;
        for (int i = 0; i < synth().getNumVoices(); ++i)
            count += voice (i).isVoiceActive() ? 1 : 0;
        return count;
    }

    juce::File file (const juce::String& name) const { return roots.folder().getChildFile (name); }

    /** A one-frame table of the spectrum on main oscillator n, delivered before this returns. */
    void loadWavetable (int n, const juce::String& name, const AdditiveCycle::Spectrum& spectrum)
    {
        juce::AudioBuffer<float> audio (1, OscTest::frameLength);
        AdditiveCycle::render (audio.getWritePointer (0), OscTest::frameLength, OscTest::frameLength,
                               spectrum);
        const auto path = file (name).getFullPathName();
        ContentAudioFile::write (juce::File (path), audio, 44100.0);
        synth().loadWavetable (n, path);
        auto& data = synth().wavetableOscData[(size_t) n];
        ASSERT_TRUE (waitFor (
            [&] { return data.getMainTable() != nullptr && data.getMainTable()->getPath() == path; }));
    }

    /** A sample of length frames at rate, frame i = value (i), on sampler n. */
    void loadSample (int n, const juce::String& name, int length, const std::function<float (int)>& value,
                     double rate = 44100.0)
    {
        juce::AudioBuffer<float> audio (1, length);
        for (int i = 0; i < length; ++i)
            audio.setSample (0, i, value (i));
        const auto path = file (name).getFullPathName();
        ContentAudioFile::write (juce::File (path), audio, rate);
        synth().loadSamplerSample (n, path);
        auto& data = synth().samplerOscData[(size_t) n];
        ASSERT_TRUE (
            waitFor ([&] { return data.getSample() != nullptr && data.getSample()->getPath() == path; }));
    }

    /** numSamples through the owner in blocks of `block` (the prepared size by default), each
        event at its sample. */
    juce::AudioBuffer<float> render (int numSamples, const std::vector<Event>& events = {}, int block = 0)
    {
        if (block < 1)
            block = blockSize;
        juce::AudioBuffer<float> result (2, numSamples);
        juce::AudioBuffer<float> buffer (2, block);
        for (int pos = 0; pos < numSamples; pos += block)
        {
            const auto length = juce::jmin (block, numSamples - pos);
            juce::MidiBuffer midi;
            for (const auto& e : events)
                if (e.sample >= pos && e.sample < pos + length)
                    midi.addEvent (e.message, e.sample - pos);

            buffer.setSize (2, length, false, false, true);
            owner->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                result.copyFrom (ch, pos, buffer, ch, 0, length);
        }
        return result;
    }

    TempDataRoots roots;
    std::unique_ptr<Owner> owner;
    double sampleRate;
    int blockSize;
};

/** The synthesiser on its own. */
class SynthHarness : public BasicHarness<SynthFixture>
{
public:
    using BasicHarness::BasicHarness;
    SynthFixture* const fixture = owner.get();
};

/** Left plus right from sample `from` on. */
inline std::vector<float> monoFrom (const juce::AudioBuffer<float>& stereo, int from)
{
    auto sum = OscTest::mono (stereo);
    return {sum.begin() + from, sum.end()};
}

/** RMS of both channels over [from, from + length). */
inline float rms (const juce::AudioBuffer<float>& b, int from, int length)
{
    return std::sqrt (0.5f * (b.getRMSLevel (0, from, length) * b.getRMSLevel (0, from, length) +
                              b.getRMSLevel (1, from, length) * b.getRMSLevel (1, from, length)));
}
} // namespace SynthTest
