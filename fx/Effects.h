#pragma once

#include "core/HostPosition.h"
#include "fx/ParameterHandling.h"

#include <cmath>

/** A DSP model of the modulation and dynamics effects: a parameter table and a signal path that
    knows nothing of host parameters, slots or editors. Its unit declares the parameters, fills
    the descriptor and calls reset at construction; prepare stores the sample rate, which makes
    the model ready. Then, per block, the unit sets plain values by index and calls a processing
    operation, which first recomputes the coefficients when a value changed. A model that is not
    ready leaves the audio as it is. One thread at a time; nothing allocates while processing. */
class Effects : public ParameterHandling
{
public:
    Effects();
    virtual ~Effects();

    /** Stores sixteen normalised values (declared or not), limited to 0..1, then marks the model
        ready and dirty. */
    void setParameters (const std::array<double, maxParameters>& values);
    /** Stores the rate (a rate that is not a positive number keeps the previous one), resets the
        signal state and marks the model ready and dirty. */
    virtual void setSampleRate (double rate);

    /** Clears the signal state: delay lines, filter states, phases. */
    virtual void reset() = 0;
    virtual void processMono (float* data, int numSamples, const HostPosition* position) = 0;
    /** With monoInput set, the left input stands in for the right one. */
    virtual void processStereo (float* left, float* right, int numSamples, const HostPosition* position,
                                bool monoInput) = 0;
    /** Derives the model's coefficients from its parameters and the sample rate. */
    virtual void updateCoefficients() = 0;

    bool isReady() const noexcept { return ready; }

    /** What the model is; filled by its unit, never read back. */
    juce::String name, category, description, tag;

    /** The category text of the modulation models. */
    static const juce::String modulationCategory;

protected:
    /** The start of every processing call: false when the model is not ready; otherwise the
        coefficients are recomputed when a value changed. */
    bool beginProcessing() noexcept
    {
        if (!ready)
            return false;
        if (dirty)
        {
            dirty = false;
            updateCoefficients();
        }
        return true;
    }

    /** Zero for values far below hearing (-300 dB), so that recirculating states and delay lines
        settle to exact zeros instead of running on in subnormal numbers. */
    static float flushTiny (float x) noexcept { return std::abs (x) < 1.0e-15f ? 0.0f : x; }

    /** The models' triangle LFO: -1 at phase 0, +1 at pi, -1 again at 2 pi. */
    static float triangle (float phase) noexcept
    {
        const float u = phase * (2.0f / juce::MathConstants<float>::pi);
        return phase < juce::MathConstants<float>::pi ? u - 1.0f : 3.0f - u;
    }

    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE (Effects)
};
