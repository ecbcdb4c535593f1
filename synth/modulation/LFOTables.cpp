/*
 * Builds the shared LFO wave tables: a function-local static is constructed on the first get()
 * call and filled with six bipolar shapes, their unipolar copies at indices 6 to 11, and each
 * point's slope to the next point for interpolation.
 */
#include "synth/modulation/LFOTables.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
constexpr int half = LFOTables::size / 2;
constexpr int numBipolarShapes = 6;

// The bipolar shapes in index order: sine, square, triangle, saw up, saw down, sample-and-hold.
float bipolarValue (int shape, int i, const float* randomSteps)
{
    // u rises from 0 to 1 over the first half of the cycle and falls back over the second; with
    // half 1024, i = 512 and i = 1536 both give 0.5, so the triangle reads 0 at both.
    const float u = i < half ? (float) i / (float) half : 1.0f - (float) (i - half) / (float) half;
    switch (shape)
    {
        case 0:
            return (float) std::sin (juce::MathConstants<double>::twoPi * i / LFOTables::size);
        case 1:
            return i < half ? -1.0f : 1.0f;
        case 2:
            return 2.0f * u - 1.0f;
        case 3:
            return 2.0f * ((float) i / (float) LFOTables::size) - 1.0f;
        case 4:
            // At i = 0 the saw down reads 2 × 2047/2048 − 1 ≈ 0.999, and at i = 2047 it reads −1.
            return 2.0f * ((float) (LFOTables::size - 1 - i) / (float) LFOTables::size) - 1.0f;
        default:
            // Each of the 8 display steps covers 256 points, so i = 300 reads step 1.
            return 2.0f * randomSteps[i * LFOTables::numDisplaySteps / LFOTables::size] - 1.0f;
    }
}
} // namespace

const LFOTables& LFOTables::get()
{
    static const LFOTables tables;
    return tables;
}

LFOTables::LFOTables()
{
    // A fixed seed gives the drawn random shapes the same steps in every run.
    juce::Random displayRandom (displayRandomSeed);
    float randomSteps[numDisplaySteps];
    for (auto& r : randomSteps)
        r = displayRandom.nextFloat();

    for (int shape = 0; shape < numBipolarShapes; ++shape)
    {
        auto& bipolar = valueTables[(std::size_t) shape];
        auto& unipolar = valueTables[(std::size_t) (shape + numBipolarShapes)];
        for (int i = 0; i < size; ++i)
        {
            bipolar[(std::size_t) i] = bipolarValue (shape, i, randomSteps);
            // The unipolar ("MONO") shapes are the bipolar ones moved into 0..1.
            unipolar[(std::size_t) i] = 0.5f * bipolar[(std::size_t) i] + 0.5f;
        }
    }

    for (int shape = 0; shape < numShapes; ++shape)
    {
        auto& v = valueTables[(std::size_t) shape];
        auto& s = slopeTables[(std::size_t) shape];
        // The wrap point repeats the first value, so the slope at size − 1 leads back to the cycle
        // start; nothing follows the wrap point, so its slope is 0.
        v[size] = v[0];
        for (int i = 0; i < size; ++i)
            s[(std::size_t) i] = v[(std::size_t) i + 1] - v[(std::size_t) i];
        s[size] = 0.0f;
    }
}
