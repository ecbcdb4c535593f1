#include "synth/filters/RYX1LP4Filter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (RYX1LP4Filter, ToneGains)
{
    // Measured responses of the coupled ladder (1 kHz cutoff, 48 kHz): a four-pole slope above
    // the cutoff, and at full resonance a peak there with the band below pulled down.
    RYX1LP4Filter f;
    expectToneGains (f, 48000.0f,
                     {{100.0f, 1000.0f, 0.25f, 0.981f, 0.02f},
                      {1000.0f, 1000.0f, 0.25f, 0.1117f, 0.02f},
                      {5000.0f, 1000.0f, 0.25f, 0.0010f, 0.05f},
                      {200.0f, 1000.0f, 40.0f, 0.266f, 0.02f},
                      {1000.0f, 1000.0f, 40.0f, 1.667f, 0.02f},
                      {5000.0f, 1000.0f, 40.0f, 0.0023f, 0.05f}});
}

TEST (RYX1LP4Filter, ConstantInputIsRemovedByTheDcStage)
{
    // The last stage settles at the input (the 145 Hz high-pass empties the loop for DC), and
    // the 20 Hz output stage then takes it away.
    RYX1LP4Filter f;
    for (float resonance : {0.25f, 40.0f})
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, resonance, 0.1f, 1.0f), 0.0f, 1.0e-3f) << resonance;
}

TEST (RYX1LP4Filter, ResonanceScaling)
{
    RYX1LP4Filter f;
    f.prepare (44100.0f);
    f.setParameters (true, 20.0f, 40.0f);
    EXPECT_NEAR (f.getFeedbackGain(), 17.0f, 0.1f);

    // Everything at or below 0.8245 sounds the same.
    const auto low = impulseResponse (f, 44100.0f, 1000.0f, 0.25f, 512);
    EXPECT_EQ (impulseResponse (f, 44100.0f, 1000.0f, 0.8f, 512), low);
    EXPECT_NE (impulseResponse (f, 44100.0f, 1000.0f, 1.0f, 512), low);
}

TEST (RYX1LP4Filter, DoesNotSelfOscillate)
{
    // Full resonance peaks at the cutoff (see ToneGains) but a kick still dies away.
    RYX1LP4Filter f;
    EXPECT_LT (ringPeak (f, 48000.0f, 1000.0f, 40.0f, 1.0f), 1.0e-6f);
}
