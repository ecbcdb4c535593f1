/*
 * Tests drive an LFO panel against the processor's modulation matrix tree. Each slot binds to a
 * matrix row whose source is this LFO, or to a free row. Its target box and send knob read and
 * write that row, and a timer refreshes the rate knobs and the shape view. Each test builds one
 * panel for LFO 0 over the processor's own matrix. It then changes rows directly or through the
 * widgets and checks the other side. The last test renders audio and checks that the spectral
 * centroid oscillates at the LFO rate once the send is above zero.
 */
#include "../EditorFixture.h"
#include "../oscillators/OscTableFiles.h"
#include "gui/panels/LfoTableComp.h"
#include "synth/modulation/MatrixTree.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
using IDs = MatrixTree::IDs;

/** Counts what the document tells its listeners. */
struct TreeWrites : juce::ValueTree::Listener
{
    // Any property change or added child counts as one write; removals are not counted.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++count; }
    int count = 0;
};
} // namespace

class RyxLfoComponentTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The panel is given the processor's own matrix, so edits made through the panel land in
        // the same tree the tests read.
        matrix = processor->synth.modMatrixTree.get();
        // The 0 is the LFO number; the tests expect this panel to act as source "LFO 1".
        panel = std::make_unique<RyxLfoComponent> (processor.get(), 0, matrix);
    }
    // The panel is dropped explicitly at the end of each test, while the matrix it was given still
    // exists.
    void TearDown() override { panel.reset(); }

    juce::ValueTree row (int i) { return matrix->tree.getChild (i); }
    void takeRow (int i, const juce::String& source) { row (i).setProperty (IDs::source, source, nullptr); }
    // A slot with no row gives -1, as when every row belongs to another source.
    int boundRow (int slot) const { return panel->rowIndexOf (slot); }
    juce::ComboBox& box (int slot) { return *panel->targetBoxes[(size_t) slot]; }
    juce::Slider& knob (int slot) { return *panel->sendKnobs[(size_t) slot]; }

    MatrixTree* matrix = nullptr;
    std::unique_ptr<RyxLfoComponent> panel;
};

TEST_F (RyxLfoComponentTest, SlotsTakeTheLfosRowsOrFreeOnes)
{
    // With no connections made, slots 0 and 1 fall on the first two free rows in order.
    EXPECT_EQ (boundRow (0), 0);
    EXPECT_EQ (boundRow (1), 1);
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::noDestinationItemId) << "a free row shows no target";
    // The no-destination item shows as a row of dashes.
    EXPECT_EQ (box (0).getText(), "----------");

    // A second connection of this LFO made before the first one: slot 1 moves to it.
    matrix->setConnection (5, "LFO 1", panel->destinationNames[0], 0.3f);
    // Row 2 comes before row 5, so slot 0 moves to row 2 and slot 1 to row 5: slots follow row
    // order, not the order the connections were made.
    matrix->setConnection (2, "LFO 1", panel->destinationNames[1], 0.6f);
    EXPECT_EQ (boundRow (0), 2);
    EXPECT_EQ (boundRow (1), 5);
    // Item ids are offset by firstDestinationItemId, so row 2's destinationNames[1] shows as
    // firstDestinationItemId + 1, and slot 1's knob shows row 5's 0.3.
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::firstDestinationItemId + 1);
    EXPECT_NEAR (knob (1).getValue(), 0.3, 1e-6);
}

TEST_F (RyxLfoComponentTest, AChoiceClaimsTheRowAndKeepsItsDepth)
{
    // A free row is given a depth, an inversion and an inactive flag to see which of them survive
    // a choice.
    row (0).setProperty (IDs::depth, 0.7, nullptr);
    row (0).setProperty (IDs::invert, true, nullptr);
    row (0).setProperty (IDs::active, false, nullptr);

    // Choosing a target writes source and dest and keeps depth 0.7, but resets invert to false and
    // active to true.
    box (0).setSelectedId (MatrixTree::firstDestinationItemId + 3, juce::sendNotificationSync);
    EXPECT_EQ (row (0)[IDs::source].toString(), "LFO 1");
    EXPECT_EQ (row (0)[IDs::dest].toString(), panel->destinationNames[3]);
    EXPECT_NEAR ((double) row (0)[IDs::depth], 0.7, 1e-6);
    EXPECT_FALSE ((bool) row (0)[IDs::invert]);
    EXPECT_TRUE ((bool) row (0)[IDs::active]);

    // Choosing no destination clears dest to an empty string while the depth 0.7 stays.
    box (0).setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationSync);
    EXPECT_EQ (row (0)[IDs::source].toString(), "LFO 1") << "the row stays this LFO's";
    EXPECT_EQ (row (0)[IDs::dest].toString(), "");
    EXPECT_NEAR ((double) row (0)[IDs::depth], 0.7, 1e-6);
}

