// Every input a fuzz target ever failed on (tests/data/fuzz/<target>/), replayed through the same
// reader: no crash and a finite output.
#include "tests/plugin/ProcessorTestSupport.h"

using namespace SynthTest;

namespace
{
juce::Array<juce::File> casesOf (const char* target)
{
    return juce::File (RYX_TEST_DATA_DIR)
        .getChildFile ("fuzz")
        .getChildFile (target)
        .findChildFiles (juce::File::findFiles, false, "*");
}

void expectChordFinite (Harness& h, const juce::File& input)
{
    const auto audio =
        h.render (10 * h.blockSize, {noteOn (0, 48), noteOn (0, 55), noteOn (0, 64), noteOff (3000, 55)});
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i))) << input.getFileName();
    EXPECT_EQ (h.processor->nonFiniteBlocks.load(), 0) << input.getFileName();
}
} // namespace

TEST (FuzzRegression, StateBlobs)
{
    Harness h;
    for (const auto& input : casesOf ("state"))
    {
        juce::MemoryBlock blob;
        ASSERT_TRUE (input.loadFileAsData (blob));
        h.processor->setStateInformation (blob.getData(), (int) blob.getSize());
        expectChordFinite (h, input);
    }
}

TEST (FuzzRegression, SoundPresets)
{
    Harness h;
    const auto cases = casesOf ("preset");
    EXPECT_FALSE (cases.isEmpty());
    for (const auto& input : cases)
    {
        if (const auto document = juce::parseXML (input))
            h.processor->loadParametersFromXml (*document);
        expectChordFinite (h, input);
    }
}

TEST (FuzzRegression, MidiMaps)
{
    Harness h;
    for (const auto& input : casesOf ("midimap"))
    {
        if (const auto document = juce::parseXML (input))
            h.processor->getMidiLearn().readFromXml (*document);
        expectChordFinite (h, input);
    }
}
