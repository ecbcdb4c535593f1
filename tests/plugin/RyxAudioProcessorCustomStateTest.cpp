// The processor's own part of the state document: what it writes, how it reads it back, what an
// older document without some parts gives, and what may not come in from a document.
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "synth/RyxOscFiles.h"
#include "tests/plugin/ProcessorTestSupport.h"
#include "tests/support/HangGuard.h"

using namespace SynthTest;

namespace
{
// Goes through the host's binary form, as a host would store the state. getXmlFromBinary returns
// null if the blob holds no XML, hence the null checks in the callers.
std::unique_ptr<juce::XmlElement> documentOf (RyxAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

// Loads a document as a host would hand it back, through copyXmlToBinary and setStateInformation.
void load (RyxAudioProcessor& p, const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}

// The text must parse, since the result is dereferenced unchecked.
void load (RyxAudioProcessor& p, const juce::String& xml)
{
    load (p, *juce::parseXML (xml));
}

// Effect types by slot, in slot order. The playing order is held apart, in fx->insertOrder.
juce::Array<int> insertTypes (RyxAudioProcessor& p)
{
    juce::Array<int> types;
    for (auto* slot : p.fx->inserts)
        types.add (slot->getFxType());
    return types;
}

/** Changes every part of the custom state away from what a new processor has. */
void customise (RyxAudioProcessor& p, const TempDataRoots& roots)
{
    // The factory waves under the system root that this test's TempDataRoots provides.
    const auto waves = roots.systemRoot().getChildFile ("Virelo Works/RYX 2/Waves/Factory");
    p.synth.loadWavetable (1, waves.getChildFile ("Main Osc/Digital/Glass.wav").getFullPathName());
    p.synth.loadSamplerSample (2, waves.getChildFile ("Sampler Osc/Pluck_C3.wav").getFullPathName());
    // Each change below moves a part that the document keeps away from its default, so the round
    // trip can tell a dropped part from one left at its default.
    p.gEnvs[1]->addNode (0, false, 0.3f, 0.8f, 0.2f);
    p.synth.modMatrixTree->setConnection (2, "LFO 2", "Volume All", -0.4f);
    p.synth.macroMatrixTree->setConnection (0, "Macro 3", "Macro 1", 0.7f);
    p.macroManager.setMacroName (2, "Grit");
    p.setLayout ("Night");
    p.fx->inserts[4]->setFxType (FxTypes::disperser);
    // Moving insert 0 to place 3 takes insertsOrder away from 0;1;2;3;4.
    p.fx->moveInsert (0, 3);
    p.fx->sends[1]->setFxType (FxTypes::disperser);
    addArpNoteEntry (p.arp->noteStore, 2, 2, 1, 2);
    p.modulationData.getChild (0).setProperty ("step5", 0.75, nullptr);
    // Assigned directly with no load, so only the stored name travels.
    p.arp->presetFile = p.arp->presetsFolder.getChildFile ("Bass/Walk.xml");
    setPlain (p.oscParameters[0].morph, 33.0f);
    setSwitch (p.eqActive, true);
}
} // namespace

TEST (RyxAudioProcessorCustomState, EveryWrittenDocumentHasEveryPart)
{
    TempDataRoots roots;
    RyxAudioProcessor p;
    const auto doc = documentOf (p);
    ASSERT_NE (doc, nullptr);
    const auto* values = doc->getChildByName ("pluginParameters");
    ASSERT_NE (values, nullptr);
    // pluginParameters must be the root's first child element.
    EXPECT_EQ (doc->getFirstChildElement(), values);

    EXPECT_TRUE (doc->hasAttribute ("layout"));
    for (const auto* key : {"mainOscsFiles", "samplerOscsFiles", "subOscsFiles", "customMacroName1",
                            "customMacroName4", "inserts", "insertsOrder", "sends", "cpu"})
        EXPECT_TRUE (values->hasAttribute (key)) << key;
    // Three empty sampler slots give two separators and nothing between them.
    EXPECT_EQ (values->getStringAttribute ("samplerOscsFiles"), ";;");
    // A new processor's insert types in slot order, the fifth slot empty.
    EXPECT_EQ (values->getStringAttribute ("inserts"), "1;2;3;4;0");
    EXPECT_EQ (values->getStringAttribute ("insertsOrder"), "0;1;2;3;4");
    EXPECT_EQ (values->getStringAttribute ("sends"), "0;0");
    for (const auto* child : {"GEnv0", "GEnv1", "GEnv2", "MacroMatrix", "ModMatrix", "ArpPreset",
                              "NoteEntries", "Parameters", "modulationDataTree", "cmd"})
        EXPECT_NE (doc->getChildByName (child), nullptr) << child;
    // All 16 rows of the mod matrix are written, even when none is used.
    EXPECT_EQ (doc->getChildByName ("ModMatrix")->getNumChildElements(), 16);
    EXPECT_EQ (doc->getChildByName ("cmd")->getStringAttribute ("MultiOn"), "1");
    EXPECT_EQ (values->getFirstChildElement(), nullptr); // no unit yet, so no unit element
}

TEST (RyxAudioProcessorCustomState, AWrittenDocumentReadsBackWhole)
{
    TempDataRoots roots;
    RyxAudioProcessor first;
    customise (first, roots);
    const auto written = documentOf (first);

    RyxAudioProcessor second;
    load (second, *written);
    const auto again = documentOf (second);
    // Without a current preset the loader takes the presets folder itself: "" comes back as ".".
    again->setAttribute ("PresetFile", written->getStringAttribute ("PresetFile"));
    // Passing false means attribute order must also match, not just the set of attributes.
    EXPECT_TRUE (again->isEquivalentTo (written.get(), false))
        << written->toString().toStdString() << "\n---\n"
        << again->toString().toStdString();

    // Beyond the document text, the live objects of both processors must agree.
    EXPECT_EQ (second.gEnvs[1]->getNumNodes(), first.gEnvs[1]->getNumNodes());
    EXPECT_EQ (second.macroManager.getMacroName (2), "Grit");
    EXPECT_EQ (second.getLayout(), "Night");
    EXPECT_EQ (second.fx->insertOrder, first.fx->insertOrder);
    EXPECT_EQ (second.fx->sends[1]->getFxType(), FxTypes::disperser);
    EXPECT_EQ (second.arp->presetFile, first.arp->presetFile);
}

TEST (RyxAudioProcessorCustomState, AnOlderDocumentLoadsWithTheDefaults)
{
    TempDataRoots roots;
    RyxAudioProcessor p;
    p.macroManager.setMacroName (0, "Old name");
    p.setLayout ("Night");
    p.fx->sends[0]->setFxType (FxTypes::disperser);
    p.gEnvs[0]->addNode (0, false, 0.5f, 0.5f, 0.0f);
    const auto gEnvNodes = p.gEnvs[0]->getNumNodes();
    setPlain (p.oscParameters[1].morph, 60.0f);

    // An older document kept among the test data files. Its contents determine the values checked
    // below.
    const auto fixture = juce::File (RYX_TEST_DATA_DIR).getChildFile ("states/old-layout-state.xml");
    load (p, fixture.loadFileAsString());

    // Values from the root; missing ones back to their defaults.
    EXPECT_NEAR (p.oscParameters[0].morph->getPlainValue(), 40.0f, 1e-4f);
    // outGain takes its value from the document, while Osc 2's morph, absent from it, returns to
    // its default rather than keeping the 60 set above.
    EXPECT_NEAR (p.outGain->getPlainValue(), -6.0f, 1e-4f);
    EXPECT_EQ (p.oscParameters[1].morph->getValue(), p.oscParameters[1].morph->getDefaultValue());
    // Missing effect lists: Chorus, Phaser, TubeDrive, Plate, Phaser in order; the sends keep theirs.
    EXPECT_EQ (insertTypes (p), juce::Array<int> ({1, 2, 11, 6, 2}));
    // No order in the document gives the plain order.
    EXPECT_EQ (p.fx->insertOrder, juce::Array<int> ({0, 1, 2, 3, 4}));
    EXPECT_EQ (p.fx->sends[0]->getFxType(), FxTypes::disperser);
    // No names: cleared. No layout: the theme shows. No G-Env: its nodes stay.
    EXPECT_EQ (p.macroManager.getMacroName (0), "");
    EXPECT_EQ (p.getLayout(), "");
    EXPECT_EQ (p.getActiveSkin(), p.getTheme());
    EXPECT_EQ (p.gEnvs[0]->getNumNodes(), gEnvNodes);
    // The mod matrix is rebuilt with its 16 default rows, the first row's source LFO 1.
    EXPECT_EQ (p.synth.modMatrixTree->tree.getChild (0).getProperty ("source").toString(), "LFO 1");
    EXPECT_EQ (p.synth.modMatrixTree->tree.getNumChildren(), 16);
    // Osc 1's wave falls back to the factory saw.
    EXPECT_TRUE (p.synth.mainOscsFiles[0].endsWith ("Waves/Factory/Main Osc/Analog/- Saw -.wav"));
}

TEST (RyxAudioProcessorCustomState, EffectListsAndOrders)
{
    // Expected insert types by slot, insert order, and the types of sends 0 and 1.
    struct Case
    {
        const char* what;
        const char* attributes;
        juce::Array<int> types, order, sends;
    };
    // Before each read: inserts 1, 2, 3, 4, 0 at 0 .. 4, send 0 a disperser, send 1 empty.
    const Case cases[] = {
        {"two types, no order", R"(inserts="3;4")", {3, 4, 3, 4, 0}, {0, 1, 2, 3, 4}, {25, 0}},
        {"repeats and strangers in the order",
         R"(insertsOrder="2;2;0;9;x")",
         {1, 2, 11, 6, 2},
         {2, 0, 1, 3, 4},
         {25, 0}},
        {"a stored permutation",
         R"(inserts="0;0;0;0;25" insertsOrder="4;3;2;1;0")",
         {0, 0, 0, 0, 25},
         {4, 3, 2, 1, 0},
         {25, 0}},
        {"one send emptied", R"(sends="0")", {1, 2, 11, 6, 2}, {0, 1, 2, 3, 4}, {0, 0}},
        {"a send type that is not a number", R"(sends="25;abc")", {1, 2, 11, 6, 2}, {0, 1, 2, 3, 4}, {25, 0}},
    };
    // Each case starts from a new processor, so no case sees another's result.
    for (const auto& c : cases)
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        p.prepareToPlay (48000.0, 256);
        p.fx->sends[0]->setFxType (FxTypes::disperser);
        // A short inserts list overwrites only its first slots. For "3;4" over 1, 2, 3, 4, 0 the
        // result is 3, 4, 3, 4, 0. In the order, repeats, out-of-range numbers and non-numbers are
        // dropped and the missing places follow in ascending order: "2;2;0;9;x" gives 2, 0, then
        // 1, 3, 4. A send type of 25 is the disperser set before each read.
        load (p, juce::String ("<RYX2><pluginParameters ") + c.attributes + "/></RYX2>");

        EXPECT_EQ (insertTypes (p), c.types) << c.what;
        EXPECT_EQ (p.fx->insertOrder, c.order) << c.what;
        EXPECT_EQ (p.fx->sends[0]->getFxType(), c.sends[0]) << c.what;
        EXPECT_EQ (p.fx->sends[1]->getFxType(), c.sends[1]) << c.what;
    }
}

