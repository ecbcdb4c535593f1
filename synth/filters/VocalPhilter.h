#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

#include <array>

/** "Vowel 1" to "Vowel 5", "Phase 1", "Phase 2": two or three trapezoidal band-passes in
    parallel whose centres glide between fixed end points, on a logarithmic scale, as the cutoff
    moves from 20 Hz to 20 kHz; the resonance is each band's quality factor. Audio thread,
    through SynthFilterBank. */
class VocalPhilter final : public SynthFilterModel<VocalPhilter>
{
public:
    static constexpr int maxBands = 3;

    /** variant: 0 "Vowel 1", 1 "Phase 1", 2 to 5 "Vowel 2" to "Vowel 5", any other "Phase 2". */
    explicit VocalPhilter (int variant);

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        float y = 0.0f;

        for (int j = 0; j < numBands; ++j)
            y += FilterShaping::svfStep (x, g[(size_t) j], k[(size_t) j], h[(size_t) j], s1[(size_t) j],
                                         s2[(size_t) j])
                     .bandPass;

        return y;
    }

    /** The centre of band j for the current cutoff (Hz), before any limit. */
    float getBandCentre (int band) const noexcept;

private:
    using BandArray = std::array<float, maxBands>;

    BandArray g{}, k{}, h{};
    BandArray s1{}, s2{};
    int numBands = 0;
    BandArray logLowEnd{}, logHighEnd{}; // log10 of each band's centre at 20 Hz and at 20 kHz
};
