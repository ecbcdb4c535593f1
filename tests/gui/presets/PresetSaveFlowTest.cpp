/*
 * Exercises saving and importing presets through a real processor inside a throwaway data root.
 * save writes the sound as XML under the processor's tag name with a pluginParameters child,
 * writes its header attributes in a fixed order, and makes the file the current preset. When a
 * sampler slot points outside the factory waves, save calls askToCopySamples before writing.
 * metadataOfFile reads such a header back, and importPreset returns files under the presets root
 * as they are but copies outside files to a free name in the user folder.
 */
#include "gui/presets/PresetSaveFlow.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
class PresetSaveFlowTest : public ::testing::Test
{
protected:
    juce::File soundPresets() const { return processor->getPresetsList().presetsRoot; }

    /** The header attributes of a file, in their order. */
    static juce::StringArray headerOrder (const juce::File& file)
    {
        // Membership is all that matters here; the result keeps the order of the attributes in the
        // file.
        const juce::StringArray header{"genres", "userTags", "subCategories",  "categories",
                                       "author", "rating",   "outerHeaderOnly"};
        juce::StringArray names;
        const auto xml = juce::parseXML (file);
        for (int i = 0; i < xml->getNumAttributes(); ++i)
            if (header.contains (xml->getAttributeName (i)))
                names.add (xml->getAttributeName (i));
        return names;
    }

    TempDataRoots roots;
    // Declared after roots, so the temporary data roots are built before the processor and
    // destroyed after it.
    std::unique_ptr<RyxAudioProcessor> processor = std::make_unique<RyxAudioProcessor>();
};
} // namespace

TEST_F (PresetSaveFlowTest, WritesTheSoundWithItsHeaderInOrder)
{
    PresetSaveFlow flow (*processor);
    int questions = 0;
    flow.askToCopySamples = [&] (std::function<void (bool)> answer) {
        ++questions;
        // Answering false declines the sample copy; the counter shows whether the question was
        // asked at all.
        answer (false);
    };
    const auto target = soundPresets().getChildFile ("User/User Presets/Bass.SndPr");
    target.getParentDirectory().createDirectory();

    PresetSaveFlow::Metadata m;
    m.genres = {"Pop", "a;b"};
    flow.save (target, m);
    // No sample lies outside the factory waves, so no question was asked.
    EXPECT_EQ (questions, 0);
    auto xml = juce::parseXML (target);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), processor->getPresetTagName());
    EXPECT_NE (xml->getChildByName ("pluginParameters"), nullptr);
    // rating is missing because this Metadata never set one; once it is set below, it goes between
    // author and outerHeaderOnly.
    EXPECT_EQ (headerOrder (target), juce::StringArray ({"genres", "userTags", "subCategories", "categories",
                                                         "author", "outerHeaderOnly"}));
    // Genres are joined with ";", and the ";" inside "a;b" was written as a comma.
    EXPECT_EQ (xml->getStringAttribute ("genres"), "Pop;a,b");
    EXPECT_EQ (processor->getPresetManager().getCurrentPresetFile(), target);
    const OnePreset reread (target, soundPresets());
    // Reading the file back, the preset does not need an update.
    EXPECT_FALSE (reread.needsUpdate);

    m.rating = 4;
    flow.save (target, m);
    EXPECT_EQ (headerOrder (target).joinIntoString (" "),
               "genres userTags subCategories categories author rating outerHeaderOnly");

    // A sample outside the factory waves: the question comes first; no copy keeps its path.
    const auto outside = roots.folder().getChildFile ("Elsewhere/kick.wav");
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText ("RIFF");
    processor->synth.samplerOscsFiles[1] = outside.getFullPathName();
    EXPECT_EQ (flow.externalSlots(), juce::Array<int> ({4}));
    flow.save (target, m);
    EXPECT_EQ (questions, 1);
    EXPECT_TRUE (
        juce::parseXML (target)->getChildByName ("pluginParameters")->toString().contains ("kick.wav"));
}

TEST_F (PresetSaveFlowTest, AnOverwriteWithoutACurrentPresetKeepsTheFilesHeader)
{
    const auto file = soundPresets().getChildFile ("User/User Presets/Old.SndPr");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<RYX2 genres=\"Pop\" categories=\"Bass\" author=\"Ann\" rating=\"3\" "
                          "outerHeaderOnly=\"1\"><pluginParameters/></RYX2>");
    // Reads the header straight from the file, which is what an overwrite relies on when no preset
    // is current.
    const auto m = PresetSaveFlow::metadataOfFile (file, soundPresets());
    EXPECT_EQ (m.genres, juce::StringArray ("Pop"));
    EXPECT_EQ (m.category, "Bass");
    EXPECT_EQ (m.author, "Ann");
    EXPECT_EQ (m.rating, 3);
}

TEST_F (PresetSaveFlowTest, LoadPresetNeverReplacesAUserPreset)
{
    const auto inside = soundPresets().getChildFile ("Factory/Pack/Lead.SndPr");
    inside.getParentDirectory().createDirectory();
    inside.replaceWithText ("<RYX2/>");
    // A file already under the presets root is returned as it is, without a copy.
    EXPECT_EQ (PresetSaveFlow::importPreset (inside, soundPresets()), inside);

    const auto mine = soundPresets().getChildFile ("User/User Presets/Lead.SndPr");
    mine.getParentDirectory().createDirectory();
    mine.replaceWithText ("mine");
    const auto outside = roots.folder().getChildFile ("Downloads/Lead.SndPr");
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText ("<RYX2 theirs=\"1\"/>");
    const auto loaded = PresetSaveFlow::importPreset (outside, soundPresets());
    // The user folder already has "Lead.SndPr", so the import goes to "Lead (2).SndPr" and the
    // user's file keeps its "mine" text.
    EXPECT_EQ (loaded, soundPresets().getChildFile ("User/User Presets/Lead (2).SndPr"));
    EXPECT_EQ (loaded.loadFileAsString(), outside.loadFileAsString());
    EXPECT_EQ (mine.loadFileAsString(), "mine");
}
