#include "fx/distortion/DistortionComplex.h"

#include <cmath>

namespace
{
// A 90-degree phase-difference network: chain A fed with the input one sample late and chain B
// fed with the input give outputs about 90 degrees apart over most of the audio band. The
// coefficients are the squares of the published pole values.
// clang-format off
constexpr float chainACoefficients[] = {0.4794009f, 0.8762185f, 0.97659755f, 0.99749923f};
constexpr float chainBCoefficients[] = {0.1617585f, 0.73302889f, 0.94534963f, 0.99059916f};
// clang-format on

// Section states this small are flushed after each call so decays never linger as denormals.
constexpr double flushLevel = 1.0e-8;
} // namespace

DistortionComplex::DistortionComplex()
    : DistortionModel ("Complex waveshaper", "Static Waveshaping", "COMPLEX",
                       {{{"HP", 0.0f, {}}, {"Tone", 0.5f, {}}, {"Complex", 0.0f, {}}}})
{
    for (auto& c : channels)
    {
        for (size_t n = 0; n < sectionsPerChain; ++n)
        {
            c.chainA[n].a = chainACoefficients[n];
            c.chainB[n].a = chainBCoefficients[n];
        }
    }
}

void DistortionComplex::reset()
{
    Distortion::reset();
    for (auto& c : channels)
    {
        c.highPassState = c.toneState = c.previousInput = 0.0f;
        for (auto* chain : {&c.chainA, &c.chainB})
            for (auto& section : *chain)
                section.s1 = section.s2 = 0.0f;
    }
}

juce::String DistortionComplex::getParameterText (int index, float value) const
{
    return index == 0 ? cutoffText (value) : percentText (value);
}

void DistortionComplex::updateModelCoefficients()
{
    highPass.setHighPass (cubicCutoff (getParameter (0)), sampleRate);
    tone.setTone (getParameter (1), sampleRate);
}

void DistortionComplex::startCall() noexcept
{
    callDrive = drive.load (std::memory_order_acquire);
    callFeedback = feedback.load (std::memory_order_acquire);
    complexity = getParameter (2);
}

float DistortionComplex::processChannel (size_t channel, float x, float delayed) noexcept
{
    auto& c = channels[channel];
    const float hp = highPass.process (x, c.highPassState);
    const float u = hp * callDrive - 2.0f * callFeedback * delayed;

    const float re = runChain (c.chainA, c.previousInput);
    c.previousInput = u;
    const float im = runChain (c.chainB, u);

    // atan (|z|) · ((1 - C) · cos (arg z) + C), with cos (arg z) = re / |z| (1 at z = 0).
    const float magnitude = std::sqrt (re * re + im * im);
    const float cosine = magnitude > 0.0f ? re / magnitude : 1.0f;
    const float out = std::atan (magnitude) * ((1.0f - complexity) * cosine + complexity);
    return tone.process (out, c.toneState);
}

void DistortionComplex::endCall (int) noexcept
{
    for (auto& c : channels)
        for (auto* chain : {&c.chainA, &c.chainB})
            for (auto& section : *chain)
                for (auto* s : {&section.s1, &section.s2})
                    if (std::abs ((double) *s) <= flushLevel)
                        *s = 0.0f;
}
