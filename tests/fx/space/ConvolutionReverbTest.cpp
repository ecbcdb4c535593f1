#include "ContentAudioFile.h"
#include "core/DataFolders.h"
#include "fx/FxTypes.h"
#include "fx/space/ConvolutionAudioProcessor.h"
#include "fx/space/SpaceTestSupport.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "tests/synth/TableTestSupport.h"

namespace
{
/** A smooth decaying tone, so the open filters leave its shape alone. */
juce::AudioBuffer<float> testImpulse()
{
    juce::AudioBuffer<float> ir (2, 2400);
    for (int i = 0; i < ir.getNumSamples(); ++i)
    {
        const float decay = std::exp (-(float) i / 400.0f);
        ir.setSample (0, i,
                      decay * std::cos (juce::MathConstants<float>::twoPi * 300.0f * (float) i / 48000.0f));
        ir.setSample (1, i,
                      0.5f * decay *
                          std::sin (juce::MathConstants<float>::twoPi * 700.0f * (float) i / 48000.0f));
    }
    return ir;
}

class ConvolutionReverbTest : public SpaceUnitFixture, private juce::ChangeListener
{
protected:
    ConvolutionReverbTest()
    {
        ContentAudioFile::write (irFolder().getChildFile ("User").getChildFile ("Tone.wav"), testImpulse(),
                                 48000.0);
        ContentAudioFile::write (irFolder().getChildFile ("Factory").getChildFile ("Other.WAV"),
                                 testImpulse(), 48000.0);
        irFolder().getChildFile ("Loose.aif").replaceWithText ("not audio at all");
        irFolder().getChildFile ("DLC").getChildFile ("notes.txt").replaceWithText ("-");
        select (FxTypes::convolution);
        conv().addChangeListener (this);
        slot.parameters.dryWet->setValue (1.0f);
    }

    ~ConvolutionReverbTest() override
    {
        if (slot.unit != nullptr)
            conv().removeChangeListener (this);
    }

    static juce::File irFolder() { return getPresetsFolder().getChildFile ("IR Presets"); }
    ConvolutionAudioProcessor& conv() { return dynamic_cast<ConvolutionAudioProcessor&> (unit()); }

    /** Runs silent blocks until the unit plays a new impulse, and past the crossfade to it. */
    bool waitForImpulse (ConvolutionAudioProcessor& c, juce::MidiBuffer& m)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        while (c.getCurrentImpulseLength() <= 1 && juce::Time::getMillisecondCounter() < end)
        {
            block.clear();
            c.processBlock (block, m);
            juce::Thread::sleep (2);
        }
        for (int k = 0; k < 20; ++k)
        {
            block.clear();
            c.processBlock (block, m);
        }
        return c.getCurrentImpulseLength() > 1; // the unit starts with a single unit sample
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }

    int changes = 0;
};
} // namespace

TEST_F (ConvolutionReverbTest, ChoosingItPresetsTheFiltersAndListsTheImpulseFiles)
{
    const auto& p = slot.parameters;
    EXPECT_FLOAT_EQ (p.ctrl[0]->getValue(), 1.0f); // 20 kHz
    EXPECT_FLOAT_EQ (p.ctrl[1]->getValue(), 0.0f); // 10 Hz
    EXPECT_FLOAT_EQ (p.dryWet->getDefaultValue(), 0.5f);
    EXPECT_EQ (p.ctrl[0]->displayName, "Insert Fx 1 - CTRL 1");
    EXPECT_NEAR (conv().lowPassParameter->convertFrom0to1 (0.5f), 5000.0f, 0.5f);
    EXPECT_NEAR (conv().highPassParameter->convertFrom0to1 (0.5f), 400.0f, 0.05f);

    // Every audio file name below the folder, any letter case, the category folders and loose.
    juce::StringArray names;
    for (const auto& f : conv().getImpulseFiles())
        names.add (f.getFileName());
    EXPECT_EQ (names.joinIntoString (","), "Other.WAV,Loose.aif,Tone.wav");
    EXPECT_EQ (conv().userFolder, irFolder().getChildFile ("User"));
}

