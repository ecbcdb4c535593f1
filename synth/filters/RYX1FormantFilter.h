#pragma once

#include "synth/filters/SynthFilterModel.h"

#include <array>

/** "Formant (a-e/i/o/u)": five band-passes in parallel on the formants of a vowel. The cutoff
    morphs the formants linearly from the vowel a (at 0 Hz) to the variant's vowel (at 20 kHz);
    the resonance scales every band's sharpness by 0.5 .. 1.5. Audio thread, through
    SynthFilterBank. */
class RYX1FormantFilter final : public SynthFilterModel<RYX1FormantFilter>
{
public:
    static constexpr int numFormants = 5;

    /** variant: 0 a-e, 1 a-i, 2 a-o, any other a-u. */
    explicit RYX1FormantFilter (int variant);

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        float sum = 0.0f;

        for (auto& s : sections)
        {
            const float y = ((x * s.b0 - s.x2 * s.b0) + s.y1 * s.a1) - s.y2 * s.a2;
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            sum += y;
        }

        return sum;
    }

    /** Quality factor of a formant with frequency and bandwidth in Hz, always taken at 44.1 kHz. */
    static float qualityFactor (float frequency, float bandwidth);

    float getSourceQ (int formant) const noexcept { return sourceQ[(size_t) formant]; }
    float getTargetQ (int formant) const noexcept { return targetQ[(size_t) formant]; }

private:
    using FormantArray = std::array<float, numFormants>;

    /** A band-pass with unit peak gain: numerator b0·(1 − z⁻²), feedback a1, a2. */
    struct Section
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
        float b0 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    std::array<Section, numFormants> sections;
    float morphCutoff = 0.0f;
    float r = 0.0f;
    FormantArray sourceFrequency{}, targetFrequency{};
    FormantArray sourceQ{}, targetQ{};
};
