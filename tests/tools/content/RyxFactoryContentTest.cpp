#include "tools/content/RyxFactoryContent.h"
#include "support/TempDataRoots.h"
#include "synth/RyxOscFiles.h"
#include "synth/SharedWavetables.h"

#include <gtest/gtest.h>

namespace
{
constexpr int loadTimeoutMs = 20000;

struct RyxFactoryContentTest : ::testing::Test
{
    void SetUp() override
    {
        written = RyxFactoryContent::writeAll();
        ASSERT_FALSE (written.isEmpty());
    }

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
    SharedWavetables::User cache;
    for (const auto& entry : written)
    {
        const auto path = entry.file.getFullPathName();
        SCOPED_TRACE (path);
        ASSERT_TRUE (entry.file.isAChildOf (RyxOscFiles::getFactoryWavesFolder()));

        if (entry.kind == FactoryFile::Kind::sample)
        {
            const auto sample = cache->getSamplerTable (path);
            ASSERT_TRUE (sample->waitForThreadToExit (loadTimeoutMs));
            EXPECT_EQ (sample->getLoadedPath(), path);
            EXPECT_EQ (sample->getRootNote(), entry.rootNote);
            EXPECT_EQ (sample->getNumChannels(), entry.numChannels);
            EXPECT_GT (sample->getLength(), 0);
            EXPECT_GT (sample->getSamples().getMagnitude (0, 0, sample->getLength()), 0.5f);
            continue;
        }

        // As the synthesiser asks for it: 3D by its folder, never for a sub wave.
        const auto is3D = entry.kind == FactoryFile::Kind::wavetable && RyxOscFiles::isWavetable3D (path);
        const auto table = cache->getWavetable (path, is3D);
        ASSERT_TRUE (table->waitForThreadToExit (loadTimeoutMs));
        EXPECT_EQ (table->getLoadedPath(), path);
        EXPECT_EQ (table->getNumFrames(), entry.numFrames);
        EXPECT_EQ (table->getFrameLength(), entry.frameLength);
        EXPECT_GT (table->getFrames().getMagnitude (0, 0, table->getFrameLength()), 0.5f);
    }
}

TEST_F (RyxFactoryContentTest, HoldsWhatTheSynthesiserLooksFor)
{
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
    const auto hdSaw = RyxOscFiles::withHdVariant (saw.getFullPathName(), true);
    EXPECT_NE (hdSaw, saw.getFullPathName());
    EXPECT_TRUE (juce::File (hdSaw).existsAsFile());

    const auto threeD =
        std::find_if (written.begin(), written.end(),
                      [] (const FactoryFile& f)
                      { return RyxOscFiles::isWavetable3D (f.file.getFullPathName()) && f.numFrames >= 64; });
    EXPECT_NE (threeD, written.end()) << "a 3D table of at least 64 frames";

    const auto mainFolders = RyxOscFiles::buildMainOscFolders();
    EXPECT_TRUE (mainFolders.contains (saw.getParentDirectory().getFullPathName()));
    for (const auto& folder : mainFolders)
        EXPECT_NE (juce::File (folder).getFileName(), "HD");
    EXPECT_GE (RyxOscFiles::buildSamplerOscFolders().size(), 4);
}

TEST_F (RyxFactoryContentTest, StaysSmallAndCanBeWrittenAgain)
{
    juce::int64 total = 0;
    for (const auto& entry : written)
        total += entry.file.getSize();
    EXPECT_LT (total, 8 * 1024 * 1024);

    const auto again = RyxFactoryContent::writeAll();
    ASSERT_EQ (again.size(), written.size());
    for (int i = 0; i < written.size(); ++i)
        EXPECT_TRUE (again[i].file.hasIdenticalContentTo (written[i].file))
            << "computed, so the same every time";
}
