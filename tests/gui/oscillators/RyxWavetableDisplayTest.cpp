#include "gui/oscillators/RyxWavetableDisplay.h"

#include "../EditorFixture.h"
#include "OscTableFiles.h"

#include <cmath>
#include <vector>

namespace
{
/** The columns of a ramp frame (sample k = k) drawn with the given factors. */
struct Columns
{
    std::vector<float> top, bottom;
};

Columns draw (int frameLength, int columns, float pulseWidthFactor, float syncFactor, float phase = 0.0f)
{
    // Storage as the tables keep it: the frame, then its beginning again.
    std::vector<float> frame ((size_t) (2 * frameLength + 1));
    for (size_t k = 0; k < frame.size(); ++k)
        frame[k] = (float) (k % (size_t) frameLength);
    Columns c{std::vector<float> ((size_t) columns), std::vector<float> ((size_t) columns)};
    RyxWavetableDisplay::fillColumns (frame.data(), (int) frame.size(), frameLength, columns,
                                      pulseWidthFactor, syncFactor, c.top.data(), c.bottom.data());
    RyxWavetableDisplay::rotateByPhase (c.top.data(), c.bottom.data(), columns, phase);
    return c;
}

int countRestarts (const std::vector<float>& bottom)
{
    int restarts = 0;
    for (size_t i = 1; i < bottom.size(); ++i)
        restarts += bottom[i] < bottom[i - 1] ? 1 : 0;
    return restarts;
}

float sineFrameValue (int i, int frameLength, float amplitude)
{
    return amplitude *
           std::sin (juce::MathConstants<float>::twoPi * (float) (i % frameLength) / (float) frameLength);
}
} // namespace

TEST (RyxWavetableDisplayColumns, ColumnsCoverRoundedStartsAndWholeSampleCounts)
{
    // 2048 samples over 200 columns: column i starts at round (10.24 i) and covers 10 samples.
    const auto c = draw (2048, 200, 1.0f, 1.0f);
    for (int i : {0, 1, 2, 50, 199})
    {
        const auto start = (float) std::nearbyint (10.24 * i);
        EXPECT_EQ (c.bottom[(size_t) i], start) << i;
        EXPECT_EQ (c.top[(size_t) i], start + 9.0f) << i;
    }

    // Wider than the frame: one sample a column, neighbours repeating.
    const auto wide = draw (64, 200, 1.0f, 1.0f);
    EXPECT_EQ (wide.top, wide.bottom);
    EXPECT_EQ (wide.top[1], 0.0f);
    EXPECT_EQ (wide.top[2], 1.0f);
}

TEST (RyxWavetableDisplayColumns, PulseWidthSyncAndPhaseShapeTheDrawing)
{
    // Pulse width at its maximum: the whole drawing is the flat middle band.
    const auto flat = draw (2048, 200, 0.0f, 1.0f);
    EXPECT_EQ (flat.top, std::vector<float> (200, 0.0f));
    EXPECT_EQ (flat.bottom, std::vector<float> (200, 0.0f));

    // Pulse width 0.5: the whole frame in the left half, the right half flat.
    const auto half = draw (2048, 200, 2.0f, 1.0f);
    EXPECT_GE (half.top[99], 2000.0f);
    for (size_t i = 100; i < 200; ++i)
        EXPECT_EQ (half.top[i], 0.0f) << i;

    // Sync 1 (factor 16): sixteen cycles across, fifteen restarts between them.
    EXPECT_EQ (countRestarts (draw (2048, 200, 1.0f, 1.0f).bottom), 0);
    EXPECT_EQ (countRestarts (draw (2048, 200, 1.0f, 16.0f).bottom), 15);

    // Phase 0.25 rotates the drawing left by a quarter of the width.
    const auto plain = draw (2048, 200, 1.0f, 1.0f);
    const auto rotated = draw (2048, 200, 1.0f, 1.0f, 0.25f);
    for (size_t k = 0; k < 200; ++k)
        EXPECT_EQ (rotated.top[k], plain.top[(k + 50) % 200]) << k;
    EXPECT_EQ (draw (2048, 200, 1.0f, 1.0f, 1.0f).top, plain.top);
}

