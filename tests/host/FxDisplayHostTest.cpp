#include "EditorHostFixture.h"
#include "SkinClicker.h"

#include <cmath>

namespace
{
/** The effect display in the built bundle's editor, driven with the mouse through the X server. */
class FxDisplayHostTest : public EditorHostFixture
{
};

/** The same with a sound to hear what the display changes. */
class FxDisplaySoundHostTest : public EditorHostFixtureWithContent
{
protected:
    /** The current state with no send effects and every note starting alike. */
    std::unique_ptr<juce::XmlElement> repeatableState()
    {
        auto document = stateWithNotesAlike();
        document->getChildByName ("pluginParameters")->setAttribute ("sends", "0;0");
        return document;
    }

    /** The energy below about 200 Hz after the first 0.1 s: both channels through two one-pole
        low-passes at 200 Hz. */
    static double lowBandEnergy (const juce::AudioBuffer<float>& audio)
    {
        const double coefficient = std::exp (-2.0 * juce::MathConstants<double>::pi * 200.0 / sampleRate);
        double first = 0.0, second = 0.0, energy = 0.0;
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const double in = 0.5 * ((double) audio.getSample (0, i) + audio.getSample (1, i));
            first = in + coefficient * (first - in);
            second = first + coefficient * (second - first);
            if (i >= (int) (0.1 * sampleRate))
                energy += second * second;
        }
        return energy;
    }
};
} // namespace

TEST_F (FxDisplayHostTest, ClickingASendsLampSwitchesTheSendForTheHost)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    auto* active = parameterNamed ("Send Fx 1 Active");
    ASSERT_NE (active, nullptr);
    const bool before = active->getValue() > 0.5f;

    // A click the X server hands to a window of a test running alongside is lost, not delivered
    // late: click again then, a few times at most.
    const auto clickUntil = [&] (bool on) {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (!clicker.click ("send1OffOnLcdButton", "lcd"))
                return false;
            if (runMessageLoopUntil ([&] { return (active->getValue() > 0.5f) == on; }, 4000))
                return true;
        }
        return false;
    };
    EXPECT_TRUE (clickUntil (!before));
    EXPECT_TRUE (clickUntil (before));
}

namespace
{
/** The first element's value of that attribute anywhere in the state. */
juce::String stateAttribute (const juce::XmlElement& state, const juce::String& name)
{
    if (state.hasAttribute (name))
        return state.getStringAttribute (name);
    for (auto* child : state.getChildIterator())
        if (auto value = stateAttribute (*child, name); value.isNotEmpty())
            return value;
    return {};
}

} // namespace

TEST_F (FxDisplaySoundHostTest, DraggingTheFirstInsertTabBehindTheThirdReordersTheChain)
{
    // A chorus in the first slot and a hot tube drive in the third: the drive bends the chorus's
    // sum differently from the sum of a driven signal, so their order is heard.
    const auto before = repeatableState();
    auto* values = before->getChildByName ("pluginParameters");
    values->setAttribute ("inserts", "1;0;11;0;0");
    values->setAttribute ("InsertFx1Active", 1);
    values->setAttribute ("InsertFx3Active", 1);
    values->setAttribute ("InsertFx3InputGain", 12);
    const auto chord = heldChord();
    juce::AudioBuffer<float> beforeTheDrag;
    ASSERT_NO_FATAL_FAILURE (renderSettled (*before, chord, 0.5, beforeTheDrag));

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    const auto orderBefore = stateAttribute (*stateOf (*plugin), "insertsOrder");

    // Five tabs share the bar; their texts take the upper half, the switches the lower.
    const auto bar = clicker.skinBoundsOf ("fxsTabButtonBar", "insertsFxsTabbedComponent").toFloat();
    ASSERT_FALSE (bar.isEmpty());
    const float tabWidth = bar.getWidth() / 5.0f, textY = bar.getY() + bar.getHeight() / 4.0f;
    const auto from = clicker.toScreen ({bar.getX() + tabWidth * 0.5f, textY});
    const auto to = clicker.toScreen ({bar.getX() + tabWidth * 2.7f, textY});
    const auto reordered = [&] { return stateAttribute (*stateOf (*plugin), "insertsOrder") != orderBefore; };
    ASSERT_TRUE (clicker.dragUntil (from, to, reordered, 16)) << orderBefore;

    closeEditor();
    EXPECT_GT (rmsDifference (beforeTheDrag, renderFrom (*stateOf (*plugin), chord, 0.5)), 1.0e-2f);
}

TEST_F (FxDisplaySoundHostTest, DraggingTheLowBandsHandleUpRaisesItsGainForTheHostAndTheLowEnd)
{
    auto* eqActive = parameterNamed ("Eq Active");
    auto* gain = parameterNamed ("EQ Filter 1 Gain");
    ASSERT_NE (eqActive, nullptr);
    ASSERT_NE (gain, nullptr);
    eqActive->setValueNotifyingHost (1.0f);

    // A deep C: its fundamental at 33 Hz lies under band 1's shelf at 50 Hz, its octave in its reach.
    const auto before = repeatableState();
    const auto note = notesOn ({24});
    juce::AudioBuffer<float> beforeTheDrag;
    ASSERT_NO_FATAL_FAILURE (renderSettled (*before, note, 0.6, beforeTheDrag));
    const double lowBefore = lowBandEnergy (beforeTheDrag);
    ASSERT_GT (lowBefore, 1.0e-3);

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    // The "EQ" page tab: the third of six, its text in the lower half.
    const auto tabs = clicker.skinBoundsOf ("topTabbedButtonBar", "lcd").toFloat();
    clicker.click (clicker.toScreen ({tabs.getX() + tabs.getWidth() * 2.5f / 6.0f, tabs.getBottom() - 4.0f}));
    runMessageLoopFor (200);

    // Band 1 sits at 50 Hz and 0 dB on the graph, which takes the page's upper 0.71.
    const auto page = clicker.skinBoundsOf ("eqEditor").toFloat();
    ASSERT_FALSE (page.isEmpty());
    const float graphWidth = page.getWidth(), graphHeight = std::round (page.getHeight() * 0.71f);
    const float left = 18.0f, top = 21.0f, plotHeight = graphHeight - top - 10.0f;
    const juce::Point<float> handle (page.getX() + left +
                                         std::log (50.0f / 20.0f) / 7.005336f * (graphWidth - left),
                                     page.getY() + top + plotHeight / 2.0f);
    ASSERT_TRUE (clicker.dragUntil (clicker.toScreen (handle),
                                    clicker.toScreen (handle.translated (0.0f, -plotHeight)),
                                    [&] { return gain->getValue() > 0.9f; }))
        << gain->getValue();

    // The shelf raises up to 15 dB; the low band gains at least 6 dB.
    closeEditor();
    const double lowAfter = lowBandEnergy (renderFrom (*stateOf (*plugin), note, 0.6));
    EXPECT_GT (lowAfter, 4.0 * lowBefore) << lowBefore << " -> " << lowAfter;
}
