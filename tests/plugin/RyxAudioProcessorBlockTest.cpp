// The processor's audio block as a whole: what reaches the output, bypass, MIDI learn and the
// on-screen keyboard in the block, the level followers.
#include "chords/CMDProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "tests/plugin/ProcessorTestSupport.h"

using namespace SynthTest;

namespace
{
void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, buffer.getNumSamples());
}

juce::MidiMessage controller (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}
} // namespace

TEST (RyxAudioProcessorBlock, TheHostsInputIsDiscardedAndNothingRunsBeforePreparation)
{
    TempDataRoots roots;
    RyxAudioProcessor unprepared;
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    fill (buffer, 0.5f);
    unprepared.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (unprepared.outputMeterLeft.numSamples, 0); // no metering before preparation

    Harness h;
    buffer.setSize (2, h.blockSize);
    fill (buffer, 0.5f);
    midi.clear();
    h.processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, h.blockSize), 0.0f);
}

TEST (RyxAudioProcessorBlock, ABlockLargerThanPreparedRendersInPartsWithoutAllocating)
{
    // Prepared for 256 samples, the host sends more at once: the output is that of the same
    // music in blocks of 256, and nothing grows on the audio thread.
    constexpr int prepared = 256;
    Harness large (48000.0, prepared), small (48000.0, prepared);
    for (auto* h : {&large, &small})
        h->loadWavetable (0, "Saw.wav", AdditiveCycle::saw());
    const std::vector<Event> events{noteOn (10, 60), noteOn (600, 64), noteOff (900, 60), noteOn (2100, 67)};
    const int blocks[] = {1024, 1024, 700, 3 * prepared};

    juce::AudioBuffer<float> buffer (2, 1024);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    int pos = 0;
    for (const int n : blocks)
    {
        buffer.setSize (2, n, false, false, true);
        midi.clear();
        for (const auto& e : events)
            if (e.sample >= pos && e.sample < pos + n)
                midi.addEvent (e.message, e.sample - pos);
        AllocationCounter::reset();
        {
            const AllocationCounter::Scope counting;
            large.processor->processBlock (buffer, midi);
        }
        EXPECT_EQ (AllocationCounter::count(), 0) << "block at " << pos;

        std::vector<Event> partEvents;
        for (const auto& e : events)
            if (e.sample >= pos && e.sample < pos + n)
                partEvents.push_back ({e.sample - pos, e.message});
        const auto expected = small.render (n, partEvents);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << "sample " << pos + i;
        pos += n;
    }
    EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.05f);
}

TEST (RyxAudioProcessorBlock, NotesReleasedWhileBypassedDoNotSoundAfterwards)
{
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> before, during;
        bool soundsAfter;
    };
    const auto on = [] (int note) { return juce::MidiMessage::noteOn (1, note, 1.0f); };
    const auto off = [] (int note) { return juce::MidiMessage::noteOff (1, note); };
    const Case cases[] = {
        {"key released while bypassed", {on (60)}, {off (60)}, false},
        {"pedal lifted after the key, both while bypassed",
         {on (60), controller (1, 64, 127)},
         {off (60), controller (1, 64, 0)},
         false},
        {"all notes off while bypassed", {on (60), on (64)}, {controller (1, 123, 0)}, false},
        {"key held through the bypass", {on (60)}, {}, true},
        {"pedal still down after the bypass", {on (60), controller (1, 64, 127)}, {off (60)}, true},
        {"one of two keys released", {on (60), on (67)}, {off (60)}, true},
    };
    // Our own "bypass" switch, and the host's bypass around it.
    for (const bool byHost : {false, true})
        for (const auto& c : cases)
        {
            const auto what = juce::String (c.what) + (byHost ? " (the host's bypass)" : " (\"bypass\")");
            Harness h;
            auto& p = *h.processor;
            h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
            setPlain (p.envelopeParameters[RyxAudioProcessor::ampEnvelope].release, 10.0f); // a long tail

            h.render (h.blockSize, atStart (c.before));
            if (byHost)
            {
                EXPECT_EQ (h.renderBypassedByHost (atStart (c.during)).getMagnitude (0, h.blockSize), 0.0f)
                    << what;
            }
            else
            {
                setSwitch (p.bypass, true);
                EXPECT_EQ (h.render (h.blockSize, atStart (c.during)).getMagnitude (0, h.blockSize), 0.0f)
                    << what;
                setSwitch (p.bypass, false);
            }

            const auto after = h.render (4096);
            EXPECT_EQ (after.getMagnitude (0, 4096) > 0.05f, c.soundsAfter) << what;
            EXPECT_EQ (h.numActiveVoices() > 0, c.soundsAfter) << what;
        }
}

