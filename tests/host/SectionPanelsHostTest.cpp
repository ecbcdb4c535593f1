#include "EditorHostFixture.h"
#include "SkinClicker.h"

#include <cmath>
#include <complex>

namespace
{
/** The filter panel of the built bundle's editor, turned with the mouse through the X server and
    heard through the host's render. */
class SectionPanelsHostTest : public EditorHostFixtureWithContent
{
protected:
    static constexpr int window = 4096, numFilterTypes = 64;
    static constexpr double noteSeconds = 0.5;

    void set (const juce::String& name, float normalised)
    {
        auto* p = parameterNamed (name);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (normalised);
    }

    /** Every oscillator into filter 1 alone, in series into an empty filter 2, and filter 1 a
        low-pass whose cutoff only its own knob moves. */
    void routeEverythingThroughFilterOne()
    {
        juce::Array<juce::AudioProcessorParameter*> routing;
        for (auto* p : plugin->getParameters())
        {
            const auto name = p->getName (100);
            if ((name.startsWith ("Osc ") || name.startsWith ("Sampler ")) &&
                (name.endsWith (" Filter") || name.endsWith (" Filter Bypass")))
                routing.add (p);
        }
        ASSERT_EQ (routing.size(), 12);
        for (auto* p : routing)
            p->setValueNotifyingHost (0.0f);
        set ("Filters Parallel", 0.0f);
        set ("Filter 2 Type", 0.0f);
        // The type's 64 values, "none" first.
        auto* type = parameterNamed ("Filter 1 Type");
        ASSERT_NE (type, nullptr);
        for (int i = 1; i < numFilterTypes; ++i)
        {
            const auto value = (float) i / (float) (numFilterTypes - 1);
            if (type->getText (value, 100) == "LP 12")
            {
                type->setValueNotifyingHost (value);
                break;
            }
        }
        ASSERT_EQ (type->getCurrentValueAsText(), "LP 12");
        for (const auto* name : {"Filter 1 Env", "Filter 1 Velocity", "Filter 1 Key Track"})
            set (name, 0.5f);
        set ("Filter 1 Res", 0.0f);
        set ("Filter 1 Freq", 0.85f);
    }

    /** The spectral centroid in Hz of a Hann-windowed stretch at the end of a note, below 12 kHz. */
    static double centroidOf (const juce::AudioBuffer<float>& audio)
    {
        const int start = audio.getNumSamples() - window;
        const auto* x = audio.getReadPointer (0, start);
        const int lastBin = (int) (12000.0 * window / sampleRate);
        double weighted = 0.0, total = 0.0;
        for (int bin = 1; bin <= lastBin; ++bin)
        {
            std::complex<double> sum;
            const auto step = std::polar (1.0, -juce::MathConstants<double>::twoPi * bin / window);
            std::complex<double> turn (1.0, 0.0);
            for (int i = 0; i < window; ++i, turn *= step)
            {
                const auto hann = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / window);
                sum += hann * (double) x[i] * turn;
            }
            const auto power = std::norm (sum);
            weighted += power * bin * sampleRate / window;
            total += power;
        }
        return total > 0.0 ? weighted / total : 0.0;
    }
};
} // namespace

TEST_F (SectionPanelsHostTest, DraggingTheCutoffKnobDownLowersTheCutoffAndDarkensANote)
{
    routeEverythingThroughFilterOne();
    auto* cutoff = parameterNamed ("Filter 1 Freq");
    ASSERT_NE (cutoff, nullptr);
    const float before = cutoff->getValue();
    // The first sound's unison voices run free: every note starting alike, what the filter
    // takes away is all that the two notes differ in.
    const auto bright = stateWithNotesAlike();
    ASSERT_NE (bright, nullptr);
    const auto note = notesOn ({48});
    juce::AudioBuffer<float> brightNote;
    ASSERT_NO_FATAL_FAILURE (renderSettled (*bright, note, noteSeconds, brightNote));
    const double brightCentroid = centroidOf (brightNote);
    ASSERT_GT (brightCentroid, 0.0) << "the note sounds";

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());
    const auto knob = clicker.screenBoundsOf ("cutoffKnob1", "RyxFiltersComponent");
    ASSERT_FALSE (knob.isEmpty());

    const auto centre = knob.getCentre();
    ASSERT_TRUE (clicker.dragUntil (centre, centre.translated (0, 120),
                                    [&] { return cutoff->getValue() < before - 0.2f; }))
        << "the host sees the cutoff fall: " << cutoff->getValue();
    closeEditor();

    const double darkCentroid = centroidOf (renderFrom (*stateOf (*plugin), note, noteSeconds));
    EXPECT_LT (darkCentroid, brightCentroid * 0.7) << brightCentroid << " Hz before";
}
