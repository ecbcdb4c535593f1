#pragma once

#include "core/ModulationDescription.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The receiving end of modulation: a one-channel buffer into which the matrix adds each block's
    amounts, in normalised units. Readers add sample i to the parameter's normalised value when
    the destination is modulated. The buffer is written and read on the audio thread only; the
    connection count is kept by the matrix on the message thread. */
class RyxModulationDestination : public ModulationDescription
{
public:
    RyxModulationDestination (const juce::String& nameToUse, const juce::String& displayNameToUse,
                              bool global)
        : ModulationDescription (nameToUse, displayNameToUse, global), modulationBuffer (1, 0)
    {
    }

    /** True when this block's buffer holds modulation to add. */
    bool isModulated() const noexcept
    {
        return alwaysModulated ||
               (numConnections.load (std::memory_order_relaxed) > 0 && !modulationBuffer.hasBeenCleared());
    }

    /** This block's modulation (indexed like the host block), or nullptr when it holds none. */
    const float* getModulation() const noexcept
    {
        return isModulated() ? modulationBuffer.getReadPointer (0) : nullptr;
    }

    /** Grows the buffer to at least numSamples (never shrinks). Not for the audio thread. */
    void ensureModulationBufferSize (int numSamples)
    {
        if (modulationBuffer.getNumSamples() < numSamples)
        {
            modulationBuffer.setSize (1, numSamples, false, false, false);
            modulationBuffer.clear();
        }
    }

    juce::AudioBuffer<float> modulationBuffer;
    std::atomic<int> numConnections{0};
    bool alwaysModulated = false;
};
