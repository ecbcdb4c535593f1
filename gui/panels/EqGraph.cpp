/*
 * Maps the equaliser to a plot and back. xOfFrequency and frequencyAtX work on a logarithmic axis
 * and yOfGain and gainAtY on a linear decibel axis, all inside the margins. A 40 ms timer copies
 * each band's frequency, gain and bypass into handleX, handleY and bypassed, which paint draws.
 * Mouse drags move those cached handles and write the parameters from them. Mouse down opens one
 * undo transaction and a gesture on the selected band's three parameters, which mouse up or
 * destruction closes; gestureBand records the band whose gesture is open.
 */
#include "gui/panels/EqGraph.h"

#include "fx/MasterEq.h"
#include "gui/panels/EQLookAndFeel.h"

#include <cmath>

namespace
{
// ln (22050 / 20): the frequency axis spans this many natural-log units.
constexpr float logSpan = 7.005336f;
// A handle counts as hovered when the pointer is within 6 pixels of it on both axes, a 12-pixel
// square.
constexpr float handleReach = 6.0f;
// t of 20 kHz on the axis: how far right a dragged handle may go past the left margin twice.
constexpr float twentyKilohertzT = 0.9860706f;
// Shift-dragging multiplies Q by one of these for each mouse event, whatever the distance: Q 1
// becomes 0.75 when moving down and 1.5 when moving up.
constexpr float qStepDown = 0.75f, qStepUp = 1.5f;
constexpr float bigFont = 9.0f, smallFont = 7.0f;

juce::Font lookFont (juce::Component& c, float height)
{
    // Uses the look's number font scaled like its labels; any other look gets a plain font of the
    // given height.
    if (auto* look = dynamic_cast<EQLookAndFeel*> (&c.getLookAndFeel()))
        return look->numberFont.withHeight (juce::jlimit (0.1f, 10000.0f, height * look->numberFontScale));
    return juce::Font (height);
}
} // namespace

EqGraph::EqGraph (MasterEq& equaliser, juce::UndoManager* undo)
    : juce::ComponentMovementWatcher (this), gridColour (0x1affffff), centreLineColour (0x4cffffff),
      contourColour (0xfff5f5f5), fillColour (0x33f5f5f5), labelColour (0xfff5f5f5), eq (equaliser),
      undoManager (undo)
{
    bandColours.fill (juce::Colour (0xfff5f5f5));
}

EqGraph::~EqGraph()
{
    // Closes a gesture still open from a drag, so the host never sees a begin without an end.
    setGesture (gestureBand, false);
}

bool EqGraph::hasPlot() const
{
    return getWidth() > leftMargin && plotHeight() > 0;
}

float EqGraph::xOfFrequency (float f) const
{
    // Example: width 218 and left margin 18 give a 200-pixel axis; 1000 Hz gives ln 50 / logSpan,
    // about 0.558, so x is about 129.7. 20 Hz lands on the margin and 22050 Hz on the right edge.
    return (float) leftMargin + std::log (f / minFrequency) / logSpan * (float) (getWidth() - leftMargin);
}

float EqGraph::frequencyAtX (float x) const
{
    // The position is clamped to the axis, so points left of the margin read as 20 Hz and points
    // past the edge as 22050 Hz.
    const float t = juce::jlimit (0.0f, 1.0f, (x - (float) leftMargin) / (float) (getWidth() - leftMargin));
    return juce::jlimit (minFrequency, maxFrequency, minFrequency * std::exp (logSpan * t));
}

float EqGraph::yOfGain (float decibels) const
{
    const float h = (float) plotHeight();
    // Linear in decibels with +15 at the top: with topMargin 21 and plot height 100, 0 dB gives y
    // 71, +15 gives 21 and -15 gives 121.
    return (float) topMargin + h * 0.5f + decibels / -gainRange * 0.5f * h;
}

float EqGraph::gainAtY (float y) const
{
    // Inverse of yOfGain, clamped to ±15 dB: y 21 gives 15 and y 121 gives -15 for a plot 100
    // high.
    return juce::jlimit (-gainRange, gainRange,
                         (y - (float) topMargin) * (-2.0f * gainRange) / (float) plotHeight() + gainRange);
}

void EqGraph::componentVisibilityChanged()
{
    if (isShowing())
        startTimer (timerMs);
    else
        stopTimer();
}

