/*
 * Runs a stereo plate reverb as an effect unit. Six slot controls set decay, size, input
 * diffusion, LFO depth and two damping corners, and each of them is ramped and optionally
 * modulated per sample. In each block the input is copied to a wet buffer and diffused. It is then
 * fed sample by sample into two cross-fed tank halves, whose delay-line taps form the wet outputs
 * that are blended with the dry signal. prepareToPlay must run first: it sizes buffers, prepares
 * the tanks and diffusion, computes tap offsets and snaps every ramp.
 */
#include "fx/space/PlateforgeReverbAudioProcessor.h"

#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

#include <cmath>

namespace
{
constexpr double referenceRate = 44100.0;
// The LFO rate is fixed; the Mod Depth control only scales its output.
constexpr float lfoHz = 1.3f;
constexpr double controlRampSeconds = 0.01;
constexpr float startMix = 0.5f;

// The damping shelves: -12 dB a pass beyond the corner, Q 0.7.
constexpr double shelfQ = 0.7, shelfGain = 0.25;

// The order must match slot.ctrl, the own array in the constructor and the names list, which all
// index controls by position.
enum Control
{
    decayControl,
    sizeControl,
    diffusionControl,
    depthControl,
    highDampingControl,
    lowDampingControl
};

// The wet outputs: signed sums of taps inside both halves (offsets at 44.1 kHz).
struct Tap
{
    float weight;
    bool leftHalf;
    int line; // delay1 .. delay4 as 0 .. 3
    int offset;
};
// clang-format off
constexpr Tap leftTaps[] = {{-0.438f, false, 2, 468}, {-0.938f, false, 1, 625}, {0.438f, true, 2, 312}, {-0.125f, false, 3, 8}};
// computeTapOffsets fills tapOffsets with the left taps and then the right taps, and
// processTankSample walks it in the same order, so both loops rely on these arrays' order.
constexpr Tap rightTaps[] = {{0.938f, false, 2, 24}, {0.438f, true, 2, 40}, {0.938f, true, 1, 1}, {-0.438f, false, 2, 192}, {0.125f, true, 3, 1572}};
// clang-format on
constexpr float firstLeftTapWeight = 0.938f, firstLeftTapOffset = 276.0f; // left delay3

// Maps line index 0 .. 3 to delay1 .. delay4; any other index is out of range.
const ReverbDelayLine& line (const PlateTankHalf& half, int index)
{
    const ReverbDelayLine* lines[] = {&half.delay1, &half.delay2, &half.delay3, &half.delay4};
    return *lines[index];
}
} // namespace

PlateforgeReverbAudioProcessor::PlateforgeReverbAudioProcessor (FxModuleParameters& slotParameters)
    : FxUnit (slotParameters)
{
    addParameter (decayParameter = new FloatParameter ("decay", "Decay", "sec", 0.5f, 15.0f, 2.05f));
    addParameter (sizeParameter = new FloatParameter ("size", "Size", "x", 0.5f, 2.0f, 1.0f));
    addParameter (inputDiffusionParameter =
                      new FloatParameter ("input_diff", "Input Diffusion", "%", 0.0f, 100.0f, 50.0f));
    // The ID names a rate; the parameter sets the depth of a fixed-rate LFO.
    addParameter (modDepthParameter = new FloatParameter ("mod_rate", "Mod Depth", "%", 0.0f, 100.0f, 0.2f));
    addParameter (highDampingParameter =
                      new FloatParameter ("high_damping", "High Damping", "Hz", 500.0f, 20000.0f, 16000.0f));
    addParameter (lowDampingParameter =
                      new FloatParameter ("low_damping", "Low Damping", "Hz", 10.0f, 500.0f, 10.0f));

    // Copies each parameter's value into the slot control at the same position, first as its
    // default and then as its current value.
    const std::array<FloatParameter*, 6> own{decayParameter,    sizeParameter,        inputDiffusionParameter,
                                             modDepthParameter, highDampingParameter, lowDampingParameter};
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setDefaultValue (own[n]->getValue());
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setValueNotifyingHost (own[n]->getValue());

    const char* names[] = {
        "Rt60", "Size", "Input Diffusion", "Mod Depth", "Decay High Damping", "Decay Low Damping", "-", "-"};
    // names holds eight entries, so this loop needs slot.ctrl to have at most eight controls; the
    // last two are named "-".
    for (size_t n = 0; n < slot.ctrl.size(); ++n)
        FxUnitHelpers::setFxControlName (slot.ctrl[n], names[n]);

    FxUnitHelpers::setDryWet (slot, startMix);
}

