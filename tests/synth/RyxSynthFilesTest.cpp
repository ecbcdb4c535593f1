// The synthesiser's oscillator files and the delivery of their tables to the voices.
#include "synth/RyxOscFiles.h"
#include "tests/synth/SynthTestSupport.h"

#include <atomic>
#include <thread>

using namespace SynthTest;

namespace
{
struct FileLog : RyxSynth::Listener
{
    void oscFileChanged (int slot, const juce::String& path) override
    {
        changes.add (juce::String (slot) + ":" + path);
    }
    juce::StringArray changes;
};

/** A one-frame table file (not loaded). */
juce::String writeTable (const juce::File& file, const AdditiveCycle::Spectrum& spectrum)
{
    file.getParentDirectory().createDirectory();
    juce::AudioBuffer<float> audio (1, OscTest::frameLength);
    AdditiveCycle::render (audio.getWritePointer (0), OscTest::frameLength, OscTest::frameLength, spectrum);
    ContentAudioFile::write (file, audio, 44100.0);
    return file.getFullPathName();
}
} // namespace

TEST (RyxSynthFilesTest, LoadersTellTheirSlotOnceAndTheSameFileAgainChangesNothing)
{
    SynthHarness h;
    FileLog log;
    int modified = 0;
    h.synth().addListener (&log);
    h.synth().onOscFileChanged = [&modified] { ++modified; };

    const auto table = writeTable (h.file ("Saw.wav"), AdditiveCycle::saw());
    h.synth().loadWavetable (2, table);
    h.synth().loadWavetable (2, table);
    h.synth().loadSamplerSample (1, table);
    h.synth().loadSubOscWave (0, table); // sub waves tell only the preset-modified callback
    EXPECT_EQ (log.changes.joinIntoString ("|"), "2:" + table + "|4:" + table);
    EXPECT_EQ (modified, 3);

    // A missing file is recorded and told, and leaves the oscillator without a table.
    const auto missing = h.file ("Missing.wav").getFullPathName();
    h.synth().loadWavetable (2, missing);
    EXPECT_EQ (h.synth().mainOscsFiles[2], missing);
    EXPECT_EQ (h.synth().wavetableOscData[2].getMainTable(), nullptr);
    h.synth().removeListener (&log);
}

TEST (RyxSynthFilesTest, StoredPathsResolveBelowTheDataFolderAndRoundTrip)
{
    SynthHarness h;
    const auto dataFolder = RyxOscFiles::getSystemDataFolder();
    const auto table =
        writeTable (dataFolder.getChildFile ("Waves/User/Main Osc/Mine/Saw.wav"), AdditiveCycle::saw());
    const auto sample = writeTable (h.file ("Outside/Tone_C3.wav"), AdditiveCycle::sine());

    // A relative path written with backslashes on another system names the same file.
    h.synth().loadWavetable (0, "Waves\\User\\Main Osc\\Mine\\Saw.wav");
    EXPECT_EQ (h.synth().mainOscsFiles[0], table);
    h.synth().loadSamplerSample (2, sample); // an absolute path is used unchanged

    juce::XmlElement values ("pluginParameters");
    h.synth().writeOscFileLists (values);
    EXPECT_EQ (values.getStringAttribute ("mainOscsFiles").upToFirstOccurrenceOf (";", false, false),
               "Waves/User/Main Osc/Mine/Saw.wav");

    // Another instance restores the same files, and their tables.
    SynthFixture other;
    auto& restored = other.synth;
    restored.readOscFileLists (values);
    EXPECT_EQ (restored.mainOscsFiles, h.synth().mainOscsFiles);
    EXPECT_EQ (restored.samplerOscsFiles, h.synth().samplerOscsFiles);
    EXPECT_EQ (restored.subOscsFiles, h.synth().subOscsFiles);
    ASSERT_TRUE (waitFor ([&] { return restored.samplerOscData[2].getSample() != nullptr; }));
    EXPECT_EQ (restored.wavetableOscData[0].getMainTable()->getPath(), table);

    // An empty or absent list leaves the oscillators alone.
    juce::XmlElement none ("pluginParameters");
    none.setAttribute ("samplerOscsFiles", "");
    restored.readOscFileLists (none);
    EXPECT_EQ (restored.samplerOscsFiles[2], sample);
}

