#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The built-in speaker-cabinet response of the distortion unit: a short band-pass impulse of
    2043 samples at 44.1 kHz, its largest sample at 0.15. It is computed, not stored: the minimum-
    phase impulse of a magnitude curve drawn through the points of a guitar cabinet (steep below
    100 Hz, a small bump at 150 to 200 Hz, a dip near 1.2 kHz, presence peaks at 2.5 and 4 kHz and
    a steep fall above 5 kHz). */
class CabinetImpulse
{
public:
    static constexpr int length = 2043;
    static constexpr double sampleRate = 44100.0;
    static constexpr float peakLevel = 0.15f;

    /** The impulse, one channel; computed on the first call (any thread but the audio thread). */
    static const juce::AudioBuffer<float>& get();

    /** The magnitude the impulse is designed to, in dB, at a frequency in Hz. */
    static double targetDecibels (double frequency) noexcept;

private:
    static juce::AudioBuffer<float> compute();
};
