/*
 * Runs the Hallmaker reverb block by block. Input gain comes first. Then, for each sample, the
 * ramped and modulated controls set the network's size and diffusion, the width blends the two
 * chain outputs, and with drive up the diode clipper shapes them. The dry/wet blend and the output
 * gain follow. Ramps hold each control's glide: the first five are indexed by Control, the rest by
 * name. prepareToPlay must run before processBlock so the work buffers, network and ramps match
 * the rate.
 */
#include "fx/space/HallmakerAudioProcessor.h"

#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.1;
constexpr float startMix = 0.5f;
constexpr float clipperShape = 1.0f; // 40 nF: the circuit's corner a quarter of its lowest setting

// Indices of Ctrl 1 to 5; their order must match the first five entries of Ramp, since one index
// serves both the slot controls and the ramps.
enum Control
{
    sizeControl,
    diffusionControl,
    driveControl,
    toneControl,
    widthControl,
    numOwnControls
};
} // namespace

HallmakerAudioProcessor::HallmakerAudioProcessor (FxModuleParameters& slotParameters)
    : FxUnit (slotParameters)
{
    // Until the first sample with drive the clipper stands at silence.
    clipper.setParameters (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, clipperShape);
    clipper.setMix (0.0f);

    addParameter (sizeParameter = new FloatParameter ("size", "Size", "x", 0.01f, 2.0f, 1.16f));
    addParameter (diffusionParameter = new FloatParameter ("diffusion", "Diffusion", {}, 0.0f, 0.99f, 0.5f));
    addParameter (driveParameter = new FloatParameter ("drive", "Drive", "dB", 0.0f, 40.0f, 0.0f));
    driveParameter->setValueText (0, "Off");
    addParameter (highPassParameter = new FloatParameter ("highpass", "Filter", "%", 0.0f, 100.0f, 50.0f));
    addParameter (widthParameter = new FloatParameter ("width", "Width", "%", 0.0f, 100.0f, 86.0f));

    // Copies each parameter's normalised default into the matching slot control, so the slot
    // starts where the parameters do.
    const std::array<FloatParameter*, numOwnControls> own{sizeParameter, diffusionParameter, driveParameter,
                                                          highPassParameter, widthParameter};
    for (size_t n = 0; n < own.size(); ++n)
    {
        slot.ctrl[n]->setDefaultValue (own[n]->getValue());
        slot.ctrl[n]->setValue (own[n]->getValue());
    }

    // Eight names, one per slot control, so slot.ctrl must hold no more than eight.
    const char* names[] = {"Size", "Diffusion", "Drive", "HighPass", "Width", "-", "-", "-"};
    for (size_t n = 0; n < slot.ctrl.size(); ++n)
        FxUnitHelpers::setFxControlName (slot.ctrl[n], names[n]);

    FxUnitHelpers::setDryWet (slot, startMix);
}

HallmakerAudioProcessor::~HallmakerAudioProcessor() = default;

bool HallmakerAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only the output layout is checked; a mono output passes here, though processBlock leaves a
    // buffer with fewer than two channels untouched.
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void HallmakerAudioProcessor::sizeWorkBuffers (int numSamples)
{
    wetBuffer.setSize (2, numSamples, false, false, true);
    gainBuffer.setSize (1, numSamples, false, false, true);
}

void HallmakerAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // At least one sample, even for a zero or negative maximum.
    sizeWorkBuffers (juce::jmax (1, maximumBlockSize));
    network.prepare (sampleRate);
    clipper.setSampleRate (sampleRate); // its filters follow the host's rate

    // From where they stand (0 for a new unit) to the controls over a tenth of a second.
    const int length = juce::roundToInt (rampSeconds * sampleRate);
    for (int k = 0; k < numOwnControls; ++k)
        ramps[(size_t) k].setTarget (FxUnitHelpers::controlValue (*slot.ctrl[(size_t) k]), length);
    ramps[inputGainRamp].setTarget (FxUnitHelpers::slotGain (*slot.inputGain), length);
    ramps[outputGainRamp].setTarget (FxUnitHelpers::slotGain (*slot.outputGain), length);
    ramps[dryWetRamp].setTarget (FxUnitHelpers::controlValue (*slot.dryWet), length);
}

