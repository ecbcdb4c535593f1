/*
 * Checks the editor's status strip and output section. The voice count reads "active / capacity",
 * where capacity is the poly setting times the voices each note takes across unmuted oscillators
 * and loaded samplers. Parameters are set through their plain values, and notes go in through one
 * processed block. voiceCountText() is computed on demand, while the label only takes the new text
 * on the editor's timer tick.
 */
#include "EditorFixture.h"
#include "synth/RyxSamplerTable.h"

#include <cmath>

using RyxEditorStatusTest = EditorFixture;

namespace
{
// Converts a plain value to the 0 to 1 range and notifies the host, as a user edit would.
void setPlain (PluginParameter* p, float plain)
{
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}

// Puts every note on at sample 0 of one 256-sample stereo block, so all of them start voices in a
// single processBlock call.
void play (RyxAudioProcessor& processor, std::initializer_list<int> notes)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (auto n : notes)
        midi.addEvent (juce::MidiMessage::noteOn (1, n, 0.8f), 0);
    processor.processBlock (buffer, midi);
}
} // namespace

TEST_F (RyxEditorStatusTest, TheVoiceCountCountsOscillatorVoices)
{
    processor->prepareToPlay (48000.0, 256);
    auto editor = makeEditor();
    auto& osc = processor->oscParameters;

    // Two oscillators of 4 unison voices, one with its sub; the third muted; no sample loaded.
    setPlain (osc[0].numVoices, 4.0f);
    setPlain (osc[0].sub, 50.0f);
    setPlain (osc[1].numVoices, 4.0f);
    setPlain (osc[1].sub, 0.0f);
    setPlain (osc[2].numVoices, 7.0f);
    setPlain (osc[2].sub, 0.0f);
    setPlain (osc[2].mute, 1.0f);
    // Per note, osc 0 takes 4 unison voices plus 1 for its sub at 50 and osc 1 takes 4 with its
    // sub at 0. The muted osc 2 takes none, so each note takes 9 voices, and 9 times a poly of 8
    // gives 72.
    setPlain (processor->poly, 8.0f);
    EXPECT_EQ (editor->voiceCountText(), "0 / 72");

    play (*processor, {60, 64, 67});
    // The label is only rewritten on the timer tick; three notes of 9 voices each give 27 active.
    editor->timerCallback();
    EXPECT_EQ (editor->voiceCountLabel->getText(), "27 / 72");

    // An oscillator whose flag is clear counts nothing whatever its unison; so does a sampler
    // without a sample; with nothing active the line reads 0 / 0.
    setPlain (osc[0].mute, 1.0f);
    // With osc 0 muted only osc 1's 4 voices remain: 4 x 8 = 32 capacity and 3 notes x 4 = 12
    // active.
    EXPECT_EQ (editor->voiceCountText(), "12 / 32");
    setPlain (osc[1].mute, 1.0f);
    EXPECT_FALSE (processor->isSampleLoaded (0));
    EXPECT_EQ (editor->voiceCountText(), "0 / 0");

    // A solo elsewhere silences the others.
    setPlain (osc[1].mute, 0.0f);
    setPlain (osc[2].solo, 1.0f);
    // Osc 2 counts its 7 voices alone, even though its own mute is still set and osc 1's is clear.
    EXPECT_EQ (editor->oscillatorVoicesPerNote(), 7);
}

TEST_F (RyxEditorStatusTest, ASamplerCountsOnlyWithASampleThatLoaded)
{
    auto editor = makeEditor();
    for (int i = 0; i < RyxSynth::numOscillators; ++i)
        setPlain (processor->oscParameters[(size_t) i].mute, 1.0f);
    // Every oscillator is muted and poly is 4, so only the sampler under test can add to the
    // count.
    setPlain (processor->poly, 4.0f);

    const auto wav = roots.folder().getChildFile ("Tone_C3.wav");
    {
        // The block ends the writer's life so the file is complete before the sampler reads it;
        // 4800 samples at 48 kHz make a tenth of a second of tone.
        juce::AudioBuffer<float> tone (1, 4800);
        for (int s = 0; s < tone.getNumSamples(); ++s)
            tone.setSample (0, s, 0.5f * std::sin (0.05f * (float) s));
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (wav), 48000.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }

    // clang-format off
    const struct { const char* file; int perNote; } cases[] = {
        { "Tone_C3.wav", 1 }, { "Missing_C3.wav", 0 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        RyxSamplerTable::Ptr sample (
            new RyxSamplerTable (roots.folder().getChildFile (c.file).getFullPathName()));
        sample->run(); // the loading thread's work, here
        processor->synth.samplerOscData[1].setSample (sample.get());
        // A file that loads gives one voice per note, so a poly of 4 reads "0 / 4"; the missing
        // file leaves the sampler empty and the line reads "0 / 0".
        EXPECT_EQ (editor->oscillatorVoicesPerNote(), c.perNote) << c.file;
        EXPECT_EQ (editor->voiceCountText(), "0 / " + juce::String (4 * c.perNote)) << c.file;
        // Clearing the sample afterwards keeps each case from seeing the previous case's table.
        processor->synth.samplerOscData[1].setSample (nullptr);
    }
}

TEST_F (RyxEditorStatusTest, TheFaderAndMetersAreBuiltForTheOutput)
{
    auto editor = makeEditor();
    auto& fader = *editor->outGainFader;
    EXPECT_EQ (fader.getName(), "outGainFader");
    EXPECT_EQ (fader.parameter, processor->outGain);
    EXPECT_DOUBLE_EQ (fader.getInterval(), 0.01);
    EXPECT_EQ (fader.getProperties()["popupPosition"].toString(), "right");
    EXPECT_EQ (&editor->masterMeterL->source, &processor->outputMeterLeft);
    EXPECT_EQ (&editor->masterMeterR->source, &processor->outputMeterRight);
    // Both status labels carry the same text colour id as a component property.
    for (auto* label : {editor->voiceCountLabel.get(), editor->controlInfoLabel.get()})
        EXPECT_EQ ((int) label->getProperties()["textColourId"], 0x08882233);
}
