#pragma once

#include "fx/distortion/Distortion.h"
#include "fx/distortion/DistortionModels.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <memory>
#include <vector>

/** Helpers for the distortion model tests: signals, a prepared model and a runner. */
namespace DistortionTest
{
using Signal = std::vector<float>;

/** The six controls as the unit hands them over. */
struct Controls
{
    float drive = 1.0f, feedback = 0.0f, resonance = 0.0f;
    float p1 = 0.0f, p2 = 0.5f, p3 = 0.0f;
};

/** A model built, reset and given the rate and controls, as the unit does. */
inline std::unique_ptr<Distortion> makeModel (int index, double sampleRate, const Controls& c)
{
    auto model = DistortionModels::create (index);
    model->setSampleRate (sampleRate);
    model->reset();
    model->setParameters (c.drive, c.feedback, c.resonance, c.p1, c.p2, c.p3);
    return model;
}

/** The controls with the model's own parameter defaults. */
inline Controls defaults (int index, float drive = 1.0f)
{
    auto model = DistortionModels::create (index);
    return {drive, 0.0f, 0.0f, model->getParameter (0), model->getParameter (1), model->getParameter (2)};
}

inline Signal sine (float frequency, float amplitude, double sampleRate, int numSamples)
{
    Signal s ((size_t) numSamples);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate);
    return s;
}

inline Signal noise (float amplitude, int numSamples, int seed = 7)
{
    juce::Random random (seed);
    Signal s ((size_t) numSamples);
    for (auto& v : s)
        v = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return s;
}

/** Runs left and right (both the given signal) through the model in blocks; returns both. */
inline std::pair<Signal, Signal> run (Distortion& model, const Signal& input, int blockSize = 256)
{
    Signal left (input), right (input);
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, input.size() - start);
        model.processStereo (left.data() + start, right.data() + start, n);
    }
    return {left, right};
}

/** RMS over [from, to). */
inline float rms (const Signal& s, size_t from = 0, size_t to = 0)
{
    to = to == 0 ? s.size() : to;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) s[i] * s[i];
    return (float) std::sqrt (sum / (double) (to - from));
}

inline float peak (const Signal& s, size_t from = 0)
{
    float p = 0.0f;
    for (size_t i = from; i < s.size(); ++i)
        p = std::max (p, std::abs (s[i]));
    return p;
}

/** Amplitude of the component at frequency over [from, end), by correlation. */
inline float amplitudeAt (const Signal& s, float frequency, double sampleRate, size_t from)
{
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < s.size(); ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate;
        re += s[i] * std::cos (phase);
        im += s[i] * std::sin (phase);
    }
    return (float) (2.0 * std::sqrt (re * re + im * im) / (double) (s.size() - from));
}
} // namespace DistortionTest