TEST_F (RyxLfoComponentTest, TheSendKnobShowsAndWritesTheDepth)
{
    matrix->setConnection (0, "LFO 1", panel->destinationNames[0], 0.5f);
    // With the depth property removed, the knob falls back to its full value, shown with two
    // decimals and a percent sign.
    row (0).removeProperty (IDs::depth, nullptr);
    EXPECT_EQ (knob (0).getTextFromValue (knob (0).getValue()), "100.00 %") << "no depth is full depth";
    // Typed text is read as a percentage: "25" becomes 0.25.
    EXPECT_NEAR (knob (0).getValueFromText ("25"), 0.25, 1e-6);

    // The listener counts tree writes, so any write made by the knob on top of the test's own
    // would show up.
    TreeWrites writes;
    matrix->tree.addListener (&writes);
    // -0.5 lies below the knob's range and shows as 0.0, yet the row keeps -0.5 and the count
    // stays at one, the test's own write.
    row (0).setProperty (IDs::depth, -0.5, nullptr);
    EXPECT_EQ (knob (0).getValue(), 0.0);
    EXPECT_EQ ((double) row (0)[IDs::depth], -0.5) << "showing writes nothing back";
    EXPECT_EQ (writes.count, 1);

    // Moving the knob with a synchronous notification writes its value straight into the row's
    // depth.
    knob (0).setValue (0.42, juce::sendNotificationSync);
    EXPECT_NEAR ((double) row (0)[IDs::depth], 0.42, 1e-6);
    matrix->tree.removeListener (&writes);
}

TEST_F (RyxLfoComponentTest, WithEveryRowTakenTheKnobAppendsARowAndNeverEditsAnotherSource)
{
    // Every existing row goes to another source with depth 0.8, leaving no free row for this LFO.
    for (int i = 0; i < matrix->tree.getNumChildren(); ++i)
        matrix->setConnection (i, "Mod Wheel", panel->destinationNames[0], 0.8f);
    EXPECT_EQ (boundRow (0), -1) << "a row another source took is let go";
    EXPECT_EQ (boundRow (1), -1);

    // With no row to bind, turning the knob appends a 17th row (index 16) for this LFO with the
    // knob's depth and binds slot 0 to it. Its dest is the string "none", whereas clearing a
    // target leaves an empty string.
    knob (0).setValue (0.3, juce::sendNotificationSync);
    ASSERT_EQ (matrix->tree.getNumChildren(), 17);
    const auto added = row (16);
    EXPECT_EQ (added[IDs::source].toString(), "LFO 1");
    EXPECT_EQ (added[IDs::dest].toString(), "none");
    EXPECT_NEAR ((double) added[IDs::depth], 0.3, 1e-6);
    EXPECT_EQ (boundRow (0), 16);
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::noDestinationItemId);
    // The other source's 16 rows keep depth 0.8, so the knob wrote nowhere else.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR ((double) row (i)[IDs::depth], 0.8, 1e-6) << i;

    // The second slot never shares the first one's row: its choice appends another.
    box (1).setSelectedId (MatrixTree::firstDestinationItemId, juce::sendNotificationSync);
    // Slot 1 appends row 17 rather than reuse row 16, and slot 0 keeps row 16.
    EXPECT_EQ (matrix->tree.getNumChildren(), 18);
    EXPECT_EQ (boundRow (1), 17);
    EXPECT_EQ (boundRow (0), 16);
}

