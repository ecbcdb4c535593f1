#include "EditorHostFixture.h"
#include "SkinClicker.h"

#include <cmath>

namespace
{
/** The wavetable oscillator panel of the built bundle's editor, turned with the mouse through the
    X server and heard through the host's render. */
class OscillatorPanelsHostTest : public EditorHostFixtureWithContent
{
protected:
    static constexpr int playedNote = 48, noteLength = 24000, window = 8192;

    void set (const juce::String& name, float normalised)
    {
        auto* p = parameterNamed (name);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (normalised);
    }

    /** The first channel's level at a frequency over the held part of a note (Goertzel, Hann). */
    double levelOfANoteAt (double frequency)
    {
        juce::MidiBuffer events;
        events.addEvent (juce::MidiMessage::noteOn (1, playedNote, 0.9f), 0);
        events.addEvent (juce::MidiMessage::noteOff (1, playedNote), noteLength - 1);
        const auto audio = HostedPlugin::render (*plugin, events, noteLength, blockSize);
        HostedPlugin::render (*plugin, {}, (int) sampleRate * 2, blockSize); // the tail dies away

        const int start = noteLength - window - blockSize;
        const double w = juce::MathConstants<double>::twoPi * frequency / sampleRate;
        const double coefficient = 2.0 * std::cos (w);
        double s1 = 0.0, s2 = 0.0;
        const auto* x = audio.getReadPointer (0, start);
        for (int i = 0; i < window; ++i)
        {
            const double hann = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / window);
            const double s0 = x[i] * hann + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return std::sqrt (juce::jmax (0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / window;
    }

    static double frequencyOf (int note) { return juce::MidiMessage::getMidiNoteInHertz (note); }
};
} // namespace

TEST_F (OscillatorPanelsHostTest, DraggingTheSemitoneKnobUpSevenPlaysTheNoteAFifthHigher)
{
    // Oscillator 1 alone, without its sub: a fundamental at the played note and its harmonics,
    // none of which lies a fifth above it.
    set ("Osc 1 Solo", 1.0f);
    set ("Osc 1 Sub", 0.0f);
    auto* semi = parameterNamed ("Osc 1 Semi");
    ASSERT_NE (semi, nullptr);
    ASSERT_EQ (semi->getCurrentValueAsText().trim(), "0");
    const double rootBefore = levelOfANoteAt (frequencyOf (playedNote));
    const double fifthBefore = levelOfANoteAt (frequencyOf (playedNote + 7));
    ASSERT_GT (rootBefore, 1.0e-4) << "the note sounds";
    EXPECT_GT (rootBefore, 10.0 * fifthBefore);

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());
    const auto knob = clicker.screenBoundsOf ("semiKnob", "RyxWavetableOscComponent");
    ASSERT_FALSE (knob.isEmpty());

    // Seven semitones are the knob's top: a drag well past it ends there. A drag the X server
    // hands to a window of a test running alongside is lost: drag again then, a few times at most.
    const auto centre = knob.getCentre();
    bool rose = false;
    for (int attempt = 0; attempt < 3 && !rose; ++attempt)
    {
        clicker.drag (centre, centre.translated (0, -300));
        rose = runMessageLoopUntil ([&] { return semi->getValue() > 0.999f; }, 4000);
    }
    ASSERT_TRUE (rose) << "the host sees the knob at its top: " << semi->getValue();
    EXPECT_EQ (semi->getCurrentValueAsText().trim(), "7");
    closeEditor();

    const double rootAfter = levelOfANoteAt (frequencyOf (playedNote));
    const double fifthAfter = levelOfANoteAt (frequencyOf (playedNote + 7));
    EXPECT_GT (fifthAfter, 10.0 * rootAfter) << "the fundamental moved up a fifth";
    EXPECT_GT (fifthAfter, 0.3 * rootBefore) << "at a like level";
}
