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
/** The chord played on a fresh processor that has loaded the preset as a host loads a program. */
std::pair<float, bool> playPreset (const juce::File& preset)
{
    const auto document = juce::parseXML (preset);
    if (document == nullptr || document->getChildByName ("pluginParameters") == nullptr)
    {
        ADD_FAILURE() << preset.getFullPathName();
        return {0.0f, false};
    }
    RyxAudioProcessor processor;
    processor.getPresetManager().loadPresetFile (preset);
    waitForTables (processor, *document->getChildByName ("pluginParameters"));
    runMessageLoopFor (200); // what the loaders hand over on the message thread
    return playChord (processor);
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
        const auto [peak, finite] = playPreset (preset->file);
        EXPECT_TRUE (finite);
        EXPECT_GT (peak, 0.02f);
        EXPECT_LT (peak, 0.98f);
    }
}

TEST (FactorySoundBank, StruckSamplesSoundAlikeOnEveryStrike)
{
    // A one-shot sample starting anywhere in itself made these sounds swing by tens of decibels
    // from one note to the next (a decaying hit entered near its end is all but silent).
    TempDataRoots roots;
    ASSERT_FALSE (RyxFactoryContent::writeAll().isEmpty());
    const auto sounds = getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);
    for (const auto* name : {"Comb Resonator", "Sampled Pluck", "Sampled Bells", "Sampled Sub Boom"})
    {
        SCOPED_TRACE (name);
        const auto files =
            sounds.findChildFiles (juce::File::findFiles, true, juce::String (name) + ".SndPr");
        ASSERT_EQ (files.size(), 1);
        float quietest = 1.0e9f, loudest = 0.0f;
        for (int strike = 0; strike < 3; ++strike)
        {
            const auto peak = playPreset (files[0]).first;
            quietest = juce::jmin (quietest, peak);
            loudest = juce::jmax (loudest, peak);
        }
        EXPECT_GT (quietest, 0.01f);
        EXPECT_LT (juce::Decibels::gainToDecibels (loudest / quietest), 1.0f);
    }
}
