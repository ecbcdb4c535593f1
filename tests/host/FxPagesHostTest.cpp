// Effect pages in the built bundle's editor, driven with the mouse through the X server: what a
// musician does on a page reaches the host and the sound.

#include "EditorHostFixture.h"
#include "SkinClicker.h"

#include <cmath>

namespace
{
/** A host transport that stands at a fixed tempo. */
struct FixedTempo : juce::AudioPlayHead
{
    explicit FixedTempo (double beatsPerMinute) : bpm (beatsPerMinute) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature{});
        return info;
    }

    double bpm;
};

class FxPagesHostTest : public EditorHostFixtureWithContent
{
protected:
    /** The insert panels lie in the display's tabbed component. */
    static constexpr const char* insertPanel = "FxModuleComponent";
    static constexpr const char* insertPanelParent = "insertsFxsTabbedComponent";

    /** The state with one insert set to type (switched on, its controls at the unit's own
        defaults), the others empty, no send effects, and every note starting alike. */
    std::unique_ptr<juce::XmlElement> stateWithInsert (int insert, int type)
    {
        auto document = stateOf (*plugin);
        auto* values = document->getChildByName ("pluginParameters");
        juce::StringArray types{"0", "0", "0", "0", "0"};
        types.set (insert - 1, juce::String (type));
        values->setAttribute ("inserts", types.joinIntoString (";"));
        values->setAttribute ("sends", "0;0");
        const auto prefix = "InsertFx" + juce::String (insert);
        values->setAttribute (prefix + "Active", 1);
        for (int k = 1; k <= 8; ++k)
            values->removeAttribute (prefix + "Ctrl" + juce::String (k)); // back to the unit's default
        startNotesAlike (*values);
        return document;
    }

    /** Where a burst begins in the left channel within [from, to) seconds: the first sample at
        half the window's peak (a filter in a delay's loop moves the peak, not the onset). */
    static int onset (const juce::AudioBuffer<float>& audio, double from, double to)
    {
        const int start = (int) (from * sampleRate);
        const int end = juce::jmin ((int) (to * sampleRate), audio.getNumSamples());
        float peak = 0.0f;
        for (int i = start; i < end; ++i)
            peak = juce::jmax (peak, std::abs (audio.getSample (0, i)));
        for (int i = start; i < end; ++i)
            if (std::abs (audio.getSample (0, i)) >= 0.5f * peak)
                return i;
        return start;
    }
};
} // namespace

TEST_F (FxPagesHostTest, DraggingTheChorusDepthKnobMovesItsControlForTheHostAndChangesTheSound)
{
    const auto before = stateWithInsert (1, 1); // the chorus
    setState (*plugin, *before);
    auto* depth = parameterNamed ("Insert Fx 1 Ctrl 2");
    ASSERT_NE (depth, nullptr);
    const float startValue = depth->getValue();

    const auto chord = heldChord();
    juce::AudioBuffer<float> beforeTheDrag;
    ASSERT_NO_FATAL_FAILURE (renderSettled (*before, chord, 0.5, beforeTheDrag));

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    // The first insert's page shows when the editor opens; the knob turns with a vertical drag.
    const auto knob =
        clicker.pageBoundsOf ("Chorus", "sliderDepth", insertPanel, insertPanelParent).toFloat();
    ASSERT_FALSE (knob.isEmpty());
    const float rise = startValue < 0.5f ? -80.0f : 80.0f;
    const auto from = clicker.toScreen (knob.getCentre());
    const auto to = clicker.toScreen (knob.getCentre().translated (0.0f, rise));
    ASSERT_TRUE (clicker.dragUntil (
        from, to, [&] { return std::abs (depth->getValue() - startValue) > 0.1f; }, 16))
        << startValue << " -> " << depth->getValue();
    EXPECT_EQ (depth->getValue() > startValue, rise < 0.0f);

    closeEditor();
    const auto after = stateOf (*plugin);
    EXPECT_GT (rmsDifference (beforeTheDrag, renderFrom (*after, chord, 0.5)), 1.0e-4f);
}

TEST_F (FxPagesHostTest, ADivisionButtonOnTheFourthInsertsDelayPutsTheEchoesOfAClickAFivesixteenthApart)
{
    FixedTempo tempo (120.0);
    plugin->setPlayHead (&tempo);
    auto state = stateWithInsert (4, 4); // the delay
    // The sound as a click: a fast attack, full sustain and the shortest release.
    auto* values = state->getChildByName ("pluginParameters");
    for (const auto& [id, value] : {std::pair<const char*, double> ("AmpEnvAttack", 0.001),
                                    {"AmpEnvDecay", 60.0},
                                    {"AmpEnvSustain", 100.0},
                                    {"AmpEnvRelease", 0.02}})
        values->setAttribute (id, value);
    setState (*plugin, *state);
    auto* division = parameterNamed ("Insert Fx 4 Ctrl 2");
    auto* sync = parameterNamed ("Insert Fx 4 Ctrl 3");
    ASSERT_NE (division, nullptr);
    ASSERT_NE (sync, nullptr);
    const float divisionBefore = division->getValue();

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    // The fourth of the five insert tabs (text in the upper half), then the fifth division.
    const auto bar = clicker.skinBoundsOf ("fxsTabButtonBar", insertPanelParent).toFloat();
    ASSERT_FALSE (bar.isEmpty());
    const auto tab =
        clicker.toScreen ({bar.getX() + bar.getWidth() * 3.5f / 5.0f, bar.getY() + bar.getHeight() / 4.0f});
    const auto button = clicker.pageBoundsOf ("Delay", "syncButton5", insertPanel, insertPanelParent);
    ASSERT_FALSE (button.isEmpty());
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; ++attempt)
    {
        clicker.click (tab);
        runMessageLoopFor (200);
        clicker.click (clicker.toScreen (button.getCentre().toFloat()));
        chosen = runMessageLoopUntil (
            [&] { return division->getValue() != divisionBefore && sync->getValue() > 0.5f; }, 3000);
    }
    ASSERT_TRUE (chosen) << division->getValue() << " " << sync->getValue();
    closeEditor();

    // A click: the default sound's short attack and release around a 10 ms note.
    juce::MidiBuffer click;
    click.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    click.addEvent (juce::MidiMessage::noteOff (1, 60), (int) (sampleRate * 0.01));
    const auto audio = renderFrom (*stateOf (*plugin), click, 1.6);
    const int first = onset (audio, 0.0, 0.3);
    const int echo = onset (audio, 0.3, 0.95);
    const int second = onset (audio, 0.95, 1.6);
    const auto level = [&] (int from) { return audio.getMagnitude (0, from, (int) (sampleRate * 0.05)); };
    ASSERT_GT (level (first), 1.0e-4f);
    for (int e : {echo, second})
        ASSERT_GT (level (e), 0.1f * level (first)) << "an echo at " << e / sampleRate << " s";
    // 5/16 at 120 BPM: 625 ms; the neighbouring divisions lie 125 ms away.
    EXPECT_NEAR ((echo - first) / sampleRate, 0.625, 0.002);
    EXPECT_NEAR ((second - echo) / sampleRate, 0.625, 0.002);
    plugin->setPlayHead (nullptr);
}