TEST_F (ConvolutionReverbTest, ALoadedImpulseComesOutForAnImpulseIn)
{
    const auto file = irFolder().getChildFile ("User").getChildFile ("Tone.wav");
    const float counterBefore = slot.parameters.ctrl[2]->getValue();
    conv().loadImpulseResponse (file);
    EXPECT_EQ (conv().getCurrentImpulseFile(), file);
    EXPECT_NEAR (slot.parameters.ctrl[2]->getValue(), counterBefore + 0.01f, 1.0e-6f);
    EXPECT_TRUE (runMessageLoopUntil ([this] { return changes == 1; }));
    ASSERT_TRUE (waitForImpulse (conv(), midi));
    EXPECT_EQ (conv().getCurrentImpulseLength(), 2400);

    const auto out = render (impulse (4096, 0, 1.0f, 1.0f));
    const auto ir = testImpulse();
    double loudestEnergy = 0.0;
    for (int c = 0; c < 2; ++c)
    {
        double e = 0.0;
        for (int i = 0; i < ir.getNumSamples(); ++i)
            e += (double) ir.getSample (c, i) * ir.getSample (c, i);
        loudestEnergy = std::max (loudestEnergy, e);
    }
    for (int c = 0; c < 2; ++c)
    {
        // The same shape, at the level the normalised impulse and the make-up gain give.
        double cross = 0.0, energyOut = 0.0, energyIr = 0.0;
        for (int i = 0; i < ir.getNumSamples(); ++i)
        {
            cross += (double) out.getSample (c, i) * ir.getSample (c, i);
            energyOut += (double) out.getSample (c, i) * out.getSample (c, i);
            energyIr += (double) ir.getSample (c, i) * ir.getSample (c, i);
        }
        EXPECT_GT (cross / std::sqrt (energyOut * energyIr), 0.995) << c;
        // The loader scales the impulse to 1/8 over the root of its louder channel's energy;
        // the make-up gain of 4 brings the louder channel to half.
        EXPECT_NEAR (std::sqrt (energyOut / energyIr), 0.5 / std::sqrt (loudestEnergy),
                     0.01 / std::sqrt (loudestEnergy))
            << c;
        EXPECT_LT (out.getMagnitude (c, ir.getNumSamples() + 64, 1000),
                   2.0e-3f * out.getMagnitude (c, 0, 100))
            << c;
    }

    // Saved relative to the presets root.
    juce::XmlElement state ("slot");
    conv().saveCustomStateToXml (state);
    EXPECT_EQ (state.getStringAttribute ("IR"), "IR Presets/User/Tone.wav");
}

TEST_F (ConvolutionReverbTest, OnlyAReadableNewFileInsideThePresetsChangesAnything)
{
    const auto good = irFolder().getChildFile ("User").getChildFile ("Tone.wav");
    conv().loadImpulseResponse (good);
    const float counter = slot.parameters.ctrl[2]->getValue();

    // A name of its own: another run of the suite (the sanitized one, another build) may be here.
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("ryx-outside-" + juce::Uuid().toString() + ".wav");
    ContentAudioFile::write (outside, testImpulse(), 48000.0);
    for (const auto& file : {irFolder().getChildFile ("Missing.wav"), irFolder().getChildFile ("Loose.aif"),
                             irFolder().getChildFile ("User"), outside, good, juce::File()})
    {
        conv().loadImpulseResponse (file);
        EXPECT_EQ (conv().getCurrentImpulseFile(), good) << file.getFullPathName();
        EXPECT_EQ (slot.parameters.ctrl[2]->getValue(), counter) << file.getFullPathName();
    }
    outside.deleteFile();
    runMessageLoopFor (50);
    EXPECT_EQ (changes, 1);

    // A state names a file by its path below the presets root, in any letter case; an absent
    // or empty attribute, or a path leading out, keeps what plays.
    juce::XmlElement state ("slot");
    for (const char* stored : {"", "../../../etc/passwd", "IR Presets/Missing.wav"})
    {
        state.setAttribute ("IR", stored);
        conv().loadCustomStateFromXml (state);
        EXPECT_EQ (conv().getCurrentImpulseFile(), good) << stored;
    }
    conv().loadCustomStateFromXml (juce::XmlElement ("empty"));
    EXPECT_EQ (conv().getCurrentImpulseFile(), good);
    state.setAttribute ("IR", "ir presets/factory/other.wav");
    conv().loadCustomStateFromXml (state);
    EXPECT_EQ (conv().getCurrentImpulseFile(),
               irFolder().getChildFile ("Factory").getChildFile ("Other.WAV"));

    // The counter wraps to 0 where a step would reach 1.
    slot.parameters.ctrl[2]->setValue (0.995f);
    conv().loadImpulseResponse (good);
    EXPECT_EQ (slot.parameters.ctrl[2]->getValue(), 0.0f);
}

