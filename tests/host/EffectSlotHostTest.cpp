// Every effect unit as a DAW hears it: the built bundle plays the factory sound through the first
// insert slot set to the unit's type. The output is finite, differs from the dry sound, and
// moving one of the slot's controls changes it again.

#include "HostFixture.h"

#include <cmath>

namespace
{
/** One effect type, and a control of its slot worth moving: its normalised value to move to. */
struct SlotCase
{
    int type;
    const char* name;
    int control; // 1 .. 8
    float value;
    /** The controls start where the unit sets them, as when a musician picks the type, rather
        than where the previous type left them in the state. */
    bool fromUnitDefaults = false;
    /** For a unit that plays a file: the factory file, as the slot's state names it. */
    const char* file = nullptr;
};

void PrintTo (const SlotCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const SlotCase slotCases[] = {
    {1,  "Chorus",    4, 0.95f},  // feedback
    {2,  "Phaser",    1, 0.9f},   // frequency
    {24, "Ensemble",  4, 1.0f},   // feedback
    {25, "Swirlwarp", 2, 0.8f},   // frequency
    {16, "Comp",      1, 0.0f},   // threshold at -40 dB
    {20, "Limiter",   1, 0.2f},   // threshold at -48 dB
    {23, "ZizaRere",  3, 1.0f},   // the "Half Sharp" shape
    {18, "ZedOru",    1, 1.0f},   // the widest sweep
    {7,  "WShaper",    6, 1.0f},  // foldover
    {8,  "CShaper",    1, 1.0f},  // drive
    {9,  "RingMod",    6, 0.8f},  // carrier rate
    {10, "BitCrusher", 4, 1.0f},  // 2 bits
    {11, "TubeDrive",  1, 1.0f},  // drive
    {12, "HighGain",   5, 0.9f},  // tone
    {13, "Clipper",    1, 1.0f},  // drive
    {14, "TapeV1",     1, 1.0f},  // drive
    {15, "Brassify",   4, 1.0f},  // amount
    {3,  "Hall",        3, 1.0f, true},  // early reflections out
    {4,  "Delay",       7, 0.3f, true},  // low-pass in the loop
    {5,  "PingPong",    7, 0.3f, true},  // low-pass in the loop
    {6,  "Plate",       5, 0.0f, true},  // high damping down to 500 Hz
    {19, "Hallmaker",   3, 1.0f, true},  // drive
    {26, "Convolution", 1, 0.0f, true, "IR Presets/Factory/Small Room.wav"},  // low-pass down to 1250 Hz
    {27, "DualDelay",   7, 0.3f, true},  // low-pass in the loop
    {22, "MultiComp",   5, 0.0f, true},  // middle band's threshold at -40 dB
    {21, "MultiLim",    5, 0.0f, true},  // middle band's threshold at -40 dB
};
// clang-format on

class EffectSlotHost : public WithFactoryContent<HostFixture>, public ::testing::WithParamInterface<SlotCase>
{
protected:
    /** The state with the first insert set to type (switched on), the others empty. */
    std::unique_ptr<juce::XmlElement> stateWithFirstInsert (int type)
    {
        auto document = stateOf (*plugin);
        auto* values = document->getChildByName ("pluginParameters");
        values->setAttribute ("inserts", juce::String (type) + ";0;0;0;0");
        values->setAttribute ("InsertFx1Active", 1);
        if (firstInsertFile != nullptr)
        {
            values->deleteAllChildElementsWithTagName ("insert0");
            values->createNewChildElement ("insert0")->setAttribute ("IR", firstInsertFile);
        }
        startNotesAlike (*values);
        return document;
    }

    /** The file the first insert's unit plays, in the states made for it. */
    const char* firstInsertFile = nullptr;

    /** The chain as it stands with its first two inserts switched on or off. */
    std::unique_ptr<juce::XmlElement> stateWithFirstTwoActive (bool first, bool second)
    {
        auto document = stateOf (*plugin);
        auto* values = document->getChildByName ("pluginParameters");
        values->setAttribute ("InsertFx1Active", first ? 1 : 0);
        values->setAttribute ("InsertFx2Active", second ? 1 : 0);
        startNotesAlike (*values);
        return document;
    }

    /** Returns the first slot's controls and mix to the defaults its unit gave them. */
    void resetFirstSlotControls()
    {
        auto document = stateOf (*plugin);
        auto* values = document->getChildByName ("pluginParameters");
        values->removeAttribute ("InsertFx1DryWet"); // a missing value returns to its default
        for (int k = 1; k <= 8; ++k)
            values->removeAttribute ("InsertFx1Ctrl" + juce::String (k));
        setState (*plugin, *document);
    }

    /** The held chord from the state, rendered from its first note for half a second. Setting the
        state ends every note and prepares the units again, so each render starts alike. */
    juce::AudioBuffer<float> renderChord (const juce::XmlElement& state)
    {
        return renderFrom (state, heldChord(), 0.5);
    }

    /** The held chord through the first insert set to type. */
    juce::AudioBuffer<float> renderChord (int type) { return renderChord (*stateWithFirstInsert (type)); }

    /** The level of each channel in third-octave bands, in dB: what the ear takes from a held
        chord, whichever phase a unit's LFOs start from. */
    static std::vector<float> bandLevels (const juce::AudioBuffer<float>& audio)
    {
        constexpr double thirdOctaveQ = 4.32;
        std::vector<float> levels;
        for (int c = 0; c < 2; ++c)
            for (double centre = 50.0; centre < 16000.0; centre *= std::pow (2.0, 1.0 / 3.0))
            {
                juce::IIRFilter band;
                band.setCoefficients (juce::IIRCoefficients::makeBandPass (sampleRate, centre, thirdOctaveQ));
                double sum = 1.0e-12;
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    sum += juce::square ((double) band.processSingleSampleRaw (audio.getSample (c, i)));
                levels.push_back ((float) (10.0 * std::log10 (sum)));
            }
        return levels;
    }

    /** How far apart two renders sound: the RMS difference of their band levels, in dB. */
    static float levelDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        const auto la = bandLevels (a), lb = bandLevels (b);
        double sum = 0.0;
        for (size_t i = 0; i < la.size(); ++i)
            sum += juce::square ((double) la[i] - lb[i]);
        return (float) std::sqrt (sum / (double) la.size());
    }
};
} // namespace

