/*
 * Holds the per-block filter controls the voices read. ensureBufferSize grows the three control
 * buffers before the audio thread fills them. bindParameters stores the slot's parameter pointers
 * in Input order. The getters turn those pointers into modulation pointers or scaled plain values,
 * giving nullptr or 0 when nothing is bound.
 */
#include "synth/FilterBlockData.h"

#include "core/SectionParameters.h"

void FilterBlockData::ensureBufferSize (int numSamples)
{
    // The three buffers are always resized together, so resonance's size stands for all; a 512
    // block after 256 grows them, then a 256 block does nothing.
    if (resonance.getNumSamples() >= numSamples)
        return;

    for (auto* buffer : {&frequency, &resonance, &envelopeAmount})
    {
        buffer->setSize (1, numSamples, false, false, false);
        buffer->clear(); // skipped by the buffer itself when it is marked clear
    }
}

void FilterBlockData::bindParameters (const FilterParameters& slot, const FloatParameterMod* masterFrequency,
                                      const FloatParameterMod* masterResonance) noexcept
{
    // The order must follow Input, since getModulation and getParameter index this array with it.
    parameters = {slot.freq, slot.res, slot.env, slot.drive, masterFrequency, masterResonance};
    velocity = slot.velocity;
    keyTrack = slot.keyTrack;
}

const float* FilterBlockData::getModulation (Input input) const noexcept
{
    const auto* parameter = parameters[(size_t) input];
    return parameter != nullptr ? parameter->getModulation() : nullptr;
}

float FilterBlockData::getVelocitySensitivity() const noexcept
{
    // Plain 50 gives 0.5; unbound gives 0, no sensitivity.
    return velocity != nullptr ? velocity->getPlainValue() / 100.0f : 0.0f;
}

float FilterBlockData::getKeyTrack() const noexcept
{
    return keyTrack != nullptr ? keyTrack->getPlainValue() / 100.0f : 0.0f;
}
