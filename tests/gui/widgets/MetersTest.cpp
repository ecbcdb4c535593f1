/*
 * Tests PeakMeterComponent and PopupBubbleComponent. On each timer tick the meter reads level and
 * maxSinceRead from its PeakMeterDSP, converts to dB, and repaints only when the change is large
 * enough. It draws through VireloLookAndFeel::drawPeakMeter as a row of bars. The bubble's size
 * follows its text and font, but only while it is visible.
 */
#include "gui/widgets/PeakMeterComponent.h"
#include "gui/widgets/PopupBubbleComponent.h"
#include "gui/widgets/VireloLookAndFeel.h"
#include "support/ComponentSnapshot.h"

#include <gtest/gtest.h>

namespace
{
/** Counts the lit and dim one-pixel bars of a horizontal meter image along its first row. */
void countBars (const juce::Image& image, juce::Colour lit, int& litBars, int& dimBars)
{
    // Only row 0 is read. A pixel exactly in the lit colour counts as lit, and any other fully
    // opaque pixel counts as dim. Transparent gaps between bars count as neither.
    litBars = dimBars = 0;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        const auto c = image.getPixelAt (x, 0);
        litBars += c == lit ? 1 : 0;
        dimBars += (c.getAlpha() == 0xff && c != lit) ? 1 : 0;
    }
}
} // namespace

TEST (PeakMeterComponent, BarsOfAHorizontalMeter)
{
    VireloLookAndFeel look;
    PeakMeterDSP source;
    PeakMeterComponent meter (source);
    meter.setLookAndFeel (&look);
    const auto lit = look.findColour (PeakMeterComponent::meterColourId);
    // clang-format off
    struct Case { int width; float levelDb; int lit; int dim; };
    // The scale runs from -60 dB to +10 dB. For -25 dB, p = (-25 + 60) / 70 = 0.5. The cases
    // expect 5 bars at width 9 and 10 at width 20, one bar per two pixels rounded up.
    const Case cases[] = {
        {9,  10.0f,  5, 0},   // +10 dB fills the scale
        {9, -60.0f,  0, 5},   // at the floor only dim bars
        {9, -25.0f,  2, 3},   // p = 0.5: round (0.5 x 5) = 2 (halves to even)
        {20, 10.0f, 10, 0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        meter.setSize (c.width, 4);
        juce::Image image (juce::Image::ARGB, c.width, 4, true);
        juce::Graphics g (image);
        // Draws straight into an image, so no window or paint pass is needed to count the bars.
        look.drawPeakMeter (g, meter, 0.0f, c.levelDb);
        int litBars, dimBars;
        countBars (image, lit, litBars, dimBars);
        EXPECT_EQ (litBars, c.lit) << c.width << " " << c.levelDb;
        EXPECT_EQ (dimBars, c.dim) << c.width << " " << c.levelDb;
    }
    meter.setLookAndFeel (nullptr);
}

TEST (PeakMeterComponent, TakesOverOnlyChangesAboveTheThresholdAndPeaksOnce)
{
    PeakMeterDSP source;
    PeakMeterComponent meter (source);
    source.level.store (0.5f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.5f);
    // 20 × log10 (0.5) ≈ -6.0206 dB.
    EXPECT_NEAR (meter.levelDb, -6.0206f, 1.0e-3f);

    // A change of 0.0005 is ignored and one of 0.0015 is taken, so the threshold lies between
    // them.
    source.level.store (0.5005f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.5f); // no repaint either
    source.level.store (0.5015f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.5015f);

    // A peak the follower already released is shown once, and cleared by that read.
    source.level.store (0.0f);
    // maxSinceRead is above the current level, so it is shown for this tick, and the read resets
    // it to zero.
    source.maxSinceRead.store (0.9f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.9f);
    EXPECT_FLOAT_EQ (source.maxSinceRead.load(), 0.0f);
    meter.timerCallback();
    // With both values at zero the level shows the -60 dB floor rather than minus infinity.
    EXPECT_FLOAT_EQ (meter.level, 0.0f);
    EXPECT_FLOAT_EQ (meter.levelDb, -60.0f);

    // 20 × log10 (0.0005) ≈ -66 dB, below the floor, so it is clamped to -60.
    source.level.store (0.0005f); // about -66 dB: the floor
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.levelDb, -60.0f);
}

TEST (PeakMeterComponent, PollsOnlyWhileItselfVisibleAndOpaqueByBackground)
{
    PeakMeterDSP source;
    juce::Component panel;
    PeakMeterComponent meter (source);
    panel.addAndMakeVisible (meter);
    panel.setVisible (false);

    // The timer follows the meter's own visible flag, not whether it is actually showing on
    // screen.
    meter.componentVisibilityChanged();
    EXPECT_TRUE (meter.isTimerRunning()); // a hidden panel does not stop it
    meter.setVisible (false);
    meter.componentVisibilityChanged();
    EXPECT_FALSE (meter.isTimerRunning());

    // The meter is opaque only once an opaque background colour is set.
    EXPECT_FALSE (meter.isOpaque());
    meter.setColour (PeakMeterComponent::backgroundColourId, juce::Colour (0xff000000));
    EXPECT_TRUE (meter.isOpaque());

    // Under a look without the meter interface it draws nothing.
    juce::LookAndFeel_V4 plain;
    // A plain LookAndFeel_V4 has no meter drawing, so the render stays fully transparent.
    meter.setLookAndFeel (&plain);
    meter.setSize (10, 10);
    meter.setVisible (true);
    auto image = ComponentSnapshot::render (meter);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    meter.setLookAndFeel (nullptr);
}

TEST (PopupBubbleComponent, SizedByItsTextOnlyWhileShown)
{
    juce::Component owner;
    PopupBubbleComponent bubble (owner);
    int w = -1, h = -1;
    // A hidden bubble reports zero size whatever its text.
    bubble.getContentSize (w, h);
    EXPECT_EQ (w, 0);
    EXPECT_EQ (h, 0);

    bubble.font = juce::Font (10.0f);
    bubble.setVisible (true);
    bubble.getContentSize (w, h);
    // With empty text the width is just the 18-pixel margin. The next check adds the text width,
    // rounded up, to that same margin.
    EXPECT_EQ (w, 18);
    EXPECT_EQ (h, 16);
    bubble.text = "12.5 %";
    bubble.getContentSize (w, h);
    EXPECT_EQ (w, (int) std::ceil (bubble.font.getStringWidthFloat ("12.5 %")) + 18);
    // The bubble is kept above other windows.
    EXPECT_TRUE (bubble.isAlwaysOnTop());
}
