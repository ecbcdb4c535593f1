/*
 * Checks the phaser page's stepped knobs and its swap between the rate and sync knobs, which
 * ctrl[6] drives both at creation and under automation. It also checks that the chorus minimum
 * delay knob converts typed text through the unit's own parameter. Knob values stay in 0..1, and
 * conversion to real units always goes through the unit's parameter objects.
 */
#include "../FxPageFixture.h"
#include "fx/modulation/ChorusFxModule.h"
#include "fx/modulation/PhaserFxModule.h"
#include "gui/widgets/FxSlider.h"

using ModulationPagesTest = FxPageFixture;

// 17 and 19 positions give steps of 1/16 and 1/18, compared as computed in float. A value 0.4 of a
// step in from either end must snap back to that end; for example, 0.4 / 16 = 0.025 snaps to 0.
TEST_F (ModulationPagesTest, PhaserKnobsSnapToEveryValueOfTheirParameters)
{
    auto page = pageFor (FxTypes::phaser);
    // Stage counts 2 .. 18 and the sync values running down from 18 to 0.
    for (auto [name, positions] : {std::pair<const char*, int> ("sliderPoles", 17), {"sliderSync", 19}})
    {
        auto* knob = child<FxSlider> (*page, name);
        ASSERT_NE (knob, nullptr);
        EXPECT_DOUBLE_EQ (knob->getInterval(), (double) (1.0f / (float) (positions - 1))) << name;
        // A drag between two positions lands on one of them.
        knob->setValue (0.4 / (positions - 1), juce::sendNotificationSync);
        EXPECT_NEAR (knob->getValue(), 0.0, 1e-9) << name;
        knob->setValue (1.0 - 0.4 / (positions - 1), juce::sendNotificationSync);
        EXPECT_NEAR (knob->getValue(), 1.0, 1e-6) << name;
    }
}

// ctrl[6] above 0.5 shows sync and hides rate, and exactly 0.5 counts as off. A fresh page per
// case shows that the constructor already sets visibility.
TEST_F (ModulationPagesTest, PhaserShowsTheSyncKnobOnlyAboveOneHalf)
{
    // clang-format off
    const std::pair<float, bool> cases[] = { { 0.75f, true }, { 0.5f, false }, { 0.0f, false }, { 1.0f, true } };
    // clang-format on
    for (auto [ctrl7, sync] : cases)
    {
        slot().setFxType (FxTypes::phaser);
        controls().ctrl[6]->setValue (ctrl7);
        auto page = createFxPage (*slot().unit, FxTypes::phaser);
        // From the first frame, before any timer tick.
        EXPECT_EQ (child<FxSlider> (*page, "sliderSync")->isVisible(), sync) << ctrl7;
        EXPECT_EQ (child<FxSlider> (*page, "sliderRate")->isVisible(), !sync) << ctrl7;
    }
}

// Automation through setValueNotifyingHost must swap the two knobs in both directions within a
// poll.
TEST_F (ModulationPagesTest, PhaserSwapsTheKnobsWhenSyncIsAutomated)
{
    auto page = pageFor (FxTypes::phaser);
    auto* sync = child<FxSlider> (*page, "sliderSync");
    auto* rate = child<FxSlider> (*page, "sliderRate");
    ASSERT_FALSE (sync->isVisible());

    controls().ctrl[6]->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return sync->isVisible(); }));
    EXPECT_FALSE (rate->isVisible());

    controls().ctrl[6]->setValueNotifyingHost (0.5f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return rate->isVisible(); }));
    EXPECT_FALSE (sync->isVisible());
}

// The text 5 is parsed through minDelayParam. The control must hold convertTo0to1 (5), the text
// read back must start with 5, and the suffix must equal the parameter's label.
TEST_F (ModulationPagesTest, ChorusTypedDelayGoesThroughTheUnitsParameter)
{
    auto page = pageFor (FxTypes::chorus);
    auto& chorus = dynamic_cast<ChorusFxModule&> (*slot().unit);
    auto* knob = child<FxSlider> (*page, "sliderMinDelay");
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->displayParameter, chorus.minDelayParam);

    knob->setValue (knob->getValueFromText ("5"), juce::sendNotificationSync);
    EXPECT_NEAR (controls().ctrl[2]->getValue(), chorus.minDelayParam->convertTo0to1 (5.0f), 1e-6);
    const auto text = knob->getTextFromValue (knob->getValue());
    EXPECT_TRUE (text.startsWith ("5")) << text;
    EXPECT_EQ (knob->getTextValueSuffix(), chorus.minDelayParam->getLabel());
}
