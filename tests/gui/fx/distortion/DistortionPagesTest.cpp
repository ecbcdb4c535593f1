/*
 * Checks slider details on the distortion and multiband pages: step sizes of choice knobs, the
 * mirrored travel of one knob, value texts taken from the unit's parameters, and the names a
 * DistortionEditor gives its background and meter for each model. Most pages come from the
 * fixture's pageFor. One test builds a DistortionWrapper and DistortionEditor directly with a
 * model number, so models can be checked without a slot type.
 */
#include "../FxPageFixture.h"
#include "fx/distortion/MultibandDynamics.h"
#include "gui/fx/distortion/DistortionEditor.h"
#include "gui/fx/distortion/MultibandDynamicsEditor.h"
#include "gui/widgets/FxSlider.h"

using DistortionPagesTest = FxPageFixture;

// A knob with n choices snaps at 1 / (n - 1) of its 0..1 range, so 15 choices give 1/14 and 3
// choices give 1/2. An interval of 0 means the knob moves freely.
TEST_F (DistortionPagesTest, ChoiceKnobsSnapToTheModelsChoices)
{
    // clang-format off
    const struct { int type; const char* knob; double interval; } cases[] = {
        { 10, "sliderParameter1", 1.0 / 14.0 }, // the bit crusher's 15 resolutions
        { 11, "sliderParameter3", 1.0 / 2.0 },  // the tube's 3 choices
        { 10, "sliderGain",       0.0 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        auto page = pageFor (c.type);
        auto* knob = child<juce::Slider> (*page, c.knob);
        ASSERT_NE (knob, nullptr) << c.knob;
        EXPECT_NEAR (knob->getInterval(), c.interval, 1e-7) << c.type << " " << c.knob;
    }
}

TEST_F (DistortionPagesTest, TheBitCrushersResolutionKnobRunsBackwards)
{
    // show puts the page on the desktop, which the knob needs in order to follow its control
    // through polling.
    auto page = pageFor (10);
    show (*page);
    auto* knob = child<juce::Slider> (*page, "sliderParameter1");
    // Towards the end of its travel the control falls.
    knob->setValue (knob->proportionOfLengthToValue (0.95), juce::sendNotificationSync);
    EXPECT_NEAR (controls().ctrl[3]->getValue(), 1.0f / 14.0f, 1e-5);
    EXPECT_NEAR (knob->valueToProportionOfLength (knob->getValue()), 1.0 - 1.0 / 14.0, 1e-5);

    // An outside change moves it to the mirrored place within a poll.
    controls().ctrl[3]->setValueNotifyingHost (10.0f / 14.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return std::abs (knob->getValue() - 10.0 / 14.0) < 1e-5; }));
    EXPECT_NEAR (knob->valueToProportionOfLength (knob->getValue()), 4.0 / 14.0, 1e-5);
    // Following the control must not write it back, so it still reads exactly 10/14.
    EXPECT_NEAR (controls().ctrl[3]->getValue(), 10.0f / 14.0f, 1e-6); // following writes nothing
}

TEST_F (DistortionPagesTest, KnobTextsComeFromTheModel)
{
    // The strings at 0.5 come from the unit's own parameter formatting, so they pin the ranges of
    // model 7.
    auto page = pageFor (7);
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        { "sliderFeedback", "50.00 %" }, // value 0.5
        { "sliderGain",     "20.0 dB" }, // the drive the unit applies at 0.5
    };
    // clang-format on
    for (auto [name, text] : cases)
        EXPECT_EQ (child<juce::Slider> (*page, name)->getTextFromValue (0.5), text) << name;
    // Only the unit suffix is checked here, not the number.
    EXPECT_TRUE (child<juce::Slider> (*page, "sliderResonance")->getTextFromValue (0.5).endsWith ("Hz"));
}

// For models 9 and 10, the knobs give text at 0.5; model 11 has no background name and its knobs
// give empty text. Only model 9 names its meter.
TEST_F (DistortionPagesTest, OnlyTheCompressorModelNamesItsMeterAndAUnitWithoutModelStaysBlank)
{
    slot().setFxType (FxTypes::none);
    // clang-format off
    const struct { int model; const char* background; const char* meter; } cases[] = {
        { 9,  "backgroundCompressor", "vumeterComp" },
        { 10, "backgroundLimiter",    "" },
        { 11, "",                     "" },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        DistortionWrapper unit (controls(), c.model, slot().convolutionQueue);
        DistortionEditor page (unit);
        EXPECT_EQ (page.background.getName(), c.background);
        EXPECT_EQ (page.vuMeter->getName(), c.meter);
        // The cabinet button stays unnamed for every model checked.
        EXPECT_EQ (page.cabinetButton->getName(), "");
        for (auto* knob : page.knobs)
            EXPECT_EQ (knob->getTextFromValue (0.5).isEmpty(), c.model == 11) << c.model;
    }
}

// On the multiband compressor page, each band's threshold slider is a vertical fader with
// threshold and imageTag properties, and its gain slider lacks the threshold property. Band 2's
// text at 0.5 must match the unit's threshold parameter, which maps 0.5 to −20.
TEST_F (DistortionPagesTest, MultibandFadersAndPopups)
{
    auto page = pageFor (FxTypes::multiComp);
    for (int n = 1; n <= 3; ++n)
    {
        auto* threshold = child<juce::Slider> (*page, "thresholdSlider" + juce::String (n));
        ASSERT_NE (threshold, nullptr);
        EXPECT_TRUE ((bool) threshold->getProperties()["threshold"]);
        EXPECT_EQ (threshold->getProperties()["imageTag"].toString(), "image");
        EXPECT_EQ (threshold->getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_FALSE (child<juce::Slider> (*page, "gainSlider" + juce::String (n))
                          ->getProperties()
                          .contains ("threshold"));
    }
    // The reference dynamic_cast throws std::bad_cast if the unit is not a MultibandDynamics,
    // which fails the test.
    auto& unit = dynamic_cast<MultibandDynamics&> (*slot().unit);
    const auto text = child<juce::Slider> (*page, "thresholdSlider2")->getTextFromValue (0.5);
    // thresholdSlider2 pairs with thresholdParameters[1], because slider names count from 1 and
    // the array from 0.
    EXPECT_EQ (text, unit.thresholdParameters[1]->getText (0.5f, 0));
    EXPECT_NEAR (unit.thresholdParameters[1]->convertFrom0to1 (0.5f), -20.0f, 1e-4);
    EXPECT_TRUE (text.startsWith ("-20")) << text;
}
