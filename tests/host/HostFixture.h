#pragma once

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

/** Loads the built VST3 bundle through JUCE's VST3 hosting, with HOME pointed at a temporary
    folder so that the plug-in's data folders and settings never touch the real home. */
class HostFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    /** How long a new instance may take to apply its first sound: a hang guard, for a busy machine
        takes seconds where a calm one takes a fraction of one. */
    static constexpr int readyTimeoutMs = 30000;

    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ryx-host-" + juce::Uuid().toString());
        home.createDirectory();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        prepareHome();
        plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr) << error;
    }

    /** What a test's home holds before the plug-in is loaded. */
    virtual void prepareHome() {}

    void TearDown() override
    {
        plugin.reset();
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (bool prepare = true)
    {
        return HostedPlugin::load (juce::File (RYX_VST3_BUNDLE), sampleRate, blockSize, error, prepare);
    }

    /** The parameters the processor declares, without the ones the VST3 wrapper adds: its
        bypass (the processor has a "Bypass" of its own), the program changer over the program
        list and the MIDI CC emulation. */
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        // The VST3 wrapper's fixed ID of its program parameter ('prst').
        const juce::String programParameterId (0x70727374u);

        juce::Array<juce::AudioProcessorParameter*> own;
        for (auto* param : p.getParameters())
        {
            auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
            const bool isProgram = withId != nullptr && withId->getParameterID() == programParameterId;
            if (param == p.getBypassParameter() || isProgram || param->getName (100).startsWith ("MIDI CC "))
                continue;
            own.add (param);
        }
        return own;
    }

    static std::unique_ptr<juce::XmlElement> stateOf (juce::AudioPluginInstance& p)
    {
        return HostedPlugin::getProcessorState (p);
    }

    static void setState (juce::AudioPluginInstance& p, const juce::XmlElement& document)
    {
        ASSERT_TRUE (HostedPlugin::setProcessorState (p, document));
    }

    /** The plug-in's parameter of that name; null when it has none. */
    juce::AudioProcessorParameter* parameterNamed (const juce::String& name) const
    {
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    /** Writes the factory content below the home, as the installer does. */
    static void installFactoryContent()
    {
        juce::ChildProcess content;
        ASSERT_TRUE (content.start (RYX_CONTENT_TOOL, 0));
        ASSERT_TRUE (content.waitForProcessToFinish (120000));
        ASSERT_EQ (content.getExitCode(), 0u);
    }

    /** Every note of these parameter values starts alike: no drift, every oscillator, LFO and
        envelope restarting with the note. */
    static void startNotesAlike (juce::XmlElement& values)
    {
        values.setAttribute ("PitchDrift", 0);
        values.setAttribute ("EnvDrift", 0);
        for (const auto* id : {"retrigOsc0", "retrigOsc1", "retrigOsc2", "retrigSamplerOsc0",
                               "retrigSamplerOsc1", "retrigSamplerOsc2", "retrigLFO0", "retrigLFO1",
                               "retrigLFO2", "GEnv0Retrig", "GEnv1Retrig", "GEnv2Retrig"})
            values.setAttribute (id, 1);
    }

    /** The current state with oscillator 1 alone, as one voice without its sub, and every note
        starting alike: a held note is a fundamental and its harmonics, alike in every render.
        The first sound's detuned unison voices run free, so that its fundamental's level moves
        tenfold from one note to the next. */
    std::unique_ptr<juce::XmlElement> oscillatorOneAlone() const
    {
        auto document = stateWithNotesAlike();
        if (auto* values = document != nullptr ? document->getChildByName ("pluginParameters") : nullptr)
        {
            values->setAttribute ("soloOsc0", 1);
            values->setAttribute ("subOsc0", 0);
            values->setAttribute ("numVoicesOsc0", 1);
        }
        return document;
    }

    /** The current state with every note starting alike. */
    std::unique_ptr<juce::XmlElement> stateWithNotesAlike() const
    {
        auto document = stateOf (*plugin);
        if (auto* values = document != nullptr ? document->getChildByName ("pluginParameters") : nullptr)
            startNotesAlike (*values);
        return document;
    }

    /** The notes, held from the first sample. */
    static juce::MidiBuffer notesOn (std::initializer_list<int> notes)
    {
        juce::MidiBuffer midi;
        for (int note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        return midi;
    }

    /** A C major chord (C, G, C, E), held from the first sample. */
    static juce::MidiBuffer heldChord() { return notesOn ({48, 55, 60, 64}); }

    /** Restores the state (every note ends, the units start again) and renders the notes. */
    juce::AudioBuffer<float> renderFrom (const juce::XmlElement& state, const juce::MidiBuffer& notes,
                                         double seconds)
    {
        setState (*plugin, state);
        return HostedPlugin::render (*plugin, notes, (int) (sampleRate * seconds), blockSize);
    }

    /** The notes from the state once the first notes after loading have glided in from the
        defaults: heard, and alike in every render from the state, so that what a test changes
        afterwards is all that a difference shows. Call through ASSERT_NO_FATAL_FAILURE. */
    void renderSettled (const juce::XmlElement& state, const juce::MidiBuffer& notes, double seconds,
                        juce::AudioBuffer<float>& settled)
    {
        renderFrom (state, notes, seconds);
        settled = renderFrom (state, notes, seconds);
        ASSERT_GT (settled.getRMSLevel (0, 0, settled.getNumSamples()), 0.01f);
        ASSERT_EQ (rmsDifference (settled, renderFrom (state, notes, seconds)), 0.0f);
    }

    /** The first channel's level at a frequency over a span of samples (Goertzel, Hann window so
        that a loud neighbour does not leak into a quiet frequency). */
    static double levelAt (const juce::AudioBuffer<float>& audio, double frequency, int start, int length)
    {
        const double w = juce::MathConstants<double>::twoPi * frequency / sampleRate;
        const double coefficient = 2.0 * std::cos (w);
        double s1 = 0.0, s2 = 0.0;
        const auto* x = audio.getReadPointer (0, start);
        for (int i = 0; i < length; ++i)
        {
            const double hann = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / length);
            const double s0 = x[i] * hann + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return std::sqrt (juce::jmax (0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / length;
    }

    static double frequencyOf (int note) { return juce::MidiMessage::getMidiNoteInHertz (note); }

    static float rmsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        double sum = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                sum += juce::square ((double) a.getSample (c, i) - b.getSample (c, i));
        return (float) std::sqrt (sum / (2.0 * a.getNumSamples()));
    }

    juce::File home;
    juce::String previousHome, error;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

/** A fixture whose home holds the factory content before the plug-in loads, the plug-in ready:
    the first sound's oscillators play its wavetables. */
template <typename Fixture>
class WithFactoryContent : public Fixture
{
protected:
    void prepareHome() override
    {
        Fixture::prepareHome();
        HostFixture::installFactoryContent();
    }

    void SetUp() override
    {
        Fixture::SetUp();
        if (this->plugin != nullptr)
        {
            ASSERT_TRUE (HostedPlugin::waitUntilReady (*this->plugin, HostFixture::readyTimeoutMs));
        }
    }
};