TEST (RyxAudioProcessorCustomState, NamesFromADocumentStayInsideTheirFolders)
{
    struct Case
    {
        const char* stored;
        bool inside;
    };
    const Case cases[] = {{"Bass/Walk.xml", true},
                          {"Walk.xml", true},
                          {"../Escape.xml", false},
                          {"/etc/passwd", false},
                          {"~/Private.xml", false},
                          {"Bass/../../../x.xml", false},
                          {"", false}};
    for (const auto& c : cases)
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        // The same stored name goes to the arpeggiator's preset and to the chord device's preset.
        // Each must resolve inside its own presets folder or be left as an empty File.
        const auto xml = juce::String ("<RYX2><pluginParameters/><ArpPreset PresetFile=\"") + c.stored +
                         "\"/><cmd><CMDPreset PresetFile=\"" + c.stored + "\"/></cmd></RYX2>";
        load (p, xml);
        for (const auto& [file, folder] : {std::pair (p.arp->presetFile, p.arp->presetsFolder),
                                           std::pair (p.cmd->getPresetFile(), p.cmd->presetsFolder)})
        {
            // Rejected names give an empty File, never a path outside the folder. That includes
            // "..", absolute paths, "~" and the empty name.
            EXPECT_EQ (file != juce::File(), c.inside) << c.stored;
            if (c.inside)
            {
                // An accepted name resolves relative to the presets folder, subfolders included.
                EXPECT_EQ (file, folder.getChildFile (c.stored)) << c.stored;
            }
        }
    }

    // A layout is the name of a skin folder, nothing else.
    for (const auto* layout : {"Night", "Dark Blue (2)", "../Night", "a/b", "..", "C:\\Skins\\x", "/tmp"})
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        load (p, juce::String ("<RYX2 layout=\"") + layout + "\"><pluginParameters/></RYX2>");
        // Plain means no slash or backslash and not "..". So "../Night", "a/b" and "/tmp" are
        // cleared, while "Dark Blue (2)" is kept as written.
        const bool plain = !juce::String (layout).containsAnyOf ("/\\") && juce::String (layout) != "..";
        EXPECT_EQ (p.getLayout(), plain ? juce::String (layout) : juce::String()) << layout;
    }
}

