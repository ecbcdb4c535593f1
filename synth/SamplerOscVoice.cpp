/*
 * Renders one sampler oscillator for one voice by moving a fractional play position, 0 to 1 across
 * the sample, once per output sample. Each block first fills work channels with the clipped start,
 * end, loop and crossfade points, the gain, the pitch increment, the pan gains and the cutoff. A
 * loop then advances the position, wraps or stops at the end, and reads the sample with its stored
 * slopes. It crossfades near the end, then applies gain, pan and the high-pass. The position
 * persists between blocks, and a new sample is swapped in only under the lock.
 */
#include "synth/SamplerOscVoice.h"

#include "core/FloatParameterMod.h"

#include <cmath>

namespace
{
using Input = RyxOscData::Input;

const float* offset (const float* block, int startSample) noexcept
{
    // A null block stays null rather than becoming a small bogus pointer, so absent modulation
    // reaches fillPitchRatio as absent.
    return block != nullptr ? block + startSample : nullptr;
}

float firstValue (const juce::AudioBuffer<float>& buffer) noexcept
{
    // Per-note settings take the first value of the block's buffer; an unsized buffer reads as 0.
    return buffer.getNumSamples() > 0 ? buffer.getSample (0, 0) : 0.0f;
}

/** Reads one channel of a sample, forwards or mirrored, with the stored slopes. */
struct ChannelReader
{
    // read() interpolates as values[i] + t * slopes[i], and forward reads clamp i to length, so
    // values and slopes are indexed up to length inclusive.
    const float* values;
    const float* slopes;
    int length;
    bool reverse;

    /** Frame i plus t of the way towards the next frame of the played direction. */
    float read (int i, float t, bool interpolate) const noexcept
    {
        if (!reverse)
        {
            i = juce::jlimit (0, length, i); // frame `length` repeats the first
            return interpolate ? values[i] + t * slopes[i] : values[i];
        }

        // Mirrored, frame i is frame length - 1 - i, and the next one played is the frame before
        // it (after the first comes the last, as forward reading wraps). A position at the very
        // end (start or loop point at 1) still reads inside the sample.
        const auto r = length - 1 - juce::jlimit (0, length - 1, i);
        // With length 100 and i 0, r is 99 and the read moves from values[99] towards frame 98.
        // With i 99, r is 0 and slopes[99] steers it towards the last frame.
        return interpolate ? values[r] - t * slopes[r > 0 ? r - 1 : length - 1] : values[r];
    }
};
} // namespace

SamplerOscVoice::SamplerOscVoice() : random (1)
{
    // The fixed seed is replaced at once, so each voice draws its own free-running start
    // positions.
    random.setSeedRandomly();
}

void SamplerOscVoice::prepare (double hostRate, int blockSize)
{
    const auto newSampleRate = (float) hostRate;
    if (newSampleRate != sampleRate)
    {
        const juce::ScopedLock sl (lock);
        sampleRate = newSampleRate;
        // Only a real rate change resets the memo and the ratios; the filter state is cleared
        // below on every call.
        hiPassMemo = -1.0f; // coefficients made for the old rate no longer fit
        if (sample != nullptr)
        {
            // rateRatio is sample frames per host sample: a 48 kHz sample on a 44.1 kHz host gives
            // about 1.088.
            rateRatio = sample->getSampleRate() / sampleRate;
            rootFrequency = sample->getRootFrequency();
        }
    }

    leftFilter.clearState();
    rightFilter.clearState();
    ensureBufferSize (blockSize);
}

void SamplerOscVoice::ensureBufferSize (int numSamples)
{
    const juce::ScopedLock sl (lock);
    if (work.getNumSamples() < numSamples)
        work.setSize (numWorkChannels, numSamples, false, false, false);
}

void SamplerOscVoice::setSample (RyxSamplerTable::Ptr newSample)
{
    const juce::ScopedLock sl (lock);
    // Discarding first keeps an older delivery still waiting in the mailbox from replacing this
    // sample at the next beginBlock().
    pendingSample.discard();
    swapSample (std::move (newSample));
}

