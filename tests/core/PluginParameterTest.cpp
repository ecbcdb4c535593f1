/*
 * Tests for FloatParameter, BoolParameter and IntParameter through PluginParameter. It checks
 * change thresholds, the listener order, removal during a call and removal while another thread
 * sets values, and skew for a centre with its effect on the default. It also checks the text
 * formats, text entry, block conversion, and how NaN, infinite and out-of-range host values are
 * clamped.
 */
#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/IntParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Logs its id on each change and keeps the last plain value.
struct RecordingListener : PluginParameter::Listener
{
    explicit RecordingListener (std::vector<int>& logToUse, int idToLog) : log (logToUse), id (idToLog) {}
    void parameterChanged (PluginParameter*, double plain, double) override
    {
        log.push_back (id);
        lastPlain = plain;
    }
    std::vector<int>& log;
    int id;
    double lastPlain = 0.0;
};
} // namespace

TEST (PluginParameter, FloatChangeThreshold)
{
    FloatParameter p ("f", "F", "", 0.0f, 1.0f, 0.0f);
    std::vector<int> log;
    RecordingListener l (log, 1);
    p.addListener (&l);

    // 5e-9 is below the change threshold: no listener call, and the value is not stored. 2e-8 is
    // above it.
    p.setValue (0.000000005f);
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (p.getValue(), 0.0f); // not even stored

    p.setValue (0.00000002f);
    EXPECT_EQ (log.size(), 1u);
    p.removeListener (&l);
}

TEST (PluginParameter, BoolAndIntThresholds)
{
    BoolParameter b ("b", "B", "", false);
    std::vector<int> log;
    RecordingListener l (log, 1);
    b.addListener (&l);
    // 0.5 still reads off and 0.51 reads on. The log holds one call: moving from 0.51 to 0.9 does
    // not change on/off, and 0.5 never left off.
    b.setValue (0.5f);
    EXPECT_FALSE (b.isOn());
    b.setValue (0.51f);
    EXPECT_TRUE (b.isOn());
    b.setValue (0.9f);
    EXPECT_EQ (log.size(), 1u);
    b.removeListener (&l);

    IntParameter i ("i", "I", "", -3, 3, 0);
    EXPECT_EQ (i.getNumSteps(), 7);
    // -3..3 holds 7 values; 0.6 maps to -3 + 0.6 * 6 = 0.6, which rounds to 1.
    EXPECT_FLOAT_EQ (i.convertFrom0to1 (0.6f), 1.0f);
    EXPECT_EQ (IntParameter ("s", "S", "", -7, 7, 0).getNumSteps(), 15);
    EXPECT_EQ (IntParameter ("f", "F", "", -99, 99, 0).getNumSteps(), 199);
    // A downward range counts its values the same way.
    EXPECT_EQ (IntParameter ("d", "D", "", 18, 0, 0).getNumSteps(), 19);
    EXPECT_EQ (IntParameter ("one", "One", "", 4, 4, 4).getNumSteps(), 1);
}

TEST (PluginParameter, ListenersCalledLastRegisteredFirstAndMayRemoveThemselves)
{
    FloatParameter p ("f", "F", "", 0.0f, 1.0f, 0.0f);
    std::vector<int> log;
    RecordingListener a (log, 1), b (log, 2);

    struct SelfRemover : PluginParameter::Listener
    {
        SelfRemover (std::vector<int>& logToUse, PluginParameter& p) : log (logToUse), param (p) {}
        void parameterChanged (PluginParameter*, double, double) override
        {
            log.push_back (3);
            param.removeListener (this);
        }
        std::vector<int>& log;
        PluginParameter& param;
    } c (log, p);

    p.addListener (&a);
    p.addListener (&b);
    p.addListener (&c);
    // The duplicate add is ignored, so a is called once.
    p.addListener (&a); // already there: not added twice

    p.setValue (0.3f);
    // The newest listener is called first. c removes itself during its call, b and a are still
    // reached, and the next change reaches only b and a.
    EXPECT_EQ (log, (std::vector<int>{3, 2, 1}));

    log.clear();
    p.setValue (0.4f);
    EXPECT_EQ (log, (std::vector<int>{2, 1}));
    p.removeListener (&a);
    p.removeListener (&b);
}

TEST (PluginParameter, SkewForCentre)
{
    FloatParameter p ("g", "G", "dB", -61.0f, 0.0f, -10.0f);
    p.setSkewForCentre (-10.0f);
    // -10 lies 51 of the 61 units above -61, so the skew is log 0.5 / log (51 / 61), which puts
    // -10 at 0.5.
    EXPECT_NEAR (p.getSkew(), std::log (0.5) / std::log (51.0 / 61.0), 1e-4);
    EXPECT_NEAR (p.convertFrom0to1 (0.5f), -10.0f, 1e-4);
    // The plain default stays; its normalised position moved to the centre.
    EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), -10.0f, 1e-4);
    EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());

    for (float plain : {-61.0f, -40.0f, -10.0f, -3.0f, 0.0f})
        EXPECT_NEAR (p.convertFrom0to1 (p.convertTo0to1 (plain)), plain, 1e-3) << plain;

    FloatParameter empty ("e", "E", "", 1.0f, 1.0f, 1.0f);
    // A range of one value has nothing to skew, so the skew stays 1.
    empty.setSkewForCentre (1.0f); // no range: ignored
    EXPECT_EQ (empty.getSkew(), 1.0f);
}