TEST (RyxAudioProcessorCustomState, ReadingKeepsTheBlocksOutAndCutsEveryVoice)
{
    Harness h;
    auto& p = *h.processor;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    setPlain (p.envelopeParameters[RyxAudioProcessor::ampEnvelope].release, 10.0f);
    h.render (h.blockSize, {noteOn (0, 60), noteOn (0, 64), noteOff (10, 64)});
    // Note 64 was released at sample 10 but still sounds in its long release, so two voices are
    // active.
    ASSERT_EQ (h.numActiveVoices(), 2);

    // The macro names are read last: by then nothing sounds, and a block gives silence and keeps
    // the key struck in it for after the load.
    struct Watch : MacroManager::Listener
    {
        void macroNameChanged (MacroManager*, int, const juce::String&) override
        {
            // Called from inside the load, once for each macro name read. It records whether a
            // load is in progress and how many voices sound, then renders a block in the middle of
            // the load.
            loading.add (harness.processor->isSoundLoading());
            voices.add (harness.numActiveVoices());
            const auto block =
                harness.render (harness.blockSize, voices.size() == 1 ? std::vector<Event>{noteOn (0, 72)}
                                                                      : std::vector<Event>{});
            silentBlocks += block.getMagnitude (0, harness.blockSize) == 0.0f ? 1 : 0;
        }
        explicit Watch (Harness& h) : harness (h) {}
        Harness& harness;
        juce::Array<bool> loading;
        juce::Array<int> voices;
        int silentBlocks = 0;
    } watch (h);
    p.macroManager.addListener (&watch);
    const auto state = documentOf (p);
    load (p, *state);
    p.macroManager.removeListener (&watch);

    // Four calls, one for each stored macro name, all made while the load is in progress.
    EXPECT_EQ (watch.loading, juce::Array<bool> ({true, true, true, true}));
    EXPECT_EQ (watch.voices, juce::Array<int> ({0, 0, 0, 0}));
    // Every block rendered during the load is silent, the one holding the new note included.
    EXPECT_EQ (watch.silentBlocks, 4);
    EXPECT_FALSE (p.isSoundLoading());
    // The voices cut stay cut; the key struck during the load sounds now.
    EXPECT_GT (h.render (4096).getMagnitude (0, 4096), 0.05f);
    // Only note 72, struck during the load, sounds afterwards; 60 and 64 stay cut.
    ASSERT_EQ (h.numActiveVoices(), 1);
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
        EXPECT_TRUE (!h.voice (i).isVoiceActive() || h.voice (i).getKeyNote() == 72) << i;
}

