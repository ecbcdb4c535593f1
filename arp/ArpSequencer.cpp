#include "arp/ArpSequencer.h"

#include "arp/ArpPresetFiles.h"
#include "core/DataFolders.h"

#include <cmath>

namespace
{
juce::Identifier stepProperty (int step)
{
    return "step" + juce::String (step);
}

// One beat value: its text and the length of one step in whole notes.
struct BeatValue
{
    const char* text;
    double wholeNotes;
};

constexpr BeatValue beatValueTable[] = {
    {"1/2*", 0.75},          {"1/2", 0.5},          {"1/2t", 1.0 / 3.0},    {"1/4*", 0.375},
    {"1/4", 0.25},           {"1/4t", 1.0 / 6.0},   {"1/8*", 0.1875},       {"1/8", 0.125},
    {"1/8t", 1.0 / 12.0},    {"1/16*", 0.09375},    {"1/16", 0.0625},       {"1/16t", 1.0 / 24.0},
    {"1/32*", 0.046875},     {"1/32", 0.03125},     {"1/32t", 1.0 / 48.0},  {"1/64*", 0.0234375},
    {"1/64", 0.015625},      {"1/64t", 1.0 / 96.0}, {"1/128*", 0.01171875}, {"1/128", 0.0078125},
    {"1/128t", 1.0 / 192.0},
};

constexpr size_t inputBufferBytes = 16384;

/** The step a lane property names: its trailing decimal number (0 without one). Negative or huge
    numbers give -1, never an overflowed value. */
int stepOfProperty (const juce::String& name)
{
    int end = name.length(), start = end;
    while (start > 0 && juce::CharacterFunctions::isDigit (name[start - 1]))
        --start;
    if (start == end)
        return 0;
    if (start > 0 && name[start - 1] == '-')
        return -1;

    int step = 0;
    for (int i = start; i < end; ++i)
    {
        step = step * 10 + (int) (name[i] - '0');
        if (step >= 1000000)
            return -1;
    }
    return step;
}

/** A lane or velocity value as the audio thread may use it: a number from 0 to 1. */
float laneValue (const juce::var& stored)
{
    const auto value = (double) stored;
    return std::isfinite (value) ? (float) juce::jlimit (0.0, 1.0, value) : 0.0f;
}
} // namespace

ArpSequencer::ArpSequencer (juce::AudioProcessor& owner)
    : processor (owner), presetsFolder (getPresetsFolder().getChildFile (ArpPresetFiles::folderName))
{
    resetPending.store (0);
    // Room for a busy block's events, so that splitting the input does not allocate.
    arpInput.ensureSize (inputBufferBytes);
    passThrough.ensureSize (inputBufferBytes);

    createParameters();
    holdWasOn = holdParameter->isOn();

    // The rows are filled before they join the document and before this object listens to it, so
    // building them sends no notification.
    for (int r = 0; r < 2; ++r)
    {
        juce::ValueTree row ("modData" + juce::String (r));
        const auto name = "Arp " + juce::String (r + 1);
        auto& source = modulationSources[(size_t) r];
        source = std::make_unique<ArpModulationSource> (name, name);
        for (int s = 0; s < numSteps; ++s)
        {
            source->stepValues.add (0.0f);
            row.setProperty (stepProperty (s), 0.0, nullptr);
        }
        modulationDataTree.appendChild (row, nullptr);
    }

    juce::ValueTree velocities ("velocityData");
    for (int s = 0; s < numSteps; ++s)
    {
        stepVelocities.add (defaultStepVelocity);
        velocities.setProperty (stepProperty (s), (double) stepVelocities.getLast(), nullptr);
    }
    modulationDataTree.appendChild (velocities, nullptr);

    modulationDataTree.addListener (this);
}

ArpSequencer::~ArpSequencer()
{
    modulationDataTree.removeListener (this);
}

void ArpSequencer::createParameters()
{
    auto add = [this] (auto* parameter) {
        processor.addParameter (parameter);
        arpParameters.add (parameter);
        return parameter;
    };

    sequenceLengthParameter = add (new IntParameter ("arp_seq_length", "Arp Sequence Length", {}, 1, 64, 16));
    retriggerParameter = add (new BoolParameter ("arp_retrigger", "Arp Retrigger", {}, false));

    noteOrderNames = {"Low-High", "High-Low", "Note Wrap", "Octave Wrap"};
    noteOrderParameter =
        add (new IntParameter ("arp_note_order", "Arp Note Order", {}, 0, noteOrderNames.size() - 1,
                               noteOrderNames.indexOf ("Low-High")));

    hostSyncParameter = add (new BoolParameter ("arp_host_sync", "Arp Host Sync", {}, true));
    gateLengthParameter =
        add (new FloatParameterPercentage ("arp_gate_length", "Arp Gate Length", "ArpGateLength",
                                           "Arp Gate Length", "%", true, 0.001f, 1.0f, 1.0f));
    holdParameter = add (new BoolParameter ("arp_hold", "Arp Hold", {}, false));
    bpmParameter = add (new FloatParameter ("arp_bpm", "Arp BPM", {}, 20.0f, 240.0f, 120.0f));

    for (const auto& beat : beatValueTable)
    {
        beatValueNames.add (beat.text);
        beatValues.add (beat.wholeNotes);
    }
    beatValueParameter = add (new IntParameter ("arp_beat_value", "Arp Beat Value", {}, 0,
                                                beatValueNames.size() - 1, beatValueNames.indexOf ("1/16")));
    beatValueParameter->setValueTexts (beatValueNames);

    swingParameter = add (new FloatParameterMod ("arp_swing", "Arp Swing", "ArpSwing", "Arp Swing", "%", true,
                                                 50.0f, 72.0f, 50.0f));
}

