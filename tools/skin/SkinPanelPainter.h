#pragma once

#include "SkinArt.h"
#include "SkinLayout.h"
#include "SkinTypefaces.h"

/** The pieces every background of the skin is drawn from: sections with a title band, wells sunk
    into a panel for displays, meters and slots, and the captions of the controls that a layout
    places on a background. Coordinates are 1x pixels on an 8-pixel grid. */
namespace SkinPanelPainter
{
inline constexpr int titleBandHeight = 20;

/** A section's face with its edge and a title band; the title starts with a short accent bar. */
void section (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title,
              const SkinTypefaces& fonts);

/** A title in the section title style, without the band. */
void title (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
            const SkinTypefaces& fonts, juce::Justification justification = juce::Justification::centredLeft);

/** The product's name: "RYX" in the title colour, "2" in the accent, from the left of the area. */
void logo (juce::Graphics& g, juce::Rectangle<int> area, float height, const SkinTypefaces& fonts);

/** A dark recess with a lit lower edge. */
void well (juce::Graphics& g, juce::Rectangle<float> area, float corner = 3.0f);

/** The face of a display page: the well's colour edge to edge (pages are opaque), a faint frame. */
void screen (juce::Graphics& g, juce::Rectangle<int> area);

/** The face of a close button drawn into a page: a small button with a cross. */
void closeFace (juce::Graphics& g, juce::Rectangle<int> area, float crossSize = 7.0f);

/** A caption in the caption font, centred in the area. */
void caption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
              const SkinTypefaces& fonts, juce::Colour colour,
              juce::Justification justification = juce::Justification::centred);

/** The area a placement's caption takes, next to the control's bounds. */
juce::Rectangle<int> captionArea (juce::Rectangle<int> control, SkinPlacement::CaptionSide side);

/** A well under every placement below the ancestor that asks for one, a little larger than it. */
void wells (juce::Graphics& g, const SkinLayout& layout, const juce::String& ancestor);

/** The captions of every placement below the ancestor, in the ancestor's coordinates. */
void captions (juce::Graphics& g, const SkinLayout& layout, const juce::String& ancestor,
               const SkinTypefaces& fonts);

/** A page or pop-up background: a panel with a title band and a drawing of its own on top. */
SkinArt panel (const juce::String& file, int width, int height, const juce::String& title,
               const SkinTypefaces& fonts, const SkinArt::Painter& more = {});
} // namespace SkinPanelPainter