TEST (RyxSynthFilesTest, HdVariantsFollowTheHdMode)
{
    SynthHarness h;
    const auto plain = writeTable (h.file ("Tables/Saw.wav"), AdditiveCycle::saw());
    const auto hd = writeTable (h.file ("Tables/HD/Saw.wav"), AdditiveCycle::saw());
    auto& synth = h.synth();

    synth.hdMode = true;
    synth.loadWavetable (0, plain);
    EXPECT_EQ (synth.mainOscsFiles[0], hd);

    synth.hdMode = false;
    synth.reloadWavetablesForHdMode();
    EXPECT_EQ (synth.mainOscsFiles[0], plain);
    EXPECT_EQ (synth.wavetableOscData[0].getMainTable()->getPath(), plain);
}

TEST (RyxSynthFilesTest, ResetCopyAndCopyToTheUserFolder)
{
    SynthHarness h;
    auto& synth = h.synth();
    const auto defaultTable = writeTable (RyxOscFiles::getDefaultWavetable(), AdditiveCycle::saw());
    const auto other = writeTable (h.file ("Square.wav"), AdditiveCycle::square());
    const auto sub = writeTable (h.file ("Triangle.wav"), AdditiveCycle::triangle());

    auto& osc1 = h.oscillator (0);
    auto& osc3 = h.oscillator (2);
    synth.loadWavetable (0, other);
    synth.loadSubOscWave (0, sub);
    setPlain (osc1.morph, 40.0f);
    setPlain (osc1.semi, 7.0f);
    setSwitch (osc1.filterBypass, true);

    synth.copyOscillator (0, 2, false);
    EXPECT_EQ (osc3.morph->getPlainValue(), osc1.morph->getPlainValue());
    EXPECT_EQ (osc3.semi->getIntValue(), 7);
    EXPECT_FALSE (osc3.filterBypass->isOn()); // the bypass switch is never copied
    EXPECT_EQ (synth.mainOscsFiles[2], other);
    EXPECT_EQ (synth.subOscsFiles[2], sub);

    synth.initMainOscillator (0);
    EXPECT_EQ (synth.mainOscsFiles[0], defaultTable);
    EXPECT_EQ (osc1.morph->getValue(), osc1.morph->getDefaultValue());
    EXPECT_EQ (osc1.oscGain->getValue(), osc1.oscGain->getDefaultValue());
    EXPECT_TRUE (osc1.filterBypass->isOn());

    // The copy lands in the user's "Imported" folder and becomes the oscillator's file.
    ASSERT_TRUE (synth.copyOscFileToUserFolder (2));
    const auto imported = RyxOscFiles::getUserMainOscFolder().getChildFile ("Imported/Square.wav");
    EXPECT_TRUE (imported.existsAsFile());
    EXPECT_EQ (synth.mainOscsFiles[2], imported.getFullPathName());
    EXPECT_FALSE (synth.copyOscFileToUserFolder (4)); // sampler 5 has no file
}

