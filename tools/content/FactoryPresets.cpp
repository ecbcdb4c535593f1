/*
 * Writes the factory sound presets. The init sound and then every FactorySoundBank entry are
 * designed on a new processor through SoundDesigner. The processor's parameters are saved under a
 * root tag carrying the database header, and each written file is appended to written. The first
 * failure, a design problem or a write error, ends the run with false; files written before it
 * stay on disk and in the list.
 */
#include "FactoryPresets.h"

#include "FactorySoundBank.h"
#include "core/DataFolders.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"

#include <iostream>

namespace
{
bool writePreset (const juce::File& file, const FactorySound& sound, juce::Array<FactoryFile>& written)
{
    // A new processor for each preset, so no setting carries over from the sound before.
    RyxAudioProcessor processor;
    // Presets name the plain tables; an HD variant is the player's choice.
    processor.synth.hdMode = false;
    SoundDesigner designer (processor);
    sound.design (designer);
    // Problems are printed with the sound's name before the whole run is abandoned.
    if (!designer.isValid())
    {
        std::cerr << sound.name << ": " << designer.getProblems().joinIntoString ("; ") << std::endl;
        return false;
    }

    // The header stands on the opening tag, as the preset database reads it.
    juce::XmlElement root (processor.getPresetTagName());
    root.setAttribute ("genres", sound.genres);
    root.setAttribute ("userTags", "");
    root.setAttribute ("subCategories", sound.subCategories);
    root.setAttribute ("categories", sound.category);
    root.setAttribute ("author", FactoryPresets::author);
    root.setAttribute ("outerHeaderOnly", 1);
    // The parameters are added beneath the header attributes already set on root.
    processor.saveParametersToXml (root);

    if (!file.getParentDirectory().createDirectory() || !root.writeTo (file))
        return false;

    FactoryFile entry;
    entry.file = file;
    entry.kind = FactoryFile::Kind::preset;
    written.add (entry);
    return true;
}

/** A plain saw on the first oscillator, everything else at its default. */
const FactorySound initSound{"- INIT -", "Templates", "Template", "", "", [] (SoundDesigner& d) {
                                 // The init sound names only the default wavetable of the "Analog"
                                 // folder and leaves the rest to the processor's defaults.
                                 d.table (0, juce::String ("Analog/") + RyxOscFiles::defaultWavetableName);
                             }};
} // namespace

bool FactoryPresets::write (juce::Array<FactoryFile>& written)
{
    const auto sounds = getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);
    // The init preset goes straight into the sound-presets folder. Every bank sound goes to
    // bank/folder/name.SndPr.
    if (!writePreset (sounds.getChildFile (RyxAudioProcessor::initPreset), initSound, written))
        return false;

    const auto bank = sounds.getChildFile (bankFolder);
    for (const auto& sound : FactorySoundBank::all())
        if (!writePreset (
                bank.getChildFile (sound.folder).getChildFile (juce::String (sound.name) + ".SndPr"), sound,
                written))
            return false;
    return true;
}
