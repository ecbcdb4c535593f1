/*
 * Builds a synthesiser for tests from its parts. The constructor creates every synth parameter on
 * a processor that only holds parameters, and gives the parameter set its G-Env documents, host
 * position, oscillator meters and parameter list. It then binds that set to the synthesiser and
 * adds the voices. prepareToPlay() readies the block controls, meters, synthesiser and G-Envs for
 * one rate and block size. Each processBlock() runs the block controls' update, then the
 * synthesiser, then the meters, then the output gain. Members are declared so the settings file
 * exists before the synthesiser, and the synthesiser before its block controls.
 */
#pragma once

#include "core/HostPosition.h"
#include "core/PeakMeterDSP.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "synth/RyxSynth.h"
#include "synth/RyxVoice.h"
#include "synth/SynthBlockControls.h"
#include "synth/SynthParameterCreator.h"
#include "synth/modulation/RyxGEnv.h"

/** The synthesiser with its 32 voices and its block controls on parameters of its own, without
    the instrument around it (no processor, effects, arpeggiator, presets or MIDI learn).
    prepareToPlay() and processBlock() run the synthesiser's part of the processor's. Redirect
    the data roots (TempDataRoots) before building one. */
class SynthFixture
{
public:
    SynthFixture()
    {
        /* The creator registers the parameters with holder, which owns them, and fills
           synthParameters from them; everything below completes that same set. */
        SynthParameterCreator (holder, synthParameters).createAll();
        /* Documents are named from one, so the first is "G-Env 1"; gEnvs owns them and the
           parameter set keeps the pointers add() returns. */
        for (int i = 0; i < SynthParameters::numGEnvs; ++i)
            synthParameters.gEnvDocuments[(size_t) i] =
                gEnvs.add (new RyxGEnv ("G-Env " + juce::String (i + 1)));
        synthParameters.hostPosition = &hostPosition;
        /* Each meter is owned by the fixture and handed over only as a pointer, so those pointers
           are valid only while the fixture lives. */
        for (size_t m = 0; m < meters.size(); ++m)
            synthParameters.oscillatorMeters[m] = &meters[m];
        synthParameters.allParameters = &holder.getParameters();
        /* Binding comes only after every field above has been filled in. */
        synth.bindParameters (synthParameters);

        for (int v = 0; v < RyxSynth::maxVoices; ++v)
        {
            /* The voice is built outside the lock; only adding it to the synthesiser is done while
               holding the synthesiser's lock. */
            auto* voice = new RyxVoice (synth, settings);
            const juce::ScopedLock sl (synth.getLock());
            synth.addVoice (voice);
        }
    }

    /* The destructor body runs before any member is destroyed, so voices and matrices are released
       while the synthesiser, settings and parameters still exist. */
    ~SynthFixture() { synth.releaseVoicesAndMatrices(); }

    void prepareToPlay (double sampleRate, int maximumBlockSize)
    {
        blockControls.prepare (sampleRate, maximumBlockSize);
        for (auto& meter : meters)
            meter.prepare (sampleRate, maximumBlockSize);
        synth.prepare (sampleRate, maximumBlockSize);
        for (auto* g : gEnvs)
            g->prepare (sampleRate, maximumBlockSize);
    }

    /** One block into a cleared buffer, the output gain applied. */
    void processBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
    {
        const auto numSamples = buffer.getNumSamples();
        /* Cleared first, so neither the caller's data nor the previous block is left in the
           output. */
        buffer.clear();
        /* The control buffers are sized for this block before update() runs for the same number of
           samples. */
        blockControls.ensureBufferSize (numSamples);
        blockControls.update (numSamples);
        synth.process (buffer, midi, numSamples);
        for (auto& meter : meters)
            meter.process();
        /* Gain comes last, after the synthesiser and the meters have run on the block. */
        blockControls.applyOutputGain (buffer);
    }

    /** Owns the parameters, in host order; it never runs. */
    struct ParameterHolder : juce::AudioProcessor
    {
        const juce::String getName() const override { return "synth parameters"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        using juce::AudioProcessor::processBlock;
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return true; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    /* The global settings' options, changed so nothing is written: doNotSave blocks writes, and a
       negative delay means the file is saved only on an explicit save call. */
    static juce::PropertiesFile::Options settingsOptions()
    {
        auto options = PluginProcessor::GlobalSettings::getOptions();
        options.doNotSave = true;
        options.millisecondsBeforeSaving = -1;
        return options;
    }

    ParameterHolder holder;
    /* The file name is one that does not yet exist in the temp folder, so fixtures never share a
       settings file. */
    juce::PropertiesFile settings{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("ryx-synth-fixture", ".settings"),
                                  settingsOptions()};
    SynthParameters synthParameters;
    juce::OwnedArray<RyxGEnv> gEnvs;
    HostPosition hostPosition;
    std::array<PeakMeterDSP, 2 * SynthParameters::numSlots> meters;
    /* Built from settings, declared above it, and used by blockControls, declared below; members
       are constructed in declaration order. */
    RyxSynth synth{settings};
    SynthBlockControls blockControls{synth};
};
