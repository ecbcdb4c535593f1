#include "arp/ArpSequencer.h"

#include "core/DataFolders.h"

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
} // namespace

ArpSequencer::ArpSequencer (juce::AudioProcessor& owner)
    : processor (owner), presetsFolder (getPresetsFolder().getChildFile ("Arp Presets"))
{
    for (auto& step : stepGrid)
        for (auto& column : step)
            for (auto& cell : column)
                cell.store (0);
    resetPending.store (0);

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
    const int step = property.toString().getTrailingIntValue();
    // The lists keep their 64 entries for the audio thread, so a step past them is dropped.
    if (row < 0 || !juce::isPositiveAndBelow (step, numSteps))
        return;

    const auto value = (float) (double) tree.getProperty (property, 0.0);
    auto& target = row < 2 ? modulationSources[(size_t) row]->stepValues : stepVelocities;
    target.set (step, value);
}

void ArpSequencer::prepareToPlay (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& source : modulationSources)
        source->smoothedValue.reset (newSampleRate, 0.0);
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
    if (noteEntries.isValid())
        parent.addChildElement (noteEntries.createXml().release());
    parent.addChildElement (values.createXml().release());
    parent.addChildElement (modulationDataTree.createXml().release());
}

void ArpSequencer::readState (const juce::XmlElement& element, bool force)
{
    if (presetLocked && !force)
        return;

    resetPending.store (1);

    noteEntries.removeAllChildren (nullptr);
    if (const auto* entries = element.getChildByName ("NoteEntries"))
        for (int i = entries->getNumChildElements(); --i >= 0;)
        {
            const auto* stored = entries->getChildElement (i);
            juce::ValueTree entry ("note");
            for (const auto* key : {"step", "pitch", "octave", "length"})
                entry.setProperty (key, stored->getIntAttribute (key), nullptr);
            noteEntries.appendChild (entry, nullptr);
        }

    if (const auto* values = element.getChildByName ("Parameters"))
        for (int i = 0; i < values->getNumAttributes(); ++i)
            for (auto* p : arpParameters)
                if (p->paramID == values->getAttributeName (i))
                    p->setValueNotifyingHost (
                        p->convertTo0to1 ((float) values->getAttributeValue (i).getDoubleValue()));

    resetModulationData();
    if (const auto* lanes = element.getChildByName (modulationDataTree.getType().toString()))
        for (int r = 0; r < juce::jmin (lanes->getNumChildElements(), modulationDataTree.getNumChildren());
             ++r)
        {
            const auto* stored = lanes->getChildElement (r);
            auto row = modulationDataTree.getChild (r);
            for (int k = row.getNumProperties(); --k >= 0;)
                if (!stored->hasAttribute (row.getPropertyName (k).toString()))
                    row.removeProperty (row.getPropertyName (k), nullptr);
            for (int a = 0; a < stored->getNumAttributes(); ++a)
                row.setProperty (stored->getAttributeName (a), stored->getAttributeValue (a).getDoubleValue(),
                                 nullptr);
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