TEST (RyxAudioProcessorCustomState, LockedDevicesKeepTheirStateAndSwitch)
{
    TempDataRoots roots;
    RyxAudioProcessor p;
    // This preset turns the arpeggiator and chord device off, names another arpeggiator preset,
    // and holds one grid note.
    const auto preset = roots.folder().getChildFile ("Locked.SndPr");
    ASSERT_TRUE (preset.replaceWithText (R"(<RYX2><pluginParameters ArpOnOff="0" CmdActive="0"/>)"
                                         R"(<ArpPreset PresetFile="Other.xml"/><NoteEntries>)"
                                         R"(<note step="1" pitch="1" octave="0" length="1"/></NoteEntries>)"
                                         R"(<cmd MultiOn="0"/></RYX2>)"));

    setSwitch (p.arpOnOff, true);
    setSwitch (p.cmdActive, true);
    p.arp->presetLocked = true;
    p.cmd->presetLocked = true;
    // Loaded with both devices locked, so their grid and switches should survive the load.
    p.getPresetManager().loadPresetFile (preset);

    EXPECT_EQ (p.noteEntries.getNumChildren(), 0); // the grid stays
    EXPECT_EQ (p.arp->presetFile.getFileName(), "Other.xml"); // the preset name follows
    EXPECT_TRUE (p.arpOnOff->isOn()); // switches as before the load
    EXPECT_TRUE (p.cmdActive->isOn());

    p.arp->presetLocked = false;
    p.cmd->presetLocked = false;
    p.getPresetManager().setHasBeenModified (true); // so that the same file loads again
    p.getPresetManager().loadPresetFile (preset);
    // Unlocked, the preset's grid note and its switch settings arrive.
    EXPECT_EQ (p.noteEntries.getNumChildren(), 1);
    EXPECT_FALSE (p.arpOnOff->isOn());
    EXPECT_FALSE (p.cmdActive->isOn());
}