void SamplerOscVoice::swapSample (RyxSamplerTable::Ptr newSample)
{
    // A null sample keeps the old ratios, which isPlayable() then leaves unused.
    if (newSample == sample)
        return;

    sample = std::move (newSample);
    if (sample == nullptr)
        return;

    // The jmax keeps a voice not yet prepared (rate 0) from dividing by zero. playbackFactor is
    // rebuilt so that a sample arriving mid-note plays at the current note's pitch. Rate ratio 1,
    // note 440 Hz and root 220 Hz give 2; a root of 0 gives 0, so the position never moves.
    rateRatio = sample->getSampleRate() / juce::jmax (sampleRate, 1.0f);
    rootFrequency = sample->getRootFrequency();
    playbackFactor = rootFrequency > 0.0f ? rateRatio * noteFrequency / rootFrequency : 0.0f;
}

bool SamplerOscVoice::beginBlock()
{
    const juce::ScopedLock sl (lock);
    RyxSamplerTable::Ptr delivered;
    if (pendingSample.take (delivered))
        swapSample (std::move (delivered));
    // The result is checked after the swap, so a freshly delivered empty sample makes this block
    // report nothing to play.
    return isPlayable();
}

bool SamplerOscVoice::isPlayable() const noexcept
{
    // render divides by the length and reads frame 0, so zero frames counts as nothing to play.
    return sample != nullptr && sample->getLength() >= 1;
}

void SamplerOscVoice::startNote (int note, const RyxSamplerOscData& data, bool glideOn, int glideFromNote,
                                 int glideLengthSamples, float velocity, float driftAmount)
{
    // Set up even while the sample is still loading, so that one arriving during the note
    // plays it from its start point at its pitch.
    const juce::ScopedLock sl (lock);
    notes.start (note, glideOn, glideFromNote, glideLengthSamples, velocity, driftAmount);
    // Clearing ended makes the first block clamp to the start point rather than the loop point.
    ended = false;

    const auto start = firstValue (data.startBuffer);
    position = start;
    if (!data.retrigger)
    {
        // A free-running note starts anywhere between the start point and the end, or the loop point.
        auto range = firstValue (data.endBuffer) - start;
        // With start 0.2 and end 0.8, the range is 0.6. With a loop and a loop point of 0.5 it
        // becomes 0.3, so the draw lands between the start and the absolute loop position of 0.5.
        if (data.loop)
            range *= firstValue (data.loopStartBuffer);
        auto draw = random.nextFloat();
        // The cap keeps the draw below 1, so a free-running note never starts exactly on the end
        // or loop point.
        if (draw >= 1.0f)
            draw = 0.99999988f;
        position += range * draw;
    }
    displayPosition.store (position, std::memory_order_relaxed);
}

void SamplerOscVoice::setNoteFrequency (const RyxSamplerOscData& data, int note, int glideLengthSamples,
                                        bool retrigger)
{
    const juce::ScopedLock sl (lock);
    // This is skipped until setUpNote has given a positive note frequency; a NaN frequency also
    // fails the test.
    if (!isPlayable() || !(noteFrequency > 0.0f))
        return;

    notes.retarget (data.keyTrack, note, glideLengthSamples, noteFrequency);

    if (retrigger)
    {
        position = firstValue (data.startBuffer);
        displayPosition.store (position, std::memory_order_relaxed);
    }
}

void SamplerOscVoice::retriggerVelocity (float velocity)
{
    const juce::ScopedLock sl (lock);
    notes.retriggerVelocity (velocity);
}

void SamplerOscVoice::setUpNote (const RyxSamplerOscData& data, int startSample) noexcept
{
    noteFrequency = notes.setUpNote (data, startSample);
    // With rateRatio 1, a note of 440 Hz and a root of 220 Hz, the factor is 2: two sample frames
    // per output sample at pitch ratio 1.
    playbackFactor = rootFrequency > 0.0f ? rateRatio * noteFrequency / rootFrequency : 0.0f;
}

void SamplerOscVoice::makeCoefficients (float cutoff) noexcept
{
    // The memo records the cutoff the coefficients were made for, so an unchanged cutoff skips the
    // recalculation. Its reset value of -1 never equals a clipped cutoff.
    hiPassMemo = cutoff;
    const auto coefficients = SpinLockedBiquad::highPass (cutoff, sampleRate);
    leftFilter.setCoefficients (coefficients);
    rightFilter.setCoefficients (coefficients);
}