TEST (RyxAudioProcessorBlock, AHostTogglingItsBypassEveryBlockLeavesNoReleasedNoteSounding)
{
    // A chord held, then the host's bypass on in every other block; the keys are released, each
    // in a bypassed block at an offset of its own. Played directly, and through chord memory,
    // where one key plays three notes and its release ends them.
    for (const bool throughChordMemory : {false, true})
    {
        const auto* what = throughChordMemory ? "chord memory" : "keys";
        Harness h;
        auto& p = *h.processor;
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        setPlain (p.envelopeParameters[RyxAudioProcessor::ampEnvelope].release, 10.0f); // a long tail
        std::vector<int> keys{48, 55, 64};
        if (throughChordMemory)
        {
            p.cmd->selectInputNote (48);
            p.cmd->setChordOfCurrentInputNote ({60, 64, 67});
            setSwitch (p.cmdActive, true);
            keys = {48};
        }

        std::vector<juce::MidiMessage> pressed;
        for (int key : keys)
            pressed.push_back (juce::MidiMessage::noteOn (1, key, 1.0f));
        h.render (h.blockSize); // the switches' all-notes-off
        h.renderBypassedByHost(); // a bypass before the keys changes nothing of them
        h.render (h.blockSize * 8, atStart (pressed));
        ASSERT_GT (h.render (h.blockSize).getMagnitude (0, h.blockSize), 0.05f) << what;
        // Held keys play on between bypassed blocks, and the bypassed block is silent.
        EXPECT_EQ (h.renderBypassedByHost().getMagnitude (0, h.blockSize), 0.0f) << what;
        EXPECT_GT (h.render (h.blockSize).getMagnitude (0, h.blockSize), 0.05f) << what;

        for (size_t k = 0; k < keys.size(); ++k)
        {
            // The key goes up at an offset inside a bypassed block; the next block plays.
            h.renderBypassedByHost ({{17 + 80 * (int) k, juce::MidiMessage::noteOff (1, keys[k])}});
            h.render (h.blockSize);
        }
        for (int b = 0; b < 8; ++b)
        {
            h.renderBypassedByHost();
            h.render (h.blockSize);
        }
        EXPECT_EQ (h.render (4096).getMagnitude (0, 4096), 0.0f) << what;
        EXPECT_EQ (h.numActiveVoices(), 0) << what;
    }
}

TEST (RyxAudioProcessorBlock, MidiLearnInTheBlock)
{
    Harness h;
    auto& p = *h.processor;
    auto& learn = p.getMidiLearn();
    juce::AudioBuffer<float> buffer (2, h.blockSize);

    // A controller arriving while a parameter waits is learned, whatever its channel, and its
    // value is not applied; the event travels on.
    const auto before = p.outGain->getValue();
    learn.setLearnTarget ("outGain");
    juce::MidiBuffer midi;
    midi.addEvent (controller (5, 7, 3), 10);
    p.processBlock (buffer, midi);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return learn.getControllerFor ("outGain") == 7; }));
    EXPECT_EQ (learn.getLearnTarget(), "");
    EXPECT_EQ (p.outGain->getValue(), before);
    EXPECT_EQ (midi.getNumEvents(), 1);

    // One controller, three parameters: each is set to value / 127.
    const juce::StringArray ids{"morphOsc0", "panOsc1", "detuneOsc2"};
    for (const auto& id : ids)
        learn.addMapping (id, 1);
    midi.clear();
    midi.addEvent (controller (2, 1, 64), 0);
    p.processBlock (buffer, midi);
    for (const auto& id : ids)
        EXPECT_FLOAT_EQ (p.getParameters()[learn.getParameterIDs().indexOf (id)]->getValue(), 64.0f / 127.0f)
            << id;
}

TEST (RyxAudioProcessorBlock, TheOnScreenKeyboardPlaysAndTheMetersFollowTheOutput)
{
    Harness h;
    auto& p = *h.processor;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    p.keyboardState.noteOn (1, 69, 1.0f);

    juce::AudioBuffer<float> buffer (2, h.blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int b = 0; b < 8; ++b)
    {
        midi.clear();
        p.processBlock (buffer, midi);
        if (b == 0)
        {
            EXPECT_EQ (midi.getNumEvents(), 1); // the key joined the block's MIDI
        }
        peak = juce::jmax (peak, buffer.getMagnitude (0, 0, h.blockSize));
    }
    EXPECT_GT (peak, 0.1f);
    EXPECT_EQ (h.numActiveVoices(), 1);
    // The level rose to the loudest block and falls by 1.0 per 800 ms since.
    EXPECT_LE (p.outputMeterLeft.level.load(), peak);
    EXPECT_GT (p.outputMeterLeft.level.load(), peak - 0.1f);
    EXPECT_GT (p.oscillatorMeters[0].level.load(), 0.0f);
    EXPECT_EQ (p.oscillatorMeters[2].level.load(), 0.0f); // Osc 2 plays nothing
}
