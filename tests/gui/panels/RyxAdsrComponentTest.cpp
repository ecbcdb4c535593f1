/*
 * Tests for the envelope panel: how its faders format times, which named controls it builds for
 * each envelope, how its columns are laid out, how the style menu and its arrows write the style
 * parameter, and that a click on a fader track leaves the value alone. Each test builds a fresh
 * panel from the fixture's processor through makePanel.
 */
#include "gui/panels/RyxAdsrComponent.h"
#include "../EditorFixture.h"
#include "../widgets/WidgetFixture.h"

class RyxAdsrComponentTest : public EditorFixture
{
protected:
    // The envelope index selects that envelope's parameter set from the processor; it is cast to
    // size_t for the container lookup.
    std::unique_ptr<RyxAdsrComponent> makePanel (const juce::String& name, int envelope)
    {
        return std::make_unique<RyxAdsrComponent> (name, processor.get(),
                                                   processor->envelopeParameters[(size_t) envelope]);
    }
};

TEST_F (RyxAdsrComponentTest, TimesReadInMillisecondsOrSeconds)
{
    auto panel = makePanel ("AmpEnv", RyxAudioProcessor::ampEnvelope);
    // clang-format off
    const struct { bool release; double seconds; const char* text; } cases[] = {
        { false, 0.0005, "0.5000 ms" }, { false, 0.001, "1 ms" },      { false, 0.0025, "2 ms" },
        { false, 0.25,   "250 ms" },    { false, 12.0,  "12000 ms" },  { false, 0.0,    "0.0000 ms" },
        { true,  0.02,   "20.00 ms" },  { true,  0.1,   "100.00 ms" }, { true,  0.1001, "0.10 sec" },
        { true,  1.5,    "1.50 sec" },  { true,  60.0,  "60.00 sec" },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Attack and release format differently. Attack rounds to whole milliseconds from 1 ms up
        // (0.0025 s reads "2 ms") and shows four decimals below that. Release keeps two decimals
        // and switches to seconds above 100 ms, so 0.1 s reads "100.00 ms" but 0.1001 s reads
        // "0.10 sec".
        auto& fader = c.release ? *panel->releaseFader : *panel->attackFader;
        EXPECT_EQ (fader.getTextFromValue (c.seconds), c.text) << c.seconds;
    }
    // Decay uses the whole-millisecond format: 59.9994 s is 59999.4 ms and reads "59999 ms".
    EXPECT_EQ (panel->decayFader->getTextFromValue (59.9994), "59999 ms");
}

TEST_F (RyxAdsrComponentTest, BuildsNamedControlsAndEqualColumns)
{
    // clang-format off
    const struct { const char* name; int envelope; int columns, width; } cases[] = {
        { "AmpEnv", RyxAudioProcessor::ampEnvelope,      6, 15 },
        { "FiltEnv", RyxAudioProcessor::filterEnvelope,  6, 15 },
        { "ModEnv", RyxAudioProcessor::firstModEnvelope, 7, 13 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto panel = makePanel (c.name, c.envelope);
        // Only the mod envelope gets an amount knob, and that knob is its seventh column.
        EXPECT_EQ (panel->amountKnob != nullptr, c.columns == 7);
        for (const auto* suffix : {"TypeComboBox", "TypeComboBoxArrows", "AttackFader", "DecayFader",
                                   "SustainFader", "ReleaseFader", "CurveKnob", "VeloKnob"})
            EXPECT_NE (find (*panel, c.name + juce::String (suffix)), nullptr) << suffix;

        auto& box = *panel->typeBox->getComboBox();
        ASSERT_EQ (box.getNumItems(), 4);
        EXPECT_EQ (box.getItemText (3), "RYX 1  ANALOG");

        // A 4 px margin leaves 92 x 42 of the 100 x 50 panel. Six columns get 15 px each (92 / 6
        // rounded down) and seven get 13 px each, so column i starts at 4 + i * width and the
        // spare pixels stay on the right.
        panel->setSize (100, 50);
        const auto sliders = panel->getSliders();
        ASSERT_EQ (sliders.size(), c.columns);
        for (int i = 0; i < c.columns; ++i)
            EXPECT_EQ (sliders[i]->getBounds(), juce::Rectangle<int> (4 + i * c.width, 4, c.width, 42)) << i;
        EXPECT_EQ (panel->curveKnob->getInterval(), 0.01);
    }
}

TEST_F (RyxAdsrComponentTest, TheStyleMenuAndItsArrowsSetTheStyle)
{
    auto panel = makePanel ("AmpEnv", RyxAudioProcessor::ampEnvelope);
    auto* style = processor->envelopeParameters[RyxAudioProcessor::ampEnvelope].style;
    auto& box = *panel->typeBox->getComboBox();

    // A synchronous selection writes the parameter at once; convertFrom0to1 turns the normalised
    // value back into choice index 2.
    box.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (juce::roundToInt (style->convertFrom0to1 (style->getValue())), 2);

    box.setSelectedItemIndex (3, juce::sendNotificationSync);
    // From the last item, at index 3, the right arrow wraps to index 0. The change arrives through
    // the message loop, so the test waits for it.
    panel->typeArrows->rightArrow.triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return style->getValue() == 0.0f; })) << "wraps to the first";
}

TEST_F (RyxAdsrComponentTest, AClickOnAFaderTrackDoesNotMoveTheValue)
{
    auto panel = makePanel ("AmpEnv", RyxAudioProcessor::ampEnvelope);
    auto& fader = *panel->sustainFader;
    // The track is 100 px tall with the value at 80, so a click at y = 95 lands well away from the
    // thumb, and the value must not jump there.
    fader.setBounds (0, 0, 20, 100);
    fader.setValue (80.0, juce::dontSendNotification);
    const auto before = fader.getValue();

    const auto at = juce::Point<float> (10.0f, 95.0f);
    fader.mouseDown (mouseEventAt (fader, at));
    fader.mouseUp (mouseEventAt (fader, at));
    EXPECT_EQ (fader.getValue(), before);
}
