#include "synth/modulation/LFOGenerator.h"

#include "platform/VectorOps.h"
#include "synth/modulation/TempoSync.h"

#include <cmath>

namespace
{
constexpr double cycle = LFOTables::size;

/** A finite rate can still overflow the step (a modulated rate may be anything): such an LFO
    stands still rather than stepping by infinity. */
float finiteStep (float pointsPerSample) noexcept
{
    return std::isfinite (pointsPerSample) ? pointsPerSample : 0.0f;
}

/** p less the whole cycles in it, in one step however large p is: a cycle taken off at a time
    would cost a pass per cycle, and never end once p - cycle == p. A p below a cycle (a phase run
    backwards by a negative rate) is left as it is. The cycle is a power of two, so the result is
    exactly what taking cycles off one by one gives. */
double wrapBelowCycle (double p) noexcept
{
    if (p < cycle)
        return p;
    const double wrapped = p - cycle * std::floor (p / cycle);
    return wrapped >= 0.0 && wrapped < cycle ? wrapped : 0.0; // 0 for an infinite p
}
} // namespace

const juce::StringArray& LFOGenerator::getShapeTexts()
{
    static const juce::StringArray texts{"SINE",          "SQUARE",      "TRIANGLE",      "SAW-UP",
                                         "SAW-DOWN",      "S/H",         "SINE MONO",     "SQUARE MONO",
                                         "TRIANGLE MONO", "SAW-UP MONO", "SAW-DOWN MONO", "S/H MONO"};
    return texts;
}

LFOGenerator::LFOGenerator (const juce::String& sourceName)
    : RyxModulationSource (sourceName, sourceName, false), tables (LFOTables::get())
{
}

void LFOGenerator::prepare (double newSampleRate, int blockSize)
{
    RyxModulationSource::prepare (newSampleRate, blockSize);
    sampleRate = (float) newSampleRate;
    pointsPerSecondPerHz = (float) cycle / sampleRate;
    increment = finiteStep (rate * pointsPerSecondPerHz);
    delaySamples = juce::roundToInt (delayTime * sampleRate);
    updateFadeStep();

    // Below 16 kHz the smoothing corner would reach Nyquist and the coefficients blow up.
    const double cornerHz = juce::jmin (randomSmoothingHz, 0.45 * newSampleRate);
    const auto g = (float) std::tan (juce::MathConstants<double>::pi * cornerHz / newSampleRate);
    b0 = b1 = g / (1.0f + g);
    a1 = (1.0f - g) / (1.0f + g);
    x1 = y1 = 0.0f;
}

void LFOGenerator::updateFadeStep() noexcept
{
    const int fadeSamples = juce::roundToInt (fadeTime * 0.001f * sampleRate);
    fadeStep = fadeSamples < 1 ? 1.0f : 1.0f / (float) fadeSamples;
}

void LFOGenerator::setType (int newShape)
{
    newShape = juce::jlimit (0, silentShape, newShape);
    if (newShape == shape)
        return;
    shape = newShape;
    const bool hasTable = shape < numShapes;
    currentTable = hasTable ? tables.values (shape).data() : nullptr;
    currentSlopes = hasTable ? tables.slopes (shape).data() : nullptr;
    x1 = y1 = 0.0f;
}

void LFOGenerator::setLoop (bool shouldLoop)
{
    // A one-shot's phase may stand past its cycle; looping again takes it back into (0, cycle].
    if (shouldLoop != loop && shouldLoop && phase > cycle)
    {
        phase = wrapBelowCycle (phase);
        if (phase == 0.0)
            phase = cycle;
    }
    loop = shouldLoop;
}

void LFOGenerator::setRate (float hz)
{
    // A modulated rate may be anything; NaN or infinity here would poison the phase.
    if (!std::isfinite (hz))
        hz = 0.0f;
    if (hz == rate)
        return;
    rate = hz;
    if (sampleRate > 0.0f)
        increment = finiteStep (hz * (float) cycle / sampleRate);
}

void LFOGenerator::setDelay (float seconds)
{
    if (seconds == delayTime)
        return;
    delayTime = seconds;
    delaySamples = juce::roundToInt (seconds * sampleRate);
    updateFadeStep();
}

void LFOGenerator::restart (float startPhase, bool shouldRetrigger)
{
    elapsedSamples = 0;
    cycleDone = false;
    phase = startPhase;
    fadeGain = delaySamples > 0 ? 0.0f : 1.0f;
    retrigger = shouldRetrigger;
}

void LFOGenerator::updateForBlock (const BlockSettings& s, const HostPosition& host)
{
    setType (s.type);
    setLoop (s.loop);
    if (!s.rateModulated)
    {
        if (!s.sync)
        {
            setRate (s.rateHz);
        }
        else
        {
            setRate ((float) TempoSync::getRateHz (s.syncIndex, host.bpm));
            if (host.isPlaying && !s.retrig && !s.controlsConnected)
                phase = TempoSync::getCyclePosition (s.syncIndex, host.ppqPosition) * cycle;
        }
    }
    if (!s.depthModulated)
        depth = s.depth;
    if (!s.phaseModulated)
        setPhaseOffset (s.phase);
    if (!s.delayModulated)
        setDelay (s.delaySeconds);
}

