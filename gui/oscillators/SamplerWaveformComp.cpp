/*
 * Paints the sampler outline path in the skin colour, filled and then stroked, and mirrors it left
 * to right while reversed; an empty path gets a one-pixel line across the middle.
 */
#include "gui/oscillators/SamplerWaveformComp.h"

#include "gui/widgets/RyxLookColourDefaults.h"

namespace
{
// The skin's "samplerWaveformColour".
constexpr int outlineColourId = RyxLookColourDefaults::panelDetailColourId;
} // namespace

SamplerWaveformComp::SamplerWaveformComp()
{
    path.setUsingNonZeroWinding (true);
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

void SamplerWaveformComp::paint (juce::Graphics& g)
{
    // Counted on every paint, the flat line included.
    ++numPaints;
    g.setColour (findColour (outlineColourId));
    if (path.isEmpty())
    {
        if (getWidth() >= 1)
            g.fillRect (0, juce::roundToInt ((float) getHeight() * 0.5f) - 1, getWidth(), 1);
        return;
    }
    // Scaling x by −1 and then shifting by the width maps x to width − x, so 0 lands on the right
    // edge.
    const auto mirror = reversed
                            ? juce::AffineTransform::scale (-1.0f, 1.0f).translated ((float) getWidth(), 0.0f)
                            : juce::AffineTransform();
    g.fillPath (path, mirror);
    g.strokePath (
        path, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), mirror);
}
