// RyxLookAndFeel: sliders, tabs, table headers and file-browser rows.
#include "gui/widgets/RyxLookAndFeel.h"

#include "gui/widgets/RyxLookColourDefaults.h"
#include "gui/widgets/RyxLookNames.h"
#include "gui/widgets/StripImageSlider.h"

#include <cmath>

namespace
{
// A missing property reads as a void var, which casts to false, so only sliders that set threshold
// take the marker path.
bool isThreshold (juce::Slider& slider)
{
    return (bool) slider.getProperties()[RyxLookNames::threshold];
}

// Scales the alpha and clamps it at 255; e.g. alpha 200 with f 0.5 gives 100, so an already
// transparent colour stays transparent.
juce::Colour withAlphaTimes (juce::Colour c, float f)
{
    return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * f)));
}

/** A closed triangle fitted, proportions kept, into an area; untransformed when the area is empty. */
void fillFittedTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c,
                         juce::Rectangle<float> area)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    // The transform is only built for a non-empty area; otherwise the triangle is filled at its
    // own unit-sized coordinates.
    if (area.getWidth() > 0.0f && area.getHeight() > 0.0f)
        p.applyTransform (p.getTransformToScaleToFit (area, true));
    g.fillPath (p);
}
} // namespace

void RyxLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                       juce::Slider::SliderStyle style, juce::Slider& slider)
{
    auto* strip = dynamic_cast<StripImageSlider*> (&slider);

    // Threshold sliders draw no bar: with a valid strip image they draw background and thumb,
    // otherwise two markers.
    if (isThreshold (slider))
    {
        if (strip != nullptr && strip->stripImage.isValid())
        {
            g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));
            drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                        slider);
            drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                   slider);
            return;
        }
        g.setColour (slider.isEnabled() ? juce::Colour (0xff598da8) : juce::Colour (0xff3c3c3c));
        // The markers use the slider's full width rather than the width argument, so they sit on
        // both outer edges; with p 50, a 4 and b 5 the left triangle is (0,46), (0,54), (5,50),
        // pointing inward at the value.
        const float p = sliderPos, a = markerHalfHeight, b = markerDepth, w = (float) slider.getWidth();
        juce::Path markers;
        markers.addTriangle (0.0f, p - a, 0.0f, p + a, b, p);
        markers.addTriangle (w, p - a, w, p + a, w - b, p);
        g.fillPath (markers);
        return;
    }

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));

    // Only horizontal and bar styles get the flat bar below; every other linear style is drawn by
    // the background and thumb calls.
    if (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearBar &&
        style != juce::Slider::LinearBarVertical)
    {
        drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                    slider);
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // Only a slider named exactly slotDepthSlider takes its track and bar colours from the skin
    // ids; all others get fixed colours.
    const bool depth = slider.getName() == RyxLookNames::slotDepthSlider;
    g.setColour (depth ? slider.findColour (RyxLookColourDefaults::slotDepthTrackColourId, false)
                       : juce::Colour (0xff808080));
    g.fillRect (x, y, width, height);

    // A vertical bar fills from the thumb position down to one pixel past the bottom; a horizontal
    // one fills from x to the thumb position, so a position equal to x gives a zero-width bar.
    const auto bar =
        style == juce::Slider::LinearBarVertical
            ? juce::Rectangle<float> ((float) x, sliderPos, (float) width, (float) height + 1.0f - sliderPos)
            : juce::Rectangle<float> ((float) x, (float) y, sliderPos - (float) x, (float) height);
    const auto barColour = depth ? slider.findColour (RyxLookColourDefaults::slotDepthBarColourId, false)
                                 : juce::Colour (0xffffffff);
    // Disabled sliders halve the bar colour's saturation, not its alpha.
    g.setColour (barColour.withMultipliedSaturation (slider.isEnabled() ? 1.0f : 0.5f));
    g.fillRect (bar);
}

void RyxLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    auto* strip = dynamic_cast<StripImageSlider*> (&slider);
    // Only strip sliders with a valid image and a name ending in Wheel draw frames here; all
    // others use the base look.
    if (strip != nullptr && strip->stripImage.isValid() &&
        slider.getName().endsWith (RyxLookNames::wheelSuffix))
    {
        // Wheels are 154-frame strips of any frame shape.
        const auto& image = strip->stripImage;
        // Integer division: a 3090-pixel-high image gives 20-pixel frames and its last 10 rows are
        // never shown.
        const int frameHeight = image.getHeight() / 154;
        // Position is clamped to 0..1 and mapped onto frames 0..153; e.g. 0.25 gives 38.25, which
        // rounds to frame 38.
        const int index = juce::roundToInt (juce::jlimit (0.0f, 1.0f, position) * 153.0f);
        // The frame is stretched to the whole given width and height from the origin, ignoring x
        // and y; jmax keeps the source width at least 1.
        g.drawImage (image, 0, 0, width, height, 0, index * frameHeight, juce::jmax (image.getWidth(), 1),
                     frameHeight);
        return;
    }
    VireloLookAndFeel::drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle, slider);
}

int RyxLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // Threshold sliders report the marker half-height instead of a scaled radius.
    if (isThreshold (slider))
        return juce::roundToInt (markerHalfHeight);
    // Other sliders scale the base radius by uiScale; e.g. a radius of 6 at uiScale 1.5 gives 9.
    return juce::roundToInt (uiScale * (float) VireloLookAndFeel::getSliderThumbRadius (slider));
}

int RyxLookAndFeel::getSliderPopupPlacement (juce::Slider& slider)
{
    // A missing property gives an empty string, which matches none of the four words.
    const auto position = slider.getProperties()[RyxLookNames::popupPosition].toString();
    if (position == "above")
        return juce::BubbleComponent::above;
    if (position == "below")
        return juce::BubbleComponent::below;
    if (position == "left")
        return juce::BubbleComponent::left;
    if (position == "right")
        return juce::BubbleComponent::right;
    // With no known position all four directions are allowed, leaving the bubble to pick whichever
    // fits.
    return juce::BubbleComponent::above | juce::BubbleComponent::below | juce::BubbleComponent::left |
           juce::BubbleComponent::right;
}

juce::Slider::SliderLayout RyxLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto layout = juce::LookAndFeel_V2::getSliderLayout (slider);
    const auto position = slider.getTextBoxPosition();
    // Side text boxes are centred vertically, then moved down one pixel; e.g. a 30-pixel-high
    // slider with a 20-pixel box puts the box at y 6.
    if (position == juce::Slider::TextBoxLeft || position == juce::Slider::TextBoxRight)
        layout.textBoxBounds.setY ((slider.getHeight() - layout.textBoxBounds.getHeight()) / 2 + 1);
    return layout;
}