PlateforgeReverbAudioProcessor::~PlateforgeReverbAudioProcessor() = default;

float PlateforgeReverbAudioProcessor::decayGain (float decaySeconds, float size) noexcept
{
    // Feedback gain 20^(0.005 T - 0.3 s / T): T = 2.05 s and s = 1 give 20^-0.136 ≈ 0.665. A
    // longer decay or a smaller size raises it.
    return std::pow (20.0f, decaySeconds * 0.005f + ((size * -0.1f) * 3.0f) / decaySeconds);
}

void PlateforgeReverbAudioProcessor::sizeWorkBuffers (int numSamples)
{
    wetBuffer.setSize (2, numSamples, false, false, true);
    gainBuffer.setSize (1, numSamples, false, false, true);
}

void PlateforgeReverbAudioProcessor::computeTapOffsets()
{
    // This one tap keeps its fraction (276 becomes 300.4 at 48 kHz). The others are truncated and
    // held to at least 1 sample, so offset 1 stays 1 at 22.05 kHz rather than 0.
    firstLeftTap = (float) (firstLeftTapOffset * rateRatio);
    size_t n = 0;
    for (const auto* taps : {leftTaps, rightTaps})
        for (size_t k = 0; k < (taps == leftTaps ? std::size (leftTaps) : std::size (rightTaps)); ++k)
            tapOffsets[n++] = (float) juce::jmax (1, (int) (taps[k].offset * rateRatio));
}

void PlateforgeReverbAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    feedbackLeft = feedbackRight = 0.0f;
    sampleRate = newSampleRate;
    rateRatio = newSampleRate / referenceRate;

    sizeWorkBuffers (juce::jmax (1, maximumBlockSize));
    wetBuffer.clear();
    gainBuffer.clear();

    leftTank.prepare (newSampleRate);
    rightTank.prepare (newSampleRate);
    inputDiffusion.prepare (newSampleRate);
    computeTapOffsets();

    lfo.setFrequency ((double) lfoHz, (double) (float) newSampleRate);

    const auto& c = slot.ctrl;
    const int controlRamp = (int) (controlRampSeconds * newSampleRate);
    // jumpTo snaps a ramp straight to its control's value with no glide, so playback starts at the
    // current settings.
    auto jumpTo = [controlRamp] (ParameterSmoother& ramp, float value) {
        ramp.rampLength = controlRamp;
        ramp.reset (value);
    };
    jumpTo (highDampingRamp,
            highDampingParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[highDampingControl])));
    jumpTo (lowDampingRamp,
            lowDampingParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[lowDampingControl])));
    jumpTo (sizeRamp, sizeParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[sizeControl])));
    jumpTo (decayRamp, decayParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[decayControl])));
    // The diffusion and depth ramps hold the 0 .. 1 control values; the others hold parameter
    // units such as Hz and seconds.
    jumpTo (inputDiffusionRamp, FxUnitHelpers::controlValue (*c[diffusionControl]));
    jumpTo (modDepthRamp, FxUnitHelpers::controlValue (*c[depthControl]));

    // The shelves are set here once, because processBlock updates them only while their ramp or
    // modulation moves.
    setHighDamping (highDampingRamp.target);
    setLowDamping (lowDampingRamp.target);
}

void PlateforgeReverbAudioProcessor::reset()
{
    inputDiffusion.clear();
    leftTank.clear();
    rightTank.clear();
    feedbackLeft = feedbackRight = 0.0f;
}

