/*
 * Builds a volume-shaper envelope one block at a time. processBlock maps the controls, reads the
 * host position and sets or resets the phase. renderEnvelope writes the chosen shape's table
 * values into gainCurve, and shapeCurve folds depth and the slot gains into them. That curve then
 * multiplies every channel. The phase and the running flag persist across blocks, so a cycle
 * started by a note-on carries on until the next note-on or, for a one-shot, the cycle's end.
 */
#include "fx/dynamics/LfoToolProcessor.h"

#include "fx/FxUnitHelpers.h"
#include "fx/dynamics/VolumeShaperCurves.h"

#include <cmath>

namespace
{
constexpr double oneShotEnd = 0.9; // before the shape's fall back to its start
constexpr float fullyWet = 1.0f;
} // namespace

// Builds one table per shape, then registers the four parameters and copies their normalized
// defaults into Ctrl 1 to 4, both as value and as default, so each control starts where its
// parameter does.
LfoToolProcessor::LfoToolProcessor (FxModuleParameters& slotParameters) : FxUnit (slotParameters)
{
    for (int k = 0; k < VolumeShaperCurves::numShapes; ++k)
        shapes[(size_t) k] = VolumeShaperCurves::make (k);

    addParameter (syncTypeParam = new IntParameter ("lfotool_sync_type", "Lfo Tool Sync Type", {}, 0, 2, 0));
    syncTypeParam->setValueTexts ({"Host Sync", "Retrigger", "One shot"});
    addParameter (syncValueParam = new IntParameter ("lfotool_sync_value", "Lfo Tool Sync Value", {}, 0,
                                                     (int) noteLengths.size() - 1, 1));
    syncValueParam->setValueTexts ({"1/8", "1/4", "1/2", "1/1"});
    addParameter (envelopeShapeParam = new IntParameter ("lfotool_env_shape", "Lfo Tool Env. Shape", {}, 0,
                                                         VolumeShaperCurves::numShapes - 1, 0));
    envelopeShapeParam->setValueTexts (VolumeShaperCurves::names());
    addParameter (phaseParam =
                      new DegreesParameter ("lfotool_phase", "Lfo Tool Phase",
                                            juce::String::fromUTF8 ("\xc2\xb0"), 0.0f, 100.0f, 0.0f));

    const std::array<PluginParameter*, 4> byControl{syncTypeParam, syncValueParam, envelopeShapeParam,
                                                    phaseParam};
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setValue (byControl[k]->getValue());
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setDefaultValue (byControl[k]->getValue());

    // The controls keep the numbered labels the factory gave them.
    FxUnitHelpers::setDryWet (slot, fullyWet);
}

LfoToolProcessor::~LfoToolProcessor() = default;

void LfoToolProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // A rate that is zero, negative or not finite becomes 44100, so processBlock's check against
    // zero only passes the signal through untouched before the first prepare.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    gainCurve.setSize (1, juce::jmax (1, maximumBlockSize));
    phase = 0.0; // a new stream starts its free-running cycle afresh
}

void LfoToolProcessor::renderEnvelope (const std::vector<float>& shape, int type, double beats,
                                       int numSamples) noexcept
{
    float* g = gainCurve.getWritePointer (0);
    if (!running)
    {
        juce::FloatVectorOperations::fill (g, 1.0f, numSamples);
        return;
    }

    // Cycles per sample: at 120 bpm, 44100 Hz and a quarter note (1 beat), 120 / (44100 x 60 x 1)
    // is about 4.5e-5, one cycle every 22050 samples.
    const double increment = position.bpm / (sampleRate * 60.0 * beats);
    const float offset = FxUnitHelpers::controlValue (*slot.ctrl[3]);
    const float* offsetModulation = FxUnitHelpers::modulationBlock (*slot.ctrl[3], numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        if (!running)
        {
            g[i] = 1.0f;
            continue;
        }

        // The phase shift (Ctrl 4, plus its modulation) moves the read point by that fraction of a
        // cycle; the sum is wrapped into 0..1, and a non-finite sum reads the table's first entry.
        double p = phase + offset + (offsetModulation != nullptr ? offsetModulation[i] : 0.0f);
        p = std::isfinite (p) ? p - std::floor (p) : 0.0;
        const int index = juce::jlimit (0, VolumeShaperCurves::tableLength - 1,
                                        (int) (p * VolumeShaperCurves::tableLength));
        g[i] = shape[(size_t) index];

        // The next phase is tested, so the shot stops before reaching 0.9; later samples stay at 1
        // until a note-on restarts it.
        if (type == oneShot && phase + increment >= oneShotEnd)
            running = false; // the shot ends after this sample
        phase += increment;
        if (phase >= 1.0)
            phase -= 1.0;
    }
}