//==============================================================================
void RyxLookAndFeel::createTabButtonShape (juce::TabBarButton& button, juce::Path& path, bool, bool)
{
    const auto area = button.getActiveArea();
    const float w = (float) area.getWidth(), h = (float) area.getHeight();
    auto& bar = button.getTabbedButtonBar();
    const auto o = bar.getOrientation();
    // The button's index decides which outer corners round: the first and last tabs round the
    // corners at the bar's two ends.
    int index = -1;
    for (int i = bar.getNumTabs(); --i >= 0;)
        if (bar.getTabButton (i) == &button)
        {
            index = i;
            break;
        }
    const bool first = index == 0, last = index == bar.getNumTabs() - 1;

    const bool horizontalBar =
        o == juce::TabbedButtonBar::TabsAtTop || o == juce::TabbedButtonBar::TabsAtBottom;
    // The shape spans the tab's length less one pixel and half its depth across the bar; the 0.5
    // offsets centre a 1-pixel stroke on pixel rows.
    const float sw = horizontalBar ? w - 1.0f : std::ceil (w / 2.0f);
    const float sh = horizontalBar ? std::ceil (h / 2.0f) : h - 1.0f;
    float ox = 0.5f, oy = 0.5f;
    // Top and left tabs use the half nearer the content: a 25-pixel-high top tab starts its shape
    // at y 13.5 with height 13, while bottom and right tabs keep the half at the origin.
    if (o == juce::TabbedButtonBar::TabsAtTop)
        oy = std::ceil (h / 2.0f) + 0.5f;
    else if (o == juce::TabbedButtonBar::TabsAtLeft)
        ox = std::ceil (w / 2.0f) + 0.5f;

    bool tl = false, tr = false, bl = false, br = false;
    switch (o)
    {
        case juce::TabbedButtonBar::TabsAtTop:
            tl = first;
            tr = last;
            break;
        case juce::TabbedButtonBar::TabsAtBottom:
            bl = first;
            br = last;
            break;
        case juce::TabbedButtonBar::TabsAtLeft:
            tl = first;
            bl = last;
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            tr = first;
            br = last;
            break;
    }
    // Radius 4 applies only to the flagged corners; the others stay square.
    path.addRoundedRectangle (ox, oy, sw, sh, 4.0f, 4.0f, tl, tr, bl, br);
    path.closeSubPath();
}

void RyxLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                    bool isMouseDown)
{
    juce::Path shape;
    createTabButtonShape (button, shape, isMouseOver, isMouseDown);
    const auto area = button.getActiveArea();
    const bool front = button.isFrontTab();
    auto& bar = button.getTabbedButtonBar();

    // Starts transparent, so a button not found in its bar draws only its outline.
    juce::Colour c (0x00000000);
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (bar.getTabButton (i) == &button)
            c = bar.getTabBackgroundColour (i);

    // The whole active area gets the tab colour at 90% of its alpha; the front tab's shape then
    // gets the full colour on top.
    g.setColour (withAlphaTimes (c, 0.9f));
    g.fillRect (area);
    if (front)
    {
        g.setColour (c);
        g.fillPath (shape);
    }

    // The outline is at full strength only for an enabled front tab; back and disabled tabs get
    // half the alpha.
    const float alpha = front && button.isEnabled() ? 1.0f : 0.5f;
    g.setColour (withAlphaTimes (button.findColour (juce::TabbedButtonBar::tabOutlineColourId, true), alpha));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    // After the stroke, a 1-pixel line in the tab colour paints over the outline on the edge
    // facing the content, one pixel short at each end, so the front tab opens into its panel.
    if (front)
    {
        g.setColour (c);
        switch (bar.getOrientation())
        {
            case juce::TabbedButtonBar::TabsAtTop:
                g.fillRect (area.getX() + 1, area.getBottom() - 1, area.getWidth() - 2, 1);
                break;
            case juce::TabbedButtonBar::TabsAtBottom:
                g.fillRect (area.getX() + 1, area.getY(), area.getWidth() - 2, 1);
                break;
            case juce::TabbedButtonBar::TabsAtLeft:
                g.fillRect (area.getRight() - 1, area.getY() + 1, 1, area.getHeight() - 2);
                break;
            case juce::TabbedButtonBar::TabsAtRight:
                g.fillRect (area.getX(), area.getY() + 1, 1, area.getHeight() - 2);
                break;
        }
    }
}