void ArpSequencer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (!tree.isAChildOf (modulationDataTree))
        return;

    const int row = modulationDataTree.indexOf (tree);
    const int step = stepOfProperty (property.toString());
    // The lists keep their 64 entries for the audio thread, so a step past them is dropped.
    if (row < 0 || !juce::isPositiveAndBelow (step, numSteps))
        return;

    const auto value = laneValue (tree.getProperty (property, 0.0));
    auto& target = row < 2 ? modulationSources[(size_t) row]->stepValues : stepVelocities;
    target.set (step, value);
}

void ArpSequencer::prepareToPlay (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& source : modulationSources)
        source->smoothedValue.reset (newSampleRate, 0.0);
    heldNotes.clear();
    pressedNotes.clear();
    heldNoteCount.store (0, std::memory_order_relaxed);
}

void ArpSequencer::writeState (juce::XmlElement& parent) const
{
    juce::ValueTree values ("Parameters");
    for (auto* p : arpParameters)
        values.setProperty (p->paramID, (double) p->getPlainValue(), nullptr);

    auto* preset = parent.createNewChildElement ("ArpPreset");
    preset->setAttribute ("PresetFile", presetFile == juce::File()
                                            ? juce::String()
                                            : presetFile.getRelativePathFrom (presetsFolder));
    if (noteStore.noteEntries.isValid())
        parent.addChildElement (noteStore.noteEntries.createXml().release());
    parent.addChildElement (values.createXml().release());
    parent.addChildElement (modulationDataTree.createXml().release());
}

void ArpSequencer::readState (const juce::XmlElement& element, bool force)
{
    if (presetLocked && !force)
        return;

    resetPending.store (1);

    readArpNoteEntries (noteStore, element.getChildByName ("NoteEntries"));

    // An element's attributes are counted along its list, and each is found from the start of it:
    // the count is taken once (the reader bounds an element's attributes).
    if (const auto* values = element.getChildByName ("Parameters"))
        for (int i = 0, n = values->getNumAttributes(); i < n; ++i)
            for (auto* p : arpParameters)
                if (p->paramID == values->getAttributeName (i))
                {
                    // As the processor's own reader: a stored "nan" is skipped, anything else is
                    // limited to the range.
                    const auto value = values->getAttributeValue (i).getDoubleValue();
                    if (!std::isnan (value))
                        p->setValueNotifyingHost (
                            p->convertTo0to1 (juce::jlimit (p->minValue, p->maxValue, (float) value)));
                }

    resetModulationData();
    // Rows are matched by position: the file's first rows, as many as there are lanes, walked once.
    if (const auto* lanes = element.getChildByName (modulationDataTree.getType().toString()))
    {
        int r = 0;
        for (const auto* stored : lanes->getChildIterator())
        {
            if (r >= modulationDataTree.getNumChildren())
                break;
            auto row = modulationDataTree.getChild (r++);
            for (int k = row.getNumProperties(); --k >= 0;)
                if (!stored->hasAttribute (row.getPropertyName (k).toString()))
                    row.removeProperty (row.getPropertyName (k), nullptr);
            for (int a = 0, n = stored->getNumAttributes(); a < n; ++a)
            {
                // A row has 64 steps; a step past them (or a value that is not finite) would only
                // grow the document and come back with every save.
                const auto name = stored->getAttributeName (a);
                const auto value = stored->getAttributeValue (a).getDoubleValue();
                if (juce::isPositiveAndBelow (stepOfProperty (name), numSteps))
                    row.setProperty (name, std::isfinite (value) ? value : 0.0, nullptr);
            }
        }
    }
}

void ArpSequencer::resetModulationData()
{
    for (int r = 0; r < modulationDataTree.getNumChildren(); ++r)
    {
        auto row = modulationDataTree.getChild (r);
        const double start = r < 2 ? 0.0 : (double) defaultStepVelocity;
        for (int s = 0; s < numSteps; ++s)
            row.setProperty (stepProperty (s), start, nullptr);
    }
}