// Clears the reverb memory and the clipper's state; the ramps and the cached drive gain, tone and
// mix stay.
void HallmakerAudioProcessor::reset()
{
    network.clear();
    clipper.reset();
}

void HallmakerAudioProcessor::drive (float& left, float& right, float driveControl,
                                     float toneControl) noexcept
{
    const float gain = FxUnitHelpers::decibelsToGain (driveParameter->convertFrom0to1 (driveControl));
    // Each write marks the clipper's coefficients for an update: only changes are written.
    if (gain != lastDriveGain)
    {
        // Writes the new gain with the previous tone; the -1 start values make the first call
        // write gain, mix and tone.
        clipper.setParameters (gain, 0.0f, 0.0f, 0.0f, lastTone, clipperShape);
        lastDriveGain = gain;
    }
    if (lastMix != 1.0f)
    {
        clipper.setMix (1.0f);
        lastMix = 1.0f;
    }
    if (toneControl != lastTone)
    {
        // Brings in the new tone with the current gain, so a sample where both change writes
        // twice.
        clipper.setParameters (lastDriveGain, 0.0f, 0.0f, 0.0f, toneControl, clipperShape);
        lastTone = toneControl;
    }
    clipper.processStereo (&left, &right, 1);
}

void HallmakerAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    // Targets follow the controls even for the blocks skipped below, so the glide resumes from the
    // latest values.
    for (int k = 0; k < numOwnControls; ++k)
        ramps[(size_t) k].setTarget (FxUnitHelpers::controlValue (*slot.ctrl[(size_t) k]));
    if (n < 1 || buffer.getNumChannels() < 2)
        return;
    if (n > wetBuffer.getNumSamples())
        sizeWorkBuffers (n); // a block longer than prepared

    const float* m[numOwnControls];
    for (int k = 0; k < numOwnControls; ++k)
        m[k] = FxUnitHelpers::modulationBlock (*slot.ctrl[(size_t) k], n);
    auto next = [this, &m] (int k, int i) {
        // Each call advances the ramp one sample, so the tone ramp moves only on samples where the
        // drive stage runs.
        const float v = ramps[(size_t) k].next();
        // Modulation adds in the normalised range: 0.9 plus 0.3 gives 1.
        return m[k] != nullptr ? FxUnitHelpers::clampSafe (v + m[k][i], 0.0f, 1.0f) : v;
    };

    float* gains = gainBuffer.getWritePointer (0);
    // The input gain goes onto the buffer itself, so both the dry and the wet path carry it.
    FxUnitHelpers::applyGain (*slot.inputGain, ramps[inputGainRamp], buffer, gains, n);

    const float* inL = buffer.getReadPointer (0);
    const float* inR = buffer.getReadPointer (1);
    float* wetL = wetBuffer.getWritePointer (0);
    float* wetR = wetBuffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        network.setSize (false, sizeParameter->convertFrom0to1 (next (sizeControl, i)));
        // Diffusion follows size so the coefficients come from the new delays; both calls return
        // at once while their value holds.
        network.setDiffusion (false, diffusionParameter->convertFrom0to1 (next (diffusionControl, i)));
        // w runs from 0 to 0.5: width 50 % gives w = 0.25, so l = 0.75 yL + 0.25 yR.
        const float w = 0.5f * next (widthControl, i);

        float yL = inL[i], yR = inR[i];
        network.processSample (yL, yR);
        // Width 1 keeps the chains apart, 0 gives both sides their mean.
        float l = yL * (0.5f + w) + yR * (0.5f - w);
        float r = yR * (0.5f + w) + yL * (0.5f - w);

        // The drive stage only runs with drive up; modulation cannot switch it on.
        if (const float d = ramps[driveRamp].next(); d > 0.0f)
        {
            const float withModulation = m[driveControl] != nullptr
                                             ? FxUnitHelpers::clampSafe (d + m[driveControl][i], 0.0f, 1.0f)
                                             : d;
            drive (l, r, withModulation, next (toneControl, i));
        }
        // The wet samples go to their own buffer; buffer keeps the dry input for the blend.
        wetL[i] = l;
        wetR[i] = r;
    }

    FxUnitHelpers::blendDryWet (*slot.dryWet, ramps[dryWetRamp], buffer, wetBuffer, gains, n);

    FxUnitHelpers::applyGain (*slot.outputGain, ramps[outputGainRamp], buffer, gains, n);
}
