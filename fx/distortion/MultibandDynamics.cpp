/*
 * Splits the slot's wet signal on each channel into three bands, runs each band through a
 * stereo-linked compressor or limiter, applies a gliding gain per band and sums the bands back
 * into the wet buffer. The 4 kHz split comes first, and the 200 Hz split then divides its lower
 * part. The constructor creates the unit parameters and copies their defaults onto the slot's
 * eight controls. From then on, only those controls are read. prepareToPlay must run before
 * processBlock so the crossovers, dynamics, meters and gain glides share one sample rate. Each
 * block then applies the settings, splits, meters the bands, processes, meters again and
 * recombines between the slot stages' beginBlock and endBlock.
 */
#include "fx/distortion/MultibandDynamics.h"

#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

#include <cmath>

namespace
{
// prepareToPlay puts the high splitter at 4000 Hz and both the low splitter and the all-pass at
// 200 Hz.
constexpr float lowCrossoverHz = 200.0f, highCrossoverHz = 4000.0f;
// A gain at the bottom of this range is treated as silence (factor 0), not as -60 dB, both in
// prepareToPlay and every block.
constexpr float minBandGainDb = -60.0f, maxBandGainDb = 10.0f;
// Time a band gain takes to reach a new target, for example roundToInt (0.1 × 48000) = 4800
// samples at 48 kHz.
constexpr double bandGainGlideSeconds = 0.1;
constexpr float fullyWet = 1.0f;

// Indexes into each channel's array of three crossover filters; prepareToPlay and splitChannel
// rely on this order.
enum Filter
{
    highSplit, // X: bands 0 + 1 below, band 2 above 4 kHz
    lowSplit, // Y: band 0 below, band 1 above 200 Hz
    highBandAllPass // Z: gives band 2 the phase turn the lower two carry at 200 Hz
};
} // namespace

// Any mode value other than compressor selects the limiter, so both 1 and 7 give limiter mode.
MultibandDynamics::MultibandDynamics (FxModuleParameters& slotParameters, int unitMode)
    : FxUnit (slotParameters), mode (unitMode == compressor ? compressor : limiter), stages (slotParameters)
{
    // Creates the gain and threshold parameters for bands 1 to 3, named with one-based numbers but
    // stored at index n - 1.
    for (int n = 1; n <= numBands; ++n)
    {
        const auto number = juce::String (n);
        auto* gain =
            new FloatParameter ("gain_" + number, "Gain " + number, "dB", minBandGainDb, maxBandGainDb, 0.0f);
        gain->setValueText ((int) minBandGainDb, "-inf"); // the lowest position mutes the band
        addParameter (gainParameters[(size_t) n - 1] = gain);
        addParameter (thresholdParameters[(size_t) n - 1] = new FloatParameter (
                          "threshold_" + number, "Threshold " + number, "dB", -40.0f, 0.0f, 0.0f));
    }
    addParameter (ratioParameter =
                      new FloatParameter ("multiband_ratio", "Multiband Ratio", {}, 1.0f, 20.0f, 4.0f));
    addParameter (rateParameter =
                      new FloatParameter ("multiband_rate", "Multiband Rate", {}, 0.0f, 100.0f, 30.0f));

    // The slot's controls start at, and return to, the unit's defaults.
    const std::array<PluginParameter*, FxModuleParameters::numControls> byControl{
        gainParameters[0],      gainParameters[1],      gainParameters[2], thresholdParameters[0],
        thresholdParameters[1], thresholdParameters[2], ratioParameter,    rateParameter};
    // Slot control k takes the normalised value of byControl[k]: 0 to 2 are gains, 3 to 5
    // thresholds, 6 ratio, 7 rate. applySettings and applyBandGain use the same indices.
    for (size_t k = 0; k < byControl.size(); ++k)
    {
        slot.ctrl[k]->setValue (byControl[k]->getValue());
        slot.ctrl[k]->setDefaultValue (byControl[k]->getValue());
        FxUnitHelpers::setFxControlName (slot.ctrl[k], byControl[k]->getName (100));
    }

    // Only the third filter of each channel is switched to an all-pass; the two splitters keep
    // their default type.
    for (auto& channel : crossovers)
        channel[highBandAllPass].type = CrossoverFilter::allPass;

    // The limiters are set up at the member's starting rate of 44100 so they can run before
    // prepareToPlay. Zero lookahead keeps the bands aligned with the undelayed dry path.
    for (auto& l : limiters)
    {
        l.setSampleRate (sampleRate);
        l.setLookahead (0.0f);
        l.setSoftClip (true);
        l.setEnabled (true);
        l.prepare();
    }

    FxUnitHelpers::setDryWet (slot, fullyWet);
}