TEST (RyxSynthFilesTest, OneTableForTwoOscillatorsAndTheVoicesSwitchWhenItArrives)
{
    SynthHarness h;
    auto& synth = h.synth();
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    const auto saw = writeTable (h.file ("Saw.wav"), AdditiveCycle::saw());

    // A sounding voice (here in its release) switches at its next block; an idle one takes the
    // table at its next note.
    setPlain (h.envelope (SynthParameters::ampEnvelope).release, 10.0f);
    h.render (h.blockSize, {noteOn (0, 60), noteOff (100, 60)});
    auto& sounding = h.voice (0);
    ASSERT_TRUE (sounding.isVoiceActive());

    synth.loadWavetable (0, saw);
    synth.loadWavetable (2, saw);
    const auto table = synth.wavetableOscData[0].getMainTable();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (synth.wavetableOscData[2].getMainTable(), table);
    h.render (h.blockSize);
    EXPECT_EQ (sounding.getWavetableEngine (0).getWavetable(), table);
    EXPECT_EQ (sounding.getWavetableEngine (2).getWavetable(), table);
    EXPECT_EQ (h.voice (1).getWavetableEngine (0).getWavetable(), nullptr);
    h.render (h.blockSize, {noteOn (0, 64)});
    EXPECT_EQ (h.voice (1).getWavetableEngine (0).getWavetable(), table);
}

TEST (RyxSynthFilesTest, ClearingASubWaveReachesItsOscillatorWithoutAMainTable)
{
    // "No table" is delivered to the oscillator that asked for it, not to every oscillator that
    // happens to have no request pending.
    SynthHarness h;
    auto& data = h.synth().wavetableOscData[1];
    h.synth().loadSubOscWave (1, writeTable (h.file ("Triangle.wav"), AdditiveCycle::triangle()));
    ASSERT_TRUE (waitFor ([&] { return data.getSubTable() != nullptr; }));
    ASSERT_EQ (data.getMainTable(), nullptr);

    h.synth().loadSubOscWave (1, {});
    EXPECT_EQ (data.getSubTable(), nullptr);
}

TEST (RyxSynthFilesTest, TablesDeliveredFromAnotherThreadReachTheVoicesWhole)
{
    // A thread keeps switching oscillator 1 and sampler 4 between two files while the audio
    // thread starts, steals and renders notes. Every render stays finite, and afterwards every
    // sounding voice plays exactly the table its oscillator holds.
    SynthHarness h;
    auto& synth = h.synth();
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    const auto tables = std::array<juce::String, 2>{synth.mainOscsFiles[0],
                                                    writeTable (h.file ("Saw.wav"), AdditiveCycle::saw())};
    const auto samples =
        std::array<juce::String, 2>{writeTable (h.file ("A_C3.wav"), AdditiveCycle::saw()),
                                    writeTable (h.file ("B_C3.wav"), AdditiveCycle::square())};
    setPlain (h.sampler (0).oscGain, 0.0f);
    setPlain (h.parameters().poly, 6.0f);

    std::atomic<bool> stop{false};
    std::atomic<int> switches{0};
    std::thread loader ([&] {
        for (int i = 0; !stop; ++i)
        {
            synth.loadWavetable (0, tables[(size_t) (i % 2)]);
            synth.loadSamplerSample (0, samples[(size_t) (i % 2)]);
            ++switches;
        }
    });

    juce::Random random (7);
    for (int block = 0; block < 600 || switches < 200; ++block)
    {
        std::vector<Event> events;
        if (block % 3 == 0)
            events.push_back (noteOn (random.nextInt (h.blockSize), 48 + random.nextInt (24)));
        if (block % 5 == 0)
            events.push_back (noteOff (random.nextInt (h.blockSize), 48 + random.nextInt (24)));
        const auto out = h.render (h.blockSize, events);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < h.blockSize; ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i)));
    }
    stop = true;
    loader.join();

    h.render (h.blockSize); // the last deliveries are taken
    const auto table = synth.wavetableOscData[0].getMainTable();
    const auto sample = synth.samplerOscData[0].getSample();
    int sounding = 0;
    for (int v = 0; v < synth.getNumVoices(); ++v)
        if (h.voice (v).isVoiceActive())
        {
            ++sounding;
            EXPECT_EQ (h.voice (v).getWavetableEngine (0).getWavetable(), table) << "voice " << v;
            EXPECT_EQ (h.voice (v).getSamplerEngine (0).getSample(), sample) << "voice " << v;
        }
    EXPECT_GT (sounding, 0);
}

