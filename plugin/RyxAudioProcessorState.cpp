// RyxAudioProcessor's own part of the host state and of every sound preset: what the parameters
// cannot carry. Message thread (or the preset loader's thread with the message thread locked).
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "fx/RyxFxProcessor.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
constexpr const char* pluginParametersTag = "pluginParameters";
constexpr const char* listSeparator = ";";
// Older states without an insert list: Chorus, Phaser, TubeDrive, Plate, Phaser.
constexpr const char* defaultInsertTypes = "1;2;11;6;2";

juce::StringArray splitList (const juce::String& text)
{
    return juce::StringArray::fromTokens (text, listSeparator, {});
}

/** A list entry read as the C library's atoi reads it: leading digits, 0 when there are none. */
int leadingInteger (const juce::String& entry)
{
    return entry.getIntValue();
}

/** A skin is a folder of the skins folder: a stored layout name that is not a plain folder name
    (a path, "." or "..", control characters) counts as none. */
bool isPlainFolderName (const juce::String& name)
{
    if (name == "." || name == ".." || name.containsAnyOf ("/\\"))
        return false;
    for (auto c = name.getCharPointer(); !c.isEmpty(); ++c)
        if (*c < 0x20 || *c == 0x7f)
            return false;
    return true;
}

/** A device preset path stored in a state names a file inside the device's own preset folder;
    anything that resolves elsewhere (absolute paths, "..") counts as no preset. */
juce::File resolveInside (const juce::File& folder, const juce::String& storedPath)
{
    if (storedPath.isEmpty())
        return {};
    const auto file = folder.getChildFile (storedPath);
    return file.isAChildOf (folder) ? file : juce::File();
}

juce::String slotElementName (const char* kind, int slot)
{
    return kind + juce::String (slot);
}
} // namespace

//==================================================================================================
void RyxAudioProcessor::saveCustomStateToXml (juce::XmlElement& root)
{
    auto* found = root.getChildByName (pluginParametersTag);
    auto& values = found != nullptr ? *found : root;

    root.setAttribute ("layout", layout);
    synth.writeOscFileLists (values);

    for (int n = 0; n < gEnvs.size(); ++n)
        root.addChildElement (gEnvs[n]->createXml ("GEnv" + juce::String (n)).release());

    for (int m = 0; m < numMacros; ++m)
        values.setAttribute ("customMacroName" + juce::String (m + 1),
                             m < macroManager.getNumNames() ? macroManager.getMacroName (m) : juce::String());

    for (auto* document : {synth.macroMatrixTree.get(), synth.modMatrixTree.get()})
        if (document != nullptr)
            if (auto xml = document->tree.createXml())
                root.addChildElement (xml.release());

    arp->writeState (root);
    writeEffectSlots (values);
    cmd->writeState (*root.createNewChildElement ("cmd"));
    values.setAttribute ("cpu", estimateCpuLoad());
}

void RyxAudioProcessor::writeEffectSlots (juce::XmlElement& values) const
{
    juce::StringArray insertTypes, insertPositions, sendTypes;
    for (int i = 0; i < fx->inserts.size(); ++i)
    {
        insertTypes.add (juce::String (fx->inserts[i]->getFxType()));
        insertPositions.add (juce::String (i < fx->insertOrder.size() ? fx->insertOrder[i] : 0));
    }
    for (auto* slot : fx->sends)
        sendTypes.add (juce::String (slot->getFxType()));

    values.setAttribute ("inserts", insertTypes.joinIntoString (listSeparator));
    values.setAttribute ("insertsOrder", insertPositions.joinIntoString (listSeparator));
    values.setAttribute ("sends", sendTypes.joinIntoString (listSeparator));

    // A unit that writes nothing gets no element.
    auto writeUnits = [&values] (const juce::OwnedArray<FxModule>& slots, const char* kind) {
        for (int i = 0; i < slots.size(); ++i)
            if (auto* unit = slots[i]->unit.get())
            {
                auto element = std::make_unique<juce::XmlElement> (slotElementName (kind, i));
                unit->saveCustomStateToXml (*element);
                if (element->getNumAttributes() > 0 || element->getFirstChildElement() != nullptr)
                    values.addChildElement (element.release());
            }
    };
    writeUnits (fx->inserts, "insert");
    writeUnits (fx->sends, "send");
}

int RyxAudioProcessor::estimateCpuLoad() const
{
    int cpu = 0;
    for (const auto& osc : oscParameters)
        cpu += oscVoiceCost * osc.numVoices->getIntValue();

    // A filter costs when there is one: its type is not "none".
    for (const auto& filter : filterParameters)
        if (filter.type->getIntValue() != 0)
            cpu += filterCost + (filter.drive->getValue() > 0.0f ? filterDriveCost : 0);

    if (eqActive->isOn())
        cpu += eqCost;
    return juce::jlimit (0, 100, cpu);
}

