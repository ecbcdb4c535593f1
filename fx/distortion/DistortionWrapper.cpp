/*
 * Wires one distortion model into a slot. The constructor sets the defaults, values and names of
 * the slot's controls from the model, and prepareToPlay hands the sample rate to the model,
 * cabinets, meter and stages. processBlock runs the model and then the cabinets on the wet buffer,
 * between the stages' beginBlock and endBlock.
 */
#include "fx/distortion/DistortionWrapper.h"

#include "fx/FxUnitHelpers.h"
#include "fx/distortion/DistortionModels.h"

#include <array>
#include <cmath>

namespace
{
constexpr int numModelControls = 6; // Ctrl 1 .. 6: drive, feedback, resonance, parameters 1 .. 3
constexpr double fallbackRate = 44100.0;
} // namespace

DistortionWrapper::DistortionWrapper (FxModuleParameters& slotParameters, int index,
                                      juce::dsp::ConvolutionMessageQueue& loader)
    : FxUnit (slotParameters), model (DistortionModels::create (index)), modelIndex (index),
      stages (slotParameters), leftCabinet (loader), rightCabinet (loader)
{
    // The model is null for an unknown index; prepareToPlay, releaseResources and runModel check
    // for it.
    if (model != nullptr)
        model->reset();

    addParameter (multiDrive = new FloatParameter ("multi_drive", "Multi Drive", "dB", 0.0f,
                                                   Distortion::maxDriveDecibels, 0.0f));

    // Ctrl 1 .. 6 start at the drive's and the model's own defaults, Ctrl 7 (cabinet) off.
    std::array<float, numModelControls> starts{multiDrive->getValue(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // Model parameter p becomes the start of the entry at index p + 3; feedback and resonance
    // start at 0.
    for (int p = 0; p < Distortion::numParameters && model != nullptr; ++p)
        starts[(size_t) p + 3] = model->getParameter (p);

    for (size_t k = 0; k < starts.size(); ++k)
        slot.ctrl[k]->setDefaultValue (starts[k]);
    slot.ctrl[cabinetControl]->setDefaultValue (0.0f);
    // The defaults are set first, then the same values are applied, so each control starts at its
    // default.
    for (size_t k = 0; k < starts.size(); ++k)
        slot.ctrl[k]->setValue (starts[k]);

    // Pairs of control index and display name; index 7, Ctrl 8, is named "-".
    const std::pair<int, const char*> names[] = {
        {3, "Parameter1"},  {4, "Parameter2"}, {5, "Parameter3"}, {1, "Feedback"},
        {0, "Multi Drive"}, {2, "Resonance"},  {6, "CabOn"},      {7, "-"}};
    for (auto [k, name] : names)
        FxUnitHelpers::setFxControlName (slot.ctrl[(size_t) k], name);

    slot.ctrl[cabinetControl]->setValue (0.0f);
    if (index == DistortionModels::compressor)
        model->setLevelMeter (&meter);
    FxUnitHelpers::setDryWet (slot, 1.0f);
}

DistortionWrapper::~DistortionWrapper() = default;

float DistortionWrapper::driveGain (float normalisedDrive) const noexcept
{
    // Ctrl 1's normalised value maps through multi_drive to decibels, then to a gain: 20 dB gives
    // 10 and 40 dB gives 100.
    return std::pow (10.0f, 0.05f * multiDrive->convertFrom0to1 (normalisedDrive));
}

void DistortionWrapper::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A non-finite or sub-1 Hz rate falls back to 44100 Hz, and a block size below 1 becomes 1.
    const double rate = std::isfinite (sampleRate) && sampleRate >= 1.0 ? sampleRate : fallbackRate;
    const int samplesPerBlock = juce::jmax (1, maximumBlockSize);

    if (model != nullptr)
    {
        model->setSampleRate (rate);
        // The reset comes after the rate is set, so the model starts from its rest state.
        model->reset();
    }
    leftCabinet.load (rate, samplesPerBlock);
    rightCabinet.load (rate, samplesPerBlock);
    meter.setSampleRate (rate);

    // After every prepare the gains and the mix rise from 0 over a tenth of a second: a fade-in.
    stages.prepare (rate, samplesPerBlock, true);
}

void DistortionWrapper::releaseResources()
{
    if (model != nullptr)
        model->reset();
    leftCabinet.reset();
    rightCabinet.reset();
}

void DistortionWrapper::reset()
{
    releaseResources();
    // Beyond releaseResources, a reset also clears the meter.
    meter.reset();
}

void DistortionWrapper::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1)
        return;

    auto& wet = stages.beginBlock (buffer);
    runModel (wet, n);
    // Ctrl 7 works as a switch: the cabinets run only above 0.5.
    if (slot.ctrl[cabinetControl]->getValue() > 0.5f)
    {
        leftCabinet.process (wet.getWritePointer (0), n);
        rightCabinet.process (wet.getWritePointer (1), n);
    }
    stages.endBlock (buffer);
}

void DistortionWrapper::runModel (juce::AudioBuffer<float>& wet, int numSamples) noexcept
{
    if (model == nullptr)
        return;

    std::array<float, numModelControls> value{};
    std::array<const float*, numModelControls> modulation{};
    bool modulated = false;
    for (size_t k = 0; k < value.size(); ++k)
    {
        value[k] = slot.ctrl[k]->getValue();
        // A control counts as modulated when modulationBlock gives it a sample block.
        modulation[k] = FxUnitHelpers::modulationBlock (*slot.ctrl[k], numSamples);
        modulated = modulated || modulation[k] != nullptr;
    }

    float* left = wet.getWritePointer (0);
    float* right = wet.getWritePointer (1);

    // Unmodulated blocks set the parameters once and process the whole block in one call.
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
        // One sample per call, so each sample is processed with its own parameter set.
        model->processStereo (left + i, right + i, 1);
    }
}
