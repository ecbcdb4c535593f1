#pragma once

#include "core/ModulationDescription.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The sending end of modulation: renders its values for a block into a one-channel buffer.
    A source without connections is not rendered. Rendering runs on the audio thread. */
class RyxModulationSource : public ModulationDescription
{
public:
    RyxModulationSource (const juce::String& nameToUse, const juce::String& displayNameToUse, bool global)
        : ModulationDescription (nameToUse, displayNameToUse, global), outputBuffer (1, 1)
    {
        outputBuffer.clear();
    }

    /** Grows the output buffer to maximumBlockSize (contents not kept; never shrinks). */
    virtual void prepare (double /*sampleRate*/, int maximumBlockSize)
    {
        if (outputBuffer.getNumSamples() < maximumBlockSize)
            outputBuffer.setSize (1, maximumBlockSize, false, false, true);
    }

    /** Writes numSamples values from startSample into output. */
    virtual void renderBlock (float* output, int startSample, int numSamples) = 0;

    /** Writes a range of the block that renderBlock has already covered once more, for a voice
        that renders a global source for itself. A source whose state moves on as it renders
        (a ramp) must not move again here: its block is rendered once, whoever reads it. */
    virtual void renderBlockAgain (float* output, int startSample, int numSamples)
    {
        renderBlock (output, startSample, numSamples);
    }

    /** Renders exactly the sample at index into the output buffer and marks it not clear. */
    virtual void renderSingleSample (int index)
    {
        outputBuffer.setNotClear();
        renderBlock (outputBuffer.getWritePointer (0), index, 1);
    }

    juce::AudioBuffer<float> outputBuffer;
    std::atomic<int> numConnections{0};
};
