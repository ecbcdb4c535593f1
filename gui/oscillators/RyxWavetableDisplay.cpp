/*
 * Turns the shown wavetable frame into a filled band outline. On each poll, tick picks the table
 * and the shaping values, fillColumns reduces the frame to one top/bottom pair per pixel column,
 * rotateByPhase shifts those pairs, and updatePath traces the top edge left to right and the
 * bottom edge back again before paint fills and strokes it. Visibility changes start and stop the
 * timer. Each poll compares the new values with the cached fields, so the path is rebuilt only on
 * a change or when dirty was set by a resize, a new file or a new frame. Nothing is drawn until
 * resized has sized top and bottom, because columns starts at 0.
 */
#include "gui/oscillators/RyxWavetableDisplay.h"

#include "gui/oscillators/ColumnRange.h"
#include "gui/widgets/RyxLookColourDefaults.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxVoice.h"

#include <cmath>

namespace
{
// The skin's "wavetableWaveformColour".
constexpr int waveformColourId = RyxLookColourDefaults::panelTextColourId;
// Below this a squeezed cycle would be wider than any display: the drawing goes flat.
constexpr float narrowestPulse = 0.001f;
// Sync 1 repeats the frame 2^4 = 16 times.
constexpr float syncOctaves = 4.0f;

float finiteOr (float value, float fallback)
{
    // NaN and infinities become the fallback, so the clamps and integer casts after it only see
    // ordinary numbers.
    return std::isfinite (value) ? value : fallback;
}

float wrapPhase (float x)
{
    // Wraps into 0 up to 1, negatives included: -0.25 gives fmod -0.25, plus 1 is 0.75, and fmod
    // again leaves 0.75, while 1.25 gives 0.25. An infinite input makes fmod return NaN, which
    // ends as 0.
    return finiteOr (std::fmod (std::fmod (x, 1.0f) + 1.0f, 1.0f), 0.0f);
}
} // namespace

RyxWavetableDisplay::RyxWavetableDisplay (RyxAudioProcessor& processor, int index,
                                          const OscParameters& parameters, RyxWavetableOscData& oscData)
    : juce::ComponentMovementWatcher (this), synth (processor.synth), data (oscData), oscillatorIndex (index),
      pulseWidthParameter (parameters.pulseWidth), syncParameter (parameters.sync),
      morphParameter (parameters.morph), phaseParameter (parameters.phase)
{
    outline.setUsingNonZeroWinding (true);
}

RyxWavetableDisplay::~RyxWavetableDisplay()
{
    // The timer is stopped here, before the fields that tick reads are destroyed.
    stopTimer();
}

void RyxWavetableDisplay::componentVisibilityChanged()
{
    if (isVisible())
    {
        // Polls once straight away, so a display that has just been shown is current before the
        // first 40 ms tick.
        timerCallback();
        startTimer (tickIntervalMs);
    }
    else
    {
        // A hidden display polls nothing, and its last outline stays until it is shown and polled
        // again.
        stopTimer();
    }
}

void RyxWavetableDisplay::resized()
{
    const auto width = juce::jmax (0, getWidth());
    // Only a change of width rebuilds. A change of height alone leaves the outline as it was
    // built, even though updatePath centres it on the height.
    if (width == columns)
        return;
    columns = width;
    // One zeroed entry per pixel column. Dirty makes the next tick build a new path even if no
    // value changed.
    top.assign ((size_t) columns, 0.0f);
    bottom.assign ((size_t) columns, 0.0f);
    dirty = true;
}

void RyxWavetableDisplay::timerCallback()
{
    // isShowing also requires every parent to be visible and on screen, which the visibility
    // callback alone does not check.
    if (isShowing())
        tick();
}