MultibandDynamics::~MultibandDynamics() = default;

float MultibandDynamics::getDynamicsGain (int band) const noexcept
{
    // A band outside 0 to 2 is clamped, so -1 reads band 0 and 5 reads band 2.
    const auto b = (size_t) juce::jlimit (0, numBands - 1, band);
    return mode == compressor ? compressors[b].getGain() : limiters[b].getSmoothedGain();
}

const BandCompressor* MultibandDynamics::getCompressor (int band) const
{
    // Returns null in limiter mode, so a caller can tell which processor is active; the band is
    // clamped as in getDynamicsGain.
    return mode == compressor ? &compressors[(size_t) juce::jlimit (0, numBands - 1, band)] : nullptr;
}

const LookaheadLimiter* MultibandDynamics::getLimiter (int band) const
{
    return mode == limiter ? &limiters[(size_t) juce::jlimit (0, numBands - 1, band)] : nullptr;
}

void MultibandDynamics::sizeWorkBuffers (int numSamples)
{
    // The work buffers only grow; a shorter block reuses the existing storage. Old contents are
    // dropped because every block writes them before reading.
    if (numSamples <= leftBands.getNumSamples())
        return;
    // Only a block longer than prepared grows them on the audio thread.
    leftBands.setSize (numBands, numSamples, false, false, true);
    rightBands.setSize (numBands, numSamples, false, false, true);
    // scratch is declared with one channel but gets two here: meterBands uses both, applyBandGain
    // only the first.
    scratch.setSize (2, numSamples, false, false, true);
}

void MultibandDynamics::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // A zero, negative or non-finite rate falls back to 44100, so the coefficient and glide maths
    // never see a bad rate.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    // A block size below 1 is raised to 1 for the stages, buffers and meters.
    const int samplesPerBlock = juce::jmax (1, maximumBlockSize);
    stages.prepare (sampleRate, samplesPerBlock);
    sizeWorkBuffers (samplesPerBlock);

    for (auto* meters : {&inputMeters, &outputMeters})
        for (auto& m : *meters)
            m.prepare (sampleRate, samplesPerBlock);

    for (auto& c : compressors)
    {
        c.setSampleRate (sampleRate);
        c.reset();
    }
    for (auto& l : limiters)
    {
        l.setSampleRate (sampleRate);
        l.prepare();
    }
    // For each channel, the 4 kHz splitter, the 200 Hz splitter and the 200 Hz all-pass get their
    // rate and corner, and their states are cleared.
    for (auto& channel : crossovers)
    {
        channel[highSplit].prepare (sampleRate, highCrossoverHz);
        channel[lowSplit].prepare (sampleRate, lowCrossoverHz);
        channel[highBandAllPass].prepare (sampleRate, lowCrossoverHz);
        for (auto& f : channel)
            f.reset();
    }

    // Example at 44.1 kHz: roundToInt (0.1 × 44100) = 4410 samples per glide.
    const int glide = juce::roundToInt (bandGainGlideSeconds * sampleRate);
    for (size_t b = 0; b < bandGains.size(); ++b)
    {
        bandGains[b].rampLength = glide;
        // Each glide starts at the control's current gain, so playback does not ramp from an old
        // value; a control at -60 dB starts at 0.
        const float decibels =
            gainParameters[b]->convertFrom0to1 (FxUnitHelpers::controlValue (*slot.ctrl[b]));
        bandGains[b].reset (decibels <= minBandGainDb ? 0.0f : FxUnitHelpers::decibelsToGain (decibels));
    }
}

