#pragma once

#include <functional>

/** Single waveform cycles made by additive synthesis: a harmonic spectrum turned into one cycle
    by an inverse FFT and scaled to a common peak, so every factory table is computed, band
    limited by construction and free of a DC offset. */
class AdditiveCycle
{
public:
    /** The sine and cosine amplitude of one harmonic. */
    struct Partial
    {
        double sine = 0.0;
        double cosine = 0.0;
    };
    using Spectrum = std::function<Partial (int harmonic)>;

    static constexpr float peakLevel = 0.9f;

    /** One cycle of length samples (a power of two) with harmonics 1 to
        min (maxHarmonic, length / 2 - 1), scaled to peakLevel. */
    static void render (float* dest, int length, int maxHarmonic, const Spectrum& spectrum);

    static Spectrum saw();
    static Spectrum square();
    static Spectrum triangle();
    static Spectrum sine();
    /** A pulse that is high for the fraction width of the cycle. */
    static Spectrum pulse (double width);

private:
    AdditiveCycle() = delete;
};
