/*
 * Applies a factory sound's settings to a processor, resolving each name before using it. Every
 * method checks its parameter ID, file, filter type, matrix name or slot; a name that does not
 * resolve goes to fail, which records a line in problems, and a valid one is applied at once. Each
 * method returns the designer, so a recipe can chain its calls.
 */
#include "SoundDesigner.h"

#include "FactoryArpPresets.h"
#include "arp/ArpPresetFiles.h"
#include "arp/ArpSequencer.h"
#include "core/DataFolders.h"
#include "fx/RyxFxProcessor.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"
#include "synth/modulation/MatrixTree.h"

#include <algorithm>

namespace
{
// Linear scan of the processor's parameters for a PluginParameter with a matching ID; null when
// none matches.
PluginParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* param = dynamic_cast<PluginParameter*> (p); param != nullptr && param->paramID == id)
            return param;
    return nullptr;
}

juce::File factoryWaves (const char* folderName)
{
    return RyxOscFiles::getFactoryWavesFolder()
        .getChildFile (RyxOscFiles::factoryFolderName)
        .getChildFile (folderName);
}
} // namespace

SoundDesigner::SoundDesigner (RyxAudioProcessor& processor) : p (processor)
{
    // The default inserts stay in their slots, switched off; a sound switches on what it uses.
}

void SoundDesigner::fail (const juce::String& what)
{
    // Breaks in debug builds; otherwise the problem is only recorded and the design carries on.
    jassertfalse; // a sound names something that does not exist
    problems.add (what);
}

SoundDesigner& SoundDesigner::set (const juce::String& id, float plain)
{
    auto* param = findParameter (p, id);
    // Checked in plain units against the parameter's range; out-of-range values are rejected, not
    // clamped, and the parameter keeps its value.
    if (param == nullptr || plain < param->minValue || plain > param->maxValue)
        fail ("parameter " + id + " = " + juce::String (plain));
    else
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    return *this;
}

SoundDesigner& SoundDesigner::table (int oscillator, const juce::String& relativePath)
{
    const auto file = factoryWaves (RyxOscFiles::mainOscFolderName).getChildFile (relativePath);
    // The oscillator index must lie in 0 to numOscillators - 1 and the file must already exist, so
    // the wavetables have to be written before the presets.
    if (!file.existsAsFile() || !juce::isPositiveAndBelow (oscillator, RyxSynth::numOscillators))
        fail ("table " + relativePath);
    else
        p.synth.loadWavetable (oscillator, file.getFullPathName());
    return *this;
}

SoundDesigner& SoundDesigner::sample (int sampler, const juce::String& relativePath)
{
    const auto file = factoryWaves (RyxOscFiles::samplerOscFolderName).getChildFile (relativePath);
    if (!file.existsAsFile() || !juce::isPositiveAndBelow (sampler, RyxSynth::numOscillators))
        fail ("sample " + relativePath);
    else
        p.synth.loadSamplerSample (sampler, file.getFullPathName());
    // A struck sample plays from its start; starting anywhere in it suits only looped material,
    // which asks for that itself.
    return set ("retrigSamplerOsc" + juce::String (sampler), 1.0f);
}

SoundDesigner& SoundDesigner::filter (int index, const juce::String& typeName)
{
    // A filter's type is stored as its index in filterTypeNames; indexOf gives -1 for an unknown
    // name.
    const int type = p.filterTypeNames.indexOf (typeName);
    if (type < 0)
        fail ("filter " + typeName);
    else
        set ("typeFilter" + juce::String (index), (float) type);
    return *this;
}

SoundDesigner& SoundDesigner::route (int row, const juce::String& source, const juce::String& destination,
                                     float depth)
{
    auto& matrix = *p.synth.modMatrixTree;
    const auto named = [] (const auto& list, const juce::String& name) {
        return std::any_of (list.begin(), list.end(), [&name] (const auto* e) { return e->name == name; });
    };
    // Both names are checked against the matrix lists before the row is written; the row index
    // itself is passed on unchecked.
    if (!named (matrix.sources, source) || !named (matrix.destinations, destination))
        fail ("route " + source + " -> " + destination);
    else
        matrix.setConnection (row, source, destination, depth);
    return *this;
}

SoundDesigner& SoundDesigner::insert (int slot, int fxType, float dryWetPercent)
{
    // Guards the indexing into the insert list below.
    if (!juce::isPositiveAndBelow (slot, p.fx->inserts.size()))
    {
        fail ("insert slot " + juce::String (slot));
        return *this;
    }
    p.fx->inserts[slot]->setFxType (fxType);
    // Slot parameter names count from 1: slot 0 uses "InsertFx1Active" and "InsertFx1DryWet".
    const auto prefix = "InsertFx" + juce::String (slot + 1);
    return set (prefix + "Active", 1.0f).set (prefix + "DryWet", dryWetPercent);
}

SoundDesigner& SoundDesigner::effect (int slot, const juce::String& unitParameterId, float plain)
{
    auto* module = p.fx->inserts[slot];
    auto* unitParameter = module != nullptr && module->unit != nullptr
                              ? findParameter (*module->unit, unitParameterId)
                              : nullptr;
    // The unit parameter's position among its unit's parameters picks the slot control that
    // carries it: position 2 drives ctrl[2]. Positions at or beyond numControls are rejected.
    const int control = unitParameter != nullptr ? module->unit->getParameters().indexOf (unitParameter) : -1;
    if (!juce::isPositiveAndBelow (control, FxModuleParameters::numControls))
    {
        fail ("effect parameter " + unitParameterId);
        return *this;
    }
    // The value is normalised with the unit parameter's own range, then set on the slot control.
    module->parameters.ctrl[(size_t) control]->setValueNotifyingHost (unitParameter->convertTo0to1 (plain));
    return *this;
}

SoundDesigner& SoundDesigner::arpPattern (const juce::String& fileName)
{
    // Path: presets root, the arpeggiator preset folder, the factory subfolder, then the file.
    const auto file = getPresetsFolder()
                          .getChildFile (ArpPresetFiles::folderName)
                          .getChildFile (FactoryArpPresets::folderName)
                          .getChildFile (fileName);
    if (!ArpPresetFiles::load (*p.arp, file))
        fail ("arpeggiator pattern " + fileName);
    return *this;
}