TEST_F (RyxLfoComponentTest, ADestinationListChangeKeepsTheSelectionAndWritesNothing)
{
    // destinationNames[2] is selected first, so there is a selection to keep.
    box (0).setSelectedId (MatrixTree::firstDestinationItemId + 2, juce::sendNotificationSync);
    TreeWrites writes;
    matrix->tree.addListener (&writes);
    // The callback is invoked as if the first destination had broadcast a change, and queued
    // messages then run. No tree write is expected, and the selected id must be unchanged.
    panel->changeListenerCallback (matrix->destinations[0]);
    runMessageLoopFor (50);
    EXPECT_EQ (writes.count, 0);
    EXPECT_EQ (box (0).getSelectedId(), MatrixTree::firstDestinationItemId + 2);
    matrix->tree.removeListener (&writes);
}

TEST_F (RyxLfoComponentTest, TheTimerSwapsTheRateKnobsAndFollowsThePhase)
{
    panel->setVisible (true);
    processor->lfoParameters[0].sync->setValueNotifyingHost (1.0f);
    processor->lfoParameters[0].phase->setValueNotifyingHost (0.5f);
    // The timer is called directly, not waited on. One call must both swap the free rate knob for
    // the synced one once sync is on and copy the phase parameter into the shape view.
    panel->timerCallback();
    EXPECT_FALSE (panel->rateKnob->isVisible());
    EXPECT_TRUE (panel->syncedRateKnob->isVisible());
    EXPECT_EQ (panel->shapeView->phaseValue, 0.5f);
    EXPECT_EQ (panel->shapeView->playPosition, -1.0f) << "no voice has played";
}

namespace
{
void setPlain (PluginParameter* p, float plain)
{
    // Sets a parameter from a value in its own units by converting it to the 0..1 range first.
    p->setValue (p->convertTo0to1 (plain));
}

/** The spectral centroid in Hz of each Hann-windowed stretch of 2^order samples, one every hop. */
std::vector<double> centroids (const juce::AudioBuffer<float>& audio, double rate, int order, int hop)
{
    // With order 11 the window is n = 2048 samples, about 43 ms at 48 kHz.
    const int n = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<double> result;
    // JUCE's frequency-only transform needs a buffer of 2n floats; the first n hold the input and,
    // after the call, the magnitudes.
    std::vector<float> bins ((size_t) (2 * n));
    // Windows start every hop samples and only whole windows are taken; a buffer shorter than n
    // gives an empty result.
    for (int start = 0; start + n <= audio.getNumSamples(); start += hop)
    {
        // The buffer is cleared each time because the transform overwrote it, and the upper half
        // must be zero on input.
        std::fill (bins.begin(), bins.end(), 0.0f);
        // Only channel 0 is read; the Hann window tapers each end of the stretch to zero.
        for (int i = 0; i < n; ++i)
            bins[(size_t) i] = audio.getSample (0, start + i) *
                               (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / n));
        fft.performFrequencyOnlyForwardTransform (bins.data());
        double weighted = 0.0, total = 0.0;
        // Bin 0 (DC) is skipped. Bin b stands for b * rate / n Hz, so bin 43 at 48 kHz with n =
        // 2048 is about 1008 Hz.
        for (int b = 1; b <= n / 2; ++b)
        {
            // Each bin is weighted by its squared magnitude, so the centroid leans to where the
            // power is.
            const double power = (double) bins[(size_t) b] * bins[(size_t) b];
            weighted += power * b * rate / n;
            total += power;
        }
        // A silent window has no power and yields 0 Hz instead of a division by zero.
        result.push_back (total > 0.0 ? weighted / total : 0.0);
    }
    return result;
}

/** The frequency between 0.5 and 20 Hz (in steps of 0.25 Hz) where a series sampled at rate
    moves most. */
double strongestMotion (const std::vector<double>& series, double rate)
{
    // The mean is removed so that the series' constant level adds no power at the trial
    // frequencies.
    double mean = 0.0;
    for (auto v : series)
        mean += v / (double) series.size();
    double best = 0.0, bestPower = -1.0;
    // A direct DFT is taken at each of the 79 trial frequencies 0.5, 0.75, ... 20. On a tie the
    // lower frequency is kept, since only a strictly larger power replaces the best. An empty
    // series returns 0.5.
    for (double f = 0.5; f <= 20.0; f += 0.25)
    {
        std::complex<double> sum;
        for (size_t i = 0; i < series.size(); ++i)
            sum += (series[i] - mean) *
                   std::polar (1.0, -juce::MathConstants<double>::twoPi * f * (double) i / rate);
        if (std::norm (sum) > bestPower)
            bestPower = std::norm (sum), best = f;
    }
    return best;
}
} // namespace