void MultibandDynamics::reset()
{
    // Clears the filter and compressor states and re-prepares the limiters; the meters and band
    // gain glides are left as they are.
    for (auto& channel : crossovers)
        for (auto& f : channel)
            f.reset();
    for (auto& c : compressors)
        c.reset();
    for (auto& l : limiters)
        l.prepare();
}

float MultibandDynamics::blockValue (const FloatParameterMod& control, int numSamples) const noexcept
{
    const float* modulation = FxUnitHelpers::modulationBlock (control, numSamples);
    // Only the first modulation sample counts, so a modulated threshold, ratio or rate changes
    // once per block. Example: a value of 0.9 with modulation 0.3 gives 1.2, which is clamped to
    // 1.
    const float offset = modulation != nullptr && numSamples >= 1 ? modulation[0] : 0.0f;
    return FxUnitHelpers::clampSafe (control.getValue() + offset, 0.0f, 1.0f);
}

void MultibandDynamics::applySettings (int numSamples) noexcept
{
    // Ratio and rate apply to all three bands; the ratio maps 0 to 1 onto the parameter's range of
    // 1 to 20.
    const float ratio = ratioParameter->convertFrom0to1 (blockValue (*slot.ctrl[6], numSamples));
    const float rate = blockValue (*slot.ctrl[7], numSamples); // its own range is never used

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        const float threshold =
            thresholdParameters[b]->convertFrom0to1 (blockValue (*slot.ctrl[b + 3], numSamples));
        // Only the processors of the current mode are updated; the other set keeps its old
        // settings and is never run.
        if (mode == compressor)
        {
            auto& c = compressors[b];
            c.setThreshold (threshold);
            c.setRatio (ratio);
            // Example: rate 0.5 gives an attack of 0.5 × 29.9 + 0.1 = 15.05 ms and a release of
            // 0.5 × 3900 + 100 = 2050 ms.
            c.setAttack (compressorAttackMs (rate));
            c.setRelease (compressorReleaseMs (rate));
        }
        else
        {
            auto& l = limiters[b];
            l.setThreshold (threshold);
            l.setSoftClip (true); // after the threshold, which may have switched it
            l.setLookahead (0.0f);
            // Example: rate 0.5 gives a limiter release of 0.5 × 450 + 50 = 275 ms.
            l.setRelease (limiterReleaseMs (rate));
        }
    }
}

void MultibandDynamics::splitChannel (int channel, const float* input, int numSamples) noexcept
{
    // Channel 0 writes into leftBands; any other channel writes into rightBands.
    auto& bands = channel == 0 ? leftBands : rightBands;
    auto& filters = crossovers[(size_t) channel];
    float* low = bands.getWritePointer (0);
    float* mid = bands.getWritePointer (1);
    float* high = bands.getWritePointer (2);
    // The 4 kHz split puts its low part in band 0 and its high part in band 2. The 200 Hz split
    // then runs in place on band 0, leaving below 200 Hz in band 0 and 200 Hz to 4 kHz in band 1.
    filters[highSplit].split (input, low, high, numSamples);
    filters[lowSplit].split (low, low, mid, numSamples);
    // The high band skips the 200 Hz splitter, so the matching all-pass gives it the same 200 Hz
    // phase shift before the bands are summed.
    filters[highBandAllPass].process (high, numSamples);
}

void MultibandDynamics::meterBands (std::array<PeakMeterDSP, numBands>& meters, int numSamples) noexcept
{
    // This overwrites scratch channel 0, which applyBandGain also uses. They never clash because
    // metering runs only before and after the band loop.
    float* level = scratch.getWritePointer (0);
    float* right = scratch.getWritePointer (1);
    for (int b = 0; b < numBands; ++b)
    {
        auto& m = meters[(size_t) b];
        // Every meter gets its sample count, buffer size and a process() call even for an empty
        // block; only gather is skipped when there are no samples.
        m.numSamples = numSamples;
        m.ensureBufferSize (numSamples);
        if (numSamples >= 1)
        {
            // Both channels of the band in one meter: the louder of the two, sample by sample.
            VectorOps::abs (level, leftBands.getReadPointer (b), numSamples);
            VectorOps::abs (right, rightBands.getReadPointer (b), numSamples);
            juce::FloatVectorOperations::max (level, level, right, numSamples);
            m.gather (level, numSamples);
        }
        m.process();
    }
}

