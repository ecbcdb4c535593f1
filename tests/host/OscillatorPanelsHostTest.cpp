#include "EditorHostFixture.h"
#include "SkinClicker.h"

namespace
{
/** The wavetable oscillator panel of the built bundle's editor, turned with the mouse through the
    X server and heard through the host's render. */
class OscillatorPanelsHostTest : public EditorHostFixtureWithContent
{
protected:
    static constexpr int playedNote = 48, window = 8192;
    static constexpr double noteSeconds = 0.5;

    /** The first channel's level at a frequency over the last window of the note. */
    static double levelAt (const juce::AudioBuffer<float>& note, double frequency)
    {
        return HostFixture::levelAt (note, frequency, note.getNumSamples() - window, window);
    }
};
} // namespace

TEST_F (OscillatorPanelsHostTest, DraggingTheSemitoneKnobUpSevenPlaysTheNoteAFifthHigher)
{
    // Oscillator 1 alone: a fundamental at the played note and its harmonics, none of which lies
    // a fifth above it.
    const auto before = oscillatorOneAlone();
    ASSERT_NE (before, nullptr);
    setState (*plugin, *before);
    auto* semi = parameterNamed ("Osc 1 Semi");
    ASSERT_NE (semi, nullptr);
    ASSERT_EQ (semi->getCurrentValueAsText().trim(), "0");
    const auto note = notesOn ({playedNote});
    juce::AudioBuffer<float> beforeTheDrag;
    ASSERT_NO_FATAL_FAILURE (renderSettled (*before, note, noteSeconds, beforeTheDrag));
    const double rootBefore = levelAt (beforeTheDrag, frequencyOf (playedNote));
    const double fifthBefore = levelAt (beforeTheDrag, frequencyOf (playedNote + 7));
    ASSERT_GT (rootBefore, 1.0e-4) << "the note sounds";
    EXPECT_GT (rootBefore, 10.0 * fifthBefore);

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());
    const auto knob = clicker.screenBoundsOf ("semiKnob", "RyxWavetableOscComponent");
    ASSERT_FALSE (knob.isEmpty());

    // Seven semitones are the knob's top: a drag well past it ends there.
    const auto centre = knob.getCentre();
    ASSERT_TRUE (
        clicker.dragUntil (centre, centre.translated (0, -300), [&] { return semi->getValue() > 0.999f; }))
        << "the host sees the knob at its top: " << semi->getValue();
    EXPECT_EQ (semi->getCurrentValueAsText().trim(), "7");
    closeEditor();

    const auto afterTheDrag = renderFrom (*stateOf (*plugin), note, noteSeconds);
    const double rootAfter = levelAt (afterTheDrag, frequencyOf (playedNote));
    const double fifthAfter = levelAt (afterTheDrag, frequencyOf (playedNote + 7));
    EXPECT_GT (fifthAfter, 10.0 * rootAfter) << "the fundamental moved up a fifth";
    EXPECT_GT (fifthAfter, 0.3 * rootBefore) << "at a like level";
}
