/*
 * Tests the processor's preset-modified notifications, its creation hook and construction, its
 * recovery from a damaged settings file, its answers to host queries, and how program numbers map
 * onto the visible preset list. Each test first builds a TempDataRoots, and the processor's
 * presets folder lies under its system root. Any start sound or template must be written into that
 * folder before the processor or the creation hook runs, because creation picks its start file
 * from there. WrapperScope decides which wrapper type the next instance made by createPluginFilter
 * sees.
 */
#include "plugin/RyxAudioProcessor.h"
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/PluginPresetManager.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"
#include "fx/RyxFxProcessor.h"
#include "support/HangGuard.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
juce::File soundPresets (const TempDataRoots& roots)
{
    // The processor's presets folder: ConstructionBuildsEveryOwnedObject checks that the preset
    // manager's folder equals this path.
    return roots.systemRoot().getChildFile ("Virelo Works/RYX 2/Presets/Sound Presets");
}

void installFirstFactorySound (const TempDataRoots& roots)
{
    // Copies the test-data sound under the name the processor treats as its first factory preset.
    // The parent folder is created first because copyFileTo needs it to exist.
    const auto target = soundPresets (roots).getChildFile (RyxAudioProcessor::firstFactoryPreset);
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (juce::File (RYX_TEST_DATA_DIR)
                     .getChildFile ("presets/first-factory-sound.SndPr")
                     .copyFileTo (target));
}

/** Creates processors through the hook as the given plug-in wrapper would. */
struct WrapperScope
{
    explicit WrapperScope (juce::AudioProcessor::WrapperType type)
    {
        // Every processor created while this scope lives reports the given wrapper type.
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }
    ~WrapperScope()
    {
        // Restores Undefined so that processors made by later tests do not inherit the type.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }
};

// Searches by paramID and skips parameters that are not PluginParameter. When no parameter matches
// it throws, and gtest reports that as a failure of the calling test.
PluginParameter& parameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* param = dynamic_cast<PluginParameter*> (p); param != nullptr && param->paramID == id)
            return *param;
    throw std::runtime_error ("no parameter " + id.toStdString());
}

struct FileLog : PluginPresetManager::Listener
{
    // Records every file the preset manager reports, in order, so a test can count loads by the
    // size of the list.
    void presetFileChanged (PluginPresetManager*, const juce::File& f) override { files.add (f); }
    void hasBeenModifiedChanged (PluginPresetManager*, bool) override {}
    juce::Array<juce::File> files;
};
} // namespace

TEST (RyxAudioProcessor, PresetModifiedCallbackNotifiesOncePerLoadedPreset)
{
    TempDataRoots roots;
    RyxAudioProcessor processor;
    struct Log : PluginPresetManager::Listener
    {
        void presetFileChanged (PluginPresetManager*, const juce::File&) override {}
        void hasBeenModifiedChanged (PluginPresetManager*, bool m) override { changes.add (m); }
        juce::Array<bool> changes;
    } log;
    auto& loader = processor.getPresetManager();
    loader.addListener (&log);

    // The callback notifies only when the flag goes from unmodified to modified. Two edits in a
    // row therefore log a single true.
    const auto edited = processor.makePresetModifiedCallback();
    edited();
    edited();
    EXPECT_EQ (log.changes, juce::Array<bool> ({true}));

    // Clearing the flag notifies false by itself, so one more edit gives true, false, true.
    loader.setHasBeenModified (false);
    edited();
    EXPECT_EQ (log.changes, juce::Array<bool> ({true, false, true}));

    // Edits made while a document is applied do not count.
    loader.setHasBeenModified (false);
    // While loadingState is set, edits leave the flag untouched. It is cleared again before the
    // check so the following edits count.
    processor.loadingState = true;
    edited();
    processor.loadingState = false;
    EXPECT_FALSE (loader.hasBeenModified());
    // The listener is removed here, so the fx edit below is checked only through hasBeenModified.
    loader.removeListener (&log);

    // The chain, the chord device and the synthesiser hold the same callback.
    processor.fx->moveInsert (0, 1);
    EXPECT_TRUE (loader.hasBeenModified());
}