void MultibandDynamics::applyBandGain (int band, int numSamples) noexcept
{
    // The target is read from the control again each block, so a control change starts a new glide
    // from wherever the gain is.
    auto& glide = bandGains[(size_t) band];
    const float decibels = gainParameters[(size_t) band]->convertFrom0to1 (
        FxUnitHelpers::controlValue (*slot.ctrl[(size_t) band]));
    glide.setTarget (decibels <= minBandGainDb ? 0.0f : FxUnitHelpers::decibelsToGain (decibels));
    const float* modulation = FxUnitHelpers::modulationBlock (*slot.ctrl[(size_t) band], numSamples);
    float* left = leftBands.getWritePointer (band);
    float* right = rightBands.getWritePointer (band);

    // Fast path when the glide has settled and nothing is modulated: 0 clears both channels, 1
    // leaves them as they are, and any other factor scales them.
    if (!glide.isRamping() && modulation == nullptr)
    {
        const float g = glide.target;
        if (g == 0.0f)
        {
            VectorOps::clear (left, numSamples);
            VectorOps::clear (right, numSamples);
        }
        else if (g != 1.0f)
        {
            VectorOps::scale (left, g, numSamples);
            VectorOps::scale (right, g, numSamples);
        }
        return;
    }

    // Otherwise the glide is rendered as a per-sample curve in scratch channel 0, which is then
    // applied to both channels alike.
    float* curve = scratch.getWritePointer (0);
    glide.render (curve, numSamples);
    if (modulation != nullptr)
    {
        // The connection adds to the factor, as on the slot's own gains.
        VectorOps::add (curve, modulation, numSamples);
        // The summed curve is held between 0 and the linear gain of +10 dB, so modulation can
        // neither invert the band nor go past the range top.
        VectorOps::clip (curve, curve, 0.0f, FxUnitHelpers::decibelsToGain (maxBandGainDb), numSamples);
    }
    VectorOps::multiply (left, curve, numSamples);
    VectorOps::multiply (right, curve, numSamples);
}

void MultibandDynamics::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    // The buffers are grown before anything writes to them, and the settings are applied once at
    // the start of the block.
    sizeWorkBuffers (n);
    applySettings (n);

    // Channels 0 and 1 of the wet buffer are read here and written below, so the wet path is
    // treated as stereo.
    auto& wet = stages.beginBlock (buffer);
    for (int c = 0; c < 2; ++c)
        splitChannel (c, wet.getReadPointer (c), n);
    // The input meters see the split bands before dynamics and band gain; the output meters see
    // them after both.
    meterBands (inputMeters, n);

    for (int b = 0; b < numBands; ++b)
    {
        float* left = leftBands.getWritePointer (b);
        float* right = rightBands.getWritePointer (b);
        // Each band's left and right channels go to one processor together, so both share its gain
        // reduction.
        if (mode == compressor)
            compressors[(size_t) b].process (left, right, n);
        else
            limiters[(size_t) b].process (left, right, n);
        applyBandGain (b, n);
    }
    meterBands (outputMeters, n);

    for (int c = 0; c < 2; ++c)
    {
        const auto& bands = c == 0 ? leftBands : rightBands;
        float* out = wet.getWritePointer (c);
        // Band 0 plus band 1 overwrite the wet channel and band 2 is added on top, so the
        // processed bands fully replace the wet signal.
        VectorOps::add (out, bands.getReadPointer (0), bands.getReadPointer (1), n);
        VectorOps::add (out, bands.getReadPointer (2), n);
    }

    // Runs on the original buffer once the wet channels hold the recombined bands.
    stages.endBlock (buffer);
}
