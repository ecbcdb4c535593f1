#include "FactoryPresets.h"

#include "core/DataFolders.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"

#include <functional>

namespace
{
constexpr const char* author = "Virelo Works";

struct Header
{
    const char* category;
    const char* subCategories;
};

/** A parameter set by its ID to a value in its own units, as the host would set it. */
void set (RyxAudioProcessor& processor, const juce::String& id, float plain)
{
    for (auto* p : processor.getParameters())
        if (auto* param = dynamic_cast<PluginParameter*> (p); param != nullptr && param->paramID == id)
        {
            param->setValueNotifyingHost (param->convertTo0to1 (plain));
            return;
        }
    jassertfalse; // a sound names a parameter that does not exist
}

/** A table of the factory's analog shapes, next to the default saw. */
juce::String analogWave (const char* name)
{
    return RyxOscFiles::getDefaultWavetable().getSiblingFile (name).getFullPathName();
}

/** A plain saw on the first oscillator, everything else at its default: the template. */
void designInit (RyxAudioProcessor& p)
{
    p.synth.loadWavetable (0, analogWave (RyxOscFiles::defaultWavetableName));
}

/** A warm poly lead: five detuned saws over a square an octave down and a sine sub, through a
    ladder low-pass opened by its envelope, with a slow delayed vibrato. */
void designLead (RyxAudioProcessor& p)
{
    p.synth.loadWavetable (0, analogWave (RyxOscFiles::defaultWavetableName));
    p.synth.loadWavetable (1, analogWave ("Square.wav"));

    set (p, "oscGainOsc0", -9.0f);
    set (p, "numVoicesOsc0", 5.0f);
    set (p, "detuneOsc0", 22.0f);
    set (p, "widthOsc0", 70.0f);
    set (p, "subTypeOsc0", 2.0f); // sine
    set (p, "subOsc0", 25.0f);
    set (p, "filterOsc0", 0.0f); // all into filter 1

    set (p, "oscGainOsc1", -15.0f);
    set (p, "numVoicesOsc1", 1.0f);
    set (p, "octaveOsc1", -1.0f);
    set (p, "filterOsc1", 0.0f);

    set (p, "typeFilter0", (float) p.filterTypeNames.indexOf ("Mogy - LP"));
    set (p, "FilterMasterFreq", 20.0f); // the slot's own cutoff decides
    set (p, "freqFilter0", 700.0f);
    set (p, "resFilter0", 6.0f);
    set (p, "envFilter0", 28.0f);
    set (p, "driveFilter0", 8.0f);

    set (p, "FilterEnvAttack", 0.004f);
    set (p, "FilterEnvDecay", 0.7f);
    set (p, "FilterEnvSustain", 35.0f);
    set (p, "FilterEnvRelease", 0.4f);

    set (p, "AmpEnvAttack", 0.006f);
    set (p, "AmpEnvDecay", 1.8f);
    set (p, "AmpEnvSustain", 75.0f);
    set (p, "AmpEnvRelease", 0.35f);
    set (p, "AmpEnvVelocity", 30.0f);

    set (p, "rateLFO0", 5.2f);
    set (p, "delayLFO0", 0.35f);
    set (p, "depthLFO0", 100.0f);
    p.synth.modMatrixTree->setConnection (0, "LFO 1", "Pitch Fine All", 0.06f);

    set (p, "outGain", -3.0f);
}

bool writePreset (const juce::File& file, const Header& header,
                  const std::function<void (RyxAudioProcessor&)>& design, juce::Array<FactoryFile>& written)
{
    RyxAudioProcessor processor;
    // Presets name the plain tables; an HD variant is the player's choice.
    processor.synth.hdMode = false;
    design (processor);

    // The header stands on the opening tag, as the preset database reads it.
    juce::XmlElement root (processor.getPresetTagName());
    root.setAttribute ("genres", "");
    root.setAttribute ("userTags", "");
    root.setAttribute ("subCategories", header.subCategories);
    root.setAttribute ("categories", header.category);
    root.setAttribute ("author", author);
    root.setAttribute ("outerHeaderOnly", 1);
    processor.saveParametersToXml (root);

    if (!file.getParentDirectory().createDirectory() || !root.writeTo (file))
        return false;

    FactoryFile entry;
    entry.file = file;
    entry.kind = FactoryFile::Kind::preset;
    written.add (entry);
    return true;
}
} // namespace

bool FactoryPresets::write (juce::Array<FactoryFile>& written)
{
    const auto sounds = getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);
    return writePreset (sounds.getChildFile (RyxAudioProcessor::initPreset), {"Template", ""}, designInit,
                        written) &&
           writePreset (sounds.getChildFile (RyxAudioProcessor::firstFactoryPreset), {"Lead", "Poly;Warm"},
                        designLead, written);
}