TEST (RyxAudioProcessor, CreationHookStartsUnmodifiedWithTheTemplateWhenNoFactorySound)
{
    TempDataRoots roots;
    const WrapperScope vst3 (juce::AudioProcessor::wrapperType_VST3);
    // With no first factory sound installed, the VST3 hook starts from Default.SndPr.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    auto& processor = dynamic_cast<RyxAudioProcessor&> (*created);
    EXPECT_FALSE (processor.getPresetManager().hasBeenModified());
    EXPECT_FALSE (processor.loadingState.load());
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetFile().getFileName(), "Default.SndPr");

    // A processor built directly gives the built-in defaults to compare against, index by index.
    RyxAudioProcessor plain;
    for (int i = 0; i < plain.getParameters().size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getDefaultValue(),
                   plain.getParameters()[i]->getDefaultValue())
            << i;
}

TEST (RyxAudioProcessor, CreationHookPrefersTheInitTemplate)
{
    TempDataRoots roots;
    const auto init = soundPresets (roots).getChildFile (RyxAudioProcessor::initPreset);
    init.getParentDirectory().createDirectory();
    // A template that stores only morphOsc2, as a plain value of 75.
    init.replaceWithText ("<RYX2><pluginParameters morphOsc2=\"75\"/></RYX2>");

    const WrapperScope vst3 (juce::AudioProcessor::wrapperType_VST3);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    EXPECT_EQ (dynamic_cast<RyxAudioProcessor&> (*processor).getPresetManager().getCurrentPresetFile(), init);
    auto& morph = parameter (*processor, "morphOsc2");
    EXPECT_NEAR (morph.getPlainValue(), 75.0f, 1e-4);
    // Loading the template changes the value but leaves the normalized default at 0.
    EXPECT_EQ (morph.getDefaultValue(), 0.0f); // a template never changes defaults
}

TEST (RyxAudioProcessor, CreationHookMakesTheFirstSoundsValuesTheDefaultsInVst3)
{
    TempDataRoots roots;
    // The first factory sound is present, so in VST3 its values become both the current values and
    // the defaults.
    installFirstFactorySound (roots);
    const WrapperScope vst3 (juce::AudioProcessor::wrapperType_VST3);
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    auto& processor = dynamic_cast<RyxAudioProcessor&> (*created);

    auto& loader = processor.getPresetManager();
    EXPECT_EQ (loader.getCurrentPresetFile().getFileName(), "A Beautiful Dread Lead.SndPr");
    EXPECT_FALSE (loader.hasBeenModified());
    EXPECT_FALSE (processor.loadingState.load());

    struct Case
    {
        const char* id;
        float plain;
    };
    // Each case gives the plain value expected both as the current value and as the default. The
    // list covers a stored value, one limited to range, one stored as nan and one left unstored.
    const Case stored[] = {
        {"freqFilter0", 1000.0f}, {"morphOsc0", 25.0f}, {"typeFilter0", 3.0f},
        {"loopLFO0", 0.0f},       {"outGain", -6.0f},   {"macro1", 40.0f},
        {"AmpEnvAttack", 0.5f},   {"arp_bpm", 240.0f}, // stored out of range: limited
        {"PitchDrift", 0.0f}, // stored as "nan": the built-in default stays
        {"morphOsc1", 0.0f}, // not stored
    };
    for (const auto& c : stored)
    {
        auto& p = parameter (processor, c.id);
        EXPECT_NEAR (p.getPlainValue(), c.plain, 1e-3) << c.id;
        // Defaults are normalized, so each one is converted back to a plain value before
        // comparing.
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), c.plain, 1e-3) << c.id;
    }

    // Checks every parameter, including those not listed above: its default lies in 0..1 and
    // equals its current normalized value.
    for (auto* p : processor.getParameters())
    {
        EXPECT_GE (p->getDefaultValue(), 0.0f);
        EXPECT_LE (p->getDefaultValue(), 1.0f);
        EXPECT_NEAR (p->getDefaultValue(), p->getValue(), 1e-6) << p->getName (100);
    }
}

TEST (RyxAudioProcessor, CreationHookKeepsBuiltInDefaultsOutsideVst3)
{
    TempDataRoots roots;
    installFirstFactorySound (roots);
    const WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    auto& freq = parameter (*processor, "freqFilter0");
    // Outside VST3 the sound still loads: freqFilter0 reads 1000 plain, yet its normalized default
    // stays 0.5.
    EXPECT_NEAR (freq.getPlainValue(), 1000.0f, 1e-2); // the sound is loaded
    EXPECT_NEAR (freq.getDefaultValue(), 0.5f, 1e-5); // but the defaults stay
    // The sound stores loopLFO0 as 0, but its default remains the built-in 1.0.
    EXPECT_EQ (parameter (*processor, "loopLFO0").getDefaultValue(), 1.0f);
}

