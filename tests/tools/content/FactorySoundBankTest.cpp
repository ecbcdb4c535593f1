#include "tools/content/FactorySoundBank.h"
#include "core/DataFolders.h"
#include "plugin/RyxAudioProcessor.h"
#include "presets/PresetsList.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "tools/content/FactoryPresets.h"
#include "tools/content/RyxFactoryContent.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

/** Waits until every table and sample the loaded sound names has been read. */
void waitForTables (RyxAudioProcessor& processor, const juce::XmlElement& values)
{
    const auto tables = juce::StringArray::fromTokens (values.getStringAttribute ("mainOscsFiles"), ";", {});
    const auto samples =
        juce::StringArray::fromTokens (values.getStringAttribute ("samplerOscsFiles"), ";", {});
    for (int n = 0; n < RyxSynth::numOscillators; ++n)
    {
        if (tables[n].isNotEmpty())
        {
            auto& data = processor.synth.wavetableOscData[(size_t) n];
            ASSERT_TRUE (runMessageLoopUntil ([&] { return data.getMainTable() != nullptr; }, 10000)) << n;
            ASSERT_TRUE (data.getMainTable()->waitForThreadToExit (10000));
        }
        if (samples[n].isNotEmpty())
        {
            auto& data = processor.synth.samplerOscData[(size_t) n];
            ASSERT_TRUE (runMessageLoopUntil ([&] { return data.getSample() != nullptr; }, 10000)) << n;
            ASSERT_TRUE (data.getSample()->waitForThreadToExit (10000));
        }
    }
}

/** A C minor chord held for a second and released: the peak and whether every sample was finite. */
std::pair<float, bool> playChord (RyxAudioProcessor& processor)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    float peak = 0.0f;
    bool finite = true;
    for (int b = 0; b < 300; ++b)
    {
        juce::MidiBuffer midi;
        for (int note : {48, 60, 63, 67})
        {
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            if (b == 190)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                finite = finite && std::isfinite (block.getSample (ch, i));
        peak = juce::jmax (peak, block.getMagnitude (0, blockSize));
    }
    return {peak, finite};
}
} // namespace

TEST (FactorySoundBank, EverySoundIsFoundTaggedAndPlaysCleanly)
{
    TempDataRoots roots;
    const auto written = RyxFactoryContent::writeAll();
    ASSERT_FALSE (written.isEmpty());
    const auto sounds = getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);

    // The database finds every sound, in one bank, across the kinds a musician looks for.
    PresetsList database (sounds, ".SndPr", {});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return database.hasFinishedScan(); }, 20000));
    const auto bank = FactorySoundBank::all();
    ASSERT_GE (bank.size(), 30u);
    EXPECT_EQ (database.getNumPresets(), (int) bank.size() + 1); // and the template
    EXPECT_FALSE (database.hasOldFormatPresets());
    EXPECT_EQ (database.getColumnValues ("Bank"), juce::StringArray ("RYX 2 Factory"));
    EXPECT_EQ (database.getColumnValues ("Author"), juce::StringArray (FactoryPresets::author));
    for (const auto* kind : {"Bass", "Lead", "Pad", "Pluck", "Keys", "Bell", "Brass", "Arp", "FX"})
        EXPECT_TRUE (database.getColumnValues ("Categories").contains (kind)) << kind;
    EXPECT_GE (database.getColumnValues ("Genres").size(), 10);

    std::set<juce::String> names;
    for (int i = 0; i < database.getNumPresets(); ++i)
    {
        const auto preset = database.getPreset (i);
        SCOPED_TRACE (preset->name);
        EXPECT_TRUE (names.insert (preset->name.toLowerCase()).second) << "names are unique";
        if (preset->categories[0] == "Template")
            continue;
        EXPECT_FALSE (preset->subCategories.isEmpty());
        EXPECT_FALSE (preset->genres.isEmpty());
        EXPECT_EQ (preset->rating, 0);

        // Loaded as the host loads a program: a chord sounds, clean and within full scale.
        const auto document = juce::parseXML (preset->file);
        ASSERT_NE (document, nullptr);
        RyxAudioProcessor processor;
        processor.getPresetManager().loadPresetFile (preset->file);
        waitForTables (processor, *document->getChildByName ("pluginParameters"));
        runMessageLoopFor (200); // what the loaders hand over on the message thread
        const auto [peak, finite] = playChord (processor);
        EXPECT_TRUE (finite);
        // Heard at all: the comb resonator's ring swings by more than 30 dB from one strike to
        // the next, so the floor sits well below its quietest.
        EXPECT_GT (peak, 0.001f);
        EXPECT_LT (peak, 0.98f);
    }
}
