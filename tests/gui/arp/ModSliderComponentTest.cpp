/*
 * Tests ModSliderComponent, a row of 64 step sliders that shows one bar of 16. It writes dragged
 * values into its modulation lane's ValueTree and shows a bubble with the value while dragging. It
 * also follows lane changes made elsewhere. The StepRow fixture lays the row out 320 pixels wide
 * on bar 2, and stored reads a step back with -1 meaning the property is absent.
 */
#include "gui/arp/ModSliderComponent.h"
#include "gui/arp/ArpPageFixture.h"

using namespace ArpPage;

namespace
{
struct StepRow : ::testing::Test
{
    StepRow()
    {
        row.setBounds (0, 0, 320, 100); // column pitch (320 + 1) / 16
        // Bar 2 shows steps 32 to 47.
        row.setCurrentBar (2);
    }

    double stored (int step) const { return lane.getProperty ("step" + juce::String (step), -1.0); }

    /** A drag event at p that began elsewhere. */
    void dragTo (juce::Point<int> p) { row.mouseDrag (mouseAt (row, p, {-50, -50})); }

    Sequencer s;
    juce::ValueTree lane = s.arp.modulationDataTree.getChild (0);
    ModSliderComponent row{"modSliders1", s.arp, 0};
};
} // namespace

TEST_F (StepRow, ShowsTheBarsStepsAndEditsTheStepUnderThePointer)
{
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ (row.sliders[k]->isVisible(), k >= 32 && k < 48) << k;
    EXPECT_EQ (row.sliders[0]->getName(), "modSlider1");

    // clang-format off
    struct Case { juce::Point<int> at; int step; double value; };
    // Height maps to value from 1 at the top to 0 at the bottom, so y 50 gives 0.5 and y 75 gives
    // 0.25. Points beyond the row clamp to the value range and to columns 0 to 15, offset by the
    // bar's 32.
    const Case cases[] = {
        { { 30, -40 },  33, 1.0 },   // above the row: 1
        { { 30, 140 },  33, 0.0 },   // below: 0
        { { -20, 50 },  32, 0.5 },   // left of the row: column 0
        { { 400, 75 },  47, 0.25 },  // right of it: column 15
    };
    // clang-format on
    for (const auto& c : cases)
    {
        dragTo (c.at);
        EXPECT_DOUBLE_EQ (stored (c.step), c.value) << c.step;
        EXPECT_TRUE (row.bubble->isVisible());
    }
    // The bubble shows the last drag's 0.25 as a percentage.
    EXPECT_EQ (row.bubbleText, "25.00 %");
    row.mouseUp (mouseAt (row, {400, 75}));
    EXPECT_FALSE (row.bubble->isVisible());

    // A press and release without movement changes nothing.
    const auto before = lane.createCopy();
    // A press and release at the same point writes nothing to the lane.
    row.mouseDown (mouseAt (row, {100, 10}));
    row.mouseUp (mouseAt (row, {100, 10}));
    EXPECT_TRUE (lane.isEquivalentTo (before));
}

TEST_F (StepRow, ShowsVelocitiesAndFollowsTheRowFromElsewhere)
{
    ModSliderComponent velocities ("velocitySliders", s.arp, 2);
    velocities.displayAsPercent = false;
    // With displayAsPercent off the value is shown as a plain number instead of a percentage.
    EXPECT_EQ (velocities.valueText (0.5f), "64");
    EXPECT_EQ (row.valueText (0.5f), "50.00 %");

    // A preset load writes the row: the bar moves without any input.
    lane.setProperty ("step40", 0.75, nullptr);
    // The slider picks up the lane change asynchronously, so the message loop runs until it does.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return row.sliders[40]->getValue() == 0.75; }));
}

TEST_F (StepRow, IgnoresDragsBeforeABarIsChosen)
{
    // No setCurrentBar call is made, so this row has no bar and must ignore the drag.
    ModSliderComponent fresh ("modSliders2", s.arp, 1);
    fresh.setBounds (0, 0, 320, 100);
    const auto before = s.arp.modulationDataTree.getChild (1).createCopy();
    fresh.mouseDrag (mouseAt (fresh, {10, 10}, {0, 0}));
    EXPECT_TRUE (s.arp.modulationDataTree.getChild (1).isEquivalentTo (before));
    EXPECT_FALSE (fresh.bubble->isVisible());
}

TEST_F (StepRow, DrawsBarsFromTheBottomInTheSkinsColour)
{
    row.laf.blockTransparency = 1.0f;
    row.laf.setColour (ModSliderComponent::ModSliderLAF::barColourId, juce::Colours::red);
    row.sliders[32]->setValue (0.5, juce::dontSendNotification);
    // Snapshots only slider 32's area; at value 0.5 its lower half should be in the bar colour.
    auto image = row.createComponentSnapshot (row.sliders[32]->getBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (5, 90).getRed(), 255); // lower half filled
    EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0); // upper half empty
}