void PlateforgeReverbAudioProcessor::setSize (float normalisedSize) noexcept
{
    const float size = sizeParameter->convertFrom0to1 (normalisedSize);
    // The diffusion network takes twice the size: 1 becomes a factor of 2.
    inputDiffusion.setSizeFactor (size + size);
    leftTank.setSize (size, rateRatio);
    rightTank.setSize (size, rateRatio);
}

void PlateforgeReverbAudioProcessor::setHighDamping (float hz) noexcept
{
    leftTank.highShelf.setup (SvfShelf::Kind::high, hz, shelfQ, shelfGain, sampleRate);
    // Both halves share one set of shelf coefficients, computed once on the left.
    rightTank.highShelf.takeCoefficients (leftTank.highShelf);
}

void PlateforgeReverbAudioProcessor::setLowDamping (float hz) noexcept
{
    leftTank.lowShelf.setup (SvfShelf::Kind::low, hz, shelfQ, shelfGain, sampleRate);
    rightTank.lowShelf.takeCoefficients (leftTank.lowShelf);
}

void PlateforgeReverbAudioProcessor::processTankSample (int i, float decaySeconds, float size,
                                                        float depth) noexcept
{
    const float g = decayGain (decaySeconds, size);
    // Left gets m and right gets -m, so the two nested reads move in opposite directions.
    const float m = lfo.getNextValue() * depth;

    float* wetL = wetBuffer.getWritePointer (0);
    float* wetR = wetBuffer.getWritePointer (1);
    // The halves meet only through the feedback values.
    feedbackLeft = leftTank.process (wetL[i] + g * feedbackRight, m);
    // This reads the feedbackLeft just computed for this sample, while the left half used
    // feedbackRight from the previous sample; swapping the two lines changes that.
    feedbackRight = rightTank.process (wetR[i] + g * feedbackLeft, -m);

    // The taps are read after both halves have run this sample.
    float outL = firstLeftTapWeight * leftTank.delay3.tap (firstLeftTap);
    // n carries on from the left taps into the right ones, matching the order of
    // computeTapOffsets.
    size_t n = 0;
    for (const auto& tap : leftTaps)
        outL += tap.weight * line (tap.leftHalf ? leftTank : rightTank, tap.line).tap (tapOffsets[n++]);
    float outR = 0.0f;
    for (const auto& tap : rightTaps)
        outR += tap.weight * line (tap.leftHalf ? leftTank : rightTank, tap.line).tap (tapOffsets[n++]);
    wetL[i] = outL;
    wetR[i] = outR;
}

void PlateforgeReverbAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    // Leaves the buffer untouched for empty blocks, fewer than two channels or a non-positive
    // rate.
    if (n < 1 || buffer.getNumChannels() < 2 || sampleRate <= 0.0)
        return;
    if (n > wetBuffer.getNumSamples())
        sizeWorkBuffers (n); // a block longer than prepared

    const auto& c = slot.ctrl;
    // A null block means no modulation for that control in this block; that decides below whether
    // a setting is applied per block or per sample.
    const float* decayModulation = FxUnitHelpers::modulationBlock (*c[decayControl], n);
    const float* sizeModulation = FxUnitHelpers::modulationBlock (*c[sizeControl], n);
    const float* diffusionModulation = FxUnitHelpers::modulationBlock (*c[diffusionControl], n);
    const float* highModulation = FxUnitHelpers::modulationBlock (*c[highDampingControl], n);
    const float* lowModulation = FxUnitHelpers::modulationBlock (*c[lowDampingControl], n);

    highDampingRamp.setTarget (
        highDampingParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[highDampingControl])));
    lowDampingRamp.setTarget (
        lowDampingParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[lowDampingControl])));
    sizeRamp.setTarget (sizeParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[sizeControl])));
    inputDiffusionRamp.setTarget (FxUnitHelpers::controlValue (*c[diffusionControl]));
    decayRamp.setTarget (decayParameter->convertFrom0to1 (FxUnitHelpers::controlValue (*c[decayControl])));

    float* gains = gainBuffer.getWritePointer (0);
    FxUnitHelpers::applyGain (*slot.inputGain, inputGainRamp, buffer, gains, n);
    for (int ch = 0; ch < 2; ++ch)
        wetBuffer.copyFrom (ch, 0, buffer, ch, 0, n);

    // gainBuffer holds each sample's modulation depth through the sample loop.
    modDepthRamp.setTarget (FxUnitHelpers::controlValue (*c[depthControl]));
    // Per-sample depth: the ramp value plus any modulation, clipped to 0 .. 1, so 0.9 + 0.3 gives
    // 1.
    modDepthRamp.render (gains, n);
    if (const float* m = FxUnitHelpers::modulationBlock (*c[depthControl], n))
        VectorOps::add (gains, m, n);
    VectorOps::clip (gains, gains, 0.0f, 1.0f, n);

    // A setting that neither ramps nor is modulated in this block is applied once before the loop.
    const bool sizeMoves = sizeModulation != nullptr || sizeRamp.isRamping();
    const bool diffusionMoves = diffusionModulation != nullptr || inputDiffusionRamp.isRamping();
    const bool highMoves = highModulation != nullptr || highDampingRamp.isRamping();
    const bool lowMoves = lowModulation != nullptr || lowDampingRamp.isRamping();
    // setSize expects a 0 .. 1 value while sizeRamp holds the size in x, so the target goes back
    // through convertTo0to1.
    if (!sizeMoves)
        setSize (sizeParameter->convertTo0to1 (sizeRamp.target));
    if (!diffusionMoves)
        setInputDiffusion (inputDiffusionRamp.target);
    // Whole-block diffusion happens only when neither size nor diffusion changes within the block,
    // since those changes must take effect between samples.
    const bool diffuseWholeBlock = !sizeMoves && !diffusionMoves;
    if (diffuseWholeBlock)
        inputDiffusion.processBlock (wetBuffer.getWritePointer (0), wetBuffer.getWritePointer (1), n);

    const float decaySpan = decayParameter->maxValue - decayParameter->minValue;
    for (int i = 0; i < n; ++i)
    {
        if (highMoves)
        {
            float hz = highDampingRamp.next();
            if (highModulation != nullptr)
                hz += (highDampingParameter->maxValue - highDampingParameter->minValue) * highModulation[i];
            setHighDamping (FxUnitHelpers::clampSafe (hz, highDampingParameter->minValue,
                                                      highDampingParameter->maxValue));
        }
        if (lowMoves)
        {
            float hz = lowDampingRamp.next();
            if (lowModulation != nullptr)
                hz += (lowDampingParameter->maxValue - lowDampingParameter->minValue) * lowModulation[i];
            setLowDamping (
                FxUnitHelpers::clampSafe (hz, lowDampingParameter->minValue, lowDampingParameter->maxValue));
        }

        // The decay gain takes the ramped size; modulation moves only the delays.
        float size = sizeRamp.target;
        if (sizeMoves)
        {
            size = sizeRamp.next();
            float x = sizeParameter->convertTo0to1 (size);
            if (sizeModulation != nullptr)
                x = FxUnitHelpers::clampSafe (x + sizeModulation[i], 0.0f, 1.0f);
            setSize (x);
        }
        if (diffusionMoves)
        {
            float d = inputDiffusionRamp.next();
            if (diffusionModulation != nullptr)
                d = FxUnitHelpers::clampSafe (d + diffusionModulation[i], 0.0f, 1.0f);
            setInputDiffusion (d);
        }
        // Otherwise this sample is diffused with the settings just applied.
        if (!diffuseWholeBlock)
            inputDiffusion.processSample (wetBuffer.getWritePointer (0)[i], wetBuffer.getWritePointer (1)[i]);

        float decay = decayRamp.next();
        if (decayModulation != nullptr)
            decay += decaySpan * decayModulation[i];
        decay = FxUnitHelpers::clampSafe (decay, decayParameter->minValue, decayParameter->maxValue);

        processTankSample (i, decay, size, gains[i]);
    }

    // After the loop the depths are no longer read, and gainBuffer is handed on to the mix and
    // output gain steps.
    FxUnitHelpers::blendDryWet (*slot.dryWet, dryWetRamp, buffer, wetBuffer, gains, n);

    FxUnitHelpers::applyGain (*slot.outputGain, outputGainRamp, buffer, gains, n);
}
