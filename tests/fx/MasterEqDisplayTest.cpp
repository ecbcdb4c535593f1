/*
 * Checks the master equaliser's editing side against independent expectations. set writes four
 * bands into the chain's parameters, and expectedDecibels recomputes the cascade's magnitude from
 * the standard biquad shelf and peak formulas. The first test compares getResponseDecibels with
 * that value at seven frequencies, and with a few values that each case pins exactly. The second
 * test attaches an undo manager to the band parameters, issues setGain, setFrequency and setQ, and
 * checks three things: each edit moves only its own parameter, bad band indices and values leave
 * the parameters alone, and one undo rolls the whole transaction back.
 */
#include "fx/ChainTestSupport.h"

#include <cmath>
#include <complex>

namespace
{
/** The equaliser's editing side: the response the editor draws and the edits it writes. */
class MasterEqDisplayTest : public ChainFixture
{
protected:
    // One band in plain units: Hz, Q and dB, plus its bypass switch.
    struct Band
    {
        double frequency, q, gainDb;
        bool bypassed;
    };

    // Each plain value passes through convertTo0to1, so the parameters hold these values up to
    // their own quantisation, and bypass is written as 1 or 0.
    void set (const std::array<Band, 4>& bands)
    {
        auto& p = chain.masterEq.bandParameters;
        for (size_t b = 0; b < 4; ++b)
        {
            p.frequency[b]->setValue (p.frequency[b]->convertTo0to1 ((float) bands[b].frequency));
            p.q[b]->setValue (p.q[b]->convertTo0to1 ((float) bands[b].q));
            p.gain[b]->setValue (p.gain[b]->convertTo0to1 ((float) bands[b].gainDb));
            chain.masterEq.bypass[b]->setValue (bands[b].bypassed ? 1.0f : 0.0f);
        }
    }

    /** The cookbook shelves and peaks evaluated on the unit circle in double precision. */
    static double expectedDecibels (const std::array<Band, 4>& bands, double f)
    {
        // h starts at unity and is multiplied by each active band's transfer function.
        std::complex<double> h = 1.0;
        // z is e^(jω) for f at the fixture's sample rate, the point on the unit circle where the
        // product is evaluated.
        const auto z = std::polar (1.0, juce::MathConstants<double>::twoPi * f / sampleRate);
        for (int b = 0; b < 4; ++b)
        {
            if (bands[(size_t) b].bypassed)
                continue;
            // a is 10^(dB/40), so +6 dB gives a ≈ 1.413, and a peak's centre gain a² ≈ 1.995 is
            // the +6 dB asked for.
            const double a = std::pow (10.0, bands[(size_t) b].gainDb / 40.0);
            const double w0 = juce::MathConstants<double>::twoPi * bands[(size_t) b].frequency / sampleRate;
            const double cw = std::cos (w0), alpha = std::sin (w0) / (2.0 * bands[(size_t) b].q);
            // The shelves need beta = 2·√a·alpha; the peaking bands use alpha alone.
            const double beta = 2.0 * std::sqrt (a) * alpha;
            double n0, n1, n2, d0, d1, d2;
            // Band 0 uses the low-shelf formulas, band 3 the high-shelf ones, and bands 1 and 2
            // the peaking ones.
            if (b == 0)
            {
                n0 = a * ((a + 1) - (a - 1) * cw + beta), n1 = 2 * a * ((a - 1) - (a + 1) * cw);
                n2 = a * ((a + 1) - (a - 1) * cw - beta), d0 = (a + 1) + (a - 1) * cw + beta;
                d1 = -2 * ((a - 1) + (a + 1) * cw), d2 = (a + 1) + (a - 1) * cw - beta;
            }
            else if (b == 3)
            {
                n0 = a * ((a + 1) + (a - 1) * cw + beta), n1 = -2 * a * ((a - 1) + (a + 1) * cw);
                n2 = a * ((a + 1) + (a - 1) * cw - beta), d0 = (a + 1) - (a - 1) * cw + beta;
                d1 = 2 * ((a - 1) - (a + 1) * cw), d2 = (a + 1) - (a - 1) * cw - beta;
            }
            else
            {
                n0 = 1 + alpha * a, n1 = -2 * cw, n2 = 1 - alpha * a;
                d0 = 1 + alpha / a, d1 = -2 * cw, d2 = 1 - alpha / a;
            }
            // Only the ratio of numerator to denominator matters, so the coefficients are not
            // divided by d0.
            const auto zi = 1.0 / z;
            h *= (n0 + n1 * zi + n2 * zi * zi) / (d0 + d1 * zi + d2 * zi * zi);
        }
        return 20.0 * std::log10 (std::abs (h));
    }
};
} // namespace

