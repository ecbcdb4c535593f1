/*
 * Checks the shared embedded fonts: the family and style each typeface reports, and the default
 * height of 14. Holders of the shared pointer must see one instance, and font copies must outlive
 * it. The pixel font must render without grey edges at height 8, and a snapshot of the drawing is
 * saved.
 */
#include "gui/widgets/EmbeddedFonts.h"
#include "support/ComponentSnapshot.h"

#include <gtest/gtest.h>

TEST (EmbeddedFonts, FamiliesAndStylesAsTheTypefacesReportThem)
{
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
    EXPECT_EQ (fonts->futureFont.getTypefacePtr()->getName(), "Virelo Future");
    EXPECT_EQ (fonts->futureFont.getTypefacePtr()->getStyle(), "Regular");
    EXPECT_EQ (fonts->tempestaFont.getTypefacePtr()->getName(), "PF Tempesta Five");
    EXPECT_EQ (fonts->tempestaFont.getTypefacePtr()->getStyle(), "Regular");
    EXPECT_FLOAT_EQ (fonts->futureFont.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (fonts->tempestaFont.getHeight(), 14.0f);
    EXPECT_GT (fonts->futureFont.getStringWidthFloat ("Wavetable"), 0.0f);
    EXPECT_GT (fonts->tempestaFont.getStringWidthFloat ("Wavetable"), 0.0f);
}

TEST (EmbeddedFonts, HoldersShareOneInstanceAndCopiesOutliveThem)
{
    juce::Font copy;
    {
        juce::SharedResourcePointer<EmbeddedFonts> first;
        {
            juce::SharedResourcePointer<EmbeddedFonts> second;
            EXPECT_EQ (&*first, &*second);
        }
        // Releasing one holder leaves the other's fonts intact.
        EXPECT_EQ (first->tempestaFont.getTypefacePtr()->getName(), "PF Tempesta Five");
        // The copy made here is checked after both holders are gone.
        copy = first->tempestaFont.withHeight (8.0f);
    }
    EXPECT_EQ (copy.getTypefacePtr()->getName(), "PF Tempesta Five");
    EXPECT_GT (copy.getStringWidthFloat ("ABC"), 0.0f);
}

TEST (EmbeddedFonts, PixelFontDrawsWholePixelsAtHeightEight)
{
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
    juce::Image image (juce::Image::ARGB, 240, 40, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.setFont (fonts->tempestaFont.withHeight (8.0f));
        g.drawSingleLineText ("FILTER ENV 1 osc mix", 2, 10);
        g.setFont (fonts->futureFont.withHeight (14.0f));
        g.drawSingleLineText ("Virelo Future 123", 2, 30);
    }
    ComponentSnapshot::save (image, "EmbeddedFonts");

    // A pixel font at its design height gives fully lit or dark pixels, no grey edges.
    int lit = 0, grey = 0;
    // Rows 0 to 13 hold only the first line, drawn at baseline 10; the second line, at baseline
    // 30, lies below them.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto b = image.getPixelAt (x, y).getBrightness();
            lit += b > 0.9f ? 1 : 0;
            grey += (b > 0.1f && b < 0.9f) ? 1 : 0;
        }
    EXPECT_GT (lit, 50);
    // Pixels brighter than 0.9 count as lit and those between 0.1 and 0.9 as grey; grey must stay
    // under a tenth of lit.
    EXPECT_LT (grey, lit / 10);
}
