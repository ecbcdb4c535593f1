// The arpeggiator inside the processor's block: switched by "ArpOnOff", fed the host's play head,
// its lanes read by the global matrices, and nothing allocated on the way.
#include "arp/ArpSequencer.h"
#include "fx/RyxFxProcessor.h"
#include "support/AllocationCounter.h"
#include "support/HostTempoPlayHead.h"
#include "tests/plugin/ProcessorTestSupport.h"

// The tests of this file and their helpers, apart from other files' in a batch.
namespace ArpProcessorBlockTests
{

using namespace SynthTest;

namespace
{
/** One block through the processor; returns what its MIDI holds afterwards. */
std::vector<Event> processBlock (RyxAudioProcessor& p, juce::AudioBuffer<float>& audio,
                                 juce::MidiBuffer& midi, const std::vector<Event>& events = {})
{
    midi.clear();
    for (const auto& e : events)
        midi.addEvent (e.message, e.sample);
    p.processBlock (audio, midi);
    std::vector<Event> out;
    for (const auto metadata : midi)
        out.push_back ({metadata.samplePosition, metadata.getMessage()});
    return out;
}
} // namespace

TEST (ArpProcessorBlock, TheSwitchAndTheHostsPositionReachTheArpeggiator)
{
    Harness h (48000.0, 512);
    auto& p = *h.processor;
    HostTempoPlayHead head;
    head.playing = true;
    head.ppq = 2.0; // on the ninth sixteenth
    p.setPlayHead (&head);
    addArpNoteEntry (p.arp->noteStore, 8, 0, 0, 1);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    setSwitch (p.arpOnOff, true);
    const auto out = processBlock (p, audio, midi, {noteOn (0, 60)});
    int allNotesOff = 0;
    std::vector<int> noteOns;
    for (const auto& e : out)
    {
        allNotesOff += e.message.isAllNotesOff() ? 1 : 0;
        if (e.message.isNoteOn())
            noteOns.push_back (e.message.getNoteNumber());
    }
    EXPECT_EQ (allNotesOff, 16);
    EXPECT_EQ (noteOns, std::vector<int>{60});
    EXPECT_EQ (p.arp->currentStep.load(), 8);
    EXPECT_EQ (h.numActiveVoices(), 1);

    setSwitch (p.arpOnOff, false);
    const auto after = processBlock (p, audio, midi, {noteOn (5, 62)});
    ASSERT_EQ (after.size(), 2u); // its note ends; the key passes untouched
    EXPECT_TRUE (after[0].message.isNoteOff());
    EXPECT_TRUE (after[1].message.isNoteOn());
    p.setPlayHead (nullptr);
}

TEST (ArpProcessorBlock, TheLanesReachTheMatricesAsSources)
{
    Harness h (48000.0, 512);
    auto& p = *h.processor;
    RyxModulationDestination& send = *p.fx->sendFxGain[0][0];
    h.synth().modMatrixTree->setConnection (0, "Arp 1", send.name, 1.0f);
    h.synth().macroMatrixTree->setConnection (0, "Arp 2", send.name, -1.0f);
    p.arp->modulationDataTree.getChild (0).setProperty ("step0", 0.75, nullptr);
    p.arp->modulationDataTree.getChild (1).setProperty ("step0", 0.25, nullptr);
    setSwitch (p.arp->hostSyncParameter, false);
    setSwitch (p.arpOnOff, true);

    h.render (512, {noteOn (0, 60)});
    ASSERT_TRUE (send.isModulated());
    EXPECT_FLOAT_EQ (send.modulationBuffer.getSample (0, 0), 0.5f);
    EXPECT_FLOAT_EQ (send.modulationBuffer.getSample (0, 511), 0.5f);
}

TEST (ArpProcessorBlock, PlayingTheArpeggiatorAllocatesNothing)
{
    Harness h (48000.0, 256);
    auto& p = *h.processor;
    for (int s = 0; s < 16; ++s)
        for (int row = 0; row < 3; ++row)
            addArpNoteEntry (p.arp->noteStore, s, row, row - 1, 1 + s % 3);
    setSwitch (p.arp->hostSyncParameter, false);
    setPlain (p.arp->noteOrderParameter, 3.0f); // octave wrap: every row plays
    setSwitch (p.arpOnOff, true);

    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    auto run = [&] (std::initializer_list<Event> events) {
        midi.clear();
        for (const auto& e : events)
            midi.addEvent (e.message, e.sample);
        p.processBlock (audio, midi);
    };
    run ({}); // takes the switch's all-notes-off

    const auto pedalDown = juce::MidiMessage::controllerEvent (1, 64, 127);
    const auto pedalUp = juce::MidiMessage::controllerEvent (1, 64, 0);
    AllocationCounter::reset();
    {
        const AllocationCounter::Scope counting;
        run ({noteOn (0, 48), noteOn (3, 55), noteOn (9, 60), {20, pedalDown}, noteOff (40, 55)});
        for (int b = 0; b < 200; ++b) // a second of steps
            run ({});
        run ({{0, pedalUp}, noteOff (1, 60)});
        for (int b = 0; b < 20; ++b)
            run ({});
    }
    EXPECT_EQ (AllocationCounter::count(), 0);
}
} // namespace ArpProcessorBlockTests
