/*
 * Checks how ImageBasedComponent sizes itself from an image, its high-resolution flag and a scale,
 * and which calls leave it untouched. It also checks the opacity of the inner image child, its
 * place behind later children and how the image is stretched when painted. Each test builds its
 * own panel, and the counting subclass observes resizes through the base class's resized.
 */
#include "gui/skin/ImageBasedComponent.h"

#include <gtest/gtest.h>

namespace
{
// Fills the whole image with one colour. The ARGB default has an alpha channel, while an RGB image
// has none, which is what the opacity test switches between.
juce::Image solidImage (int w, int h, juce::Image::PixelFormat format = juce::Image::ARGB)
{
    juce::Image image (format, w, h, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    return image;
}

/** Counts resizes, which a panel gets through setBounds. */
struct CountingPanel : ImageBasedComponent
{
    // The base class runs first so the inner image child still follows the new bounds, then the
    // call is counted.
    void resized() override
    {
        ImageBasedComponent::resized();
        ++resizes;
    }
    int resizes = 0;
};
} // namespace

// A high-resolution image is shown at half its pixel size, then scaled. For example, 400 x 200
// high-res at 1.5 gives 200 x 100 times 1.5, that is 300 x 150, while the same image not high-res
// at 0.75 also gives 300 x 150.
TEST (ImageBasedComponent, SizeFollowsImageScaleAndResolution)
{
    struct Case
    {
        int w, h;
        bool highRes;
        float scale;
        int expectedW, expectedH;
    };
    // clang-format off
    const Case cases[] = {
        { 880, 264, true,  1.0f, 440, 132 },
        { 880, 264, false, 1.0f, 880, 264 },
        { 441, 133, true,  1.0f, 220, 66 },  // 220.5 and 66.5 go to the even neighbour
        { 400, 200, true,  1.5f, 300, 150 },
        { 400, 200, false, 1.5f, 600, 300 },
        { 400, 200, false, 0.75f, 300, 150 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        ImageBasedComponent panel ("panel");
        // The position is set first so the check shows that setImage changes only the size and
        // keeps the top-left corner.
        panel.setTopLeftPosition (7, 9);
        panel.setImage (solidImage (c.w, c.h), c.highRes, c.scale);
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (7, 9, c.expectedW, c.expectedH))
            << c.w << "x" << c.h << " @" << c.scale;
    }
}

TEST (ImageBasedComponent, UnchangedArgumentsChangeNothing)
{
    CountingPanel panel;
    const auto image = solidImage (100, 50);
    panel.setImage (image, false, 1.0f);
    // The first setImage resizes once, which gives the baseline for the calls below.
    ASSERT_EQ (panel.resizes, 1);

    // A layout gave the panel another size since: the same image, flag and scale leave it there.
    panel.setBounds (0, 0, 30, 30);
    panel.setImage (image, false, 1.0f);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 30, 30));

    // The same image at another scale resizes without replacing the image.
    panel.setImage (image, false, 2.0f);
    // 100 x 50 at scale 2 gives 200 x 100. A new scale resizes even when the image is the same.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    // Image equality compares the shared pixel data, so this holds only if the same image object
    // was kept.
    EXPECT_TRUE (panel.getImage() == image);
}

TEST (ImageBasedComponent, OpaqueExactlyForImagesWithoutAlpha)
{
    ImageBasedComponent panel;
    // The constructor creates the inner image component as child 0.
    auto* inner = panel.getChildComponent (0);
    ASSERT_NE (inner, nullptr);
    EXPECT_TRUE (inner->getName().isEmpty()); // never matched by a layout

    panel.setImage (solidImage (10, 10, juce::Image::RGB), false, 1.0f);
    EXPECT_TRUE (inner->isOpaque());
    panel.setImage (solidImage (10, 10, juce::Image::ARGB), false, 1.0f);
    EXPECT_FALSE (inner->isOpaque());

    // A null image leaves the inner child transparent and shrinks the panel to zero size.
    panel.setImage ({}, false, 1.0f);
    EXPECT_FALSE (inner->isOpaque());
    EXPECT_EQ (panel.getWidth(), 0);
    EXPECT_EQ (panel.getHeight(), 0);
}

TEST (ImageBasedComponent, ImageStaysBehindChildrenAddedLater)
{
    ImageBasedComponent panel;
    auto* inner = panel.getChildComponent (0);
    juce::Component knob;
    // Z-order 0 puts the knob at the back of the child list, pushing the image child to index 1.
    panel.addAndMakeVisible (knob, 0); // inserted behind the image
    ASSERT_EQ (panel.getIndexOfChildComponent (inner), 1);

    panel.setImage (solidImage (64, 32), false, 1.0f);
    // setImage moves the image child back to index 0, so it is drawn beneath the knob, and sizes
    // it to the whole panel.
    EXPECT_EQ (panel.getIndexOfChildComponent (inner), 0);
    EXPECT_EQ (inner->getBounds(), panel.getLocalBounds());
    bool clicks = true, childClicks = true;
    // The image child takes no clicks for itself or its children, so they reach the panel and the
    // widgets above it.
    inner->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
}

// A 2 x 1 image stretched to 40 x 20 has each source pixel cover half the width: x = 5 lies in the
// red half and x = 35 in the blue half. The threshold of 200 leaves room for smoothing near the
// middle.
TEST (ImageBasedComponent, DrawsTheImageStretchedOverItsBounds)
{
    juce::Image image (juce::Image::ARGB, 2, 1, true);
    image.setPixelAt (0, 0, juce::Colours::red);
    image.setPixelAt (1, 0, juce::Colours::blue);

    ImageBasedComponent panel;
    panel.setImage (image, false, 1.0f);
    // These bounds are set after setImage, so they replace the 2 x 1 size that the image gave.
    panel.setBounds (0, 0, 40, 20);

    const auto snapshot = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    EXPECT_GT (snapshot.getPixelAt (5, 10).getRed(), 200);
    EXPECT_GT (snapshot.getPixelAt (35, 10).getBlue(), 200);
}
