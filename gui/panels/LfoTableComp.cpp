/*
 * Keeps an LFO's shape table in step with its type parameter and turns the table into a filled
 * outline. followType reads the type, sets the generator and calls renderShape, which copies the
 * table, rotates it by phaseValue and schedules handleAsyncUpdate. That call builds shapePath at
 * the current size from the smallest and largest value of each pixel column, and paint fills the
 * path and adds the play-position dot.
 */
#include "gui/panels/LfoTableComp.h"

#include "core/SectionParameters.h"

#include <cmath>

RyxLfoComponent::LfoTableComp::LfoTableComp (LfoParameters& p) : parameters (p)
{
    followType();
    parameters.type->addListener (this);
}

// The listener goes first, then the relay and any pending outline update are stopped, all before
// the members they would use are destroyed.
RyxLfoComponent::LfoTableComp::~LfoTableComp()
{
    parameters.type->removeListener (this);
    typeRelay.stop();
    cancelPendingUpdate();
}

void RyxLfoComponent::LfoTableComp::parameterChanged (PluginParameter*, double, double)
{
    // Automation may change the type on the host's thread while this view paints: that thread
    // only raises a flag, and the shape is rebuilt here.
    if (juce::MessageManager::existsAndIsCurrentThread())
        followType();
    else
        typeRelay.raise (0);
}

void RyxLfoComponent::LfoTableComp::followType()
{
    auto* type = parameters.type;
    // The stored value is normalised; it is turned into a plain value and truncated to a shape
    // index, with NaN giving 0 and values out of range limited.
    const float plain = type->convertFrom0to1 (type->getValue());
    const int t = std::isfinite (plain) ? juce::jlimit (0, LFOGenerator::numShapes - 1, (int) plain) : 0;
    generator.setType (t);
    renderShape();
}

void RyxLfoComponent::LfoTableComp::renderShape()
{
    const auto& table =
        generator.getTable (juce::jlimit (0, LFOGenerator::numShapes - 1, generator.getType()));
    shape.clearQuick();
    shape.addArray (table.data(), numPoints);

    const float phase = std::isfinite (phaseValue) ? phaseValue : 0.0f;
    // The phase becomes a rotation in points: 0.25 gives r = numPoints / 4, so the shape starts a
    // quarter of the way into the table. A negative phase wraps, so -0.25 gives 3 × numPoints / 4.
    const int k = (int) std::nearbyint ((double) phase * numPoints);
    int r = k % numPoints;
    if (r < 0)
        r += numPoints;
    if (r != 0)
        std::rotate (shape.begin(), shape.begin() + r, shape.end());
    triggerAsyncUpdate();
}

juce::Range<int> RyxLfoComponent::LfoTableComp::columnPoints (int points, int width, int column)
{
    if (points < 1 || width < 1)
        return {};
    // Example: 2048 points over 300 pixels gives about 6.83 points per column and a step of 6.
    // Column 10 starts at round(68.3) = 68 and spans 68..74, while column 11 starts at 75, so
    // point 74 is taken by no column.
    const double perColumn = (double) points / width;
    const int step = juce::jmax (1, (int) perColumn);
    // Past 2048 pixels the last column's nearest point would be one past the end.
    const int first = juce::jmin (points - 1, (int) std::nearbyint (perColumn * column));
    return {first, juce::jmin (points, first + step)};
}

void RyxLfoComponent::LfoTableComp::handleAsyncUpdate()
{
    shapePath.clear();
    const int n = shape.size(), w = getWidth(), h = getHeight();
    if (n < 1 || w < 1)
        return;

    // Values of +1 sit at the top and -1 at the bottom, about c pixels either side. The lower edge
    // is one pixel further down, so a flat shape still draws a band one pixel thick.
    const float c = (float) (h / 2 - 2);
    std::vector<float> upper ((size_t) w), lower ((size_t) w);
    for (int x = 0; x < w; ++x)
    {
        const auto points = columnPoints (n, w, x);
        float lo = shape[points.getStart()], hi = lo;
        for (int i = points.getStart(); i < points.getEnd(); ++i)
        {
            lo = juce::jmin (lo, shape.getUnchecked (i));
            hi = juce::jmax (hi, shape.getUnchecked (i));
        }
        // The band reaches where the next column starts, so that a jump between two columns (or
        // in a point no column takes) draws as an edge and not as a gap.
        if (x + 1 < w)
        {
            const float next = shape[columnPoints (n, w, x + 1).getStart()];
            lo = juce::jmin (lo, next);
            hi = juce::jmax (hi, next);
        }
        upper[(size_t) x] = c + 0.5f - hi * c;
        lower[(size_t) x] = c + 1.5f - lo * c;
    }
    shapePath.startNewSubPath (0.0f, upper[0]);
    for (int x = 1; x < w; ++x)
        shapePath.lineTo ((float) x, upper[(size_t) x]);
    for (int x = w - 1; x >= 0; --x)
        shapePath.lineTo ((float) x, lower[(size_t) x]);
    shapePath.closeSubPath();
    repaint();
}

void RyxLfoComponent::LfoTableComp::resized()
{
    handleAsyncUpdate();
}

void RyxLfoComponent::LfoTableComp::paint (juce::Graphics& g)
{
    g.setColour (findColour (waveformColourId, true));
    if (!shapePath.isEmpty())
        g.fillPath (shapePath);
    if (playPosition >= 0.0f && std::isfinite (playPosition))
    {
        // The dot's height comes from the point at the play position, mapped from 1 at the top to
        // -1 at the bottom over the height less 2 pixels; an index out of range puts the dot at
        // mid-height.
        const int i = (int) (playPosition * (float) numPoints);
        const float f =
            juce::isPositiveAndBelow (i, shape.size()) ? 0.5f - shape.getUnchecked (i) * 0.5f : 0.5f;
        const float y0 = (float) (int) (f * (float) (getHeight() - 2)) + 1.0f;
        g.fillEllipse (playPosition * (float) getWidth() - 2.0f, y0 - 2.0f, 4.0f, 4.0f);
    }
}
