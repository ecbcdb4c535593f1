#pragma once

#include "synth/filters/SynthFilterModel.h"

/** "Ober - LP/HP/BP": four trapezoidal one-pole low-pass stages in series with a linear loop from
    the fourth stage to the first, solved without a unit delay. The mode picks where the input
    enters the chain (first, fourth or second stage); the loop stays below self-oscillation and
    the first stage's state is limited to ±1. Works on the previous input (one sample of
    latency). Audio thread, through SynthFilterBank. */
class SallenKeyFilter final : public SynthFilterModel<SallenKeyFilter>
{
public:
    explicit SallenKeyFilter (int mode);

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        const float p = previousInput;
        const float c = s1 < -1.0f ? -1.0f : std::min (s1, 1.0f);
        float y, u, a, b, e, out;

        if (mode == lowPass)
        {
            y = F * (G1 * (s4 + G * s3 + G2 * s2 + G3 * c) + G4 * p);
            u = p - k * y;
            a = G1 * (c + g * u);
            b = G1 * (s2 + g * a);
            out = (1.0f + k) * y; // cancels the loop's DC loss
        }
        else if (mode == highPass)
        {
            y = F * G1 * (p + s4 + G * s3 + G2 * s2 + G3 * c);
            u = -k * y;
            a = G1 * (c + g * u);
            b = G1 * (s2 + g * a);
            out = y;
        }
        else
        {
            y = F * G1 * (s4 + G * s3 + G2 * (s2 + p) + G3 * c);
            u = -k * y;
            a = G1 * (c + g * u);
            b = G1 * (s2 + p + g * a);
            out = y;
        }

        e = G1 * (s3 + g * b);

        s1 = c + twoG * (u - a);
        s2 = s2 + twoG * (a - b);
        s3 = s3 + twoG * (b - e);
        s4 = s4 + twoG * (e - y);
        previousInput = x;
        return out;
    }

private:
    float previousInput = 0.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    const int mode;
    float g = 0.0f, k = 0.0f, twoG = 0.0f;
    float G1 = 0.0f; // 1 / (1 + g)
    float G = 0.0f; // g / (1 + g)
    float G2 = 0.0f, G3 = 0.0f, G4 = 0.0f;
    float F = 0.0f; // 1 / (1 + k·G⁴)
};
