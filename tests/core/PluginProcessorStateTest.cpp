/*
 * Tests the processor's state blob. Its layout is a 4-byte magic, a 32-bit little-endian text
 * length, single-line XML and a trailing zero byte. A round trip restores every parameter, the
 * custom state and the modified flag, while a broken or foreign blob changes nothing. The document
 * reader matches the root name in any case, accepts values as root attributes, sends missing or
 * NaN values to their defaults, clamps the rest, skips flagged parameters and wraps each applied
 * value in one gesture. Other tests cover stored preset-path resolution, tag names and version
 * strings. StateTest::load feeds a block to setStateInformation.
 */
#include "core/PluginPresetManager.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// The parse result is dereferenced without a check, so callers must pass well-formed XML; the
// block uses the same binary wrapping as the processor's own blobs.
juce::MemoryBlock blobFor (const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    return block;
}

class StateTest : public ::testing::Test
{
protected:
    TempDataRoots roots;
    TestProcessor processor;

    void load (const juce::MemoryBlock& b) { processor.setStateInformation (b.getData(), (int) b.getSize()); }
};
} // namespace

TEST_F (StateTest, BlobLayout)
{
    const auto blob = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    // The blob needs at least the 8-byte header and the trailing zero, plus some text.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The stored length excludes the 8 header bytes and the trailing zero; for example, a 100-byte
    // blob stores 91.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) blob.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "RYX2");
    EXPECT_EQ (xml->getFirstChildElement()->getTagName(), "pluginParameters");
    EXPECT_EQ (xml->getStringAttribute ("PresetFile"), "");
    EXPECT_EQ (xml->getStringAttribute ("HasBeenModified"), "0");
    // Values are stored in plain units, as the string "500.0", not as normalised values.
    EXPECT_EQ (xml->getFirstChildElement()->getStringAttribute ("cutoff"), "500.0");
    EXPECT_EQ (xml->getStringAttribute ("custom"), "initial");
}

// Sets every parameter and the custom value, then restores them into a second processor;
// normalised values must match within 1e-6.
TEST_F (StateTest, RoundTripRestoresEveryParameter)
{
    processor.gain->setValue (0.8f);
    processor.cutoff->setValue (0.123456f);
    processor.toggle->setValue (1.0f);
    processor.steps->setValue (1.0f);
    processor.unit->setValue (0.7f);
    processor.customValue = "changed";
    processor.getPresetManager().setHasBeenModified (true);
    const auto blob = stateOf (processor);

    TestProcessor other;
    other.setStateInformation (blob.getData(), (int) blob.getSize());
    for (int i = 0; i < processor.getParameters().size(); ++i)
        EXPECT_NEAR (other.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue(), 1e-6)
            << i;
    EXPECT_EQ (other.customValue, "changed");
    EXPECT_TRUE (other.getPresetManager().hasBeenModified());
}

TEST_F (StateTest, BrokenBlobsChangeNothing)
{
    processor.gain->setValue (0.9f);
    processor.getPresetManager().setCurrentPresetFile (roots.folder().getChildFile ("current.SndPr"));
    auto good = stateOf (processor);

    // The five blobs cover a bad magic, a zeroed length field, a header with no text, text cut in
    // half, and a valid blob whose root is another name.
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto zeroLength = good;
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    juce::MemoryBlock eightBytes (good.getData(), 8);
    juce::MemoryBlock truncatedXml (good.getData(), good.getSize() / 2);
    const auto foreignRoot = blobFor ("<OtherSynth><pluginParameters gain=\"-61\"/></OtherSynth>");

    // Changed after capturing the good blob, so any blob that was wrongly applied would show up as
    // a gain other than 0.1.
    processor.gain->setValue (0.1f);
    for (const juce::MemoryBlock* blob : std::initializer_list<const juce::MemoryBlock*>{
             &wrongMagic, &zeroLength, &eightBytes, &truncatedXml, &foreignRoot})
    {
        load (*blob);
        EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.1f);
        EXPECT_EQ (processor.customLoads, 0);
        // The current preset file set before the capture must also survive every rejected blob.
        EXPECT_EQ (processor.getPresetManager().getCurrentPresetFile().getFileName(), "current.SndPr");
    }
}

TEST_F (StateTest, DocumentReaderRules)
{
    processor.toggle->skipOnLoad = true;
    processor.toggle->setValue (1.0f);
    processor.gain->setValue (0.9f);

    // Root name in other case accepted; values as root attributes; missing ones go to default;
    // out-of-range and non-numeric values clamp.
    load (blobFor ("<ryx2 steps=\"1000000000\" cutoff=\"abc\" toggle=\"0\" unit=\"0.25\"/>"));
    EXPECT_EQ (processor.customLoads, 1);
    EXPECT_TRUE (processor.loadingSeenByCustomState);
    // The custom state is read while gain still holds 0.9; gain only goes to its default
    // afterwards, which shows the custom state is loaded before the values.
    EXPECT_FLOAT_EQ (processor.gainWhenCustomStateLoaded, 0.9f); // custom state before values
    EXPECT_FALSE (processor.loadingState.load());

    EXPECT_FLOAT_EQ (processor.steps->getValue(), 1.0f);
    // The non-numeric "abc" leaves the cutoff at a plain value of 20, and steps=1000000000 ends at
    // a normalised 1.0.
    EXPECT_FLOAT_EQ (processor.cutoff->getPlainValue(), 20.0f);
    EXPECT_TRUE (processor.toggle->isOn()); // skipped on load
    EXPECT_FLOAT_EQ (processor.unit->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), processor.gain->getDefaultValue());
}

