#include "gui/fx/dynamics/GainReductionBar.h"
#include "gui/fx/distortion/RyxGainRedictonMeter.h"
#include "gui/fx/dynamics/CompFxModuleEditor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
/** A bar over a gain the test sets, that counts its paints. */
struct CountingBar : GainReductionBar
{
    CountingBar (juce::Colour c, bool clamped) : GainReductionBar ([this] { return gain; }, c, clamped) {}
    void paint (juce::Graphics& g) override
    {
        ++paints;
        GainReductionBar::paint (g);
    }
    float gain = 1.0f;
    int paints = 0;
};

/** The bar's rows drawn into a 10 x 100 image: how many rows from the top carry its colour. */
int filledRows (GainReductionBar& bar)
{
    bar.setBounds (0, 0, 10, 100);
    juce::Image image (juce::Image::ARGB, 10, 100, true);
    juce::Graphics g (image);
    bar.paintEntireComponent (g, false);
    int rows = 0;
    while (rows < 100 && image.getPixelAt (5, rows) == bar.colour)
        ++rows;
    EXPECT_TRUE (rows == 100 || image.getPixelAt (5, rows).getAlpha() == 0) << "below the bar stays clear";
    return rows;
}
} // namespace

TEST (GainReductionBar, FractionsAndHeightsOfTheThreeBars)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const auto compressor = juce::Colour (GainReductionBar::singleBandColour);
    const auto multiband = juce::Colour (RyxGainRedictonMeter::barColour);
    struct Case
    {
        float gain;
        bool clamp;
        float fraction;
        int rows;
    };
    // clang-format off
    const Case cases[] = {
        // compressor and limiter: unclamped, 2.5 for what has no logarithm
        { 1.0f,   false, 0.0f,    0 },   { 0.5f,   false, 0.1505f, 15 },  { 0.1f, false, 0.5f, 50 },
        { 0.01f,  false, 1.0f,  100 },   { 0.001f, false, 1.5f,   100 },  { 0.0f, false, 2.5f, 100 },
        { -0.5f,  false, 2.5f,  100 },   { nan,    false, 2.5f,   100 },  { 1e-5f, false, 2.5f, 100 },
        // multiband: clamped to the component
        { 0.1f,   true,  0.5f,   50 },   { 0.0f,   true,  1.0f,   100 },  { 0.001f, true, 1.0f, 100 },
        { 2.0f,   true,  0.0f,    0 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        CountingBar bar (c.clamp ? multiband : compressor, c.clamp);
        bar.gain = c.gain;
        bar.timerCallback();
        EXPECT_NEAR (bar.getFraction(), c.fraction, 1e-4) << c.gain;
        EXPECT_EQ (filledRows (bar), c.rows) << c.gain;
    }
    EXPECT_EQ (multiband, juce::Colour (0xff3d546f));
    EXPECT_EQ (compressor, juce::Colour (0xff417787));
}

TEST (GainReductionBar, RepaintsOnlyWhenTheFractionChanges)
{
    /** Every repaint of the component reaches its cached image first: counted here. */
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return ++repaints, false; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++repaints, false; }
        void releaseResources() override {}
        int repaints = 0;
    };

    CountingBar bar (juce::Colours::red, false);
    bar.setBounds (0, 0, 10, 100);
    bar.setVisible (true);
    auto* counter = new RepaintCounter();
    bar.setCachedComponentImage (counter); // owned by the bar
    const int before = counter->repaints;

    // clang-format off
    const std::pair<float, int> ticks[] = {
        { 1.0f, 0 },  // 0 dB: -0 equals the starting 0
        { 0.1f, 1 }, { 0.1f, 1 }, { 0.0999f, 2 }, { 1.0f, 3 }, { 1.0f, 3 },
    };
    // clang-format on
    for (auto [gain, repaints] : ticks)
    {
        bar.gain = gain;
        bar.timerCallback();
        EXPECT_EQ (counter->repaints - before, repaints) << gain;
    }
}
