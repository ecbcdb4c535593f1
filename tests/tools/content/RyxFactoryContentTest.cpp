/*
 * Each test starts with SetUp writing the whole factory content set into temporary data roots,
 * then checks that set from one side. Waves and samples must read back through the shared cache
 * with the sizes and root notes recorded when written. The synthesiser must find its sub waves,
 * default and HD saw, and browser folders. The set must stay small and rewrite identically, the
 * init and first factory presets must play a note, and the graphical envelope presets must
 * round-trip.
 */
#include "tools/content/RyxFactoryContent.h"
#include "core/DataFolders.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/TempDataRoots.h"
#include "synth/RyxOscFiles.h"
#include "synth/RyxVoice.h"
#include "synth/SharedWavetables.h"
#include "synth/modulation/RyxGEnv.h"

#include <gtest/gtest.h>

namespace
{
// Milliseconds that each cache load, which runs on its own thread, may take before the test fails.
constexpr int loadTimeoutMs = 20000;

struct RyxFactoryContentTest : ::testing::Test
{
    void SetUp() override
    {
        // A fatal failure here stops the test body from running, so no test can pass by looping
        // over an empty set.
        written = RyxFactoryContent::writeAll();
        ASSERT_FALSE (written.isEmpty());
    }

    // Counts written entries of one kind with a linear scan; the tests below use it for their
    // minimum counts.
    int count (FactoryFile::Kind kind) const
    {
        return (int) std::count_if (written.begin(), written.end(),
                                    [kind] (const FactoryFile& f) { return f.kind == kind; });
    }

    TempDataRoots roots;
    juce::Array<FactoryFile> written;
};
} // namespace

TEST_F (RyxFactoryContentTest, EveryFileReadsBackAsWritten)
{
    // One cache user serves the whole loop. The objects it returns load on a thread, so each is
    // waited for before it is read.
    SharedWavetables::User cache;
    for (const auto& entry : written)
    {
        const auto path = entry.file.getFullPathName();
        SCOPED_TRACE (path);
        // Presets of every sort and impulse responses are checked in their own tests. Every entry
        // that remains must sit under the factory waves folder.
        if (entry.kind == FactoryFile::Kind::preset || entry.kind == FactoryFile::Kind::arpPreset ||
            entry.kind == FactoryFile::Kind::impulseResponse ||
            entry.kind == FactoryFile::Kind::chordPreset || entry.kind == FactoryFile::Kind::gEnvPreset)
            continue;
        ASSERT_TRUE (entry.file.isAChildOf (RyxOscFiles::getFactoryWavesFolder()));

        if (entry.kind == FactoryFile::Kind::sample)
        {
            const auto sample = cache->getSamplerTable (path);
            ASSERT_TRUE (sample->waitForThreadToExit (loadTimeoutMs));
            EXPECT_EQ (sample->getLoadedPath(), path);
            EXPECT_EQ (sample->getRootNote(), entry.rootNote);
            EXPECT_EQ (sample->getNumChannels(), entry.numChannels);
            EXPECT_GT (sample->getLength(), 0);
            // Channel 0's peak over the whole sample must exceed 0.5, so the file is not near
            // silence.
            EXPECT_GT (sample->getSamples().getMagnitude (0, 0, sample->getLength()), 0.5f);
            continue;
        }

        // As the synthesiser asks for it: 3D by its folder, never for a sub wave.
        const auto is3D = entry.kind == FactoryFile::Kind::wavetable && RyxOscFiles::isWavetable3D (path);
        // is3D is false for every kind other than wavetable, so a sub wave is requested as 2D
        // whatever its path.
        const auto table = cache->getWavetable (path, is3D);
        ASSERT_TRUE (table->waitForThreadToExit (loadTimeoutMs));
        EXPECT_EQ (table->getLoadedPath(), path);
        // The frame count and frame length must match those recorded in the FactoryFile entry. The
        // magnitude check covers only the first frameLength samples of channel 0.
        EXPECT_EQ (table->getNumFrames(), entry.numFrames);
        EXPECT_EQ (table->getFrameLength(), entry.frameLength);
        EXPECT_GT (table->getFrames().getMagnitude (0, 0, table->getFrameLength()), 0.5f);
    }
}

