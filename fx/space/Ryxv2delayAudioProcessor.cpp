/*
 * Implements the three delay units as one template whose mode is chosen at compile time with if
 * constexpr. Once a block, setBlockTargets turns the slot's controls into smoother targets.
 * processBlock then applies input gain and keeps a dry copy. For each sample it ramps the line
 * times, refreshes the in-loop filters, reads, filters and feeds back each line, and applies
 * spread, before mixing dry/wet and applying output gain. prepareToPlay sets the sample rate, ramp
 * lengths and line capacity; while the left line reports no capacity, processBlock only updates
 * targets.
 */
#include "fx/space/Ryxv2delayAudioProcessor.h"

#include "core/HostPosition.h"
#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

#include <cmath>

namespace
{
// Every smoother ramps over 0.1 s, 4800 samples at 48 kHz.
constexpr double rampSeconds = 0.1;
// Each line holds 4 s, 192000 samples at 48 kHz, which is also the ceiling that modulated delay
// times are clamped to.
constexpr double lineSeconds = 4.0;
// Passed as the second argument of each line's prepare, 0.2 s of samples.
constexpr double averagingSeconds = 0.2;
constexpr float offsetSpanMs = 100.0f; // Ctrl 5 from 0 to 1 moves the lines by -50 .. +50 ms
// The cutoff range of both filters, and also the span that positive cutoff modulation spreads
// over.
constexpr float lowestCutoff = 20.0f, highestCutoff = 20000.0f;
constexpr double slowestBpm = 30.0;
// The dry/wet mix a newly built unit starts at.
constexpr float startMix = 0.5f;

// Indices into slot.ctrl, with Ctrl 1 at index 0; the order must match the eight parameters in the
// constructor's own array.
enum Control
{
    timeControl,
    divisionControl,
    syncControl,
    feedbackControl,
    offsetControl,
    highPassControl,
    lowPassControl,
    spreadControl
};
} // namespace

template <DelayProcessorType type>
Ryxv2delayAudioProcessor<type>::Ryxv2delayAudioProcessor (FxModuleParameters& slotParameters)
    : FxUnit (slotParameters)
{
    // The wet path opens over the first ramp: the cutoffs start closed, the gains at 0.
    highPassSmoother.reset (highestCutoff);
    lowPassSmoother.reset (lowestCutoff);
    spreadSmoother.reset (1.0f);

    // addParameter hands each parameter to the processor; the pointers are kept for range
    // conversions and value texts.
    addParameter (delayTimeParam =
                      new FloatParameter ("delay_ms", "Delay Time (ms)", "ms", 1.0f, 3500.0f, 250.0f));
    addParameter (subDivisionParam =
                      new IntParameter ("delay_sub_division", "Delay Sub Division", {}, 0, 7, 1));
    // Gives each of the eight division steps its text, so index 3 reads "1/4".
    for (int i = 0; i < (int) subDivisions.size(); ++i)
        subDivisionParam->setValueText (i, subDivisions[(size_t) i].name);
    addParameter (syncOnParam = new BoolParameter ("sync_on", "Sync On", {}, true));
    addParameter (feedbackParam =
                      new FloatParameter ("delay_feeback", "Delay Feedback", "%", 0.0f, 100.0f, 50.0f));
    addParameter (offsetParam =
                      new FloatParameter ("delay_offset", "Delay Offset", "%", 0.0f, 100.0f, 50.0f));
    addParameter (highPassParam = new FloatParameter ("delay_high_pass", "Delay High Pass Cutoff", "Hz",
                                                      lowestCutoff, highestCutoff, lowestCutoff));
    // The skew puts 500 Hz at the middle of the high-pass control's travel, and 1000 Hz for the
    // low-pass.
    highPassParam->setSkewForCentre (500.0f);
    addParameter (lowPassParam = new FloatParameter ("delay_low_pass", "Delay Low Pass Cutoff", "Hz",
                                                     lowestCutoff, highestCutoff, highestCutoff));
    lowPassParam->setSkewForCentre (1000.0f);
    addParameter (spreadParam =
                      new FloatParameter ("delay_spread", "Delay Spread", "%", 0.0f, 100.0f, 100.0f));

    // The parameters in control order. Their normalised values become the slot controls' defaults
    // and current values, so a fresh slot starts at this unit's defaults, such as 250 ms and 50 %
    // feedback.
    const std::array<PluginParameter*, FxModuleParameters::numControls> own{
        delayTimeParam, subDivisionParam, syncOnParam,  feedbackParam,
        offsetParam,    highPassParam,    lowPassParam, spreadParam};
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setDefaultValue (own[n]->getValue());
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setValueNotifyingHost (own[n]->getValue());

    // Dual Delay relabels Ctrl 1 and 2 as the left and right times; the other six names are
    // shared.
    const bool dual = type == DelayProcessorType::dual;
    const char* names[] = {dual ? "Delay Time Left" : "Delay Time Ms",
                           dual ? "Delay Time Right" : "Delay Sub Division",
                           "Delay Sync On",
                           "Delay Feedback",
                           "Delay Offset",
                           "Delay High Pass",
                           "Delay Low Pass",
                           "Delay Spread"};
    for (size_t n = 0; n < own.size(); ++n)
        FxUnitHelpers::setFxControlName (slot.ctrl[n], names[n]);

    FxUnitHelpers::setDryWet (slot, startMix);
}

