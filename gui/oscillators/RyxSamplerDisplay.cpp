/*
 * Draws a sampler oscillator's sample as a filled min/max outline in the buffered waveform child.
 * It paints over that child the start and loop-end markers, plus the loop-start marker, loop tint
 * and cross-fade triangles while looping is on, and the playhead. A timer tick on the message
 * thread does the pulling: it applies marker updates recorded off-thread, reads the newest started
 * voice's play position, and rebuilds the outline when the sample object changes. updateMarkers
 * derives the marker columns, and painting, markerAt and dragging all reuse them. A drag writes
 * the grabbed marker's parameter inside one change gesture, which mouseUp or the destructor
 * closes.
 */
#include "gui/oscillators/RyxSamplerDisplay.h"

#include "core/BoolParameter.h"
#include "gui/oscillators/ColumnRange.h"
#include "gui/widgets/RyxLookColourDefaults.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxVoice.h"

namespace
{
// The skin's "samplerMarkersColour" and "samplerPlayheadColour".
constexpr int markerColourId = RyxLookColourDefaults::panelHighlightColourId;
constexpr int playheadColourId = 0x10365827;
constexpr juce::uint8 loopTintAlpha = 0x4C, fadeTintAlpha = 0x33;
constexpr float flagSize = 6.0f;

// A switch counts as on when its value is above 0.5.
bool isOn (PluginParameter* p)
{
    return p->getValue() > 0.5f;
}

// Clamps a parameter value into 0..1 and turns NaN or infinity into 0, so the column arithmetic
// never sees a non-finite value.
float normalised (PluginParameter* p)
{
    const auto v = p->getValue();
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

/** The marker colour of the grabbed marker: halfway to white. */
juce::Colour brighter (juce::Colour c)
{
    // Each channel moves half the way to 255: 100 becomes 255 - 0.5 * 155 = 177.5, truncated to
    // 177. Alpha is kept as it is.
    auto channel = [] (juce::uint8 v) { return (juce::uint8) (255.0 - 0.5 * (255.0 - v)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

RyxSamplerDisplay::RyxSamplerDisplay (RyxAudioProcessor& processor, int index, const SamplerParameters& p,
                                      RyxSamplerOscData& data)
    : juce::ComponentMovementWatcher (this), synth (processor.synth), oscData (data), oscIndex (index),
      startParameter (p.start), loopEndParameter (p.end), loopStartParameter (p.loopStart),
      crossfadeParameter (p.xFade), reverseParameter (p.reverse), loopParameter (p.loop)
{
    waveformPath.setUsingNonZeroWinding (true);
    addAndMakeVisible (waveform);
    // The destructor removes the listener from the same six parameters.
    for (auto* parameter : {startParameter, loopEndParameter, loopStartParameter, crossfadeParameter,
                            reverseParameter, loopParameter})
        parameter->addListener (this);
}

RyxSamplerDisplay::~RyxSamplerDisplay()
{
    for (auto* parameter : {startParameter, loopEndParameter, loopStartParameter, crossfadeParameter,
                            reverseParameter, loopParameter})
        parameter->removeListener (this);
    // A drag still open at destruction has its gesture closed, so the host never keeps a begun
    // gesture without its end.
    endGesture();
    stopTimer();
}

int RyxSamplerDisplay::columnFor (float value) const
{
    // Maps 0..1 onto pixel columns 0..width-1. At width 201, a value of 0.5 lands on column 100.
    return juce::roundToInt (value * (float) (getWidth() - 1));
}

void RyxSamplerDisplay::updateMarkers()
{
    const auto s = normalised (startParameter), e = normalised (loopEndParameter),
               l = normalised (loopStartParameter);
    startX = columnFor (s);
    loopEndX = columnFor (e);
    // Loop start is a fraction of the span from start to loop end, not of the whole sample. With
    // width 101, s = 0.2, e = 0.6 and l = 0.5, loopStartX = round(100 * 0.4) = 40.
    loopStartX = juce::roundToInt ((float) (getWidth() - 1) * (s + (e - s) * l));

    const bool reversed = isOn (reverseParameter);
    // The buffered child repaints only when the reverse switch actually flips.
    if (waveform.reversed != reversed)
    {
        waveform.reversed = reversed;
        waveform.repaint();
    }
}

void RyxSamplerDisplay::resized()
{
    waveform.setBounds (getLocalBounds());
    updateMarkers();
    // The column buffers follow the width. A changed width marks the outline for a rebuild at the
    // next tick; an unchanged width keeps the current outline.
    const auto width = juce::jmax (0, getWidth());
    if (width != numColumns)
    {
        numColumns = width;
        columnMaxima.assign ((size_t) numColumns, 0.0f);
        columnMinima.assign ((size_t) numColumns, 0.0f);
        needsRebuild = true;
    }
}

void RyxSamplerDisplay::parameterChanged (PluginParameter*, double, double)
{
    // The host's or the preset loader's thread may call: the message thread applies it.
    if (juce::MessageManager::existsAndIsCurrentThread())
        updateMarkers();
    else
        markersPending.store (true, std::memory_order_release);
    // Every change requests a repaint, and the tick carries it out on the message thread.
    repaintPending.store (true, std::memory_order_release);
}

void RyxSamplerDisplay::componentVisibilityChanged()
{
    if (isVisible())
    {
        // Becoming visible polls once straight away, so the display is current before the first 40
        // ms interval passes. Hiding stops the polling.
        timerCallback();
        startTimer (tickIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void RyxSamplerDisplay::timerCallback()
{
    // The timer keeps running while an ancestor is hidden; isShowing skips the work then.
    if (isShowing())
        tick();
}

void RyxSamplerDisplay::tick()
{
    // exchange reads and clears the flag in one step. A change recorded after this point sets the
    // flag again for the next tick instead of being lost.
    if (markersPending.exchange (false, std::memory_order_acquire))
        updateMarkers();

    // Only sampler engines 0-2 are read. With no voice, playPosition keeps its last value.
    if (auto* voice = synth.getNewestStartedVoice();
        voice != nullptr && juce::isPositiveAndBelow (oscIndex, 3))
    {
        const auto position = (float) voice->getSamplerEngine (oscIndex).getPlayPosition();
        // Non-finite positions are ignored. Other values are clamped into 0..1 before they move
        // the playhead.
        if (std::isfinite (position) && position != playPosition)
        {
            playPosition = juce::jlimit (0.0f, 1.0f, position);
            repaintPending = true;
        }
    }

    // Samples are compared by object identity, so only a different table object triggers a
    // rebuild.
    const auto current = oscData.getSample();
    if (current != shownSample)
    {
        shownSample = current;
        needsRebuild = true;
        repaintPending = true;
    }

    if (needsRebuild)
    {
        needsRebuild = false;
        rebuildOutline();
        // The child gets the new path and repaints itself. Marker and playhead changes only
        // repaint this component's overlay.
        waveform.path = waveformPath;
        waveform.repaint();
    }

    bool expected = true;
    // The flag is cleared only if it was set, so each pending request produces one repaint.
    if (repaintPending.compare_exchange_strong (expected, false))
        repaint();
}

void RyxSamplerDisplay::rebuildOutline()
{
    // Clearing first means every early return leaves an empty path, and an empty path also makes
    // paintOverChildren draw nothing.
    waveformPath.clear();
    // No sample, an undecodable one (no data) or no width: the flat line.
    if (shownSample == nullptr || numColumns < 1 || shownSample->getLength() < 1 ||
        shownSample->getSamples().getNumChannels() < 1 ||
        shownSample->getSamples().getNumSamples() < shownSample->getLength())
        return;

    const auto length = shownSample->getLength();
    const auto* x = shownSample->getSamples().getReadPointer (0);
    // Each column covers length/numColumns samples, with at least one per column. For 1000 samples
    // over 400 columns, spc = 2.5 and m = 2, and column 3 starts at round(7.5) = 8. With fewer
    // samples than columns, neighbouring columns share samples.
    const auto spc = (float) length / (float) numColumns;
    const auto m = juce::jmax ((int) spc, 1);
    for (int i = 0; i < numColumns; ++i)
    {
        // The clamp keeps first inside the sample, and the count never runs past its last sample.
        const auto first = juce::jlimit (0, length - 1, juce::roundToInt (spc * (float) i));
        const auto range = ColumnRange::of (x + first, juce::jmin (m, length - first));
        columnMinima[(size_t) i] = range.getStart();
        columnMaxima[(size_t) i] = range.getEnd();
    }

    // A value of +1 maps to the top and -1 to the bottom. Each edge sits half a pixel off the
    // rounded centre, so silence still draws a one-pixel band. With height 100, mid = 50: a
    // maximum of 1 gives 49.5 - 49 = 0.5, and a minimum of -1 gives 50.5 + 49 = 99.5.
    const auto mid = (float) juce::roundToInt ((float) getHeight() * 0.5f);
    auto upper = [&] (int i) { return (mid - 0.5f) + columnMaxima[(size_t) i] * (1.0f - mid); };
    auto lower = [&] (int i) { return (mid + 0.5f) + columnMinima[(size_t) i] * (1.0f - mid); };
    // The outline runs left to right along the maxima, comes back along the minima, and closes
    // into one shape.
    waveformPath.startNewSubPath (0.0f, upper (0));
    for (int i = 1; i < numColumns; ++i)
        waveformPath.lineTo ((float) i, upper (i));
    for (int i = numColumns - 1; i >= 0; --i)
        waveformPath.lineTo ((float) i, lower (i));
    waveformPath.closeSubPath();
}

void RyxSamplerDisplay::paintOverChildren (juce::Graphics& g)
{
    const auto h = getHeight();
    // With no outline, or at zero height, no markers, loop or playhead are drawn.
    if (waveformPath.isEmpty() || h < 1)
        return;
    auto line = [&] (int x) { g.fillRect (x, 0, 1, h); };

    // A position of exactly 0 hides the playhead.
    if (playPosition > 0.0f)
    {
        g.setColour (findColour (playheadColourId));
        line (juce::roundToInt (playPosition * (float) getWidth()));
    }

    const auto markerColour = findColour (markerColourId);
    // The marker under the mouse is drawn brighter than the others.
    auto colourFor = [&] (Marker m) { return m == activeMarker ? brighter (markerColour) : markerColour; };
    // Each flag is a triangle flagSize high at the top of its line. It points right for the start
    // marker and left for the loop end.
    auto flag = [&] (int x, float direction) {
        juce::Path p;
        p.addTriangle ((float) x, 0.0f, (float) x + direction * flagSize, flagSize * 0.5f, (float) x,
                       flagSize);
        g.fillPath (p);
    };

    g.setColour (colourFor (startMarker));
    line (startX);
    flag (startX, 1.0f);
    g.setColour (colourFor (loopEndMarker));
    line (loopEndX);
    flag (loopEndX, -1.0f);

    // Loop start, the loop tint and the fade zones appear only while the loop switch is on.
    if (!isOn (loopParameter))
        return;
    g.setColour (colourFor (loopStartMarker));
    line (loopStartX);
    g.fillRect (loopStartX, 0, 3, 2);

    const auto xf = normalised (crossfadeParameter);
    const auto fh = (float) h;
    g.setColour (markerColour.withAlpha (loopTintAlpha));
    // With no cross-fade, the loop region is a plain rectangle from loop start to loop end.
    if (xf == 0.0f)
    {
        g.fillRect (loopStartX, 0, loopEndX - loopStartX, h);
        return;
    }
    // The fade cannot reach back past the start.
    const auto c = juce::jmin (loopStartX - startX, (int) (xf * (float) (loopEndX - loopStartX)));
    // The fade width c is the cross-fade fraction of the loop length, capped by the room before
    // loop start. For startX 20, loopStartX 40, loopEndX 100 and xf 0.5, c = min(20, 30) = 20. The
    // loop region becomes a trapezoid whose top edge stops c before loop end.
    juce::Path loop;
    loop.startNewSubPath ((float) loopStartX, 0.0f);
    loop.lineTo ((float) (loopEndX - c), 0.0f);
    loop.lineTo ((float) loopEndX, fh);
    loop.lineTo ((float) loopStartX, fh);
    loop.closeSubPath();
    g.fillPath (loop);

    g.setColour (markerColour.withAlpha (fadeTintAlpha));
    juce::Path fades;
    // Two triangles, each c wide, tint the zone ending at loop start and the zone ending at loop
    // end, sloped in opposite directions.
    fades.addTriangle ((float) (loopStartX - c), fh, (float) loopStartX, fh, (float) loopStartX, 0.0f);
    fades.addTriangle ((float) (loopEndX - c), 0.0f, (float) loopEndX, 0.0f, (float) loopEndX, fh);
    g.fillPath (fades);
}

RyxSamplerDisplay::Marker RyxSamplerDisplay::markerAt (int mouseX) const
{
    const auto x = juce::jlimit (0, juce::jmax (0, getWidth()), mouseX);
    // A marker is near when it lies within grabDistance columns of x. For x = 50, columns 47 to 52
    // match.
    auto near = [x] (int column) { return x - grabDistance <= column && column < x + grabDistance; };
    // The checks run in a fixed order, loop start then start then loop end, so overlapping markers
    // always resolve the same way. Loop start can only be hit while looping is on.
    if (isOn (loopParameter) && near (loopStartX))
        return loopStartMarker;
    if (near (startX))
        return startMarker;
    if (near (loopEndX))
        return loopEndMarker;
    return none;
}

void RyxSamplerDisplay::mouseMove (const juce::MouseEvent& e)
{
    // Hovering selects the marker that a later drag moves, and the repaint brightens it.
    const auto marker = markerAt (e.x);
    if (marker != activeMarker)
    {
        activeMarker = marker;
        repaint();
    }
}

juce::MouseCursor RyxSamplerDisplay::getMouseCursor()
{
    return activeMarker != none ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor;
}

void RyxSamplerDisplay::mouseDrag (const juce::MouseEvent& e)
{
    const auto width = getWidth();
    // A drag that began away from every marker, or on a zero-width display, changes nothing.
    if (activeMarker == none || width < 1)
        return;
    const auto x = (float) juce::jlimit (0, width, e.x);

    PluginParameter* target = nullptr;
    float value = 0.0f;
    switch (activeMarker)
    {
        case startMarker:
            target = startParameter;
            value = x / (float) width;
            break;
        case loopEndMarker:
            target = loopEndParameter;
            value = x / (float) width;
            break;
        case loopStartMarker:
        {
            target = loopStartParameter;
            const auto d = loopEndX - startX;
            // Loop start is the inverse of updateMarkers: a fraction of the span from start to
            // loop end. For startX 20, loopEndX 100 and x 60, the value is (60 - 20) / 80 = 0.5. A
            // span under one pixel sets it to 0 instead of dividing by zero.
            value = d >= 1 ? juce::jlimit (0.0f, 1.0f, (x - (float) startX) / (float) d) : 0.0f;
            break;
        }
        case none:
            return;
    }

    // One gesture from the first move to the release, as a host's touch automation expects.
    if (gestureParameter != target)
    {
        // A different target closes any open gesture before opening its own, so at most one
        // gesture is open at a time.
        endGesture();
        gestureParameter = target;
        target->beginChangeGesture();
    }
    target->setValueNotifyingHost (value);
}

void RyxSamplerDisplay::mouseUp (const juce::MouseEvent&)
{
    // Releasing the mouse closes the gesture. A click without a drag has none open, so nothing
    // happens.
    endGesture();
}

void RyxSamplerDisplay::endGesture()
{
    // Calling this again with no open gesture does nothing.
    if (gestureParameter != nullptr)
        gestureParameter->endChangeGesture();
    gestureParameter = nullptr;
}