TEST (RyxAudioProcessor, ConstructionBuildsEveryOwnedObject)
{
    TempDataRoots roots;
    // The presets folder exists but is empty, and the preset manager must still point at it.
    soundPresets (roots).createDirectory();
    RyxAudioProcessor processor;

    EXPECT_EQ (processor.synth.getNumVoices(), 32);

    auto& fx = *processor.fx;
    EXPECT_EQ (fx.insertOrder, juce::Array<int> ({0, 1, 2, 3, 4}));
    EXPECT_TRUE (fx.postSendInserts.isEmpty());
    // Insert slots 0 to 3 start with fx types 1 to 4. Slot 4 and the first send start with type 0.
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ (fx.inserts[slot]->getFxType(), slot < 4 ? slot + 1 : 0)
            << slot; // Chorus, Phaser, Hall, Delay
    EXPECT_EQ (fx.sends[0]->getFxType(), 0);

    EXPECT_EQ (processor.filterTypeNames.size(), 47);
    EXPECT_EQ (processor.filterTypeNames[0], "none");
    EXPECT_EQ (processor.filterTypeNames[1], "Roly");
    EXPECT_EQ (processor.filterTypeNames[46], "Allpass 40 Poles");

    EXPECT_EQ (processor.macroManager.getNumNames(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (processor.macroManager.getMacroName (i), "");

    // The arpeggiator's documents are shared with the processor's handles.
    EXPECT_EQ (processor.modulationData.getNumChildren(), 3);
    // Appending through the processor's handle shows up in the arpeggiator's note store, so both
    // refer to the same ValueTree.
    processor.noteEntries.appendChild (juce::ValueTree ("note"), nullptr);
    EXPECT_EQ (processor.arp->noteStore.noteEntries.getNumChildren(), 1);
    // The chord device starts with both its input note and its single root at 60.
    EXPECT_EQ (processor.cmd->getCurrentInputNote(), 60);
    EXPECT_EQ (processor.cmd->singleRoot, 60);

    auto& loader = processor.getPresetManager();
    EXPECT_EQ (loader.presetExtension, ".SndPr");
    EXPECT_EQ (loader.presetsFolder, soundPresets (roots));
    EXPECT_EQ (loader.defaultPresetFile,
               soundPresets (roots).getChildFile (RyxAudioProcessor::defaultPreset));
    // With no stored value, hdOn is written as true.
    EXPECT_TRUE (processor.getSettingsFile().getBoolValue ("hdOn", false));
}

TEST (RyxAudioProcessor, ExistingHdSettingStays)
{
    TempDataRoots roots;
    // The shared settings object stays alive across the processor's construction, so the processor
    // sees the false set here rather than writing its default.
    juce::SharedResourcePointer<PluginProcessor::GlobalSettings> settings;
    settings->properties.setValue ("hdOn", false);
    RyxAudioProcessor processor;
    EXPECT_FALSE (processor.getSettingsFile().getBoolValue ("hdOn", true));
}

TEST (RyxAudioProcessor, ASettingsFileTheFrameworkCannotReadIsKeptAsideAndTheDefaultsServe)
{
    // The framework's reader never returns from an instruction followed by text inside an element,
    // whether in the file itself or in a value that holds a document of its own (read when the
    // map is restored, and again by the framework whenever the file is saved). It walks broken
    // UTF-8 past the end of its buffer. A file that does not parse, or holds another document,
    // would be overwritten by the defaults at the next save.
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>"
                                "<VALUE name=\"hdOn\" val=\"0\"/>";
    // clang-format off
    const struct { const char* what; std::string text; } cases[] = {
        {"the file",     (header + "<VALUE name=\"midiMap\" val=\"&lt;RyxMidiMap cc7=&quot;soloOsc0&quot;/&gt;\"/>"
                                   "<?p?>text</PROPERTIES>").toStdString()},
        {"the MIDI map", (header + "<VALUE name=\"midiMap\" val=\"&lt;RyxMidiMap cc7=&quot;soloOsc0&quot;&gt;"
                                   "&lt;?p?&gt;text&lt;/RyxMidiMap&gt;\"/></PROPERTIES>").toStdString()},
        {"a value",      (header + "<VALUE name=\"comment\" val=\"&lt;a&gt;&lt;?p?&gt;b\"/></PROPERTIES>").toStdString()},
        {"a cut file",   (header + "<VALUE name=\"midiMap\" val=\"&lt;RyxMidiMap cc7=&quot;soloOsc0&quot;/&gt;\"/>"
                                   "<VALUE name=\"theme\" val=\"Da").toStdString()},
        {"broken UTF-8", header.toStdString() + "<VALUE name=\"theme\" val=\"\xf1"},
        {"a zero byte",  (header + "</PROPERTIES>").toStdString() + std::string (1, '\0') + "\xf1"},
        {"another document", "<RyxMidiMap cc7=\"soloOsc0\"/>"},
        // The framework expands entities by recursion, when it reads the file and again when it
        // parses a value to save it, and recurses once per nesting level.
        {"an entity in a value", (header + "<VALUE name=\"skip\" val=\"&lt;!DOCTYPE r [&lt;!ENTITY a &quot;&amp;xa;&quot;&gt;]&gt;"
                                            "&lt;RYX2&gt;&amp;a;&lt;/RYX2&gt;\"/></PROPERTIES>").toStdString()},
        {"an entity in the file", "<!DOCTYPE r [<!ENTITY a \"&xa;\">]><PROPERTIES><VALUE name=\"hdOn\" val=\"&a;\"/></PROPERTIES>"},
        {"deep nesting in a value", (header + "<VALUE name=\"midiMap\" val=\"" + juce::String::repeatedString ("&lt;a&gt;", 100000)
                                              + "\"/></PROPERTIES>").toStdString()},
        {"deep nesting in the file", (header + juce::String::repeatedString ("<a>", 100000)).toStdString()},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Fresh roots for each case, so every case reads its own damaged file.
        TempDataRoots roots;
        const auto file = PluginProcessor::GlobalSettings::getSettingsFileLocation();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // The bytes are written raw and read back, so the kept copy can be compared byte for byte.
        ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size()));
        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written));
        {
            // The guard bounds construction at 30 seconds, because some of these inputs make the
            // framework's reader loop.
            const HangGuard guard ("a new instance reading a damaged settings file",
                                   std::chrono::seconds (30));
            RyxAudioProcessor processor;
            // The CC 7 mapping in the damaged file must not be taken over.
            EXPECT_TRUE (processor.getMidiLearn().getMapping (7).isEmpty());
            // Queried with a default of false, a true answer shows that the processor's own
            // default filled in the value.
            EXPECT_TRUE (processor.getSettingsFile().getBoolValue ("hdOn", false)); // the default
            // A changed value gives the save something to write. The closing brace destroys the
            // processor, which triggers the save.
            processor.getSettingsFile().setValue ("theme", "Night");
        } // the last instance saves

        // The damaged file is kept beside the new one under the ".damaged" suffix.
        const auto kept = file.getSiblingFile ("RYX 2.settings.damaged");
        juce::MemoryBlock keptBytes;
        EXPECT_TRUE (kept.loadFileAsData (keptBytes));
        EXPECT_EQ (keptBytes, written); // the musician's file, as it was
        // The new file must parse and hold the value set above.
        const auto saved = XmlReader::parse (file);
        ASSERT_NE (saved, nullptr);
        EXPECT_TRUE (saved->toString().contains ("Night"));
    }
}