void LfoToolProcessor::shapeCurve (int n) noexcept
{
    float* g = gainCurve.getWritePointer (0);
    const float mix = FxUnitHelpers::controlValue (*slot.dryWet);
    const float inputGain = FxUnitHelpers::slotGain (*slot.inputGain);
    const float outputGain = FxUnitHelpers::slotGain (*slot.outputGain);
    const float* mixModulation = FxUnitHelpers::modulationBlock (*slot.dryWet, n);
    const float* inputModulation = FxUnitHelpers::modulationBlock (*slot.inputGain, n);
    const float* outputModulation = FxUnitHelpers::modulationBlock (*slot.outputGain, n);

    for (int i = 0; i < n; ++i)
    {
        const float depth = mixModulation != nullptr ? mix + mixModulation[i] : mix;
        // Depth blends between no ducking and the full envelope: with an envelope value of 0.2 and
        // depth 0.5, 1 - 0.5 x 0.8 = 0.6; a depth of 0 gives 1 whatever the shape.
        float x = 1.0f - depth * (1.0f - g[i]);
        x *= inputGain;
        if (inputModulation != nullptr)
            x += inputModulation[i];
        x *= outputGain;
        if (outputModulation != nullptr)
            x += outputModulation[i];
        g[i] = FxUnitHelpers::clampSafe (x, 0.0f, 1.0f); // never above the input's level
    }
}

void LfoToolProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();
    if (n > gainCurve.getNumSamples())
        gainCurve.setSize (1, n, false, false, true); // a block longer than prepared
    if (sampleRate <= 0.0)
        return;

    position.updateFrom (getPlayHead());

    const int lengthIndex =
        (int) syncValueParam->convertFrom0to1 (FxUnitHelpers::controlValue (*slot.ctrl[1]));
    // The unsigned cast turns a negative index into a huge one, so any index outside 0..3 gives 0
    // beats and stops the envelope.
    const double beats =
        (unsigned) lengthIndex < noteLengths.size() ? noteLengths[(size_t) lengthIndex] : 0.0;
    const int shapeIndex = juce::jlimit (
        0, VolumeShaperCurves::numShapes - 1,
        (int) envelopeShapeParam->convertFrom0to1 (FxUnitHelpers::controlValue (*slot.ctrl[2])));
    const int type = (int) syncTypeParam->convertFrom0to1 (FxUnitHelpers::controlValue (*slot.ctrl[0]));

    if (type == hostSync || type == retrigger)
        running = true;
    if (beats <= 0.0)
        running = false;

    if (type == hostSync && position.isPlaying && beats > 0.0)
    {
        // Locks the phase to the song position: at ppq 5.5 with 2-beat cycles, fmod gives 1.5 and
        // the phase 0.75. A negative ppq gives a negative remainder, which is lifted by 1. While
        // the host is stopped, the phase free-runs from where it was.
        const double inCycle = std::fmod (position.ppqPosition, beats) / beats;
        phase = inCycle < 0.0 ? inCycle + 1.0 : inCycle;
    }
    else if (type != hostSync)
    {
        // Only the first note-on in the block counts, and it acts from the block's start rather
        // than from its own position. It restarts the cycle and, for a one-shot, starts it if a
        // note length is set.
        for (const auto metadata : midi)
            if (metadata.getMessage().isNoteOn()) // a note-on of velocity 0 is a note-off
            {
                phase = 0.0;
                running = beats > 0.0;
                break;
            }
    }

    renderEnvelope (shapes[(size_t) shapeIndex], type, beats, n);
    shapeCurve (n);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), gainCurve.getReadPointer (0), n);
}