void SamplerOscVoice::fillPlayPoints (const RyxSamplerOscData& data, int s0, int n) noexcept
{
    auto clipped = [&] (WorkChannel channel, const juce::AudioBuffer<float>& values, Input input) {
        auto* dest = work.getWritePointer (channel);
        VectorOps::clip (dest, data.values (values, input, dest, s0, n), 0.0f, 1.0f, n);
        return dest;
    };

    const auto* start = clipped (startWork, data.startBuffer, Input::start);
    const auto* end = clipped (endWork, data.endBuffer, Input::end);
    auto* loopPosition = clipped (loopWork, data.loopStartBuffer, Input::loopStart);
    auto* crossfade = clipped (crossfadeWork, data.crossfadeBuffer, Input::xFade);

    for (int i = 0; i < n; ++i)
    {
        // The loop point is relative to start and end: start 0.2, end 0.6 and loop 0.5 give an
        // absolute position of 0.4.
        loopPosition[i] = start[i] + (end[i] - start[i]) * loopPosition[i];
        // The crossfade becomes a span in sample fractions: its share of the loop-to-end distance,
        // capped at the room before the loop point. With the numbers above and crossfade 0.5, it
        // is min(0.1, 0.2) = 0.1.
        crossfade[i] =
            (crossfade[i] == 0.0f || loopPosition[i] == start[i])
                ? 0.0f
                : juce::jmin (crossfade[i] * std::abs (end[i] - loopPosition[i]), loopPosition[i] - start[i]);
    }
}

bool SamplerOscVoice::fillCutoff (const RyxSamplerOscData& data, int s0, int n) noexcept
{
    auto* cutoff = work.getWritePointer (cutoffWork);
    VectorOps::copy (cutoff, data.hiPassBuffer.getReadPointer (0, s0), n);
    if (const auto* modulation = data.getModulation (Input::hiPass))
    {
        const auto* parameter = data.getParameter (Input::hiPass);
        // Modulation is scaled by the parameter's full plain range before being added to the
        // cutoff.
        VectorOps::multiplyAdd (cutoff, modulation + s0, parameter->maxValue - parameter->minValue, n);
    }
    // At 44.1 kHz the cap is about 21609 Hz, keeping the biquad below Nyquist.
    VectorOps::clip (cutoff, cutoff, minCutoff, maxCutoffShare * sampleRate, n);

    // A constant cutoff sets coefficients once, here, and render filters the whole block at the
    // end. A varying cutoff is filtered sample by sample inside the loop.
    const auto constant = OscBlock::isConstant (cutoff, n);
    if (constant && cutoff[0] != hiPassMemo)
        makeCoefficients (cutoff[0]);
    return constant;
}

