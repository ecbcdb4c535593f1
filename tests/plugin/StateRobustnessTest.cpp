// Values from a document or the host that are not finite, or far out of range, never reach the
// voices as NaN: the output stays finite and the last guard never has to act.
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "tests/plugin/ProcessorTestSupport.h"

// The tests of this file and their helpers, apart from other files' in a batch.
namespace StateRobustnessTests
{

using namespace SynthTest;

namespace
{
std::unique_ptr<juce::XmlElement> documentOf (RyxAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

void load (RyxAudioProcessor& p, const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (!std::isfinite (audio.getSample (ch, i)))
                return false;
    return true;
}

/** A chord on the first oscillator with its sub and two unison copies sounding. */
void setUpChord (Harness& h)
{
    h.loadWavetable (0, "Saw.wav", AdditiveCycle::saw());
    auto& osc = h.oscillator (0);
    setPlain (osc.sub, 100.0f);
    setPlain (osc.numVoices, 2.0f);
}

const std::vector<Event> chord{noteOn (0, 48), noteOn (0, 55), noteOn (0, 64)};
} // namespace

TEST (StateRobustness, BrokenMatrixDepthsReachNoDestinationAsNaN)
{
    Harness h (48000.0, 256);
    auto& p = *h.processor;
    setUpChord (h);
    const auto clean = documentOf (p);

    juce::StringArray destinations;
    for (auto* d : h.voice (0).getModMatrix().getDestinations())
        destinations.add (d->name);
    ASSERT_GT (destinations.size(), 50);

    // clang-format off
    struct Row { const char* source; const char* depth; };
    const Row rows[] = {
        {"Velocity",  "nan"},  {"Keytrack",  "inf"},   {"Mod Wheel", "1e39"},  {"LFO 1", "-inf"},
        {"Velocity",  "3e38"}, {"Velocity",  "3e38"},  {"Keytrack",  "-3e38"}, {"Keytrack", "-3e38"},
    };
    // clang-format on
    for (const auto& destination : destinations)
    {
        auto document = std::make_unique<juce::XmlElement> (*clean);
        auto* matrix = document->getChildByName ("ModMatrix");
        ASSERT_NE (matrix, nullptr);
        int r = 0;
        for (const auto& row : rows)
        {
            auto* element = matrix->getChildElement (r++);
            element->setAttribute ("source", row.source);
            element->setAttribute ("dest", destination);
            element->setAttribute ("depth", row.depth);
        }
        load (p, *document);
        const auto audio = h.render (8 * h.blockSize, chord);
        ASSERT_TRUE (allFinite (audio)) << destination;
        ASSERT_EQ (p.nonFiniteBlocks.load(), 0) << destination;

        // What is read back is in range.
        const auto written = documentOf (p);
        for (auto* row : written->getChildByName ("ModMatrix")->getChildIterator())
        {
            const auto depth = row->getDoubleAttribute ("depth");
            ASSERT_TRUE (depth >= -100.0 && depth <= 100.0) << destination << " " << depth;
        }
    }
}

TEST (StateRobustness, AMatrixDocumentKeepsItsSixteenRows)
{
    Harness h;
    auto& p = *h.processor;
    auto document = documentOf (p);
    auto* matrix = document->getChildByName ("ModMatrix");
    for (int i = 0; i < 100; ++i)
        matrix->addChildElement (new juce::XmlElement (*matrix->getChildElement (0)));
    load (p, *document);
    EXPECT_EQ (p.synth.modMatrixTree->tree.getNumChildren(), 16);
}

TEST (StateRobustness, EdgeAutomationOfEveryParameterKeepsTheOutputFinite)
{
    Harness h (48000.0, 256);
    auto& p = *h.processor;
    setUpChord (h);
    juce::Random random (7);
    const float edges[] = {0.0f, 1.0f, std::nanf (""), std::numeric_limits<float>::infinity(), -1.0f, 2.0f};
    for (const auto edge : edges)
    {
        for (auto* param : p.getParameters())
            if (param != p.bypass)
                param->setValue (random.nextBool() ? edge : random.nextFloat());
        const auto audio = h.render (8 * h.blockSize, chord);
        ASSERT_TRUE (allFinite (audio)) << edge;
        for (auto* param : p.getParameters())
            ASSERT_TRUE (param->getValue() >= 0.0f && param->getValue() <= 1.0f) << param->getName (64);
        h.render (h.blockSize, {noteOff (0, 48), noteOff (0, 55), noteOff (0, 64)});
    }
}

TEST (StateRobustness, ANonFiniteBlockGoesOutSilentAndIsCounted)
{
    Harness h (48000.0, 256);
    auto& p = *h.processor;
    setUpChord (h);
    h.render (h.blockSize, chord);
    // The equaliser's state is the one place a NaN could stay past the voices.
    setSwitch (p.eqActive, true);
    setSwitch (p.fx->masterEq.bypass[0], false);
    h.render (h.blockSize);
    p.fx->masterEq.filters[0][0].z1 = std::nanf ("");
    const int inProcess = RyxAudioProcessor::nonFiniteBlocksInProcess.load();
    const auto broken = h.render (h.blockSize);
    EXPECT_EQ (broken.getMagnitude (0, h.blockSize), 0.0f);
    EXPECT_TRUE (allFinite (broken));
    EXPECT_EQ (p.nonFiniteBlocks.load(), 1);
    // What a test host reads from the bundle, where the silence alone would hide the fault.
    EXPECT_EQ (RyxAudioProcessor::nonFiniteBlocksInProcess.load(), inProcess + 1);
    EXPECT_EQ (h.numActiveVoices(), 0);

    // The next note plays again.
    const auto after = h.render (4 * h.blockSize, chord);
    EXPECT_TRUE (allFinite (after));
    EXPECT_GT (after.getMagnitude (0, 4 * h.blockSize), 0.0f);
    EXPECT_EQ (p.nonFiniteBlocks.load(), 1);
}

TEST (StateRobustness, AfterANonFiniteBlockTheEffectsPlayAgain)
{
    Harness h (48000.0, 256);
    auto& p = *h.processor;
    setUpChord (h);
    auto& slot = *p.fx->inserts[0];
    slot.setFxType (FxTypes::hall);
    slot.parameters.active->setValue (1.0f);
    h.render (4 * h.blockSize, chord);

    // A NaN that reached the reverb would otherwise ring on in its lines: every block silenced.
    juce::AudioBuffer<float> broken (2, h.blockSize);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (broken.getWritePointer (ch), std::nanf (""), h.blockSize);
    juce::MidiBuffer noMidi;
    slot.process (broken, noMidi);
    EXPECT_EQ (h.render (h.blockSize).getMagnitude (0, h.blockSize), 0.0f);
    EXPECT_EQ (p.nonFiniteBlocks.load(), 1);

    const auto after = h.render (8 * h.blockSize, chord);
    EXPECT_TRUE (allFinite (after));
    EXPECT_GT (after.getMagnitude (0, 4 * h.blockSize, 4 * h.blockSize), 0.0f);
    EXPECT_EQ (p.nonFiniteBlocks.load(), 1);
    EXPECT_EQ (slot.getFxType(), FxTypes::hall);
}

TEST (StateRobustness, AStateReadAndWrittenAgainIsIdentical)
{
    Harness h;
    auto& p = *h.processor;
    juce::Random random (3);
    for (auto* param : p.getParameters())
        if (param != p.bypass)
            param->setValue (random.nextFloat());

    const auto first = documentOf (p);
    load (p, *first);
    const auto second = documentOf (p);
    load (p, *second);
    const auto third = documentOf (p);
    const auto& a = PluginProcessor::getParameterValues (*second);
    const auto& b = PluginProcessor::getParameterValues (*third);
    for (int i = 0; i < a.getNumAttributes(); ++i)
        EXPECT_EQ (a.getAttributeValue (i), b.getStringAttribute (a.getAttributeName (i)))
            << a.getAttributeName (i);
    EXPECT_TRUE (second->isEquivalentTo (third.get(), false));
    // Already the first document keeps its values.
    const auto& f = PluginProcessor::getParameterValues (*first);
    for (int i = 0; i < f.getNumAttributes(); ++i)
        EXPECT_EQ (f.getAttributeValue (i), a.getStringAttribute (f.getAttributeName (i)))
            << f.getAttributeName (i);
}
} // namespace StateRobustnessTests