TEST (RyxAudioProcessorCustomState, CpuEstimate)
{
    struct Case
    {
        const char* what;
        std::function<void (RyxAudioProcessor&)> change;
        int cpu;
    };
    // The costs these cases give: 5 for each voice, 10 for a filter whose type is not none, 10
    // more when it is driven, 3 for the equaliser. Nine voices on every oscillator gives 100.
    const Case cases[] = {
        {"a new instance: one voice of Osc 1", [] (auto&) {}, 5},
        {"a filter that is none costs nothing",
         [] (auto& p) { setPlain (p.filterParameters[0].drive, 50.0f); }, 5},
        {"a filter", [] (auto& p) { setPlain (p.filterParameters[1].type, 3.0f); }, 15},
        {"a driven filter",
         [] (auto& p) {
             // Drive changes the figure only when the filter exists: the second case sets drive on
             // a filter of type none and the estimate stays 5.
             setPlain (p.filterParameters[0].type, 3.0f);
             setPlain (p.filterParameters[0].drive, 1.0f);
         },
         25},
        {"the equaliser", [] (auto& p) { setSwitch (p.eqActive, true); }, 8},
        {"nine voices on every oscillator",
         [] (auto& p) {
             for (auto& osc : p.oscParameters)
                 setPlain (osc.numVoices, 9.0f);
         },
         100},
    };
    for (const auto& c : cases)
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        c.change (p);
        // The estimate is also written into the document's cpu attribute, which must hold the same
        // figure.
        EXPECT_EQ (p.estimateCpuLoad(), c.cpu) << c.what;
        EXPECT_EQ (documentOf (p)->getChildByName ("pluginParameters")->getIntAttribute ("cpu"), c.cpu)
            << c.what;
    }

    // The weights come from the settings.
    TempDataRoots roots;
    // Shared settings, so weights stored here reach the processor built after them: one voice at 2
    // plus the equaliser at 7 gives 9.
    juce::SharedResourcePointer<PluginProcessor::GlobalSettings> settings;
    settings->properties.setValue ("oscVoiceCPU", 2);
    settings->properties.setValue ("eqCPU", 7);
    RyxAudioProcessor p;
    setSwitch (p.eqActive, true);
    EXPECT_EQ (p.estimateCpuLoad(), 9);
}