//==============================================================================
void RyxLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                            const juce::String& name, int, int width, int height, bool,
                                            bool isMouseDown, int flags)
{
    const auto font = oscSamplerTitleFont;
    // The text is clipped to its measured width plus 2 pixels and never runs past the column; the
    // sort arrow uses the space after it.
    const int textWidth = juce::jmin (width, (int) std::ceil (font.getStringWidthFloat (name)) + 2);
    const auto colour = isMouseDown ? juce::Colour (0xffd4d4d4) : juce::Colour (0xffffffff);
    g.setColour (colour);
    g.setFont (font);
    g.drawFittedText (name, 0, 0, textWidth, height, juce::Justification::centredLeft, 1);

    const bool forwards = (flags & juce::TableHeaderComponent::sortedForwards) != 0;
    if (forwards || (flags & juce::TableHeaderComponent::sortedBackwards) != 0)
    {
        // The arrow is at most the font height plus 3 wide, less 4 pixels of padding; e.g. a
        // 100-pixel column with 60 pixels of text and a 14-pixel font gives min(40, 17) - 4 = 13.
        const float arrowWidth =
            (float) (juce::jmin (width - textWidth, (int) (font.getHeight() + 3.0f)) - 4);
        // The unit triangle's apex lies above its base when sorted forwards and below it when
        // sorted backwards; fitting it into the area only scales and moves it.
        fillFittedTriangle (g, {0.0f, 0.0f}, {0.5f, forwards ? -0.8f : 0.8f}, {1.0f, 0.0f},
                            {(float) textWidth + 2.0f, 2.0f, arrowWidth, (float) height - 6.0f});
    }
}

int RyxLookAndFeel::getFileRowContentWidth (int width, juce::Component& display)
{
    // The result is width minus (the default scroll-bar width minus the visible bar's width),
    // clamped at 0; e.g. width 200, a default of 18 and a visible 10-pixel bar give 200 - 8 = 192.
    int s = getDefaultScrollbarWidth();
    if (auto* list = dynamic_cast<juce::ListBox*> (&display))
        if (list->getVerticalScrollBar().isVisible())
            s -= list->getVerticalScrollBar().getWidth();
    return juce::jmax (0, width - s);
}

void RyxLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                         const juce::String& filename, juce::Image*, const juce::String&,
                                         const juce::String&, bool isDirectory, bool isSelected, int index,
                                         juce::DirectoryContentsDisplayComponent& display)
{
    // This fallback reserves the default scroll-bar width and stays in force when the display is
    // not a Component.
    int contentWidth = juce::jmax (0, width - getDefaultScrollbarWidth());
    if (auto* c = dynamic_cast<juce::Component*> (&display))
        contentWidth = getFileRowContentWidth (width, *c);

    // Odd rows get a faint tint for striping; a selected row's fill is drawn over it.
    if (index % 2 != 0)
    {
        g.setColour (juce::Colour (0x08ffffff));
        g.fillRect (0, 0, contentWidth, height);
    }
    if (isSelected)
    {
        g.setColour (findColour (RyxLookColourDefaults::fileRowSelectedBackgroundColourId));
        g.fillRect (0, 0, contentWidth, height);
    }
    const auto textColour = findColour (isSelected ? RyxLookColourDefaults::fileRowSelectedTextColourId
                                                   : RyxLookColourDefaults::fileRowTextColourId);
    g.setColour (textColour);
    g.setFont (presetsBrowsersFont);

    // Folders keep their full name; files are shown without their extension.
    const auto shown = isDirectory ? filename : file.getFileNameWithoutExtension();
    // A square of side min(contentWidth, height) is kept at the right for the folder arrow; e.g.
    // 200 by 24 gives q 24 and text from x 4 over 172 pixels.
    const int q = juce::jmin (contentWidth, height);
    const int textWidth = contentWidth - q;
    const int textX = juce::jmin (4, textWidth);
    g.drawText (shown, textX, 0, textWidth - textX, height, juce::Justification::centredLeft, true);

    // The arrow points right and is fitted into that square inset by 6 pixels, e.g. a 12-by-12
    // area at x 182 in the example above.
    if (isDirectory)
        fillFittedTriangle (g, {0.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                            {(float) textWidth + 6.0f, 6.0f, (float) q - 12.0f, (float) height - 12.0f});
}