TEST_F (ConvolutionReverbTest, ABlockLongerThanPreparedIsConvolvedInPieces)
{
    auto& other = *chain.inserts[1];
    other.setFxType (FxTypes::convolution);
    other.parameters.dryWet->setValue (1.0f);
    auto& second = dynamic_cast<ConvolutionAudioProcessor&> (*other.unit);
    const auto file = irFolder().getChildFile ("User").getChildFile ("Tone.wav");
    conv().loadImpulseResponse (file);
    second.loadImpulseResponse (file);
    ASSERT_TRUE (waitForImpulse (conv(), midi));
    ASSERT_TRUE (waitForImpulse (second, midi));

    juce::Random random (4);
    auto noise = silence (blockSize * 8);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (c, i, random.nextFloat() - 0.5f);
    const auto inPieces = render (noise, blockSize);
    auto whole = noise;
    for (int start = 0; start < whole.getNumSamples(); start += 4 * blockSize)
    {
        juce::AudioBuffer<float> block (whole.getArrayOfWritePointers(), 2, start, 4 * blockSize);
        second.processBlock (block, midi);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); i += 3)
            ASSERT_NEAR (whole.getSample (c, i), inPieces.getSample (c, i), 1.0e-4f) << c << " " << i;
}

TEST_F (ConvolutionReverbTest, WithoutAnImpulseThatPlaysTheWetPathIsSilent)
{
    // A file that opens but holds nothing to play: the loader trims it to a single sample.
    const auto silent = irFolder().getChildFile ("User").getChildFile ("Silent.wav");
    juce::AudioBuffer<float> nothing (2, 2400);
    nothing.clear();
    ContentAudioFile::write (silent, nothing, 48000.0);
    auto tone = silence (blockSize * 8);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            tone.setSample (
                c, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) i / 44100.0f));

    for (const bool failedLoad : {false, true})
    {
        chain.prepareToPlay (44100.0, blockSize);
        if (failedLoad)
        {
            conv().loadImpulseResponse (silent);
            ASSERT_EQ (conv().getCurrentImpulseFile(), silent);
            // The loader has nothing to signal here: give it time, past the crossfade.
            const auto end = juce::Time::getMillisecondCounter() + 500;
            while (juce::Time::getMillisecondCounter() < end)
            {
                render (silence (blockSize));
                juce::Thread::sleep (2);
            }
            EXPECT_LE (conv().getCurrentImpulseLength(), 1);
        }
        // Full wet: nothing at all; half wet: the dry half alone.
        for (const float mix : {1.0f, 0.5f})
        {
            slot.parameters.dryWet->setValue (mix);
            render (silence ((int) (0.2 * sampleRate))); // ramps settle
            const auto out = render (tone);
            EXPECT_NEAR (out.getMagnitude (0, blockSize, blockSize * 7), 0.5f * (1.0f - mix), 1.0e-3f)
                << failedLoad << " " << mix;
        }
    }
}