TEST (PluginParameter, NewDefaultTellsTheListenersOnlyWhenItChanges)
{
    struct DefaultLog : PluginParameter::Listener
    {
        void parameterChanged (PluginParameter*, double, double) override {}
        void parameterDefaultChanged (PluginParameter*, double plain, double normalised) override
        {
            calls.push_back ({plain, normalised});
        }
        std::vector<std::pair<double, double>> calls;
    } log;

    FloatParameter p ("f", "F", "Hz", 20.0f, 20000.0f, 500.0f);
    p.addListener (&log);
    // Setting the skew moves the normalised default to 0.5, and listeners are told once, with
    // plain 500.
    p.setSkewForCentre (500.0f); // the normalised default moves to the centre
    ASSERT_EQ (log.calls.size(), 1u);
    EXPECT_NEAR (log.calls[0].first, 500.0, 1e-2);
    EXPECT_NEAR (log.calls[0].second, 0.5, 1e-6);

    const float value = p.getValue();
    // Setting the same default again makes no call. A new default makes one call and leaves the
    // current value alone.
    p.setDefaultValue (p.getDefaultValue());
    EXPECT_EQ (log.calls.size(), 1u);
    p.setDefaultValue (0.25f);
    ASSERT_EQ (log.calls.size(), 2u);
    EXPECT_EQ (p.getDefaultValue(), 0.25f);
    EXPECT_EQ (p.getValue(), value); // the current value is not touched
    p.removeListener (&log);
}