void LFOGenerator::advancePhaseWrapped (int numSamples) noexcept
{
    phase = wrapBelowCycle (phase + (double) increment * numSamples);
}

void LFOGenerator::drawRandomValue() noexcept
{
    const float r = randomGenerator.nextFloat();
    randomValue = shape == sampleAndHold ? 2.0f * r - 1.0f : r;
}

float LFOGenerator::nextValue() noexcept
{
    const double previous = phase;
    const double p = phase + increment;
    phase = p;
    if (p > cycle - 1.0f)
        cycleDone = true;
    if (p >= cycle)
        phase = wrapBelowCycle (p);

    if (!loop && cycleDone)
        return heldValue;

    const double x = p + phaseOffset;
    float v;
    if (isRandomShape (shape))
    {
        // A new value once each time the offset position passes the end of a cycle.
        if (std::floor (x / cycle) > std::floor ((previous + phaseOffset) / cycle))
            drawRandomValue();
        v = randomValue;
    }
    else
    {
        const double wrapped = x - cycle * std::floor (x / cycle);
        const int i = juce::jlimit (0, LFOTables::size - 1, (int) wrapped);
        v = currentTable[i] + (float) (wrapped - i) * currentSlopes[i];
    }

    if (delaySamples >= 1 && fadeGain <= 1.0f)
    {
        v *= fadeGain;
        fadeGain += fadeStep;
    }
    if (!cycleDone)
        heldValue = v;
    return v;
}

void LFOGenerator::renderValues (float* out, int numSamples) noexcept
{
    // While it fades in (or plays a random or one-shot shape) each sample takes nextValue().
    int i = 0;
    while (i < numSamples && (!loop || isRandomShape (shape) || (delaySamples >= 1 && fadeGain <= 1.0f)))
        out[i++] = nextValue();
    if (i == numSamples)
        return;

    // A looping table shape at full level: nextValue()'s arithmetic with the state kept local.
    double p = phase;
    bool done = cycleDone;
    float held = heldValue;
    const double step = increment;
    const double offset = phaseOffset;
    const auto* table = currentTable;
    const auto* slopes = currentSlopes;
    const auto run = [&] (auto wrapIntoCycle) {
        for (; i < numSamples; ++i)
        {
            const double unwrapped = p + step;
            done = done || unwrapped > cycle - 1.0f;
            p = unwrapped >= cycle ? wrapBelowCycle (unwrapped) : unwrapped;

            const double wrapped = wrapIntoCycle (unwrapped + offset);
            const int index = juce::jlimit (0, LFOTables::size - 1, (int) wrapped);
            const float v = table[index] + (float) (wrapped - index) * slopes[index];
            out[i] = v;
            if (!done)
                held = v;
        }
    };

    // With the phase, the step and the offset each within a cycle, the position stays below three
    // cycles: taking a whole cycle off at most twice is exact and gives what the floor gives.
    if (p >= 0.0 && p < cycle && step >= 0.0 && step < cycle && offset >= 0.0 && offset <= cycle)
        run ([] (double x) {
            if (x >= cycle)
                x -= cycle;
            if (x >= cycle)
                x -= cycle;
            return x;
        });
    else
        run ([] (double x) { return x - cycle * std::floor (x / cycle); });
    phase = p;
    cycleDone = done;
    heldValue = held;
}

void LFOGenerator::renderBlock (float* output, int startSample, int numSamples)
{
    float* out = output + startSample;
    const int n = numSamples;
    if (n <= 0)
        return;

    if (depth == 0.0f || shape < 0 || shape >= numShapes)
    {
        VectorOps::clear (out, n);
        advancePhaseWrapped (n);
        elapsedSamples += n;
        heldValue = 0.0f;
    }
    else if (!loop && cycleDone)
    {
        // A finished one-shot holds where it ended, at the current depth.
        VectorOps::fill (out, depth * heldValue, n);
    }
    else
    {
        const auto remaining = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n + 1,
                                                   (juce::int64) delaySamples - elapsedSamples);
        if (remaining > n)
        {
            VectorOps::clear (out, n);
            advancePhaseWrapped (n);
            elapsedSamples += n;
        }
        else
        {
            phase += (double) increment * remaining;
            VectorOps::clear (out, remaining);
            renderValues (out + remaining, n - remaining);
            elapsedSamples += n;
            if (depth != 1.0f)
                VectorOps::scale (out, depth, n);
        }
    }

    if (isRandomShape (shape))
        smoothRandomShape (out, n);
}

void LFOGenerator::smoothRandomShape (float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = out[i];
        const float y = b0 * x + b1 * x1 + a1 * y1;
        x1 = x;
        y1 = y;
        out[i] = y;
    }
}