TEST_F (MasterEqDisplayTest, ResponseMatchesAnIndependentEvaluation)
{
    struct Case
    {
        const char* what;
        std::array<Band, 4> bands;
        std::vector<std::pair<double, double>> pinned; // frequency, exact dB the case promises
    };
    // clang-format off
    const Case cases[] = {
        { "all bypassed", {{ {50, 0.7, 12, true}, {200, 2, -9, true}, {1000, 1, 6, true}, {5000, 0.7, 15, true} }},
          { {20, 0}, {1000, 0}, {20000, 0} } },
        { "0 dB gains", {{ {50, 0.7, 0, false}, {200, 2, 0, false}, {1000, 1, 0, false}, {5000, 0.7, 0, false} }},
          { {20, 0}, {1000, 0}, {20000, 0} } },
        { "band 2 +6 dB at 1 kHz", {{ {50, 0.7, 0, false}, {200, 0.7, 0, false}, {1000, 1, 6, false}, {5000, 0.7, 0, false} }},
          { {1000, 6} } },
        { "shelves far from their corners", {{ {400, 0.7, 9, false}, {200, 1, 0, true}, {1000, 1, 0, true}, {1000, 0.7, -12, false} }},
          { {20, 9}, {18000, -12} } },
        { "everything at once", {{ {80, 0.5, -7, false}, {350, 4, 11, false}, {2500, 0.3, -4, false}, {9000, 2, 5, false} }},
          {} },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        set (c.bands);
        // Seven fixed frequencies across the audio range must agree within 0.01 dB for every case.
        for (double f : {20.0, 63.0, 250.0, 1000.0, 4000.0, 12000.0, 20000.0})
            EXPECT_NEAR (chain.masterEq.getResponseDecibels ((float) f), expectedDecibels (c.bands, f), 0.01)
                << c.what << " at " << f << " Hz";
        // The pinned values check the reference formulas as well, so an error shared by both sides
        // still fails: a +9 dB low shelf at 400 Hz must read +9 at 20 Hz.
        for (const auto& [f, db] : c.pinned)
            EXPECT_NEAR (chain.masterEq.getResponseDecibels ((float) f), db, 0.05) << c.what << " at " << f;
    }
}

TEST_F (MasterEqDisplayTest, EditsWriteOneParameterEachAndUndoAsOneTransaction)
{
    juce::UndoManager undo;
    auto& eq = chain.masterEq;
    auto& p = eq.bandParameters;
    // The manager is local to the test, so the pointer is cleared again on the last line.
    p.undoManager = &undo;
    // The normalised values are read raw so that the later comparisons can be exact.
    const float q0 = p.q[1]->getValue(), f0 = p.frequency[1]->getValue();

    // Every edit that follows falls into this one transaction, which the single undo below reverts
    // as a whole.
    undo.beginNewTransaction();
    // setGain takes a linear factor: 10^(6/20) ≈ 1.995 is +6 dB, and the next call's 10^(9/20) ≈
    // 2.818 is +9 dB.
    eq.setGain (1, std::pow (10.0, 6.0 / 20.0));
    eq.setGain (1, std::pow (10.0, 9.0 / 20.0));
    EXPECT_NEAR (p.gain[1]->getPlainValue(), 9.0f, 1.0e-4f);
    EXPECT_EQ (p.q[1]->getValue(), q0);
    EXPECT_EQ (p.frequency[1]->getValue(), f0);

    // 22000 Hz must land within 0.5 Hz, so the parameter's range reaches that high.
    eq.setFrequency (1, 22000.0);
    EXPECT_NEAR (p.frequency[1]->getPlainValue(), 22000.0f, 0.5f);
    eq.setQ (1, 0.2);
    EXPECT_NEAR (p.q[1]->getPlainValue(), 0.2f, 1.0e-4f);

    // Nothing from a band outside the equaliser or a value that is not a number.
    eq.setGain (4, 2.0);
    // A linear factor of zero would be minus infinity dB; the check below expects band 0 to keep 0
    // dB.
    eq.setGain (0, 0.0);
    eq.setFrequency (-1, 100.0);
    eq.setQ (2, std::nan (""));
    EXPECT_EQ (p.gain[0]->getPlainValue(), 0.0f);
    EXPECT_FLOAT_EQ (p.q[2]->getPlainValue(), MasterEq::defaultQ);

    // After undo, gain, Q and frequency are all back to their starting values.
    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (p.gain[1]->getPlainValue(), 0.0f, 1.0e-4f);
    EXPECT_EQ (p.q[1]->getValue(), q0);
    EXPECT_EQ (p.frequency[1]->getValue(), f0);
    p.undoManager = nullptr;
}
