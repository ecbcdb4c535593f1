/*
 * Writes the factory impulse responses and checks each one. Each must be a stereo file in the
 * factory IR folder whose estimated reverb time is longer than the previous file's. Its two
 * channels must decay in about the same time yet be weakly correlated, peak at no more than 0.9
 * and end on silence. A convolution unit created afterwards must list exactly these files from its
 * factory folder.
 */
#include "FactoryImpulses.h"
#include "core/DataFolders.h"
#include "fx/ChainTestSupport.h"
#include "fx/FxTypes.h"
#include "fx/space/ConvolutionAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
/** Seconds for the energy left in channel c to fall from -5 to -35 dB, times two. */
double reverbTime (const juce::AudioBuffer<float>& audio, int c, double rate)
{
    // remaining[i] is the energy from sample i to the end, summed backwards, with one extra zero
    // slot to start the sum. remaining[0] is the total.
    std::vector<double> remaining ((size_t) audio.getNumSamples() + 1, 0.0);
    for (int i = audio.getNumSamples() - 1; i >= 0; --i)
        remaining[(size_t) i] =
            remaining[(size_t) i + 1] + (double) audio.getSample (c, i) * audio.getSample (c, i);
    auto timeAt = [&] (double decibels) {
        size_t i = 0;
        // Stops at the first index whose remaining energy is at or below the total times
        // 10^(dB/10): about 0.316 of the total at -5 dB and about 0.00032 at -35 dB. A silent
        // channel stops at 0 for both, giving 0.
        while (i < remaining.size() && remaining[i] > remaining[0] * std::pow (10.0, decibels / 10.0))
            ++i;
        return (double) i / rate;
    };
    // Doubling the time of a 30 dB fall gives the time of a 60 dB fall. For example, 0.4 s between
    // the two marks reports 0.8 s.
    return 2.0 * (timeAt (-35.0) - timeAt (-5.0));
}
} // namespace

TEST (FactoryImpulses, RoomsAndHallsThatDecayAsDesignedInBothChannels)
{
    TempDataRoots roots;
    juce::Array<FactoryFile> written;
    ASSERT_TRUE (FactoryImpulses::write (written));
    ASSERT_GE (written.size(), 4);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    double previous = 0.0;
    for (const auto& entry : written)
    {
        SCOPED_TRACE (entry.file.getFileName());
        EXPECT_TRUE (
            entry.file.isAChildOf (getPresetsFolder().getChildFile ("IR Presets").getChildFile ("Factory")));
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (entry.file));
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->numChannels, 2u);
        juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

        // Each longer than the one before, the two channels alike in time but not in detail.
        const double left = reverbTime (audio, 0, reader->sampleRate);
        EXPECT_GT (left, previous);
        // The right channel's decay time may differ from the left's by at most a quarter.
        EXPECT_NEAR (reverbTime (audio, 1, reader->sampleRate), left, 0.25 * left);
        previous = left;
        EXPECT_LE (reader->lengthInSamples, 88200); // all of it is read
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            lr += (double) audio.getSample (0, i) * audio.getSample (1, i);
            ll += (double) audio.getSample (0, i) * audio.getSample (0, i);
            rr += (double) audio.getSample (1, i) * audio.getSample (1, i);
        }
        // The correlation of the two channels at zero lag must stay below 0.2 in magnitude, so
        // neither channel is a copy of the other.
        EXPECT_LT (std::abs (lr / std::sqrt (ll * rr)), 0.2);
        EXPECT_LE (audio.getMagnitude (0, audio.getNumSamples()), 0.9f);
        EXPECT_EQ (audio.getMagnitude (audio.getNumSamples() - 1, 1), 0.0f); // faded to the end
    }

    // A convolution unit built afterwards offers them.
    TestProcessor owner;
    RyxFxProcessor chain (owner);
    chain.inserts[0]->setFxType (FxTypes::convolution);
    auto& unit = dynamic_cast<ConvolutionAudioProcessor&> (*chain.inserts[0]->unit);
    // The unit is created after the write, so it must find exactly as many files as were written.
    EXPECT_EQ (unit.getImpulseFiles().size(), written.size());
    for (const auto& f : unit.getImpulseFiles())
        EXPECT_TRUE (f.isAChildOf (unit.factoryFolder));
}