void RyxWavetableDisplay::tick()
{
    const auto current = data.getMainTable();
    if (current == nullptr)
    {
        // Only the first poll without a table clears the outline; later polls without one return
        // without work.
        if (table != nullptr)
        {
            table = nullptr;
            shownFile = {};
            updatePath();
        }
        return;
    }

    // A table from another file resets every cached value to its default and sets dirty, so the
    // next steps refill the values from the new table and always rebuild. A new table object with
    // the same path is not taken: table keeps the one first shown for that path.
    if (current->getPath() != shownFile)
    {
        shownFile = current->getPath();
        table = current;
        frameIndex = 0;
        lastMorph = 0.0f;
        sync = 0.0f;
        oneMinusPulseWidth = 1.0f;
        phase = 0.0f;
        pulseWidthFactor = syncFactor = 1.0f;
        dirty = true;
    }

    const auto values = pickValues (*table);
    // Morph only chooses a frame. With fewer than two frames it changes nothing, and a morph that
    // rounds to the same frame does not set dirty.
    if (values.morph != lastMorph)
    {
        lastMorph = values.morph;
        if (table->getNumFrames() >= 2)
        {
            const auto f = frameForMorph (values.morph, table->getNumFrames());
            if (f != frameIndex)
            {
                frameIndex = f;
                dirty = true;
            }
        }
    }

    const bool changed =
        values.sync != sync || values.oneMinusPulseWidth != oneMinusPulseWidth || values.phase != phase;
    if (!changed && !dirty)
        return;
    if (changed)
    {
        sync = values.sync;
        oneMinusPulseWidth = values.oneMinusPulseWidth;
        phase = values.phase;
        // The squeeze factor: a oneMinusPulseWidth of 0.5 gives 2, so the cycle fills the left
        // half. At or below 0.001 the factor is 0, which fillColumns draws flat.
        pulseWidthFactor = oneMinusPulseWidth > narrowestPulse ? 1.0f / oneMinusPulseWidth : 0.0f;
        // A sync of 0 gives 1, 0.5 gives 4 and 1 gives 16 repetitions.
        syncFactor = std::exp2 (syncOctaves * sync);
    }
    dirty = false;
    updatePath();
}

RyxWavetableDisplay::Shape RyxWavetableDisplay::pickValues (const RyxWavetable& shown) const
{
    Shape s;
    // While a voice exists, its engine's modulated values are shown. The index check keeps
    // getWavetableEngine within the synth's oscillators.
    auto* voice = synth.getNewestStartedVoice();
    if (voice != nullptr && juce::isPositiveAndBelow (oscillatorIndex, RyxSynth::numOscillators))
    {
        // Recorded by the engine at the start of its last block; plain atomics, no lock.
        const auto v = voice->getWavetableEngine (oscillatorIndex).getDisplayValues();
        // The engine's pulse value is used as oneMinusPulseWidth as it stands, whereas the
        // parameter branch takes one minus the parameter. 3D tables always get phase 0.
        s = {v.sync, v.pulse, v.morph, shown.is3D() ? 0.0f : wrapPhase (v.phase)};
    }
    else
    {
        s = {syncParameter->getValue(), 1.0f - pulseWidthParameter->getValue(), morphParameter->getValue(),
             shown.is3D() ? 0.0f : phaseParameter->getValue()};
    }
    // Engine values and automation are outside input: keep them in range.
    s.sync = juce::jlimit (0.0f, 1.0f, finiteOr (s.sync, 0.0f));
    // A non-finite pulse falls back to 1, the unsqueezed cycle.
    s.oneMinusPulseWidth = juce::jlimit (0.0f, 1.0f, finiteOr (s.oneMinusPulseWidth, 1.0f));
    s.morph = juce::jlimit (0.0f, 1.0f, finiteOr (s.morph, 0.0f));
    s.phase = juce::jlimit (0.0f, 1.0f, finiteOr (s.phase, 0.0f));
    return s;
}

int RyxWavetableDisplay::frameForMorph (float morph, int numFrames)
{
    if (numFrames < 2 || !std::isfinite (morph))
        return 0;
    // With morph 0.5 and 4 frames, 0.5 × 3 = 1.5, which nearbyint rounds to 2 under the default
    // rounding mode; the clamp keeps the result within the frames.
    const auto f = (int) std::nearbyint (morph * (float) (numFrames - 1));
    return juce::jlimit (0, numFrames - 1, f);
}