TEST_F (ConvolutionReverbTest, AFileTheAudioChecksRefuseIsNeverReadAndTheWetPathStaysSilent)
{
    // 3000 channels: the framework's reader made no progress through such a file and a state
    // naming it hung the host for good. A rate far below any recording is refused as well.
    const auto user = irFolder().getChildFile ("User");
    ASSERT_TRUE (juce::File (RYX_TEST_DATA_DIR)
                     .getChildFile ("fuzz/impulse/three-thousand-channels.wav")
                     .copyFileTo (user.getChildFile ("Channels.wav")));
    ASSERT_TRUE (ContentAudioFile::write (user.getChildFile ("Slow.wav"), testImpulse(), 500.0));
    // A sample size of -1 bits: the framework's reader advanced no frame per turn, for good.
    TableTest::writeAiff (user.getChildFile ("Negative.aif"), 0xffff);

    auto tone = silence (blockSize * 8);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            tone.setSample (c, i, 0.5f * std::sin (0.1f * (float) i));

    for (const char* name : {"Channels.wav", "Slow.wav", "Negative.aif"})
    {
        SCOPED_TRACE (name);
        select (FxTypes::none);
        select (FxTypes::convolution);
        slot.parameters.dryWet->setValue (1.0f);
        {
            const HangGuard guard (std::string ("a state naming ") + name, std::chrono::seconds (30));
            juce::XmlElement state ("slot");
            state.setAttribute ("IR", juce::String ("IR Presets/User/") + name);
            conv().loadCustomStateFromXml (state);
            chain.prepareToPlay (sampleRate, blockSize); // the loader's queue runs here too
        }
        EXPECT_EQ (conv().getCurrentImpulseFile(), juce::File());
        EXPECT_LE (conv().getCurrentImpulseLength(), 1);
        render (silence ((int) (0.2 * sampleRate))); // ramps settle
        EXPECT_LT (render (tone).getMagnitude (0, tone.getNumSamples()), 1.0e-3f);
    }
}

TEST_F (ConvolutionReverbTest, AFileAtALowRateGivesAtMostTwoSecondsOfImpulse)
{
    // Ten seconds at 8 kHz: the first 88200 samples would be eleven seconds once resampled.
    const auto file = irFolder().getChildFile ("User").getChildFile ("Low.wav");
    juce::Random random (2);
    juce::AudioBuffer<float> noise (1, 80000);
    for (int i = 0; i < noise.getNumSamples(); ++i)
        noise.setSample (0, i, random.nextFloat() - 0.5f);
    ASSERT_TRUE (ContentAudioFile::write (file, noise, 8000.0));

    conv().loadImpulseResponse (file);
    ASSERT_EQ (conv().getCurrentImpulseFile(), file);
    ASSERT_TRUE (waitForImpulse (conv(), midi));
    EXPECT_NEAR (conv().getCurrentImpulseLength(), 2.0 * sampleRate, 0.01 * sampleRate);
}

TEST_F (ConvolutionReverbTest, LinksBackUpInTheUserFolderListEachImpulseOnce)
{
    // A library holding links to its parent: the unit's constructor walked them for good.
    const auto pack = irFolder().getChildFile ("User").getChildFile ("pack");
    ASSERT_TRUE (HostileFiles::linksBackUp (pack));
    ASSERT_TRUE (ContentAudioFile::write (pack.getChildFile ("Room.wav"), testImpulse(), 48000.0));

    select (FxTypes::none);
    {
        const HangGuard guard ("a convolution over links back up", std::chrono::seconds (60));
        select (FxTypes::convolution);
    }
    juce::StringArray names;
    for (const auto& f : conv().getImpulseFiles())
        names.add (f.getRelativePathFrom (irFolder()));
    EXPECT_EQ (names.joinIntoString (","), "Factory/Other.WAV,Loose.aif,User/pack/Room.wav,User/Tone.wav");

    // A state naming an impulse of that folder plays it.
    juce::XmlElement state ("slot");
    state.setAttribute ("IR", "IR Presets/User/pack/Room.wav");
    conv().loadCustomStateFromXml (state);
    EXPECT_EQ (conv().getCurrentImpulseFile(), pack.getChildFile ("Room.wav"));
    EXPECT_TRUE (waitForImpulse (conv(), midi));
}