TEST_F (RyxFactoryContentTest, HoldsWhatTheSynthesiserLooksFor)
{
    // Exactly three sub waves are written, and findSubWaveFiles must find the same three, the
    // third being the sine stored as AIFF.
    EXPECT_EQ (count (FactoryFile::Kind::subWave), 3);
    EXPECT_GE (count (FactoryFile::Kind::sample), 4);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto subs = RyxOscFiles::findSubWaveFiles (formats);
    ASSERT_EQ (subs.size(), 3);
    EXPECT_TRUE (subs[2].endsWith ("Subs/Sine.aif"));
    std::unique_ptr<juce::AudioFormatReader> sine (formats.createReaderFor (juce::File (subs[2])));
    ASSERT_NE (sine, nullptr);
    EXPECT_EQ (sine->getFormatName(), "AIFF file");

    const auto saw = RyxOscFiles::getDefaultWavetable();
    EXPECT_TRUE (saw.existsAsFile());
    // Asking for the HD variant of the default saw must give a different path, and a file must
    // exist at that path.
    const auto hdSaw = RyxOscFiles::withHdVariant (saw.getFullPathName(), true);
    EXPECT_NE (hdSaw, saw.getFullPathName());
    EXPECT_TRUE (juce::File (hdSaw).existsAsFile());

    // At least one written file must be recognised as 3D by its path and hold 64 or more frames.
    const auto threeD = std::find_if (written.begin(), written.end(), [] (const FactoryFile& f) {
        return RyxOscFiles::isWavetable3D (f.file.getFullPathName()) && f.numFrames >= 64;
    });
    EXPECT_NE (threeD, written.end()) << "a 3D table of at least 64 frames";

    // The main oscillator folders include the default saw's folder, and no folder in the list is
    // itself named HD.
    const auto mainFolders = RyxOscFiles::buildMainOscFolders();
    EXPECT_TRUE (mainFolders.contains (saw.getParentDirectory().getFullPathName()));
    for (const auto& folder : mainFolders)
        EXPECT_NE (juce::File (folder).getFileName(), "HD");
    EXPECT_GE (RyxOscFiles::buildSamplerOscFolders().size(), 4);
}