void RyxWavetableDisplay::fillColumns (const float* frame, int available, int frameLength, int numColumns,
                                       float pwFactor, float sFactor, float* topOut, float* bottomOut)
{
    // Zeroed first, so the early return, the skipped columns and the columns after the break all
    // stay on the centre line.
    std::fill (topOut, topOut + numColumns, 0.0f);
    std::fill (bottomOut, bottomOut + numColumns, 0.0f);
    if (frameLength < 1 || numColumns < 1 || pwFactor <= 0.0f || frame == nullptr)
        return;

    // Samples per column: 2048 samples over 512 columns gives 4, so each column spans 4 samples.
    // Below 2 samples per column, each column reads a single sample.
    const auto step = (float) frameLength / (float) numColumns;
    const auto n = (int) step;
    const auto count = n >= 2 ? n : 1;
    for (int i = 0; i < numColumns; ++i)
    {
        // The column's first sample. When step is below 0.5 the last column can round up to
        // frameLength, which wraps to 0.
        auto s = (int) std::nearbyint (step * (float) i);
        if (s >= frameLength)
            s -= frameLength;
        // Pulse width squeezes by scaling the sample index. With factor 2, every column from the
        // middle on maps beyond the frame and the loop ends there.
        const auto x = (int) (pwFactor * (float) s);
        if (x >= frameLength)
            break; // past the squeezed cycle: flat to the right edge
        // Sync scales again and wraps, so a factor of 4 runs through the frame four times across
        // the squeezed cycle.
        auto j = (int) (sFactor * (float) x);
        j %= frameLength;

        // The storage goes on past the frame's end with its beginning again.
        const auto used = juce::jmin (count, available - j);
        if (used < 1)
            continue;
        // The end of the samples' range becomes the column's top and its start the bottom.
        const auto range = ColumnRange::of (frame + j, used);
        topOut[i] = range.getEnd();
        bottomOut[i] = range.getStart();
    }
}

void RyxWavetableDisplay::rotateByPhase (float* topIo, float* bottomIo, int numColumns, float phaseValue)
{
    if (numColumns < 1 || !std::isfinite (phaseValue))
        return;
    // A phase of 0.25 on 400 columns shifts by 100. Shifts that round to 0 or to a full turn leave
    // the buffers as they are.
    const auto shift = (int) std::nearbyint (phaseValue * (float) numColumns);
    if (shift <= 0 || shift >= numColumns)
        return;
    std::rotate (topIo, topIo + shift, topIo + numColumns);
    std::rotate (bottomIo, bottomIo + shift, bottomIo + numColumns);
}

void RyxWavetableDisplay::updatePath()
{
    // Counts every build, including the ones that end up drawing nothing.
    ++numUpdates;
    outline.clear();
    if (table == nullptr || columns < 1)
    {
        repaint();
        return;
    }
    const auto& frames = table->getFrames();
    const auto frameLength = table->getFrameLength();
    // A table that failed to load has frame length 0 and draws flat.
    if (frameLength > 0 && (frameIndex >= frames.getNumChannels() || frames.getNumSamples() <= frameLength))
    {
        repaint();
        return;
    }

    // A frame length of 0 passes no frame, so every column stays 0 and a flat line is drawn.
    fillColumns (frameLength > 0 ? frames.getReadPointer (frameIndex) : nullptr, frames.getNumSamples(),
                 frameLength, columns, pulseWidthFactor, syncFactor, top.data(), bottom.data());
    rotateByPhase (top.data(), bottom.data(), columns, phase);

    // c is the middle row, rounded, and a = 1 − c maps sample 1 upwards. For a height of 100, c is
    // 50 and a is −49, so a top of 1 lands on row 0.5 and a bottom of −1 on row 99.5.
    const auto c = (float) std::nearbyint ((float) getHeight() * 0.5f);
    const auto a = 1.0f - c;
    // The half-pixel offsets keep the band one pixel high where top and bottom are equal, as on
    // flat columns.
    outline.startNewSubPath (0.0f, c - 0.5f + top[0] * a);
    for (int x = 1; x < columns; ++x)
        outline.lineTo ((float) x, c - 0.5f + top[(size_t) x] * a);
    // Returns along the bottom edge from right to left, so that closing the path encloses the
    // band.
    for (int x = columns - 1; x >= 0; --x)
        outline.lineTo ((float) x, c + 0.5f + bottom[(size_t) x] * a);
    outline.closeSubPath();
    repaint();
}

void RyxWavetableDisplay::paint (juce::Graphics& g)
{
    // Nothing is painted when the outline is empty or nothing of the component lies within the
    // clip.
    if (outline.isEmpty() || g.getClipBounds().isEmpty())
        return;
    const auto colour = findColour (waveformColourId);
    g.setColour (colour);
    g.fillPath (outline);
    g.strokePath (outline,
                  juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