void EqGraph::timerCallback()
{
    // Without a plot the axis maps are meaningless, so the handles are not updated.
    if (!hasPlot())
        return;
    bool changed = false;
    const auto& p = eq.bandParameters;
    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        // A band without a frequency or bypass parameter keeps its previous handle.
        if (p.frequency[b] == nullptr || eq.bypass[b] == nullptr)
            continue;
        const float x = xOfFrequency (p.frequency[b]->getPlainValue());
        const float y = yOfGain (p.gain[b]->getPlainValue());
        const bool off = eq.bypass[b]->isOn();
        // Only a change in some band triggers a repaint, so an idle graph does not repaint every
        // tick.
        if (x != handleX[b] || y != handleY[b] || off != bypassed[b])
        {
            handleX[b] = x, handleY[b] = y, bypassed[b] = off;
            changed = true;
        }
    }
    if (changed)
        repaint();
}

void EqGraph::resized()
{
    // The grid follows the curve's own frequency scale.
    const float frequencies[] = {100.0f, 1000.0f, 10000.0f};
    for (size_t i = 0; i < gridX.size(); ++i)
        gridX[i] = hasPlot() ? juce::roundToInt (xOfFrequency (frequencies[i])) : 0;
}

void EqGraph::paint (juce::Graphics& g)
{
    if (!hasPlot())
        return;
    const int w = getWidth(), h = getHeight(), plotH = plotHeight();
    const int left = leftMargin, top = topMargin;
    auto hLine = [&] (int y, int x0, int x1) {
        if (x1 > x0)
            g.fillRect (x0, y, x1 - x0, 1);
    };
    auto vLine = [&] (int x, int y0, int y1) {
        if (y1 > y0)
            g.fillRect (x, y0, 1, y1 - y0);
    };

    g.setColour (juce::Colour (0xfff5f5f5));
    vLine (left, top, h);
    hLine (h - 1, left, w);

    g.setColour (gridColour);
    for (int k = 0; k <= 6; ++k) // one line every 5 dB
        hLine (top + plotH * k / 6, left, w);
    for (int x : gridX)
        vLine (x, top, h - bottomMargin);

    g.setColour (centreLineColour);
    hLine (top + plotH / 2, left, w);

    // The area between curve and 0 dB line, then the curve as a one-pixel path over it.
    g.setColour (fillColour);
    juce::Path curve;
    // The 0 dB line is rounded to a whole pixel so that columns lying on it fill nothing.
    const float zeroY = (float) juce::roundToInt ((float) top + (float) plotH * 0.5f);
    // The path starts at 20 Hz on the left axis, and each pixel column then adds a one-pixel
    // segment from the previous point.
    juce::Point<float> previous ((float) left, yOfGain (eq.getResponseDecibels (minFrequency)));
    for (int i = 0; i < w - left; ++i)
    {
        const float x = (float) (left + i);
        const float f = frequencyAtX (x);
        // frequencyAtX clamps at 22050 Hz, and a column mapped to that limit is left out of the
        // curve.
        if (f >= maxFrequency)
            continue;
        const float y = yOfGain (eq.getResponseDecibels (f));
        if (y != zeroY)
            g.fillRect (juce::Rectangle<float> (x, juce::jmin (y, zeroY), 1.0f, std::abs (y - zeroY)));
        juce::Path segment;
        segment.addLineSegment ({previous, {x, y}}, 1.0f);
        curve.addPath (segment);
        previous = {x, y};
    }
    g.setColour (contourColour);
    g.fillPath (curve);

    g.setFont (lookFont (*this, bigFont));
    for (int b = 0; b < numBands; ++b)
    {
        // A bypassed band's handle is not drawn, but the curve still comes from MasterEq's
        // response.
        if (bypassed[(size_t) b])
            continue;
        const float hx = handleX[(size_t) b], hy = handleY[(size_t) b];
        const auto base = bandColours[(size_t) b];
        // The selected or hovered handle is opaque and the others are partly transparent.
        g.setColour (b == selectedBand || b == hoveredBand ? base.withAlpha ((juce::uint8) 0xff)
                                                           : base.withAlpha ((juce::uint8) 0x99));
        g.fillEllipse (hx - 2.0f, hy - 2.0f, 4.0f, 4.0f);
        juce::Path ring;
        ring.addPieSegment (hx - 6.0f, hy - 6.0f, 12.0f, 12.0f, 0.0f, juce::MathConstants<float>::twoPi,
                            0.9f);
        g.fillPath (ring);
        g.drawFittedText (juce::String (b + 1), {(int) hx - 9, (int) hy - 15, 18, 9},
                          juce::Justification::centred, 1);
    }

    g.setColour (labelColour);
    g.setFont (lookFont (*this, smallFont));
    const char* frequencyLabels[] = {"100", "1k", "10k"};
    for (size_t i = 0; i < gridX.size(); ++i)
        g.drawFittedText (frequencyLabels[i], {juce::jmax (gridX[i], 9) - 4, h - 8, 100, 7},
                          juce::Justification::centredLeft, 1);
    g.drawFittedText ("15", {0, top - 3, left - 2, 7}, juce::Justification::centredRight, 1);
    g.drawFittedText ("0", {0, top + plotH / 2 - 3, left - 2, 7}, juce::Justification::centredRight, 1);
    g.drawFittedText ("-15", {0, top + plotH - 3, left - 2, 7}, juce::Justification::centredRight, 1);
}

