// Broken documents through the processor's state reader: every attribute of a few real states set
// in turn to text that is empty, not a number, not finite, far out of range or a path, and random
// byte flips and truncations of the binary form. Nothing may crash, the output stays finite,
// everything read back is finite and in range, and a document that cannot be read changes nothing.
// Seeded and bounded: about two thousand cases.
#include "FactorySoundBank.h"
#include "core/XmlReader.h"
#include "tests/plugin/ProcessorTestSupport.h"

// The tests of this file and their helpers, apart from other files' in a batch.
namespace StateFuzzTests
{

using namespace SynthTest;

namespace
{
constexpr int fuzzSeed = 20261213;
constexpr int blocksPerCase = 20;
constexpr int largestBlock = 4096;
constexpr int binaryCases = 300;

const char* const badTexts[] = {"",   "nan",         "inf", "-inf",      "1e39",           "-1e39",
                                "-1", "99999999999", "abc", "0;0;0;0;0", "../../../../etc"};

std::unique_ptr<juce::XmlElement> documentOf (RyxAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    // Read as the plug-in reads a state: a flipped byte may leave a name that only an XML
    // reader of the whole standard takes (a letter with an accent), kept and written back.
    return XmlReader::parseFromBinary (blob.getData(), (int) blob.getSize());
}

void loadBinary (RyxAudioProcessor& p, const juce::MemoryBlock& blob)
{
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}

juce::MemoryBlock binaryOf (const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    return blob;
}

/** Block sizes from 1 to the largest, spread evenly over their logarithm (most are small). */
int randomBlockSize (juce::Random& random)
{
    return juce::jlimit (1, largestBlock,
                         (int) std::exp (random.nextDouble() * std::log ((double) largestBlock + 1.0)));
}

/** Every element and attribute of a document, depth first, as (element path, attribute name). */
void collectAttributes (const juce::XmlElement& e, const juce::String& path,
                        std::vector<std::pair<juce::String, juce::String>>& out)
{
    for (int a = 0; a < e.getNumAttributes(); ++a)
        out.push_back ({path, e.getAttributeName (a)});
    int index = 0;
    for (auto* child : e.getChildIterator())
        collectAttributes (*child, path + "/" + juce::String (index++), out);
}

juce::XmlElement* elementAt (juce::XmlElement& root, const juce::String& path)
{
    auto* e = &root;
    for (const auto& step : juce::StringArray::fromTokens (path, "/", {}))
        if (step.isNotEmpty() && e != nullptr)
            e = e->getChildElement (step.getIntValue());
    return e;
}

class StateFuzz : public ::testing::Test
{
protected:
    StateFuzz() : h (48000.0, largestBlock) {}

    void SetUp() override
    {
        h.loadWavetable (0, "Saw.wav", AdditiveCycle::saw());
        bases.push_back (documentOf (processor()));
        // Two real sounds of the bank, designed on this processor (their tables and samples are
        // missing here, which a state must survive as well).
        const auto sounds = FactorySoundBank::all();
        for (size_t i = 0; i < sounds.size() && bases.size() < 3; i += sounds.size() / 2)
        {
            SoundDesigner designer (processor());
            FactorySoundBank::baseline (designer);
            sounds[i].design (designer);
            bases.push_back (documentOf (processor()));
        }
    }

    RyxAudioProcessor& processor() { return *h.processor; }

    /** A chord over blocks of random sizes; the output must stay finite. */
    ::testing::AssertionResult playsFinite (juce::Random& random)
    {
        juce::AudioBuffer<float> buffer (2, largestBlock);
        for (int b = 0; b < blocksPerCase; ++b)
        {
            const int n = randomBlockSize (random);
            buffer.setSize (2, n, false, false, true);
            juce::MidiBuffer midi;
            if (b == 0)
                for (int note : {48, 55, 64})
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
            if (b == blocksPerCase / 2)
                for (int note : {48, 55, 64})
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), n - 1);
            processor().processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (!std::isfinite (buffer.getSample (ch, i)))
                        return ::testing::AssertionFailure() << "block " << b << " sample " << i;
        }
        if (processor().nonFiniteBlocks.load() != 0)
            return ::testing::AssertionFailure() << "the output guard had to silence a block";
        return ::testing::AssertionSuccess();
    }