void SamplerOscVoice::render (const RyxSamplerOscData& data, const OscBlockContext& block)
{
    const juce::ScopedLock sl (lock);
    const auto n = block.numSamples;
    const auto s0 = block.startSample;
    // With nothing to play, nothing is written and the output keeps what it held.
    if (n < 1 || !isPlayable())
        return;

    auto& output = block.output;
    if (!data.loop && ended)
    {
        output.clear (s0, n);
        return;
    }

    // A note started since the last block gets its frequency here, from this block's data.
    if (notes.takePendingStart())
        setUpNote (data, s0);
    ensureBufferSize (n);

    fillPlayPoints (data, s0, n);
    // A silent block still advances the position but reads no sample values.
    const auto silent = data.writeGain (work.getWritePointer (gainWork), s0, n);

    const auto length = sample->getLength();
    auto* increment = work.getWritePointer (incrementWork);
    notes.fillPitchRatio (increment, offset (block.voicePitch, s0),
                          offset (data.getModulation (Input::pitchCoarse), s0),
                          offset (data.getModulation (Input::pitchFine), s0), offset (block.pitchBend, s0),
                          data.tuneBuffer.getReadPointer (0, s0), n);
    // Factor 2 on a 100000-frame sample at pitch ratio 1 advances 0.00002 per output sample.
    VectorOps::scale (increment, playbackFactor / (float) length, n); // in fractions of the sample

    const auto* pan = data.values (data.panBuffer, Input::pan, work.getWritePointer (panLeftWork), s0, n);
    auto* panRight = work.getWritePointer (panRightWork);
    // Right is mapped first: had left been filled first, right would be computed from left gains
    // instead of the pan.
    OscBlock::map (panRight, pan, n, [] (float p) { return OscBlock::PanGains (p).right; });
    auto* panLeft = work.getWritePointer (panLeftWork); // may hold the pan itself: filled last
    OscBlock::map (panLeft, pan, n, [] (float p) { return OscBlock::PanGains (p).left; });

    const auto cutoffConstant = fillCutoff (data, s0, n);
    const auto* cutoff = work.getReadPointer (cutoffWork);

    const auto* start = work.getReadPointer (startWork);
    const auto* end = work.getReadPointer (endWork);
    const auto* loopPosition = work.getReadPointer (loopWork);
    const auto* crossfade = work.getReadPointer (crossfadeWork);
    const auto* gain = work.getReadPointer (gainWork);

    // A mono sample feeds both channels from channel 0, and the right read is skipped.
    const auto stereo = sample->getNumChannels() > 1;
    const ChannelReader readLeft{sample->getSamples().getReadPointer (0),
                                 sample->getSlopes().getReadPointer (0), length, data.reverse};
    const ChannelReader readRight{sample->getSamples().getReadPointer (stereo ? 1 : 0),
                                  sample->getSlopes().getReadPointer (stereo ? 1 : 0), length, data.reverse};

    auto* left = output.getWritePointer (0, s0);
    auto* right = output.getWritePointer (1, s0);
    const auto loop = data.loop;
    auto pos = position;
    int i = 0;

    for (; i < n; ++i)
    {
        pos += increment[i];
        if (pos < end[i])
        {
            const double lowest = ended ? loopPosition[i] : start[i];
            // Modulating the start above the current position pulls the play position up to it.
            // After the first end, the floor is the loop point instead.
            pos = juce::jmax (pos, lowest);
        }
        else
        {
            // Reaching the end marks the note ended for good. Without a loop, this sample stays
            // unwritten and the tail is cleared below.
            ended = true;
            if (!loop)
                break;
            pos = loopPosition[i];
        }

        if (silent)
            continue;

        // At position 0.25 in a 1000-frame sample, x is 250.0, index is 250 and t is 0.
        const auto x = pos * length;
        const auto index = (int) x;
        const auto t = (float) (x - index);
        // A one-shot does not interpolate its last frame, so it ends on the last value instead of
        // sliding towards the wrapped first frame.
        const auto interpolate = loop || index < length - 1;
        auto valueLeft = readLeft.read (index, t, interpolate);
        auto valueRight = stereo ? readRight.read (index, t, interpolate) : valueLeft;

        // Near the end the sound blends into the material just before the loop point.
        const auto toEnd = (float) (end[i] - pos);
        if (crossfade[i] > 0.0f && toEnd <= crossfade[i])
        {
            // With a crossfade of 0.1 and 0.05 left to the end, w is 0.5 and the blend reads 0.05
            // before the loop point. That read reuses this sample's t.
            const auto w = toEnd / crossfade[i];
            const auto other = (int) ((loopPosition[i] - toEnd) * (float) length);
            valueLeft = valueLeft * w + (1.0f - w) * readLeft.read (other, t, true);
            valueRight = stereo ? valueRight * w + (1.0f - w) * readRight.read (other, t, true) : valueLeft;
        }

        left[i] = valueLeft * gain[i] * panLeft[i];
        right[i] = valueRight * gain[i] * panRight[i];

        if (!cutoffConstant)
        {
            // Coefficients are recomputed only when the cutoff changes from the previous sample.
            if (cutoff[i] != hiPassMemo)
                makeCoefficients (cutoff[i]);
            left[i] = leftFilter.processSample (left[i]);
            right[i] = rightFilter.processSample (right[i]);
        }
    }

    // After a stop, position keeps the value past the end, so later blocks take the ended branch.
    position = pos;
    displayPosition.store (pos, std::memory_order_relaxed);

    // A silent block is cleared whole, so no old output remains in it.
    if (silent)
        output.clear (s0, n);
    else if (i < n) // the note ran past its end without loop
    {
        VectorOps::clear (left + i, n - i);
        VectorOps::clear (right + i, n - i);
    }

    // Velocity gain covers the whole block, including a cleared tail.
    notes.applyVelocityGain (left, right, n);
    if (cutoffConstant)
    {
        leftFilter.process (left, n);
        rightFilter.process (right, n);
    }
}