TEST (RyxWavetableDisplayColumns, MorphPicksTheRoundedFrame)
{
    // clang-format off
    const struct { float morph; int frames, expected; } cases[] = {
        { 0.5f, 64, 32 }, // 31.5 rounds to the even 32
        { 0.0f, 64, 0 },  { 1.0f, 64, 63 }, { 0.7f, 1, 0 }, { 2.0f, 8, 7 },
        { std::numeric_limits<float>::quiet_NaN(), 8, 0 },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (RyxWavetableDisplay::frameForMorph (c.morph, c.frames), c.expected) << c.morph;
}

class RyxWavetableDisplayTest : public EditorFixture
{
protected:
    RyxWavetableDisplayTest()
    {
        display = std::make_unique<RyxWavetableDisplay> (*processor, 0, parameters(),
                                                         processor->synth.wavetableOscData[0]);
        display->setSize (200, 61);
    }

    OscParameters& parameters() { return processor->oscParameters[0]; }

    float drawnTop() const
    {
        const auto& top = display->getTop();
        return *std::max_element (top.begin(), top.end());
    }

    std::unique_ptr<RyxWavetableDisplay> display;
};

TEST_F (RyxWavetableDisplayTest, FollowsTheTableMorphAndPhaseAndRebuildsOnlyOnChange)
{
    display->tick();
    EXPECT_TRUE (display->getOutline().isEmpty()) << "no table: nothing drawn";

    // 64 frames, frame f a sine of amplitude (f + 1) / 64.
    const auto table3D = RyxOscFiles::getFactoryWavesFolder().getChildFile ("Main Osc/3D/Grow.wav");
    ASSERT_TRUE (OscTableFiles::write (
        table3D, 64 * 2048, [] (int i) { return sineFrameValue (i, 2048, (float) (i / 2048 + 1) / 64.0f); }));
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, table3D));
    parameters().morph->setValueNotifyingHost (0.5f);
    parameters().phase->setValueNotifyingHost (0.25f);
    display->tick();
    EXPECT_EQ (display->getFrameIndex(), 32);
    EXPECT_NEAR (drawnTop(), 33.0f / 64.0f, 0.01f);
    EXPECT_FALSE (display->getOutline().isEmpty());
    // The phase does nothing on a 3D table: the sine's peak stays a quarter in.
    EXPECT_NEAR (display->getTop()[50], 33.0f / 64.0f, 0.01f);

    const auto updates = display->getNumUpdates();
    display->tick();
    EXPECT_EQ (display->getNumUpdates(), updates) << "nothing changed, nothing rebuilt";

    // Another table: the phase now rotates a quarter, the peak moves to the start.
    const auto sine = RyxOscFiles::getFactoryWavesFolder().getChildFile ("Main Osc/Analog/Sine.wav");
    ASSERT_TRUE (OscTableFiles::write (sine, 2048, [] (int i) { return sineFrameValue (i, 2048, 0.8f); }));
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, sine));
    display->tick();
    EXPECT_EQ (display->getFrameIndex(), 0);
    EXPECT_NEAR (display->getTop()[0], 0.8f, 0.02f);
    EXPECT_NEAR (display->getTop()[100], -0.8f, 0.05f) << "the trough, half a cycle on";

    // Width changes size the buffers anew; an oscillator without table clears the drawing.
    display->setSize (0, 61);
    display->tick();
    EXPECT_TRUE (display->getOutline().isEmpty());
    display->setSize (120, 61);
    processor->synth.loadWavetable (0, {});
    display->tick();
    EXPECT_TRUE (display->getOutline().isEmpty());
}

TEST_F (RyxWavetableDisplayTest, AHeldVoiceDrivesTheDrawingAndReleaseReturnsToTheParameters)
{
    const auto table = RyxOscFiles::getFactoryWavesFolder().getChildFile ("Main Osc/3D/Grow.wav");
    ASSERT_TRUE (OscTableFiles::write (
        table, 8 * 2048, [] (int i) { return sineFrameValue (i, 2048, (float) (i / 2048 + 1) / 8.0f); }));
    ASSERT_TRUE (OscTableFiles::loadWavetable (*processor, 0, table));

    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    auto render = [&] (const juce::MidiMessage& message) {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        buffer.clear();
        processor->processBlock (buffer, midi);
    };

    parameters().morph->setValueNotifyingHost (1.0f);
    render (juce::MidiMessage::noteOn (1, 60, 0.8f));
    for (int block = 0; block < 40; ++block) // past the parameter's smoothing
        render (juce::MidiMessage::controllerEvent (1, 1, 0));

    // The voice recorded morph 1; the parameter moves on without a block rendered.
    parameters().morph->setValueNotifyingHost (0.0f);
    display->tick();
    EXPECT_EQ (display->getFrameIndex(), 7) << "the sounding voice's morph";

    render (juce::MidiMessage::noteOff (1, 60));
    display->tick();
    EXPECT_EQ (display->getFrameIndex(), 0) << "the parameter's morph once the key is up";
    processor->releaseResources();
}