    /** Every parameter finite and in range, as the processor holds it and as it writes it. */
    ::testing::AssertionResult readsBackInRange()
    {
        const auto written = documentOf (processor());
        if (written == nullptr)
            return ::testing::AssertionFailure() << "no state written";
        const auto& values = PluginProcessor::getParameterValues (*written);
        for (auto* p : processor().getParameters())
        {
            auto* param = dynamic_cast<PluginParameter*> (p);
            if (param == nullptr)
                continue;
            const auto v = param->getValue();
            if (!(v >= 0.0f && v <= 1.0f))
                return ::testing::AssertionFailure() << param->paramID << " holds " << v;
            const auto plain = values.getDoubleAttribute (param->paramID);
            if (!(plain >= param->minValue - 1.0e-3 && plain <= param->maxValue + 1.0e-3))
                return ::testing::AssertionFailure() << param->paramID << " written as " << plain;
        }
        for (const auto* matrix : {"ModMatrix", "MacroMatrix"})
            if (const auto* m = written->getChildByName (matrix))
                for (auto* row : m->getChildIterator())
                {
                    const auto depth = row->getDoubleAttribute ("depth", 1.0);
                    if (!(depth >= -100.0 && depth <= 100.0))
                        return ::testing::AssertionFailure() << matrix << " depth " << depth;
                }
        return ::testing::AssertionSuccess();
    }

    Harness h;
    std::vector<std::unique_ptr<juce::XmlElement>> bases;
};
} // namespace

TEST_F (StateFuzz, EveryAttributeSetToBrokenText)
{
    juce::Random random (fuzzSeed);
    int textIndex = 0, cases = 0;
    for (size_t b = 0; b < bases.size(); ++b)
    {
        std::vector<std::pair<juce::String, juce::String>> attributes;
        collectAttributes (*bases[b], {}, attributes);
        for (const auto& [path, name] : attributes)
        {
            const auto* text = badTexts[(size_t) (textIndex++ % (int) std::size (badTexts))];
            auto document = std::make_unique<juce::XmlElement> (*bases[b]);
            elementAt (*document, path)->setAttribute (name, text);
            loadBinary (processor(), binaryOf (*document));
            SCOPED_TRACE ("base " + juce::String ((int) b) + " " + path + " " + name + "=\"" + text + "\"");
            ASSERT_TRUE (playsFinite (random));
            ASSERT_TRUE (readsBackInRange());
            ++cases;
        }
    }
    EXPECT_GT (cases, 1000);
}

TEST_F (StateFuzz, ByteFlipsAndTruncationsOfTheBinaryForm)
{
    juce::Random random (fuzzSeed + 1);
    for (int c = 0; c < binaryCases; ++c)
    {
        const auto& base = *bases[(size_t) c % bases.size()];
        auto blob = binaryOf (base);
        auto* bytes = static_cast<juce::uint8*> (blob.getData());
        if (c % 3 == 0)
        {
            blob.setSize ((size_t) random.nextInt ((int) blob.getSize()));
        }
        else
        {
            for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                bytes[random.nextInt ((int) blob.getSize())] ^= (juce::uint8) (1 + random.nextInt (255));
        }

        // A blob the reader rejects leaves the previous state as it was.
        const auto before = documentOf (processor());
        const bool readable = XmlReader::parseFromBinary (blob.getData(), (int) blob.getSize()) != nullptr;
        loadBinary (processor(), blob);
        SCOPED_TRACE ("case " + juce::String (c) + (readable ? " (readable)" : " (rejected)"));
        if (!readable)
        {
            ASSERT_TRUE (documentOf (processor())->isEquivalentTo (before.get(), false));
        }
        ASSERT_TRUE (playsFinite (random));
        ASSERT_TRUE (readsBackInRange());
    }
}
} // namespace StateFuzzTests