void EqGraph::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition().toFloat();
    hoveredBand = -1;
    // The loop stops at the first match, so where handles overlap the lowest-numbered band is
    // hovered.
    for (int b = 0; b < numBands && hoveredBand < 0; ++b)
        if (std::abs (p.x - handleX[(size_t) b]) < handleReach &&
            std::abs (p.y - handleY[(size_t) b]) < handleReach)
            hoveredBand = b;
    repaint();
}

void EqGraph::setGesture (int band, bool begin)
{
    // Band -1 and any band out of range are ignored, so callers can pass gestureBand or
    // selectedBand unchecked.
    if (!juce::isPositiveAndBelow (band, numBands))
        return;
    const auto& p = eq.bandParameters;
    for (auto* parameter : {p.frequency[(size_t) band], p.gain[(size_t) band], p.q[(size_t) band]})
        if (parameter != nullptr)
        {
            if (begin)
                parameter->beginChangeGesture();
            else
                parameter->endChangeGesture();
        }
    // Records the open band so a later end, or the destructor, closes the same parameters.
    gestureBand = begin ? band : -1;
}

void EqGraph::mouseDown (const juce::MouseEvent& e)
{
    // A press away from every handle selects band -1, and the listeners are told of that too.
    if (selectedBand != hoveredBand)
    {
        selectedBand = hoveredBand;
        sendChangeMessage();
    }
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    // Any gesture still open is closed before the new one begins, so gestures never nest.
    setGesture (gestureBand, false);
    setGesture (selectedBand, true);
    lastMouse = e.getPosition().toFloat();
}

void EqGraph::mouseUp (const juce::MouseEvent&)
{
    setGesture (gestureBand, false);
}

void EqGraph::mouseDrag (const juce::MouseEvent& e)
{
    const int s = selectedBand;
    const auto position = e.getPosition().toFloat();
    if (juce::isPositiveAndBelow (s, numBands) && hasPlot())
    {
        const auto band = (size_t) s;
        const float w = (float) getWidth(), h = (float) getHeight(), left = (float) leftMargin;
        if (e.mods.isShiftDown())
        {
            // Only the vertical step since the last event counts, and only its sign matters; the
            // result is clamped to the Q range.
            const float dy = position.y - lastMouse.y;
            if (dy != 0.0f && eq.bandParameters.q[band] != nullptr)
            {
                const float q =
                    eq.bandParameters.q[band]->getPlainValue() * (dy > 0.0f ? qStepDown : qStepUp);
                eq.setQ (s, juce::jlimit (minQ, maxQ, q));
            }
        }
        else
        {
            // An axis moves only while the pointer is inside the component on that axis or the
            // handle is still strictly inside it.
            if ((position.x >= 0.0f && position.x < w) || (handleX[band] > 0.0f && handleX[band] < w))
            {
                // The handle moves by the pointer's step rather than jumping to the pointer, so
                // grabbing it off-centre keeps the offset. The frequency is then read from the
                // handle, and frequencyAtX limits it to 20 Hz to 22050 Hz.
                handleX[band] = juce::jlimit (left, 2.0f * left + twentyKilohertzT * (w - left),
                                              handleX[band] + (position.x - lastMouse.x));
                eq.setFrequency (s, frequencyAtX (handleX[band]));
            }
            if ((position.y >= 0.0f && position.y < h) || (handleY[band] > 0.0f && handleY[band] < h))
            {
                // Kept between the plot's top and bottom, so the gain stays within ±15 dB.
                handleY[band] = juce::jlimit ((float) topMargin, (float) (topMargin + plotHeight()),
                                              handleY[band] + (position.y - lastMouse.y));
                // gainAtY gives decibels and MasterEq takes linear gain: the top of the plot, +15
                // dB, writes about 5.62.
                eq.setGain (s, std::pow (10.0, gainAtY (handleY[band]) / 20.0));
            }
        }
    }
    // Updated on every event, including ones that edit nothing, so the next step is measured from
    // here.
    lastMouse = position;
    repaint();
}

void EqGraph::mouseDoubleClick (const juce::MouseEvent&)
{
    if (selectedBand < 0)
        return;
    // Linear 1 is 0 dB; the band's frequency and Q are left as they are.
    eq.setGain (selectedBand, 1.0);
    repaint();
}
