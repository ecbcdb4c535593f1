#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

/** Model 0, "Static waveshaper": a memoryless curve chosen among seven (parameter 3), between an
    input high-pass (parameter 1) and the tone filter (parameter 2). */
class DistortionMultiple final : public DistortionModel<DistortionMultiple>
{
public:
    enum Curve
    {
        tanhCurve,
        atanCurve,
        sineCurve,
        squareCurve,
        rectifierCurve,
        wkCurve,
        foldoverCurve,
        numCurves
    };

    DistortionMultiple();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    /** Curve c of u. */
    static float shape (int curve, float u) noexcept;
    /** Reflects u at ±1 until it lies in -1 .. 1, in closed form; non-finite input gives 0. */
    static float foldover (float u) noexcept;

    void startCall() noexcept;
    float processChannel (size_t c, float x, float delayed) noexcept
    {
        const float h = highPass.process (x, highPassState[c]);
        const float u = h * callDrive - combFactor * delayed;
        return tone.process (shape (curve, u), toneState[c]);
    }

protected:
    void updateModelCoefficients() override;

private:
    FirstOrderFilter highPass, tone;
    float highPassState[2] = {}, toneState[2] = {};
    int curve = tanhCurve;
    float callDrive = 1.0f, combFactor = 0.0f;
};