template <DelayProcessorType type>
Ryxv2delayAudioProcessor<type>::~Ryxv2delayAudioProcessor() = default;

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::sizeWorkBuffers (int numSamples)
{
    for (auto* b : {&dryBuffer, &delayTimeBuffer, &scratchBuffer})
        b->setSize (2, numSamples, false, false, true);
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    // The work buffers get at least one sample, even for a zero block size.
    sizeWorkBuffers (juce::jmax (1, maximumBlockSize));

    const int rampLength = (int) std::floor (rampSeconds * newSampleRate);
    for (auto* s : {&delayTimeLeftSmoother, &delayTimeRightSmoother, &feedbackLeftSmoother,
                    &feedbackRightSmoother, &highPassSmoother, &lowPassSmoother, &spreadSmoother,
                    &outputGainSmoother, &inputGainSmoother, &dryWetSmoother})
    {
        s->rampLength = rampLength;
        // Each smoother takes the new ramp length and restarts at its current target.
        s->reset (s->target);
    }

    // 4 s of samples for each line; the averaging window is the second argument to prepare.
    const int capacity = (int) std::floor (lineSeconds * newSampleRate);
    const int window = (int) std::floor (averagingSeconds * newSampleRate);
    delayLineLeft.prepare (capacity, window);
    delayLineRight.prepare (capacity, window);

    // The filters start from the smoothers' targets; after that, redesigns follow only ramps and
    // modulation.
    designFilterPair (highPassSmoother.target, FilterKind::highPass, highPassLeft, highPassRight);
    designFilterPair (lowPassSmoother.target, FilterKind::lowPass, lowPassLeft, lowPassRight);
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::reset()
{
    // Clears the line contents and filter states; the smoothers and filter designs stay as they
    // are.
    delayLineLeft.clear();
    delayLineRight.clear();
    for (auto* f : {&lowPassLeft, &lowPassRight, &highPassLeft, &highPassRight})
        f->reset();
}

template <DelayProcessorType type>
double Ryxv2delayAudioProcessor<type>::getHostTempo() const
{
    // The host's tempo as every synced part reads it (one that is not usable is 120 BPM), and
    // no slower than 30 BPM.
    HostPosition host;
    host.updateFrom (getPlayHead());
    return juce::jmax (host.bpm, slowestBpm);
}

template <DelayProcessorType type>
float Ryxv2delayAudioProcessor<type>::getDelayTimeMs (const FloatParameterMod& timeCtrl,
                                                      const FloatParameterMod& divisionCtrl, double bpm) const
{
    // With sync off (Ctrl 3 below half), the time control maps straight through the 1 .. 3500 ms
    // range.
    if (FxUnitHelpers::controlValue (*slot.ctrl[syncControl]) < 0.5f)
        return delayTimeParam->convertFrom0to1 (FxUnitHelpers::controlValue (timeCtrl));

    // The division value is truncated to an index and kept within 0 .. 7.
    const int index =
        juce::jlimit (0, (int) subDivisions.size() - 1,
                      (int) subDivisionParam->convertFrom0to1 (FxUnitHelpers::controlValue (divisionCtrl)));
    // A sixteenth is a quarter of a beat, whatever the time signature.
    const auto seconds = (float) (60.0 / bpm * subDivisions[(size_t) index].sixteenths * 0.25);
    // Example: 120 BPM and "1/4" (4 sixteenths) give 60 / 120 x 4 x 0.25 = 0.5 s, returned as 500
    // ms.
    return seconds * 1000.0f;
}

template <DelayProcessorType type>
float Ryxv2delayAudioProcessor<type>::getDualFeedback (float timeMs) const
{
    const float level = FxUnitHelpers::controlValue (*slot.ctrl[feedbackControl]);
    if (level <= 0.0f)
        return 0.0f;
    // Example: Ctrl 4 at 0.5 and a 250 ms line give 0.5^0.5, about 0.707 a pass; after two passes,
    // half a second, the echo is at 0.5.
    return std::pow (level, 2.0f * timeMs / 1000.0f);
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::setBlockTargets()
{
    const auto& c = slot.ctrl;
    // The dry/wet target is set first; mixDryWet ramps toward it.
    dryWetSmoother.setTarget (FxUnitHelpers::controlValue (*slot.dryWet));

    // Ctrl 5 at 0.5 means no offset. At 0.75 it gives +25 ms, which lengthens the left line and
    // shortens the right.
    const float offsetMs = (FxUnitHelpers::controlValue (*c[offsetControl]) - 0.5f) * offsetSpanMs;
    const double bpm = getHostTempo();
    float leftMs, rightMs, leftFeedback, rightFeedback;
    if constexpr (type == DelayProcessorType::dual)
    {
        // Dual Delay passes each line's own control as both its time and its division control, and
        // derives each line's feedback from that line's time.
        leftMs = getDelayTimeMs (*c[timeControl], *c[timeControl], bpm);
        rightMs = getDelayTimeMs (*c[divisionControl], *c[divisionControl], bpm);
        leftFeedback = getDualFeedback (leftMs);
        rightFeedback = getDualFeedback (rightMs);
    }
    else
    {
        // Delay and Ping-Pong share one time for both lines and use Ctrl 4 directly as the
        // feedback.
        leftMs = rightMs = getDelayTimeMs (*c[timeControl], *c[divisionControl], bpm);
        leftFeedback = rightFeedback = FxUnitHelpers::controlValue (*c[feedbackControl]);
    }

    // Targets are in samples: at 48 kHz, 250 ms with a 25 ms offset gives 13200 samples on the
    // left and 10800 on the right.
    delayTimeLeftSmoother.setTarget ((float) ((leftMs + offsetMs) / 1000.0f * sampleRate));
    delayTimeRightSmoother.setTarget ((float) ((rightMs - offsetMs) / 1000.0f * sampleRate));
    feedbackLeftSmoother.setTarget (leftFeedback);
    feedbackRightSmoother.setTarget (rightFeedback);
    // The cutoffs go from normalised values to Hz through the skewed ranges.
    lowPassSmoother.setTarget (
        lowPassParam->convertFrom0to1 (FxUnitHelpers::controlValue (*c[lowPassControl])));
    highPassSmoother.setTarget (
        highPassParam->convertFrom0to1 (FxUnitHelpers::controlValue (*c[highPassControl])));
    spreadSmoother.setTarget (FxUnitHelpers::controlValue (*c[spreadControl]));
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::renderTimeModulation (int n, bool& left, bool& right)
{
    // Ctrl 5's modulation moves both lines, Ctrl 1's the left and Ctrl 2's the right; a null block
    // leaves that source out.
    const float* offset = FxUnitHelpers::modulationBlock (*slot.ctrl[offsetControl], n);
    const float* leftTime = FxUnitHelpers::modulationBlock (*slot.ctrl[timeControl], n);
    const float* rightTime = FxUnitHelpers::modulationBlock (*slot.ctrl[divisionControl], n);
    left = offset != nullptr || leftTime != nullptr;
    right = offset != nullptr || rightTime != nullptr;
    // With no source, the buffer is left untouched and processBlock reads none of it.
    if (!left && !right)
        return;

    // Offsets in ms on top of the ramped times: a connection that sends 0 changes nothing.
    float* l = delayTimeBuffer.getWritePointer (0);
    float* r = delayTimeBuffer.getWritePointer (1);
    VectorOps::clear (l, n);
    VectorOps::clear (r, n);
    if (offset != nullptr)
    {
        // Offset modulation is mirrored: +0.1 adds 10 ms on the left and takes 10 ms off the
        // right.
        VectorOps::multiplyAdd (l, offset, offsetSpanMs, n);
        VectorOps::multiplyAdd (r, offset, -offsetSpanMs, n);
    }
    // Time modulation spans the whole delay range, 3499 ms per unit.
    const float timeSpanMs = delayTimeParam->maxValue - delayTimeParam->minValue;
    if (leftTime != nullptr)
        VectorOps::multiplyAdd (l, leftTime, timeSpanMs, n);
    if (rightTime != nullptr)
        VectorOps::multiplyAdd (r, rightTime, timeSpanMs, n);
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::designFilterPair (float cutoff, FilterKind kind,
                                                       ButterworthSvf& leftFilter,
                                                       ButterworthSvf& rightFilter) noexcept
{
    leftFilter.setup (kind, cutoff, sampleRate);
    rightFilter.setup (kind, cutoff, sampleRate);
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::updateFilterPair (ParameterSmoother& ramp, const float* modulation,
                                                       int i, FilterKind kind, ButterworthSvf& leftFilter,
                                                       ButterworthSvf& rightFilter) noexcept
{
    // Without modulation and with the ramp settled, the last design stays and the ramp is not
    // advanced.
    if (modulation == nullptr && !ramp.isRamping())
        return;

    float cutoff = ramp.next();
    if (modulation != nullptr) // positive modulation spreads linearly over the whole range
        cutoff += (highestCutoff - lowestCutoff) * FxUnitHelpers::clampSafe (modulation[i], 0.0f, 1.0f);
    // Example: a 1000 Hz ramp with modulation 0.1 gives 1000 + 19980 x 0.1 = 2998 Hz. Negative
    // modulation counts as 0, and the sum is kept within 20 .. 20000 Hz.
    designFilterPair (FxUnitHelpers::clampSafe (cutoff, lowestCutoff, highestCutoff), kind, leftFilter,
                      rightFilter);
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::mixDryWet (juce::AudioBuffer<float>& block, int n) noexcept
{
    // Scratch channel 0 holds the per-sample mix; it is free again once the input gain is done.
    float* w = scratchBuffer.getWritePointer (0);
    dryWetSmoother.render (w, n);
    if (const float* modulation = FxUnitHelpers::modulationBlock (*slot.dryWet, n))
    {
        VectorOps::add (w, modulation, n);
        // The modulated mix is kept within 0 .. 1.
        VectorOps::clip (w, w, 0.0f, 1.0f, n);
    }
    // out = dry + w (wet - dry)
    for (int c = 0; c < 2; ++c)
    {
        float* out = block.getWritePointer (c);
        const float* dry = dryBuffer.getReadPointer (c);
        // This is done in place on the wet signal. With w 0.25, dry 1 and wet 0: 0 - 1 = -1, times
        // 0.25, plus 1 gives 0.75.
        VectorOps::subtract (out, dry, n);
        VectorOps::multiply (out, w, n);
        VectorOps::add (out, dry, n);
    }
}

template <DelayProcessorType type>
void Ryxv2delayAudioProcessor<type>::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals; // the host's mode returns with the block
    const int n = buffer.getNumSamples();
    // Targets follow the controls even for blocks that are then skipped.
    setBlockTargets();
    // Nothing is processed for an empty block, for fewer than two channels, or while the left line
    // reports no capacity.
    if (n < 1 || buffer.getNumChannels() < 2 || delayLineLeft.getCapacity() == 0)
        return;
    if (n > dryBuffer.getNumSamples())
        sizeWorkBuffers (n); // a block longer than prepared

    // Input gain is applied in place first, with scratch channel 0 as work space, so the dry copy
    // carries it too.
    FxUnitHelpers::applyGain (*slot.inputGain, inputGainSmoother, buffer, scratchBuffer.getWritePointer (0),
                              n);
    for (int c = 0; c < 2; ++c)
        dryBuffer.copyFrom (c, 0, buffer, c, 0, n);

    bool leftTimeModulated = false, rightTimeModulated = false;
    // The two flags tell the loop which sides add the per-sample time modulation.
    renderTimeModulation (n, leftTimeModulated, rightTimeModulated);
    const float* leftTimeMs = delayTimeBuffer.getReadPointer (0);
    const float* rightTimeMs = delayTimeBuffer.getReadPointer (1);
    const float* feedbackModulation = FxUnitHelpers::modulationBlock (*slot.ctrl[feedbackControl], n);
    const float* spreadModulation = FxUnitHelpers::modulationBlock (*slot.ctrl[spreadControl], n);
    const float* lowPassModulation = FxUnitHelpers::modulationBlock (*slot.ctrl[lowPassControl], n);
    const float* highPassModulation = FxUnitHelpers::modulationBlock (*slot.ctrl[highPassControl], n);

    const double capacity = delayLineLeft.getCapacity();
    const double samplesPerMs = sampleRate / 1000.0;
    float* outL = buffer.getWritePointer (0);
    float* outR = buffer.getWritePointer (1);

    for (int i = 0; i < n; ++i)
    {
        // The ramped time is in samples. Modulation in ms is scaled by samplesPerMs and added,
        // then kept within 0 .. capacity.
        double delayL = delayTimeLeftSmoother.next();
        if (leftTimeModulated)
            delayL = juce::jlimit (0.0, capacity, samplesPerMs * leftTimeMs[i] + delayL);
        delayLineLeft.setDelay (delayL);
        double delayR = delayTimeRightSmoother.next();
        if (rightTimeModulated)
            delayR = juce::jlimit (0.0, capacity, samplesPerMs * rightTimeMs[i] + delayR);
        delayLineRight.setDelay (delayR);

        // The filters are redesigned before the reads, so this sample already uses the new
        // cutoffs.
        updateFilterPair (highPassSmoother, highPassModulation, i, FilterKind::highPass, highPassLeft,
                          highPassRight);
        updateFilterPair (lowPassSmoother, lowPassModulation, i, FilterKind::lowPass, lowPassLeft,
                          lowPassRight);

        // The filters sit inside the loop: what is fed back is the filtered echo.
        const float wetL =
            lowPassLeft.processSample (highPassLeft.processSample (delayLineLeft.readInterpolated()));
        const float wetR =
            lowPassRight.processSample (highPassRight.processSample (delayLineRight.readInterpolated()));

        float feedbackL = feedbackLeftSmoother.next();
        float feedbackR = feedbackRightSmoother.next();
        // Feedback modulation adds the same amount to both sides, each kept within 0 .. 1.
        if (feedbackModulation != nullptr)
        {
            feedbackL = FxUnitHelpers::clampSafe (feedbackL + feedbackModulation[i], 0.0f, 1.0f);
            feedbackR = FxUnitHelpers::clampSafe (feedbackR + feedbackModulation[i], 0.0f, 1.0f);
        }

        if constexpr (type == DelayProcessorType::pingPong)
        {
            // A mono input enters the left line only; each line feeds the other.
            delayLineLeft.write ((outL[i] + outR[i]) * 0.5f + wetR * feedbackL);
            // The right line carries only the left echo, so each pass moves an echo to the other
            // side.
            delayLineRight.write (wetL * feedbackR);
        }
        else
        {
            // The lines are written before outL and outR are overwritten below, because these
            // writes read the input from them.
            delayLineLeft.write (wetL * feedbackL + outL[i]);
            delayLineRight.write (wetR * feedbackR + outR[i]);
        }

        float spread = spreadSmoother.next();
        if (spreadModulation != nullptr)
            spread = FxUnitHelpers::clampSafe (spread + spreadModulation[i], 0.0f, 1.0f);
        // At spread 1 each line stays on its own side; at 0 both outputs are wetL + wetR; at 0.5
        // each side adds half of the other.
        outL[i] = wetL + wetR * (1.0f - spread);
        outR[i] = wetR + wetL * (1.0f - spread);
    }

    // Dry/wet is mixed before output gain, so the gain scales the mixed signal.
    mixDryWet (buffer, n);
    FxUnitHelpers::applyGain (*slot.outputGain, outputGainSmoother, buffer, scratchBuffer.getWritePointer (0),
                              n);
}

// The three modes are instantiated here, matching the header's extern declarations, so other files
// use these.
template class Ryxv2delayAudioProcessor<DelayProcessorType::stereo>;
template class Ryxv2delayAudioProcessor<DelayProcessorType::pingPong>;
template class Ryxv2delayAudioProcessor<DelayProcessorType::dual>;