//==================================================================================================
void RyxAudioProcessor::loadCustomStateFromXml (const juce::XmlElement& root)
{
    // The gate first, so that no block starts a voice between the stop and the rebuild; the
    // blocks output silence meanwhile and keep what the player sends for after the load.
    const AudioBlockGate::Closed rebuilding (loadGate);
    synth.allNotesOff (0, false);
    waitWhileHeldForTestHost();

    const auto& values = getParameterValues (root);

    auto layoutName = root.getStringAttribute ("layout");
    if (!isPlainFolderName (layoutName))
        layoutName = {};
    if (layoutName.isEmpty())
        activeSkinFromLayout = false;
    setLayout (layoutName);
    setTheme (theme);

    synth.readOscFileLists (values);

    for (int n = 0; n < gEnvs.size(); ++n)
        if (const auto* nodes = root.getChildByName ("GEnv" + juce::String (n)))
            gEnvs[n]->restoreFromXml (*nodes);

    synth.macroMatrixTree->restoreFromXml (root);
    synth.modMatrixTree->restoreFromXml (root);

    readArpeggiatorState (root);
    readEffectSlots (values);
    readChordMemoryState (root);

    // A state without names clears them.
    for (int m = 0; m < numMacros; ++m)
        macroManager.setMacroName (m, values.getStringAttribute ("customMacroName" + juce::String (m + 1)));
}

void RyxAudioProcessor::waitWhileHeldForTestHost()
{
    if (!holdLoadsForTestHosts.load())
        return;
    loadsHeldForTestHosts.fetch_add (1);
    while (holdLoadsForTestHosts.load())
        juce::Thread::sleep (1);
    loadsHeldForTestHosts.fetch_sub (1);
}

void RyxAudioProcessor::readArpeggiatorState (const juce::XmlElement& root)
{
    arpLockedAtLoad = arp->presetLocked;
    arpOnAtLoad = arpOnOff->isOn();

    arp->presetFile = juce::File();
    if (const auto* preset = root.getChildByName ("ArpPreset"))
        arp->presetFile = resolveInside (arp->presetsFolder, preset->getStringAttribute ("PresetFile"));
    arp->stateBroadcaster.sendChangeMessage();

    // A locked arpeggiator keeps its grid (its preset file follows the state all the same).
    arp->readState (root, false);
}

void RyxAudioProcessor::readEffectSlots (const juce::XmlElement& values)
{
    // The order is always a permutation of the five slots, so that no slot runs twice.
    fx->setInsertOrder (RyxFxProcessor::readInsertOrder (values.getStringAttribute ("insertsOrder")));
    const auto insertTypes = splitList (values.getStringAttribute ("inserts", defaultInsertTypes));
    for (int i = 0; i < juce::jmin (insertTypes.size(), fx->inserts.size()); ++i)
        fx->inserts[i]->setFxType (leadingInteger (insertTypes[i]));

    // Without a list the sends keep their effects.
    if (values.hasAttribute ("sends"))
    {
        const auto sendTypes = splitList (values.getStringAttribute ("sends"));
        for (int i = 0; i < juce::jmin (sendTypes.size(), fx->sends.size()); ++i)
            fx->sends[i]->setFxType (leadingInteger (sendTypes[i]));
    }

    auto readUnits = [&values] (const juce::OwnedArray<FxModule>& slots, const char* kind) {
        for (int i = 0; i < slots.size(); ++i)
            if (const auto* element = values.getChildByName (slotElementName (kind, i)))
                if (auto* unit = slots[i]->unit.get())
                    unit->loadCustomStateFromXml (*element);
    };
    readUnits (fx->inserts, "insert");
    readUnits (fx->sends, "send");

    fx->sendChangeMessage();
    if (lastPreparedBlockSize >= 1)
        fx->prepareToPlay (lastPreparedSampleRate, lastPreparedBlockSize);
}

void RyxAudioProcessor::readChordMemoryState (const juce::XmlElement& root)
{
    cmdLockedAtLoad = cmd->presetLocked;
    cmdOnAtLoad = cmdActive->isOn();

    // Without "cmd" the device keeps its chords and preset.
    const auto* chords = root.getChildByName ("cmd");
    if (chords == nullptr)
        return;

    juce::String storedPath;
    if (const auto* preset = chords->getChildByName ("CMDPreset"))
        storedPath = preset->getStringAttribute ("PresetFile");
    cmd->setPresetFile (resolveInside (cmd->presetsFolder, storedPath));
    cmd->readState (*chords, false);
    cmd->sendPresetChanged();
}