TEST (RyxSynthFilesTest, AStateRestoredOnTheHostsThreadWhileSubWavesLoadKeepsEveryEntryWhole)
{
    // A host may restore a state on a thread of its own while the message thread loads a sub
    // wave that automation asked for. Files that do not exist: only the entries change.
    SynthHarness h;
    auto& synth = h.synth();
    const auto a = h.file ("A.wav").getFullPathName(), b = h.file ("B.wav").getFullPathName();
    juce::XmlElement stateA ("values"), stateB ("values");
    stateA.setAttribute ("subOscsFiles", a + ";" + a + ";" + a);
    stateB.setAttribute ("subOscsFiles", b + ";" + b + ";" + b);

    std::atomic<bool> restored{false};
    std::thread host ([&] {
        for (int i = 0; i < 3000; ++i)
            synth.readOscFileLists (i % 2 == 0 ? stateA : stateB);
        restored = true;
    });
    for (int i = 0; !restored.load(); ++i)
        synth.loadSubOscWave (i % 3, i % 2 == 0 ? b : a);
    host.join();

    juce::XmlElement written ("values");
    synth.writeOscFileLists (written);
    const auto entries = juce::StringArray::fromTokens (written.getStringAttribute ("subOscsFiles"), ";", "");
    ASSERT_EQ (entries.size(), 3);
    for (const auto& entry : entries)
        EXPECT_TRUE (entry.endsWith ("A.wav") || entry.endsWith ("B.wav")) << entry;
}

TEST (RyxSynthFilesTest, ALateDeliveryOfAnOlderTableNeverOvertakesTheTableRequestedAfterIt)
{
    // One table is oscillator 1's main and sub table. Its loading thread is delivering it when
    // the message thread asks for another sub wave: the oscillator and its sounding voice must
    // end with the newer sub wave. The listener holds the older delivery open for a while, as a
    // preempted loading thread would.
    SynthHarness h;
    auto& synth = h.synth();
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    auto& data = synth.wavetableOscData[0];
    const RyxWavetable::Ptr older = data.getMainTable();
    ASSERT_NE (older, nullptr);
    synth.loadSubOscWave (0, synth.mainOscsFiles[0]);
    ASSERT_TRUE (waitFor ([&] { return data.getSubTable() == older; }));
    const auto saw = writeTable (h.file ("Saw.wav"), AdditiveCycle::saw());
    h.render (h.blockSize, {noteOn (0, 60)});
    auto& sounding = h.voice (0);
    ASSERT_TRUE (sounding.isVoiceActive());

    struct HoldOlder : RyxWavetableOscData::Listener
    {
        void wavetableChanged (RyxWavetableOscData* d, RyxWavetable* table) override
        {
            if (table != older)
                return;
            delivering = true;
            const auto end = juce::Time::getMillisecondCounter() + 300;
            while (juce::Time::getMillisecondCounter() < end && d->getSubTable().get() == older)
                juce::Thread::sleep (1);
        }
        void subWaveChanged (RyxWavetableOscData*, RyxWavetable*) override {}
        RyxWavetable* older = nullptr;
        std::atomic<bool> delivering{false};
    } hold;
    hold.older = older.get();
    data.addListener (&hold);

    std::thread loading ([&] { synth.wavetableLoaded (older.get()); });
    ASSERT_TRUE (waitFor ([&] { return hold.delivering.load(); }));
    synth.loadSubOscWave (0, saw);
    loading.join();
    data.removeListener (&hold);

    ASSERT_NE (data.getSubTable(), nullptr);
    EXPECT_EQ (data.getSubTable()->getLoadedPath(), saw);
    h.render (h.blockSize); // the voice takes its deliveries
    EXPECT_EQ (sounding.getWavetableEngine (0).getSubWave(), data.getSubTable());
}
