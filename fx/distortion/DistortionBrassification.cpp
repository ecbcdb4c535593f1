/*
 * startCall fixes the input gain for each call (a quarter of the drive), along with the feedback
 * scaled by 0.99, the depth from Amount and the curve exponent from Shape. processFrame
 * tone-filters, scales and subtracts the comb, then lets the mid level pick one delay. It reads
 * each channel's line at that delay with linear interpolation and returns only the delayed signal.
 */
#include "fx/distortion/DistortionBrassification.h"

#include <cmath>

namespace
{
constexpr float maxDepth = (float) (DistortionBrassification::lineLength - 2); // 1022 samples
// Nothing saturates inside this model's loop: a loop gain of 1 would let the comb grow without
// bound, so full feedback stays just below it.
constexpr float feedbackScale = 0.99f;
} // namespace

DistortionBrassification::DistortionBrassification()
    : DistortionModel ("Brassification", "Miscanellous", "BRASS",
                       {{{"Amount", 0.4f, {}}, {"Tone", 0.5f, {}}, {"Shape", 0.0f, {}}}})
{
}

void DistortionBrassification::reset()
{
    Distortion::reset();
    toneState = {};
    for (auto& line : modulationLine)
        line.fill (0.0f);
    modulationWriteIndex = 0;
}

void DistortionBrassification::updateModelCoefficients()
{
    tone.setTone (getParameter (1), sampleRate);
}

void DistortionBrassification::startCall() noexcept
{
    inputGain = 0.25f * drive.load (std::memory_order_acquire);
    callFeedback = feedbackScale * feedback.load (std::memory_order_acquire);
    depth = maxDepth * getParameter (0);
    curveExponent = 2.0f * getParameter (2) + 1.0f;
}

DistortionBrassification::Frame DistortionBrassification::processFrame (float left, float right,
                                                                        float delayedLeft,
                                                                        float delayedRight) noexcept
{
    const float u[2] = {inputGain * tone.process (left, toneState[0]) - callFeedback * delayedLeft,
                        inputGain * tone.process (right, toneState[1]) - callFeedback * delayedRight};

    // Level 0 .. 1 of the mid signal sets one delay of 1 .. 1023 samples for both channels.
    const float m = std::pow ((std::tanh (0.5f * (u[0] + u[1])) + 1.0f) * 0.5f, curveExponent);
    // With Amount 0.4 the depth is 408.8. A mid signal of 0 gives a base of 0.5, so Shape 0 sets d
    // = 205.4 and Shape 1 (exponent 3) sets d ≈ 52.1.
    float d = m * depth + 1.0f;
    d = d >= 1.0f ? (d <= maxDepth + 1.0f ? d : maxDepth + 1.0f) : 1.0f; // NaN gives 1
    const int i = (int) d;
    const float fraction = d - (float) i;

    const int w = modulationWriteIndex;
    float out[2];
    for (size_t c = 0; c < 2; ++c)
    {
        auto& line = modulationLine[c];
        // Weight fraction goes on the sample i + 1 frames back and the rest on the sample i frames
        // back. So 205.4 mixes 0.4 of frame 206 back with 0.6 of frame 205 back.
        out[c] = line[(size_t) ((w - i - 1) & lineMask)] * fraction +
                 line[(size_t) ((w - i) & lineMask)] * (1.0f - fraction);
        line[(size_t) w] = u[c];
    }
    modulationWriteIndex = (w + 1) & lineMask;
    return {out[0], out[1]};
}
