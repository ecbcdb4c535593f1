#include "gui/RyxAboutComp.h"

#include <gtest/gtest.h>

TEST (RyxAboutComp, TheVersionLabelSitsBesideItsCaption)
{
    // clang-format off
    const struct { int w, h; bool highRes; juce::Rectangle<int> label; } cases[] = {
        { 440, 132, false, { 286, 30, 154, 10 } },
        { 880, 264, true,  { 325, 30, 114, 10 } }, // an "@2" picture shown at 440 x 132
        { 550, 165, true,  { 407, 37, 143, 13 } },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        RyxAboutComp about;
        const float scale = c.w == 550 ? 1.25f : 1.0f;
        about.setImage (juce::Image (juce::Image::ARGB, c.highRes ? 880 : 440, c.highRes ? 264 : 132, true),
                        c.highRes, scale);
        EXPECT_EQ (about.versionLabel.getBounds(), c.label) << c.w;
        EXPECT_EQ (about.overlay.getBounds(), about.getLocalBounds());
        EXPECT_EQ (about.hasHighResolutionImage(), c.highRes);
    }
}

TEST (RyxAboutComp, TheVersionLineNamesTheVersionAndTheBuildDate)
{
    // The build date is the about box's own translation unit's: an incremental build may have
    // compiled this test on another day, so the date is checked by its form ("Mmm dd yyyy").
    const juce::String prefix = juce::String ("v2.0.99") +
#if defined(__aarch64__)
                                " (arm)" +
#endif
                                " - (";
    const auto line = RyxAboutComp::versionLine ("2.0.99");
    ASSERT_TRUE (line.startsWith (prefix) && line.endsWith (")")) << line;
    const auto date = line.fromFirstOccurrenceOf (prefix, false, false).dropLastCharacters (1);
    EXPECT_EQ (date.length(), 11) << date;
    EXPECT_TRUE (juce::String ("JanFebMarAprMayJunJulAugSepOctNovDec").contains (date.substring (0, 3)))
        << date;
    EXPECT_GE (date.getTrailingIntValue(), 2020) << date;

    RyxAboutComp about;
    EXPECT_EQ (about.getName(), "AboutComponent");
    EXPECT_EQ (about.versionLabel.findColour (juce::Label::textColourId), juce::Colours::lightgrey);
    EXPECT_EQ (about.getIndexOfChildComponent (&about.versionLabel), about.getNumChildComponents() - 1);
}