TEST (RyxAudioProcessor, HostQuestions)
{
    TempDataRoots roots;
    RyxAudioProcessor processor;
    // The host is told of a 100-second tail, MIDI in and out, and a fixed 4096 programs.
    EXPECT_EQ (processor.getTailLengthSeconds(), 100.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_EQ (processor.getNumPrograms(), 4096);
    EXPECT_FALSE (processor.isBetaVersion());
    EXPECT_EQ (processor.getVersionString(), "2.0.99");

    // Main output must be stereo; the main input may be absent, mono or stereo.
    using Set = juce::AudioChannelSet;
    struct Case
    {
        std::optional<Set> input, output;
        bool accepted;
    };
    const Case cases[] = {
        {Set::stereo(), Set::stereo(), true},     {Set::mono(), Set::stereo(), true},
        {Set::disabled(), Set::stereo(), true},   {std::nullopt, Set::stereo(), true},
        {Set::createLCR(), Set::stereo(), false}, {Set::stereo(), Set::mono(), false},
        {Set::stereo(), Set::createLCR(), false}, {Set::stereo(), std::nullopt, false},
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // An empty optional leaves that bus list empty. So a layout with no input bus is accepted,
        // and one with no output bus is rejected.
        if (c.input)
            layout.inputBuses.add (*c.input);
        if (c.output)
            layout.outputBuses.add (*c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << (c.input ? c.input->size() : -1) << " in, " << (c.output ? c.output->size() : -1) << " out";
    }
}

TEST (RyxAudioProcessor, ProgramsFollowTheVisiblePresetList)
{
    TempDataRoots roots;
    // The template and three sounds, in the current layout.
    const auto bank = soundPresets (roots).getChildFile ("Factory/RYX 2 Factory");
    const auto templateFile = soundPresets (roots).getChildFile (RyxAudioProcessor::initPreset);
    for (const auto& file : {templateFile, bank.getChildFile ("Alpha.SndPr"),
                             bank.getChildFile ("Beta.SndPr"), bank.getChildFile ("Gamma.SndPr")})
    {
        file.getParentDirectory().createDirectory();
        // Minimal preset files: the list needs only their presence and names.
        file.replaceWithText ("<RYX2 outerHeaderOnly=\"1\"><pluginParameters/></RYX2>");
    }

    RyxAudioProcessor processor;
    auto& loader = processor.getPresetManager();
    auto& presets = processor.getPresetsList();
    FileLog log;
    loader.addListener (&log);

    // Before the first scan has been taken over (only the message loop does that).
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "- INIT -");
    processor.setCurrentProgram (3);
    EXPECT_TRUE (log.files.isEmpty());

    ASSERT_TRUE (runMessageLoopUntil ([&] { return presets.hasFinishedScan(); }, 10000));
    ASSERT_EQ (presets.getNumVisiblePresets(), 4);
    // Program n names visible preset n: Alpha is 1 and Gamma is 3. Numbers past the end or below
    // zero give "- INIT -".
    EXPECT_EQ (processor.getProgramName (1), "Alpha");
    EXPECT_EQ (processor.getProgramName (3), "Gamma");
    EXPECT_EQ (processor.getProgramName (4), "- INIT -");
    EXPECT_EQ (processor.getProgramName (-1), "- INIT -");
    // The program count stays fixed at 4096, whatever the size of the list.
    EXPECT_EQ (processor.getNumPrograms(), 4096);

    // The template was the start file: it is current.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Making a preset current in the list moves the current program without loading anything.
    presets.setCurrentPreset (presets.getVisiblePreset (2).get());
    EXPECT_EQ (processor.getCurrentProgram(), 2);

    processor.setCurrentProgram (1);
    // Asking again for the program that is already current loads nothing, so only one file is
    // logged.
    processor.setCurrentProgram (1);
    ASSERT_EQ (log.files.size(), 1);
    EXPECT_EQ (log.files[0], bank.getChildFile ("Alpha.SndPr"));
    EXPECT_EQ (processor.getCurrentProgram(), 1); // the loaded file's record became current

    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    presets.setCurrentPreset (presets.getVisiblePreset (2).get());
    // Program 2 was already made current through the list, so the log stays at two loads: Alpha
    // and then Gamma.
    processor.setCurrentProgram (2); // already current
    EXPECT_EQ (log.files.size(), 2);

    // A number past the list loads the template, defaultPresetFile, and the program returns to 0.
    processor.setCurrentProgram (5000); // past the list: the template
    EXPECT_EQ (log.files.getLast(), loader.defaultPresetFile);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // The current preset filtered out of the visible list.
    presets.getFilter().setSearchText ("ta");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return presets.getNumVisiblePresets() == 1; }));
    EXPECT_EQ (processor.getProgramName (0), "Beta");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    presets.getFilter().setSearchText ("nothing like it");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return presets.getNumVisiblePresets() == 0; }));
    const int before = log.files.size();
    // With an empty list nothing loads, unlike the out-of-range number at 5000 above, which loaded
    // the template while presets were visible.
    processor.setCurrentProgram (7);
    EXPECT_EQ (log.files.size(), before);
    loader.removeListener (&log);
}
