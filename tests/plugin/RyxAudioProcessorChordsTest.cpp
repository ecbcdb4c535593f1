// The chord-memory device inside the processor: its place in the block, its state in the host's
// document, and the mod wheel that its strum plays.
#include "chords/CMDProcessor.h"
#include "support/AllocationCounter.h"
#include "tests/plugin/ProcessorTestSupport.h"

#include <thread>

using namespace SynthTest;

namespace
{
/** One block through the processor; the MIDI as the host gets it back. */
juce::MidiBuffer block (Harness& h, std::initializer_list<juce::MidiMessage> events = {})
{
    juce::AudioBuffer<float> audio (2, h.blockSize);
    juce::MidiBuffer midi;
    for (const auto& m : events)
        midi.addEvent (m, 0);
    h.processor->processBlock (audio, midi);
    return midi;
}

juce::Array<int> notesOn (const juce::MidiBuffer& midi)
{
    juce::Array<int> notes;
    for (const auto m : midi)
        if (m.getMessage().isNoteOn())
            notes.add (m.getMessage().getNoteNumber());
    return notes;
}
} // namespace

TEST (RyxAudioProcessorChords, TheHostsStateCarriesTheChords)
{
    Harness a;
    auto& cmd = *a.processor->cmd;
    cmd.selectInputNote (48);
    cmd.setChordOfCurrentInputNote ({60, 64, 67});
    juce::MemoryBlock blob;
    a.processor->getStateInformation (blob);

    Harness b;
    b.processor->setStateInformation (blob.getData(), (int) blob.getSize());
    setSwitch (b.processor->cmdActive, true);
    block (b); // the load's all-notes-off
    EXPECT_EQ (notesOn (block (b, {juce::MidiMessage::noteOn (1, 48, 1.0f)})),
               juce::Array<int> ({60, 64, 67}));
}

TEST (RyxAudioProcessorChords, OnlyTheBlockQueuesTheModWheelForTheStrum)
{
    Harness h;
    auto& cmd = *h.processor->cmd;
    setSwitch (cmd.strumOnParam, true);
    block (h, {juce::MidiMessage::noteOn (1, 60, 1.0f), juce::MidiMessage::noteOn (1, 64, 1.0f)});

    // Moved on another thread, the wheel reaches the strum's queue only through the next block.
    std::thread gui ([&] { setPlain (h.processor->modWheel, 127.0f); });
    gui.join();
    EXPECT_EQ (cmd.strum.getNumQueued(), 0);
    EXPECT_EQ (notesOn (block (h)), juce::Array<int> ({64}));
}

TEST (RyxAudioProcessorChords, ALockedDeviceKeepsItsChordsAndModeThroughSoundPresets)
{
    Harness h;
    auto& p = *h.processor;
    auto& cmd = *p.cmd;
    cmd.selectInputNote (48);
    cmd.setChordOfCurrentInputNote ({60, 64, 67});
    const auto sound = h.file ("Other.SndPr");
    ASSERT_TRUE (sound.replaceWithText (R"(<RYX2><pluginParameters cmd_multimode_on="0"/>)"
                                        R"(<cmd MultiOn="0"><InputNote Value="50"/></cmd></RYX2>)"));

    cmd.setPresetLocked (true);
    p.getPresetManager().loadPresetFile (sound);
    EXPECT_TRUE (cmd.isMultiMode());
    EXPECT_EQ (cmd.getChordOfInputNote (48), juce::Array<int> ({60, 64, 67}));

    cmd.setPresetLocked (false);
    p.getPresetManager().setHasBeenModified (true); // so that the same file loads again
    p.getPresetManager().loadPresetFile (sound);
    EXPECT_FALSE (cmd.isMultiMode());
    EXPECT_TRUE (cmd.getChordOfInputNote (48).isEmpty());
}

TEST (RyxAudioProcessorChords, ChordsAndAllNotesOffFitTheHostsBufferWithoutGrowingIt)
{
    // A host keeps one MIDI buffer with room for what it brings; the chord's notes and a load's
    // sixteen all-notes-off messages are added to it on the audio thread.
    Harness h;
    auto& cmd = *h.processor->cmd;
    cmd.selectInputNote (48);
    cmd.setChordOfCurrentInputNote ({60, 64, 67, 70, 74, 77});
    setSwitch (h.processor->cmdActive, true);
    juce::MemoryBlock blob;
    h.processor->getStateInformation (blob);
    h.processor->setStateInformation (blob.getData(), (int) blob.getSize());

    juce::AudioBuffer<float> audio (2, h.blockSize);
    juce::MidiBuffer midi;
    int allocations = 0;
    juce::Array<int> played;
    for (int b = 0; b < 4; ++b)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, 1.0f), 0);
        // A busy block, as when a host moves many controllers at once, after a load.
        if (b == 3)
        {
            for (int i = 0; i < 1500; ++i)
                midi.addEvent (juce::MidiMessage::controllerEvent (1 + i % 16, 20 + i % 10, i % 128), i % 64);
            h.processor->setStateInformation (blob.getData(), (int) blob.getSize());
        }
        {
            const AllocationCounter::Scope counting;
            AllocationCounter::reset();
            h.processor->processBlock (audio, midi);
            allocations += AllocationCounter::count();
        }
        if (b == 0)
            played = notesOn (midi);
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (played, juce::Array<int> ({60, 64, 67, 70, 74, 77}));
}