// Even parameters that the document omits, and that therefore go to their defaults, get one begin
// and one end; only the skipped toggle gets none.
TEST_F (StateTest, EachAppliedParameterIsOneGesture)
{
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int index, bool starting) override
        {
            (starting ? begins : ends)[index]++;
        }
        std::map<int, int> begins, ends;
    } counter;

    processor.toggle->skipOnLoad = true;
    for (auto* p : processor.getParameters())
        p->addListener (&counter);
    load (blobFor ("<RYX2><pluginParameters gain=\"-3\"/></RYX2>"));
    for (auto* p : processor.getParameters())
        p->removeListener (&counter);

    for (int i = 0; i < processor.getParameters().size(); ++i)
    {
        const int expected = processor.getParameters()[i] == processor.toggle ? 0 : 1;
        EXPECT_EQ (counter.begins[i], expected) << i;
        EXPECT_EQ (counter.ends[i], expected) << i;
    }
}

TEST_F (StateTest, StoredPresetPaths)
{
    const auto presets = processor.getPresetManager().presetsFolder;
    EXPECT_EQ (presets, roots.systemRoot().getChildFile ("Virelo Works/RYX 2/Presets"));

    struct Case
    {
        juce::String stored;
        juce::File expected;
    };
    // An empty value resolves to the presets folder itself. A relative path with either slash
    // resolves under the presets folder, and a Windows program-data path in any letter case is
    // mapped onto systemRoot. Paths starting with ~ or / are kept as they are.
    const Case cases[] = {
        {"", presets},
        {"Sound Presets/User/x.SndPr", presets.getChildFile ("Sound Presets/User/x.SndPr")},
        {"Sound Presets\\User\\x.SndPr", presets.getChildFile ("Sound Presets/User/x.SndPr")},
        {"C:\\ProgramData\\Virelo Works\\a\\b.SndPr",
         roots.systemRoot().getChildFile ("Virelo Works/a/b.SndPr")},
        {"c:\\programdata\\virelo works\\a\\b.SndPr",
         roots.systemRoot().getChildFile ("Virelo Works/a/b.SndPr")},
        {"~/x.SndPr", juce::File ("~/x.SndPr")},
        {"/abs/y.SndPr", juce::File ("/abs/y.SndPr")},
    };
    for (const auto& c : cases)
    {
        auto xml = juce::XmlElement ("RYX2");
        xml.setAttribute ("PresetFile", c.stored);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        load (blob);
        EXPECT_EQ (processor.getPresetManager().getCurrentPresetFile(), c.expected) << c.stored;
    }

    // An attribute spelt in other case is not found: the presets folder becomes current.
    load (blobFor ("<RYX2 presetfile=\"Sound Presets/x.SndPr\"/>"));
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetFile(), presets);

    // Saved relative to the presets folder.
    processor.getPresetManager().setCurrentPresetFile (presets.getChildFile ("Sound Presets/User/x.SndPr"));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (stateOf (processor).getData(),
                                                             (int) stateOf (processor).getSize());
    EXPECT_EQ (xml->getStringAttribute ("PresetFile"), "Sound Presets/User/x.SndPr");
}

// The tag name keeps the letters of the name and drops the space, underscore, hyphen and colon, so
// "A b_c-d:e" becomes "Abcde". A beta build appends "b" and its beta number, here 3.
TEST_F (StateTest, NamesAndVersion)
{
    struct Named : TestProcessor
    {
        const juce::String getName() const override { return "A b_c-d:e"; }
    } named;
    EXPECT_EQ (named.getPresetTagName(), "Abcde");
    EXPECT_EQ (processor.getPresetTagName(), "RYX2");
    EXPECT_EQ (processor.getVersionString(), "2.0.99");
    processor.beta = true;
    EXPECT_EQ (processor.getVersionString(), "2.0.99b3");

    std::unique_ptr<juce::XmlElement> preset (processor.createPresetXml());
    EXPECT_EQ (preset->getTagName(), "RYX2");
    EXPECT_EQ (preset->getStringAttribute ("company"), "Virelo Works");
}

// Even with no parameters, the state holds a pluginParameters child, with no attributes.
TEST (PluginProcessorState, ProcessorWithoutParametersWritesEmptyElement)
{
    TempDataRoots roots;
    struct Bare : PluginProcessor
    {
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        using juce::AudioProcessor::processBlock;
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool isBetaVersion() const override { return false; }
        int getBetaVersionNumber() const override { return 0; }
        void saveCustomStateToXml (juce::XmlElement&) override {}
        void loadCustomStateFromXml (const juce::XmlElement&) override {}
    } bare;
    juce::MemoryBlock blob;
    bare.getStateInformation (blob);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml->getChildByName ("pluginParameters"), nullptr);
    EXPECT_EQ (xml->getChildByName ("pluginParameters")->getNumAttributes(), 0);
}

// "nan" and "NaN" are both treated as missing, so each parameter returns to its default rather
// than being clamped.
TEST_F (StateTest, NotANumberCountsAsMissing)
{
    processor.gain->setValue (0.9f);
    processor.cutoff->setValue (0.9f);
    load (blobFor ("<RYX2><pluginParameters gain=\"nan\" cutoff=\"NaN\"/></RYX2>"));
    EXPECT_FLOAT_EQ (processor.gain->getValue(), processor.gain->getDefaultValue());
    EXPECT_FLOAT_EQ (processor.cutoff->getValue(), processor.cutoff->getDefaultValue());
}
