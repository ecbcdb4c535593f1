/*
 * Draws one line of text on whole pixels: it rounds the measured width and height up, places the
 * left and top edges with integer arithmetic, and puts the baseline at the top plus the rounded
 * ascent.
 */
#include "SkinText.h"

#include <cmath>

namespace SkinText
{
void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
           juce::Justification justification)
{
    const auto width = (int) std::ceil (font.getStringWidthFloat (text));
    const auto height = (int) std::ceil (font.getHeight());

    auto x = area.getX();
    if (justification.testFlags (juce::Justification::right))
        x = area.getRight() - width;
    else if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = area.getX() + (area.getWidth() - width) / 2;

    // The default is vertical centring; in an area 10 high, text 7 high starts 1 px down.
    auto top = area.getY() + (area.getHeight() - height) / 2;
    if (justification.testFlags (juce::Justification::top))
        top = area.getY();
    else if (justification.testFlags (juce::Justification::bottom))
        top = area.getBottom() - height;

    g.setFont (font);
    g.drawSingleLineText (text, x, top + juce::roundToInt (font.getAscent()));
}
} // namespace SkinText
