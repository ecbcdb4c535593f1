#include "fx/distortion/DistortionWrapper.h"

#include "fx/FxUnitHelpers.h"
#include "fx/distortion/DistortionModels.h"
#include "platform/VectorOps.h"

#include <array>
#include <cmath>

namespace
{
constexpr int numModelControls = 6; // Ctrl 1 .. 6: drive, feedback, resonance, parameters 1 .. 3
constexpr double fallbackRate = 44100.0;
} // namespace

DistortionWrapper::DistortionWrapper (FxModuleParameters& slotParameters, int index,
                                      juce::dsp::ConvolutionMessageQueue& loader)
    : slot (slotParameters), model (DistortionModels::create (index)), modelIndex (index),
      leftCabinet (loader), rightCabinet (loader)
{
    if (model != nullptr)
        model->reset();

    addParameter (multiDrive = new FloatParameter ("multi_drive", "Multi Drive", "dB", 0.0f,
                                                   Distortion::maxDriveDecibels, 0.0f));

    // Ctrl 1 .. 6 start at the drive's and the model's own defaults, Ctrl 7 (cabinet) off.
    std::array<float, numModelControls> starts{multiDrive->getValue(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int p = 0; p < Distortion::numParameters && model != nullptr; ++p)
        starts[(size_t) p + 3] = model->getParameter (p);

    for (size_t k = 0; k < starts.size(); ++k)
        slot.ctrl[k]->setDefaultValue (starts[k]);
    slot.ctrl[cabinetControl]->setDefaultValue (0.0f);
    for (size_t k = 0; k < starts.size(); ++k)
        slot.ctrl[k]->setValue (starts[k]);

    const std::pair<int, const char*> names[] = {
        {3, "Parameter1"},  {4, "Parameter2"}, {5, "Parameter3"}, {1, "Feedback"},
        {0, "Multi Drive"}, {2, "Resonance"},  {6, "CabOn"},      {7, "-"}};
    for (auto [k, name] : names)
        FxUnitHelpers::setFxControlName (slot.ctrl[(size_t) k], name);

    slot.ctrl[cabinetControl]->setValue (0.0f);
    FxUnitHelpers::setDryWet (slot, 1.0f);
}

DistortionWrapper::~DistortionWrapper() = default;

float DistortionWrapper::driveGain (float normalisedDrive) const noexcept
{
    return std::pow (10.0f, 0.05f * multiDrive->convertFrom0to1 (normalisedDrive));
}

void DistortionWrapper::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const double rate = std::isfinite (sampleRate) && sampleRate >= 1.0 ? sampleRate : fallbackRate;
    const int blockSize = juce::jmax (1, maximumBlockSize);

    if (model != nullptr)
    {
        model->setSampleRate (rate);
        model->reset();
    }
    leftCabinet.load (rate, blockSize);
    rightCabinet.load (rate, blockSize);

    wetBuffer.setSize (2, blockSize, false, false, true);
    gainBuffer.setSize (1, blockSize, false, false, true);

    // After every prepare the gains and the mix rise from 0 over a tenth of a second: a fade-in.
    const int rampLength = (int) std::nearbyint (rampSeconds * rate);
    const std::pair<LinearRamp*, float> ramps[] = {
        {&inputGainRamp, FxUnitHelpers::slotGain (*slot.inputGain)},
        {&outputGainRamp, FxUnitHelpers::slotGain (*slot.outputGain)},
        {&dryWetRamp, FxUnitHelpers::controlValue (*slot.dryWet)}};
    for (auto [ramp, value] : ramps)
    {
        ramp->reset (0.0f);
        ramp->setTarget (value, rampLength);
    }
}

void DistortionWrapper::releaseResources()
{
    if (model != nullptr)
        model->reset();
    leftCabinet.reset();
    rightCabinet.reset();
}

void DistortionWrapper::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (channels < 1)
        return;

    if (n > gainBuffer.getNumSamples())
    {
        // A block longer than prepared: the one case that allocates here.
        gainBuffer.setSize (1, n, false, false, true);
        wetBuffer.setSize (2, n, false, false, true);
    }
    float* curve = gainBuffer.getWritePointer (0);

    FxUnitHelpers::applyGain (*slot.inputGain, inputGainRamp, buffer, curve, n);

    for (int c = 0; c < 2; ++c)
        wetBuffer.copyFrom (c, 0, buffer, juce::jmin (c, channels - 1), 0, n);
    runModel (n);

    if (slot.ctrl[cabinetControl]->getValue() > 0.5f)
    {
        leftCabinet.process (wetBuffer.getWritePointer (0), n);
        rightCabinet.process (wetBuffer.getWritePointer (1), n);
    }

    mixDryWet (buffer, n);
    FxUnitHelpers::applyGain (*slot.outputGain, outputGainRamp, buffer, curve, n);
}

void DistortionWrapper::runModel (int numSamples) noexcept
{
    if (model == nullptr)
        return;

    std::array<float, numModelControls> value{};
    std::array<const float*, numModelControls> modulation{};
    bool modulated = false;
    for (size_t k = 0; k < value.size(); ++k)
    {
        value[k] = slot.ctrl[k]->getValue();
        modulation[k] = FxUnitHelpers::modulationBlock (*slot.ctrl[k], numSamples);
        modulated = modulated || modulation[k] != nullptr;
    }

    float* left = wetBuffer.getWritePointer (0);
    float* right = wetBuffer.getWritePointer (1);

    if (!modulated)
    {
        model->setParameters (driveGain (value[0]), value[1], value[2], value[3], value[4], value[5]);
        model->processStereo (left, right, numSamples);
        return;
    }

    // Fresh controls for every sample; the model recomputes its coefficients when they moved.
    for (int i = 0; i < numSamples; ++i)
    {
        std::array<float, numModelControls> v{};
        for (size_t k = 0; k < v.size(); ++k)
            v[k] = FxUnitHelpers::clampSafe (value[k] + (modulation[k] != nullptr ? modulation[k][i] : 0.0f),
                                             0.0f, 1.0f);
        model->setParameters (driveGain (v[0]), v[1], v[2], v[3], v[4], v[5]);
        model->processStereo (left + i, right + i, 1);
    }
}

void DistortionWrapper::mixDryWet (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // out = (1 - w) · dry + w · wet
    const float mix = FxUnitHelpers::controlValue (*slot.dryWet);
    dryWetRamp.setTarget (mix);
    const float* modulation = FxUnitHelpers::modulationBlock (*slot.dryWet, numSamples);
    const int channels = juce::jmin (2, buffer.getNumChannels());

    if (!dryWetRamp.isRamping() && modulation == nullptr)
    {
        wetBuffer.applyGain (0, numSamples, mix);
        buffer.applyGain (0, numSamples, 1.0f - mix);
    }
    else
    {
        float* curve = gainBuffer.getWritePointer (0);
        dryWetRamp.render (curve, numSamples);
        if (modulation != nullptr)
            VectorOps::add (curve, modulation, numSamples);
        VectorOps::clip (curve, curve, 0.0f, 1.0f, numSamples);
        for (int c = 0; c < channels; ++c)
            VectorOps::multiply (wetBuffer.getWritePointer (c), curve, numSamples);
        VectorOps::scale (curve, -1.0f, numSamples);
        VectorOps::addScalar (curve, 1.0f, numSamples);
        for (int c = 0; c < channels; ++c)
            VectorOps::multiply (buffer.getWritePointer (c), curve, numSamples);
    }

    for (int c = 0; c < channels; ++c)
        buffer.addFrom (c, 0, wetBuffer, c, 0, numSamples);
}