TEST_F (RyxLfoComponentTest, ATargetOnTheCutoffMovesTheSpectrumAtTheLfosRate)
{
    constexpr double rate = 48000.0;
    // 72000 samples is 1.5 s at 48 kHz. A hop of 480 gives one centroid every 10 ms, so the series
    // runs at 100 Hz with 146 windows.
    constexpr int block = 512, length = 72000, order = 11, hop = 480;
    constexpr float lfoHz = 4.0f;

    // A saw on oscillator 1 alone, through a 12 dB low-pass on filter 1 that nothing else moves.
    ASSERT_TRUE (
        OscTableFiles::loadWavetable (*processor, 0, OscTableFiles::saw ("Main Osc/Analog/Saw.wav")));
    auto& synth = processor->synthParameters;
    setPlain (synth.oscillators[0].oscGain, 0.0f);
    setPlain (synth.oscillators[0].filter, 0.0f);
    synth.filtersParallel->setValue (0.0f);
    const int lowPass = processor->filterTypeNames.indexOf ("LP 12");
    // indexOf returns -1 for a missing name; this assert also rejects index 0.
    ASSERT_GT (lowPass, 0);
    setPlain (synth.filters[0].type, (float) lowPass);
    setPlain (synth.filters[0].freq, 1000.0f);
    auto& lfo = processor->lfoParameters[0];
    setPlain (lfo.rate, lfoHz);
    lfo.depth->setValue (1.0f);
    processor->prepareToPlay (rate, block);

    const int cutoff = panel->destinationNames.indexOf ("Filter 1 Freq");
    ASSERT_GE (cutoff, 0);
    // The target is chosen through the panel's box, the same path a user's choice takes.
    box (0).setSelectedId (MatrixTree::firstDestinationItemId + cutoff, juce::sendNotificationSync);

    // Renders one held note with the given send and writes the centroids' relative spread to
    // spread. It returns the frequency at which the centroid moves most.
    const auto motionWithSend = [&] (double send, double& spread) {
        knob (0).setValue (send, juce::sendNotificationSync);
        // Queued messages run after the knob change, before rendering starts.
        runMessageLoopFor (50);
        juce::AudioBuffer<float> audio (2, length), buffer (2, block);
        for (int pos = 0; pos < length; pos += block)
        {
            juce::MidiBuffer midi;
            // The note-on sits at the start of the first block and the note-off at the start of
            // the last one, pos = 71680.
            if (pos == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48, 1.0f), 0);
            if (pos + block >= length)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48), 0);
            processor->processBlock (buffer, midi);
            // Only channel 0 is kept; the last block is copied in part, 320 of its 512 samples,
            // since 72000 is not a multiple of 512.
            audio.copyFrom (0, pos, buffer, 0, 0, juce::jmin (block, length - pos));
        }
        juce::AudioBuffer<float> tail (2, block);
        // One more second of blocks with no MIDI follows the note-off, so the released voice has
        // been rendered out before the next call starts.
        for (int pos = 0; pos < (int) rate; pos += block)
        {
            juce::MidiBuffer none;
            processor->processBlock (tail, none);
        }
        const auto series = centroids (audio, rate, order, hop);
        // The first 10 centroids, 100 ms at a 10 ms hop, are left out of the spread; they cover
        // the note's start.
        const auto [low, high] = std::minmax_element (series.begin() + 10, series.end());
        // The spread is relative to the highest centroid: centroids from 700 to 1400 Hz give 0.5.
        spread = (*high - *low) / *high;
        // The series rate is rate / hop = 100 values per second.
        return strongestMotion (series, rate / hop);
    };

    double still = 0.0, moving = 0.0;
    motionWithSend (0.0, still);
    EXPECT_LT (still, 0.1) << "no send: the spectrum stays put";
    // With half the send, the strongest motion must lie within 0.5 Hz of 4 Hz.
    EXPECT_NEAR (motionWithSend (0.5, moving), lfoHz, 0.5);
    EXPECT_GT (moving, 0.3) << "the cutoff sweeps far";
}
