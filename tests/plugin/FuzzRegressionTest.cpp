// The fuzz targets' bodies over the inputs our own code seeds them with, and over every input a
// target ever failed on (tests/data/fuzz/<target>/): no crash, a finite output, every value read
// back in its range.
#include "FuzzSeeds.h"
#include "FuzzTargets.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
class FuzzRegression : public ::testing::Test
{
protected:
    FuzzRegression() { processor.prepareToPlay (48000.0, 512); }

    static juce::Array<juce::File> inputsOf (const juce::File& corpus, const char* target)
    {
        return corpus.getChildFile (target).findChildFiles (juce::File::findFiles, false, "*");
    }

    void replay (const juce::File& corpus)
    {
        for (const auto& target : FuzzTargets::all())
            for (const auto& input : inputsOf (corpus, target.name))
            {
                juce::MemoryBlock data;
                ASSERT_TRUE (input.loadFileAsData (data));
                const HangGuard guard ((juce::String (target.name) + "/" + input.getFileName()).toStdString(),
                                       std::chrono::seconds (60));
                const auto fault = target.run (processor, data.getData(), data.getSize());
                EXPECT_TRUE (fault.isEmpty()) << target.name << "/" << input.getFileName() << ": " << fault;
            }
    }

    TempDataRoots roots;
    RyxAudioProcessor processor;
};
} // namespace

TEST_F (FuzzRegression, EverySeedPassesItsTarget)
{
    const auto corpus = roots.folder().getChildFile ("corpus");
    ASSERT_GT (FuzzSeeds::write (corpus), 0);
    for (const auto& target : FuzzTargets::all())
        EXPECT_FALSE (inputsOf (corpus, target.name).isEmpty()) << target.name;
    replay (corpus);
}

TEST_F (FuzzRegression, EveryKeptInputPassesItsTarget)
{
    replay (juce::File (RYX_TEST_DATA_DIR).getChildFile ("fuzz"));
}