TEST_F (RyxFactoryContentTest, HoldsTheBrowsersColumnFoldersAndEmptyImportFolders)
{
    const auto factory = RyxOscFiles::getFactoryWavesFolder().getChildFile (RyxOscFiles::factoryFolderName);
    // Each kind folder is paired with the category folders that must each hold at least one file
    // matching audioFileWildcard.
    const struct
    {
        const char* kindFolder;
        juce::StringArray folders;
    } kinds[] = {
        {RyxOscFiles::mainOscFolderName, {"3D Wavetables", "RYX Legacy", "Analog", "Digital"}},
        {RyxOscFiles::samplerOscFolderName, {"Single", "Noise", "Punch", "Vocals", "Vox Chops", "Chords"}},
    };
    for (const auto& kind : kinds)
        for (const auto& name : kind.folders)
        {
            const auto folder = factory.getChildFile (kind.kindFolder).getChildFile (name);
            EXPECT_GT (folder.getNumberOfChildFiles (juce::File::findFiles, RyxOscFiles::audioFileWildcard),
                       0)
                << name;
        }
    const auto digital = factory.getChildFile (RyxOscFiles::mainOscFolderName).getChildFile ("Digital");
    // Digital must also carry an HD subfolder containing at least one file.
    EXPECT_GT (digital.getChildFile (RyxOscFiles::hdFolderName).getNumberOfChildFiles (juce::File::findFiles),
               0);

    // Both user folders must hold an Imported directory that exists and is empty, with neither
    // files nor subfolders.
    for (const auto& user : {RyxOscFiles::getUserMainOscFolder(), RyxOscFiles::getUserSamplerOscFolder()})
    {
        const auto imported = user.getChildFile (RyxOscFiles::importedFolderName);
        EXPECT_TRUE (imported.isDirectory());
        EXPECT_EQ (imported.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST_F (RyxFactoryContentTest, StaysSmallAndCanBeWrittenAgain)
{
    juce::int64 total = 0;
    for (const auto& entry : written)
        total += entry.file.getSize();
    // All written files together must stay under 8 MiB.
    EXPECT_LT (total, 8 * 1024 * 1024);

    // A second write over the first must give the same number of entries in the same order, each
    // with identical bytes.
    const auto again = RyxFactoryContent::writeAll();
    ASSERT_EQ (again.size(), written.size());
    for (int i = 0; i < written.size(); ++i)
        EXPECT_TRUE (again[i].file.hasIdenticalContentTo (written[i].file))
            << "computed, so the same every time";
}

TEST_F (RyxFactoryContentTest, PresetsAreSoundDocumentsThatPlay)
{
    const auto sounds = getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);
    // At least 31 sound presets must be written.
    ASSERT_GE (count (FactoryFile::Kind::preset), 31);

    struct Case
    {
        const char* path;
        float minimumPeak; // of one held note
    };
    // The init preset's held note must peak above 0.05, and the first factory preset's above 0.1.
    for (const auto& c :
         {Case{RyxAudioProcessor::initPreset, 0.05f}, Case{RyxAudioProcessor::firstFactoryPreset, 0.1f}})
    {
        SCOPED_TRACE (c.path);
        const auto file = sounds.getChildFile (c.path);
        ASSERT_TRUE (file.existsAsFile());

        // The header on the opening tag, as the preset database reads it, and the sound below it.
        juce::XmlDocument headerOnly (file);
        // Reads only the opening element and requires the tag RYX2. The full parse must then carry
        // the header attributes, a pluginParameters child naming the factory saw first, and a
        // GEnv0 child.
        const auto header = headerOnly.getDocumentElementIfTagMatches ("RYX2");
        ASSERT_NE (header, nullptr);
        const auto document = juce::parseXML (file);
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (document->getBoolAttribute ("outerHeaderOnly"));
        EXPECT_TRUE (document->getStringAttribute ("categories").isNotEmpty());
        const auto* values = document->getChildByName ("pluginParameters");
        ASSERT_NE (values, nullptr);
        EXPECT_EQ (values->getStringAttribute ("mainOscsFiles").upToFirstOccurrenceOf (";", false, false),
                   "Waves/Factory/Main Osc/Analog/- Saw -.wav");
        EXPECT_TRUE (values->hasAttribute ("cpu"));
        EXPECT_NE (document->getChildByName ("GEnv0"), nullptr);

        // Loaded as a new instance loads it, a held note sounds, clean and within full scale.
        RyxAudioProcessor processor;
        processor.getPresetManager().loadPresetFile (file);
        processor.prepareToPlay (48000.0, 256);
        auto& data = processor.synth.wavetableOscData[0];
        // Polls up to 500 times at 10 ms, about five seconds, for the first oscillator's main
        // table to arrive.
        for (int i = 0; i < 500 && data.getMainTable() == nullptr; ++i)
            juce::Thread::sleep (10);
        ASSERT_NE (data.getMainTable(), nullptr);

        float peak = 0.0f;
        bool finite = true;
        juce::AudioBuffer<float> block (2, 256);
        // 320 blocks of 256 samples at 48 kHz: the note is on at block 0 and off at block 150,
        // followed by 170 more blocks (about 0.91 s). The peak counts only the held blocks, while
        // the finiteness check covers every block.
        for (int b = 0; b < 320; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0);
            if (b == 150)
                midi.addEvent (juce::MidiMessage::noteOff (1, 64), 0);
            processor.processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    finite = finite && std::isfinite (block.getSample (ch, i));
            if (b < 150)
                peak = juce::jmax (peak, block.getMagnitude (0, 256));
        }
        EXPECT_TRUE (finite);
        EXPECT_GT (peak, c.minimumPeak);
        EXPECT_LT (peak, 1.0f);
        // The last block must be below 0.01, so the release has died away by the end.
        EXPECT_LT (block.getMagnitude (0, 256), 0.01f) << "ended 0.9 s after its release";
    }
}

TEST_F (RyxFactoryContentTest, GraphicalEnvelopePresetsLoadAsTheyWereDesigned)
{
    const auto folder = getPresetsFolder().getChildFile (RyxGEnv::presetFolderName);
    ASSERT_GE (count (FactoryFile::Kind::gEnvPreset), 4);
    for (const auto& entry : written)
    {
        if (entry.kind != FactoryFile::Kind::gEnvPreset)
            continue;
        SCOPED_TRACE (entry.file.getFullPathName());
        EXPECT_TRUE (entry.file.isAChildOf (folder));
        EXPECT_TRUE (entry.file.hasFileExtension (RyxGEnv::presetExtension));

        // Loaded over a curve of its own, the file replaces it whole and writes back the same.
        RyxGEnv env ("G-Env 1");
        // The curve starts with a node carrying 0.123. After loading, no node may hold that y,
        // which shows the file replaced the curve instead of merging with it.
        env.addNode (0, true, 0.5f, 0.123f, 0.0f);
        ASSERT_TRUE (env.loadPresetFile (entry.file));
        EXPECT_GT (env.getNumNodes(), 1);
        for (int i = 0; i < env.getNumNodes(); ++i)
            EXPECT_NE (env.getNode (i).y, 0.123f) << i;
        const auto again = juce::parseXML (entry.file);
        ASSERT_NE (again, nullptr);
        // The envelope written back as GEnvPreset must match the file's XML, with attribute order
        // counted.
        EXPECT_TRUE (env.createXml ("GEnvPreset")->isEquivalentTo (again.get(), false));
    }
}
