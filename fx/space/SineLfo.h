#pragma once

/** A sine oscillator read without interpolation from one period of 32768 samples, a table that
    every instance shares and that is built once. The reverbs move their delays with it. Audio
    thread, apart from setFrequency at prepare time. */
class SineLfo
{
public:
    static constexpr int tableSize = 32768;

    SineLfo();

    /** The phase runs on; only the step follows the new rate. */
    void setFrequency (double hz, double sampleRate) noexcept
    {
        const double step = hz / sampleRate;
        increment = step > 0.0 ? (step < 0.5 ? step : 0.5) : 0.0; // the phase stays in 0 .. 1
    }

    /** The value at the current phase, then the phase advances. */
    inline float getNextValue() noexcept
    {
        const float value = table[(int) (phase * tableSize)];
        phase += increment;
        if (phase >= 1.0)
            phase -= 1.0;
        return value;
    }

    double phase = 0.0;
    double increment = 0.0;

private:
    const float* table;
};