TEST (PluginParameter, TextFormats)
{
    struct Case
    {
        PluginParameter* param;
        float normalised;
        const char* expected;
    };

    FloatParameter unlabelled ("u", "U", "", 0.0f, 100.0f, 0.0f);
    FloatParameter hz ("h", "H", "Hz", 0.0f, 1000.0f, 0.0f);
    IntParameter semis ("s", "S", "", -7, 7, 0);
    FloatParameter volume ("v", "V", "dB", -61.0f, 0.0f, -10.0f);
    // The value text replaces the number for plain -61. Normalised 0.0001 is -61 + 0.0061, which
    // rounds to -61 and also reads -inf.
    volume.setValueText (-61, "-inf");
    FloatParameter emptyText ("e", "E", "", 0.0f, 10.0f, 0.0f);
    // An empty value text is not used, and 5 still shows as a number.
    emptyText.setValueText (5, "");
    IntParameter big ("b", "B", "", 0, 2000000, 0);
    BoolParameter sw ("w", "W", "", false);
    BoolParameter named ("n", "N", "", false);
    named.setValueText (1, "ON");

    // Floats show two decimals and ints none, with a space and the unit label, or a trailing space
    // when there is none. 2/14 of -7..7 gives -5, and half of 0..2000000 shows as 1e+06.
    const Case cases[] = {
        {&unlabelled, 0.125f, "12.50 "},
        {&hz, 0.44f, "440.00 Hz"},
        {&semis, 2.0f / 14.0f, "-5 "},
        {&volume, 0.0f, "-inf"},
        {&volume, 0.0001f, "-inf"}, // rounds to -61
        {&emptyText, 0.5f, "5.00 "},
        {&big, 0.5f, "1e+06 "},
        {&sw, 0.3f, "0"},
        {&sw, 0.7f, "1"},
        {&named, 1.0f, "ON"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.param->getText (c.normalised, 100), juce::String (c.expected)) << c.param->paramID;
}

TEST (PluginParameter, NamesAndTextEntry)
{
    FloatParameter p ("soloOsc0", "Osc 1 Solo", "", 0.0f, 100.0f, 0.0f);
    // getName cuts the name to the length given: 0 gives an empty name and 3 gives Osc.
    EXPECT_EQ (p.getName (0), "");
    EXPECT_EQ (p.getName (3), "Osc");
    // Text entry reads the leading number and ignores a unit, and text with no number gives 0. For
    // BoolParameter, 0.7 gives 1 and off gives 0.
    EXPECT_FLOAT_EQ (p.getValueForText ("12.5 Hz"), 12.5f);
    EXPECT_FLOAT_EQ (p.getValueForText ("abc"), 0.0f);

    BoolParameter b ("b", "B", "", false);
    EXPECT_EQ (b.getValueForText ("0.7"), 1.0f);
    EXPECT_EQ (b.getValueForText ("off"), 0.0f);
    IntParameter i ("i", "I", "", -3, 3, 0);
    EXPECT_EQ (i.getValueForText ("-2 st"), -2.0f);
}

TEST (PluginParameter, BlockConversion)
{
    FloatParameter unit ("u", "U", "", 0.0f, 1.0f, 0.0f);
    FloatParameter skewedUnit ("s", "S", "", 0.0f, 1.0f, 0.0f);
    skewedUnit.setSkewForCentre (0.2f);
    float block[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    // Over a range of 0..1 the block is left unchanged, whatever the skew.
    skewedUnit.convertBlockFrom0to1 (block, 8); // range 0..1: untouched whatever the skew
    EXPECT_FLOAT_EQ (block[3], 0.4f);

    FloatParameter linear ("l", "L", "", 20.0f, 220.0f, 20.0f);
    float ramp[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    linear.convertBlockFrom0to1 (ramp, 4);
    // Linear over 20..220: 20 + 0.25 * 200 = 70.
    EXPECT_FLOAT_EQ (ramp[1], 70.0f);
    EXPECT_FLOAT_EQ (ramp[3], 220.0f);

    FloatParameter cutoff ("c", "C", "Hz", 20.0f, 20000.0f, 500.0f);
    cutoff.setSkewForCentre (500.0f);
    float constant[16];
    std::fill (std::begin (constant), std::end (constant), 0.5f);
    // A block of equal values converts like a single value: 0.5 gives the 500 Hz centre.
    cutoff.convertBlockFrom0to1 (constant, 16);
    for (float v : constant)
        EXPECT_NEAR (v, 500.0f, 0.01f);

    float varied[3] = {0.0f, 0.5f, 1.0f};
    cutoff.convertBlockFrom0to1 (varied, 3);
    EXPECT_NEAR (varied[0], 20.0f, 1e-3);
    EXPECT_NEAR (varied[1], 500.0f, 0.01f);
    EXPECT_NEAR (varied[2], 20000.0f, 0.1f);
}

TEST (PluginParameter, ListenersChangeWhileAnotherThreadSetsValues)
{
    FloatParameter p ("f", "F", "", 0.0f, 1.0f, 0.0f);
    struct Counting : PluginParameter::Listener
    {
        void parameterChanged (PluginParameter*, double, double) override { ++calls; }
        std::atomic<int> calls{0};
    };

    std::atomic<bool> stop{false};
    // Sets values in a tight loop, standing in for an audio thread, until told to stop.
    std::thread audio ([&] {
        for (int i = 0; !stop; ++i)
            p.setValue ((float) (i % 100) / 100.0f);
    });

    // Listeners come and go on this thread; each one is destroyed right after removal, which is
    // only safe when removal waits for a concurrent call to end.
    for (int round = 0; round < 2000; ++round)
    {
        // A fresh listener each round, destroyed when the round ends right after its removal.
        auto l = std::make_unique<Counting>();
        p.addListener (l.get());
        std::this_thread::yield();
        p.removeListener (l.get());
    }
    stop = true;
    audio.join();
    // The test passes if no call reaches a destroyed listener and nothing crashes.
    SUCCEED();
}

TEST (PluginParameter, EdgeValuesFromTheHostStayInRange)
{
    // A range of a single value has one position, not 0 / 0.
    IntParameter single ("one", "One", "", 2, 2, 2);
    FloatParameter flat ("flat", "Flat", "", 1.0f, 1.0f, 1.0f);
    // A range of one value sits at normalised 0, for both the int and the float type.
    EXPECT_EQ (single.getValue(), 0.0f);
    EXPECT_EQ (single.getIntValue(), 2);
    EXPECT_EQ (flat.getValue(), 0.0f);
    EXPECT_EQ (flat.convertTo0to1 (1.0f), 0.0f);

    FloatParameter skewed ("f", "F", "Hz", 20.0f, 20000.0f, 500.0f);
    skewed.setSkewForCentre (1000.0f);
    // A plain value below the range still gives a finite position, and NaN gives 0.
    EXPECT_TRUE (std::isfinite (skewed.convertTo0to1 (5.0f)));
    EXPECT_EQ (skewed.convertTo0to1 (std::nanf ("")), 0.0f);

    // clang-format off
    struct Case { float sent; float kept; };
    // A NaN sent by the host gives 0.25, which is the default in both cases: -5 in -10..10 and 1
    // in 0..4. Infinities and values outside 0..1 are clamped to the nearer end.
    const Case cases[] = {
        {std::nanf (""),                            0.25f},
        {std::numeric_limits<float>::infinity(),    1.0f},
        {-std::numeric_limits<float>::infinity(),   0.0f},
        {1.5f,                                      1.0f},
        {-0.5f,                                     0.0f},
        {0.75f,                                     0.75f},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        FloatParameter f ("f", "F", "", -10.0f, 10.0f, -5.0f);
        IntParameter i ("i", "I", "", 0, 4, 1);
        f.setValue (c.sent);
        i.setValue (c.sent);
        EXPECT_EQ (f.getValue(), c.kept) << c.sent;
        EXPECT_EQ (i.getValue(), c.kept) << c.sent;
        // Whatever was sent, the stored value converts back to a finite plain value.
        EXPECT_TRUE (std::isfinite (f.convertFrom0to1 (f.getValue())));
    }
}