TEST (RyxAudioProcessorCustomState, LongChildListsAreReadOnceAndOnlyWhatEachPartHoldsIsKept)
{
    // A host hands back whatever its project holds: each list of the state as long as the
    // reader lets a document be (just under its count of elements), or one element longer.
    struct Case
    {
        const char* what;
        const char* element;
        std::function<juce::XmlElement*(int)> child;
        std::function<void (RyxAudioProcessor&)> check;
    };
    // Kept below XmlReader::maxElements, so these documents are still read.
    static constexpr int justUnder = 90000;
    // Every cell of the arpeggiator grid: steps × octaves × rows.
    static constexpr int numCells = ArpNoteStore::numSteps * ArpNoteStore::numOctaves * ArpNoteStore::numRows;
    const Case cases[] = {
        {"arpeggiator entries", "NoteEntries",
         [] (int i) {
             auto* e = new juce::XmlElement ("note");
             // i wraps around numCells, so each cell appears many times, but only one note per
             // cell can be kept.
             const int cell = i % numCells;
             e->setAttribute ("step", cell / (ArpNoteStore::numOctaves * ArpNoteStore::numRows));
             // The octave is stored shifted down by one, so cell octaves 0, 1 and so on are
             // written as -1, 0 and so on.
             e->setAttribute ("octave", (cell / ArpNoteStore::numRows) % ArpNoteStore::numOctaves - 1);
             e->setAttribute ("pitch", cell % ArpNoteStore::numRows);
             e->setAttribute ("length", 1);
             return e;
         },
         [] (RyxAudioProcessor& p) { EXPECT_EQ (p.noteEntries.getNumChildren(), numCells); }},
        {"matrix connections, the first half hidden", "ModMatrix",
         [] (int i) {
             auto* e = new juce::XmlElement ("connection");
             // dest numbers start at minus half the count, so the first visible connection is
             // "d0".
             e->setAttribute ("dest", "d" + juce::String (i - justUnder / 2));
             if (i < justUnder / 2)
                 e->setAttribute ("hidden", 1);
             return e;
         },
         [] (RyxAudioProcessor& p) {
             const auto& tree = p.synth.modMatrixTree->tree;
             ASSERT_EQ (tree.getNumChildren(), MatrixTree::defaultRowCount);
             // The first sixteen rows not hidden; the rest, the document's own among them, go.
             EXPECT_EQ (tree.getChild (0)["dest"].toString(), "d0");
             EXPECT_EQ (tree.getChild (15)["dest"].toString(), "d15");
         }},
        {"graphical envelope nodes", "GEnv0",
         [] (int i) {
             auto* e = new juce::XmlElement ("node");
             // x falls from 1 toward 0 as i grows, and y cycles through 0, 0.5 and 1.
             e->setAttribute ("x", 1.0 - i / (double) justUnder);
             e->setAttribute ("y", (i % 3) / 2.0);
             return e;
         },
         [] (RyxAudioProcessor& p) { EXPECT_EQ (p.gEnvs[0]->getNumNodes(), GEnvCurve::maxNodes); }},
        {"chord memory entries", "cmd",
         [] (int i) {
             auto* e = new juce::XmlElement ("InputNote");
             // Input notes repeat every 1000, so far more entries arrive than the chord map can
             // hold.
             e->setAttribute ("Value", i % 1000);
             return e;
         },
         [] (RyxAudioProcessor& p) {
             juce::XmlElement state ("cmd");
             p.cmd->writeState (state);
             EXPECT_EQ (state.getNumChildElements(), ChordMap::maxEntries + 1); // and "SingleMode"
         }},
    };

    TempDataRoots roots;
    for (const auto& c : cases)
        for (const bool pastTheBound : {false, true})
        {
            SCOPED_TRACE (std::string (c.what) + (pastTheBound ? ", past the bound" : ""));
            RyxAudioProcessor p;
            auto document = documentOf (p);
            auto* list = document->getChildByName (c.element);
            ASSERT_NE (list, nullptr);
            // Prepended from the last: appending walks the list each time.
            const int count = pastTheBound ? XmlReader::maxElements : justUnder;
            // The loop counts down while each element is prepended, so the document's order runs
            // from i = 0 upward.
            for (int i = count; --i >= 0;)
                list->prependChildElement (c.child (i));

            // The state before the load, used to check that a refused document changes nothing.
            const auto before = documentOf (p);
            {
                const HangGuard guard (c.what, std::chrono::seconds (120));
                // The load alone runs inside the guard's scope, with a limit of 120 seconds.
                load (p, *document);
            }
            // At XmlReader::maxElements the whole document is refused: the state written
            // afterwards matches the one before the load.
            if (pastTheBound)
                EXPECT_TRUE (documentOf (p)->isEquivalentTo (before.get(), false)); // refused whole
            else
                c.check (p);
        }
}