TEST_P (EffectSlotHost, TheUnitChangesTheSoundAndItsControlsChangeIt)
{
    const auto& c = GetParam();
    firstInsertFile = c.file;
    juce::AudioBuffer<float> dry;
    ASSERT_NO_FATAL_FAILURE (renderSettled (*stateWithFirstInsert (0), heldChord(), 0.5, dry));

    renderChord (c.type); // a new unit may fade in from its construction values
    if (c.fromUnitDefaults)
    {
        resetFirstSlotControls();
        renderChord (c.type); // and glides to them
    }
    const auto wet = renderChord (c.type);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < wet.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (wet.getSample (ch, i)));
    // A unit's LFOs may start anywhere: what moving a control does must stand out from that, in
    // the waveform or, where that differs from render to render, in the band levels.
    const auto wetAgain = renderChord (c.type);
    const float wetToWet = rmsDifference (wet, wetAgain), levelsToLevels = levelDifference (wet, wetAgain);
    EXPECT_GT (rmsDifference (wet, dry), 0.02f);

    auto* control = parameterNamed ("Insert Fx 1 Ctrl " + juce::String (c.control));
    ASSERT_NE (control, nullptr);
    control->setValueNotifyingHost (c.value);
    const auto moved = renderChord (c.type);
    EXPECT_TRUE (rmsDifference (moved, wet) > 2.0f * wetToWet + 0.01f ||
                 levelDifference (moved, wet) > 2.0f * levelsToLevels + 0.5f)
        << rmsDifference (moved, wet) << " against " << wetToWet << ", " << levelDifference (moved, wet)
        << " dB against " << levelsToLevels << " dB";
}

INSTANTIATE_TEST_SUITE_P (Units, EffectSlotHost, ::testing::ValuesIn (slotCases),
                          [] (const ::testing::TestParamInfo<SlotCase>& testInfo) {
                              return std::string (testInfo.param.name);
                          });

// Each distortion entry at its defaults is heard as its own sound, not one model nine times.
TEST_F (EffectSlotHost, TheNineDistortionEntriesSoundApart)
{
    renderChord (0); // the first notes after loading glide in from the defaults

    constexpr int first = 7, last = 15; // "WShaper" .. "Brassify"
    std::vector<juce::AudioBuffer<float>> renders;
    for (int type = first; type <= last; ++type)
        renders.push_back (renderChord (type));

    for (size_t a = 0; a < renders.size(); ++a)
        for (size_t b = a + 1; b < renders.size(); ++b)
        {
            EXPECT_GT (levelDifference (renders[a], renders[b]), 1.0f)
                << first + (int) a << " and " << first + (int) b;
        }
}

// A new instance's chain starts with the chorus and the phaser in its first two inserts: each
// changes the sound when it is switched on.
TEST_F (EffectSlotHost, TheDefaultChainsChorusAndPhaserChangeTheSound)
{
    const auto inserts =
        stateOf (*plugin)->getChildByName ("pluginParameters")->getStringAttribute ("inserts");
    ASSERT_TRUE (inserts.startsWith ("1;2;")) << inserts;

    juce::AudioBuffer<float> dry;
    ASSERT_NO_FATAL_FAILURE (renderSettled (*stateWithFirstTwoActive (false, false), heldChord(), 0.5, dry));
    const auto chorus = renderChord (*stateWithFirstTwoActive (true, false));
    const auto phaser = renderChord (*stateWithFirstTwoActive (false, true));
    const auto both = renderChord (*stateWithFirstTwoActive (true, true));

    for (const auto* wet : {&chorus, &phaser, &both})
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < wet->getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (wet->getSample (ch, i)));
        EXPECT_GT (rmsDifference (*wet, dry), 0.02f);
    }
    EXPECT_GT (rmsDifference (both, chorus), 0.02f);
    EXPECT_GT (rmsDifference (both, phaser), 0.02f);
}
