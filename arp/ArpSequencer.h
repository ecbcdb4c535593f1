#pragma once

#include "arp/ArpModulationSource.h"
#include "core/BoolParameter.h"
#include "core/FloatParameterMod.h"
#include "core/FloatParameterPercentage.h"
#include "core/IntParameter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <memory>

/** The arpeggiator: a step sequencer over the held keys. So far it holds its nine parameters, its
    note-entry and modulation-data documents, the step grid and its two modulation sources, with
    the per-step lists kept equal to the modulation-data document; the step engine arrives later.
    Built on the message thread inside the processor's constructor. */
class ArpSequencer : public juce::ChangeBroadcaster, public juce::ValueTree::Listener
{
public:
    static constexpr int numBars = 4;
    static constexpr int stepsPerBar = 16;
    static constexpr int numSteps = numBars * stepsPerBar;
    static constexpr int numRows = 6;
    static constexpr int numOctaves = 3;
    static constexpr int pageLength = 16;
    /** The starting velocity of every step: the float nearest to 100/127. */
    static constexpr float defaultStepVelocity = 100.0f / 127.0f;

    /** Builds the sequencer, makes its parameters (added to owner, next in host order) and its
        two documents. */
    explicit ArpSequencer (juce::AudioProcessor& owner);
    ~ArpSequencer() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The host's rate; the lanes' ramps end (a new step value takes effect at once). */
    void prepareToPlay (double newSampleRate);

    /** Appends the sequencer's state to parent: "ArpPreset" (the preset file relative to the
        presets folder), "NoteEntries", "Parameters" (plain values by ID), "modulationDataTree". */
    void writeState (juce::XmlElement& parent) const;
    /** Takes the state back from element's children; ignored while the preset is locked unless
        forced. Message thread. */
    void readState (const juce::XmlElement& element, bool force);

    juce::ChangeBroadcaster stateBroadcaster;

    BoolParameter* hostSyncParameter = nullptr;
    IntParameter* sequenceLengthParameter = nullptr;
    IntParameter* noteOrderParameter = nullptr;
    BoolParameter* retriggerParameter = nullptr;
    FloatParameterPercentage* gateLengthParameter = nullptr;
    BoolParameter* holdParameter = nullptr;
    FloatParameter* bpmParameter = nullptr;
    IntParameter* beatValueParameter = nullptr;
    FloatParameterMod* swingParameter = nullptr;

    juce::StringArray noteOrderNames, beatValueNames;
    juce::AudioProcessor& processor;
    juce::Array<PluginParameter*> arpParameters;
    juce::File presetFile;

    bool holdWasOn = false;
    bool enabled = false;
    std::atomic<int> resetPending{0};
    bool running = true;
    double sampleRate = 0.0;

    juce::Array<float> stepVelocities;
    juce::ValueTree modulationDataTree{"modulationDataTree"};
    std::array<std::unique_ptr<ArpModulationSource>, 2> modulationSources;
    /** Length of one step in whole notes, per beat value. */
    juce::Array<double> beatValues;
    juce::ValueTree noteEntries{"NoteEntries"};
    /** Per step, octave column and row: the length in steps of the note starting there (0: none). */
    std::array<std::array<std::array<std::atomic<int>, numRows>, numOctaves>, numSteps> stepGrid{};
    juce::File presetsFolder;
    bool presetLocked = false;

private:
    void createParameters();
    /** The three lanes back to their start values (0, 0 and the default step velocity). */
    void resetModulationData();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpSequencer)
};