TEST (RyxAudioProcessorCustomState, APathHoldingTheListSeparatorComesBackWholeAndTheListKeepsItsForm)
{
    // The lists join their entries with ";": a sample in a folder "a;b" split in two, played
    // nothing, and moved every later entry one slot on.
    TempDataRoots roots;
    // A folder whose name holds the list separator ";".
    const auto odd = roots.folder().getChildFile ("a;b/x_C3.wav");
    const auto plain = roots.folder().getChildFile ("ab/y_C3.wav");
    // Each file only needs to exist; its contents are the four letters RIFF.
    for (const auto& f : {odd, plain})
        ASSERT_TRUE (f.getParentDirectory().createDirectory() && f.replaceWithText ("RIFF"));

    RyxAudioProcessor first;
    first.synth.loadSamplerSample (0, odd.getFullPathName());
    first.synth.loadSamplerSample (1, plain.getFullPathName());
    first.synth.loadWavetable (2, odd.getFullPathName());
    const auto document = documentOf (first);
    const auto* values = document->getChildByName ("pluginParameters");
    ASSERT_NE (values, nullptr);
    // Byte for byte as before for every path without ";"; the other stands whole beside the list.
    const auto stored = [] (const juce::File& f) { return RyxOscFiles::toStoredPath (f.getFullPathName()); };
    // The list keeps three slots with slot 0 left empty. The path holding ";" is stored whole in
    // samplerOscsFilesEntry0.
    EXPECT_EQ (values->getStringAttribute ("samplerOscsFiles"), ";" + stored (plain) + ";");
    EXPECT_EQ (values->getStringAttribute ("samplerOscsFilesEntry0"), stored (odd));
    EXPECT_EQ (values->getStringAttribute ("mainOscsFilesEntry2"), stored (odd));
    // Paths without ";" get no whole entry of their own.
    EXPECT_FALSE (values->hasAttribute ("samplerOscsFilesEntry1"));

    RyxAudioProcessor second;
    load (second, *document);
    EXPECT_EQ (second.synth.samplerOscsFiles[0], odd.getFullPathName());
    EXPECT_EQ (second.synth.samplerOscsFiles[1], plain.getFullPathName());
    // The third slot stays empty and is not moved into by another entry.
    EXPECT_EQ (second.synth.samplerOscsFiles[2], "");
    EXPECT_EQ (second.synth.mainOscsFiles[2], odd.getFullPathName());

    // An older state, which had no whole entries, reads as it always did: split at every ";".
    auto older = std::make_unique<juce::XmlElement> (*document);
    auto* olderValues = older->getChildByName ("pluginParameters");
    olderValues->removeAttribute ("samplerOscsFilesEntry0");
    // Joined by hand as an older state would hold it. The odd path splits at its own ";", so slots
    // 0 and 1 take its two halves and the plain path moves to slot 2.
    olderValues->setAttribute ("samplerOscsFiles", stored (odd) + ";" + stored (plain));
    RyxAudioProcessor third;
    load (third, *older);
    EXPECT_EQ (third.synth.samplerOscsFiles[0],
               RyxOscFiles::resolveStoredPath (stored (odd).upToFirstOccurrenceOf (";", false, false)));
    EXPECT_EQ (third.synth.samplerOscsFiles[1],
               RyxOscFiles::resolveStoredPath (stored (odd).fromFirstOccurrenceOf (";", false, false)));
}
