// The processor's synthesiser side: construction of voices, G-Envs and matrices, preparation and
// the audio block.
#include "arp/ArpSequencer.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "support/AllocationCounter.h"
#include "tests/plugin/ProcessorTestSupport.h"

using namespace SynthTest;

namespace
{
// Names are collected in the endpoints' order, so a joined string checks both membership and
// registration order.
template <typename Endpoint>
juce::StringArray namesOf (const juce::Array<Endpoint*>& endpoints)
{
    juce::StringArray names;
    for (auto* e : endpoints)
        names.add (e->name);
    return names;
}

bool contains (const juce::Array<RyxModulationDestination*>& list, const RyxModulationDestination* d)
{
    // Array::contains takes the element type, a non-const pointer, so the cast only matches the
    // type; the list is not changed.
    return list.contains (const_cast<RyxModulationDestination*> (d));
}
} // namespace

TEST (RyxAudioProcessorSynthTest, GlobalMatricesHoldOnlyWhatExistsOncePerInstrument)
{
    TempDataRoots roots;
    RyxAudioProcessor p;
    const auto& macro = *p.synth.macroMatrix;
    const auto& mod = *p.synth.modMatrix;
    EXPECT_TRUE (macro.isGlobalMatrix());
    EXPECT_TRUE (mod.isGlobalMatrix());
    // The macro matrix has the four macros ahead of the shared sources, while the global mod
    // matrix has only the shared ones and no per-voice LFOs or envelopes.
    EXPECT_EQ (namesOf (macro.getSources()).joinIntoString (","),
               "Macro 1,Macro 2,Macro 3,Macro 4,Mod Wheel,Pitch Bend,Arp 1,Arp 2");
    EXPECT_EQ (namesOf (mod.getSources()).joinIntoString (","), "Mod Wheel,Pitch Bend,Arp 1,Arp 2");

    // Macros are destinations of the macro matrix only.
    for (auto* m : p.macros)
    {
        EXPECT_TRUE (contains (macro.getDestinations(), m));
        EXPECT_FALSE (contains (mod.getDestinations(), m));
    }
    // Every global mod destination is flagged global and also reachable from the macro matrix.
    for (auto* d : mod.getDestinations())
    {
        EXPECT_TRUE (d->isGlobal) << d->name;
        EXPECT_TRUE (contains (macro.getDestinations(), d)) << d->name;
    }
    EXPECT_GT (mod.getDestinations().size(), 0); // the effect chain's
    // Per-voice parameters such as the filter master frequency and an oscillator's morph stay out
    // of the global matrices.
    EXPECT_FALSE (contains (mod.getDestinations(), p.synthParameters.filterMasterFreq));
    EXPECT_FALSE (contains (macro.getDestinations(), p.oscParameters[0].morph));
}

TEST (RyxAudioProcessorSynthTest, VoicesRegisterTheirOwnEndpointsFirst)
{
    TempDataRoots roots;
    RyxAudioProcessor p;
    ASSERT_EQ (p.synth.getNumVoices(), 32);
    auto& voice = *p.synth.getRyxVoice (5);

    auto& mod = voice.getModMatrix();
    auto& macro = voice.getMacroMatrix();
    EXPECT_FALSE (mod.isGlobalMatrix());
    // The voice's own sources (LFOs, envelopes, G-Env copies) come first and the shared ones come
    // last.
    EXPECT_EQ (namesOf (mod.getSources()).joinIntoString (","),
               "LFO 1,LFO 2,LFO 3,Amp Env,Filter Env,Mod Env 1,Mod Env 2,Mod Env 3,Mod Env 4,G-Env 1,G-Env 2,"
               "G-Env 3,Mod Wheel,Pitch Bend,Keytrack,Velocity,After Touch,Channel Pressure,Arp 1,Arp 2");
    EXPECT_EQ (namesOf (macro.getSources()).joinIntoString (","),
               "Macro 1,Macro 2,Macro 3,Macro 4,Mod Wheel,Pitch Bend,Arp 1,Arp 2");
    // The text is cut at the first ",Osc", so only the three "All" destinations ahead of the
    // oscillators are compared.
    for (auto* matrix : {&mod, &macro})
        EXPECT_EQ (namesOf (matrix->getDestinations())
                       .joinIntoString (",")
                       .upToFirstOccurrenceOf (",Osc", false, false),
                   "Volume All,Pitch Coarse All,Pitch Fine All");
    EXPECT_TRUE (contains (mod.getDestinations(), p.oscParameters[0].morph));
    EXPECT_TRUE (contains (macro.getDestinations(), p.macros[0]));
    EXPECT_FALSE (contains (mod.getDestinations(), p.macros[0]));

    // The master G-Envs name the voices' copies, and editing one marks the preset as modified.
    ASSERT_EQ (p.gEnvs.size(), 3);
    EXPECT_EQ (p.gEnvs[2]->name, "G-Env 3");
    // A fresh processor starts unmodified, so the mark below comes from the node edit alone.
    EXPECT_FALSE (p.getPresetManager().hasBeenModified());
    p.gEnvs[0]->addNode (0, false, 0.5f, 0.9f, 0.0f);
    EXPECT_TRUE (p.getPresetManager().hasBeenModified());

    // Changes of an envelope's times, sustain and curve reach that envelope only.
    const auto& modulators = voice.getModulators();
    // envelopeFollowing gives the index of the envelope that a parameter drives, or -1. Amp is 0
    // and filter is 1, so the second mod envelope is 3; style, like an oscillator's morph, drives
    // none.
    EXPECT_EQ (modulators.envelopeFollowing (p.envelopeParameters[RyxAudioProcessor::ampEnvelope].attack), 0);
    EXPECT_EQ (modulators.envelopeFollowing (p.envelopeParameters[RyxAudioProcessor::filterEnvelope].curve),
               1);
    EXPECT_EQ (
        modulators.envelopeFollowing (p.envelopeParameters[RyxAudioProcessor::firstModEnvelope + 1].decay),
        3);
    EXPECT_EQ (modulators.envelopeFollowing (p.envelopeParameters[RyxAudioProcessor::firstModEnvelope].style),
               -1);
    EXPECT_EQ (modulators.envelopeFollowing (p.oscParameters[0].morph), -1);
}

TEST (RyxAudioProcessorSynthTest, PreparingAgainOnlyForANewRateOrALongerBlock)
{
    Harness h (48000.0, 512);
    auto& voice = h.voice (0);
    // Same rate and a shorter block: nothing is resized, and the voice keeps 512.
    h.processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (voice.blockSize, 512);
    // A longer block grows the voice, the morph buffers and the pitch-bend buffer to at least
    // 1024.
    h.processor->prepareToPlay (48000.0, 1024);
    EXPECT_EQ (voice.blockSize, 1024);
    EXPECT_EQ (h.synth().wavetableOscData[2].morphBuffer.getNumSamples(), 1024);
    EXPECT_GE (h.synth().pitchBendBuffer.getNumSamples(), 1024);
    // A new rate is passed on even with a shorter block.
    h.processor->prepareToPlay (44100.0, 256);
    EXPECT_EQ (voice.getSampleRate(), 44100.0);
    EXPECT_EQ (h.synth().getSampleRate(), 44100.0);
}

TEST (RyxAudioProcessorSynthTest, BypassRendersNothing)
{
    Harness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    EXPECT_GT (h.render (4096, {noteOn (0, 69)}).getMagnitude (0, 4096), 0.1f);
    setSwitch (h.processor->bypass, true);
    // Bypass gives exact silence, even for a new note and a voice that may still be sounding from
    // before.
    EXPECT_EQ (h.render (4096, {noteOn (0, 72)}).getMagnitude (0, 4096), 0.0f);
}

TEST (RyxAudioProcessorSynthTest, TheAudioBlockAllocatesNothing)
{
    // Every path at once: six oscillators (FM, unison, sub, samplers), both filters, modulation
    // through both matrices with an LFO whose depth is itself modulated (per-sample mode), a
    // macro, notes started, stolen, re-struck and released, mono with glide, a learned
    // controller and host automation, an effect unit in an insert and a send, the equaliser.
    Harness h;
    auto& p = *h.processor;
    h.loadWavetable (0, "Saw.wav", AdditiveCycle::saw());
    h.loadWavetable (1, "Square.wav", AdditiveCycle::square());
    h.loadWavetable (2, "Sine.wav", AdditiveCycle::sine());
    h.synth().loadSubOscWave (0, h.synth().mainOscsFiles[2]);
    h.loadSample (0, "Tone_A3.wav", 4000, [] (int i) { return 0.5f * std::sin (0.06f * (float) i); });
    for (int i = 0; i < 3; ++i)
    {
        // Three oscillators get nine unison voices, FM and a sub at once, so the unison, FM and
        // sub paths all run.
        setPlain (h.oscillator (i).numVoices, 9.0f);
        setPlain (h.oscillator (i).FMamount, 30.0f);
        setPlain (h.oscillator (i).sub, 50.0f);
    }
    setPlain (p.oscParameters[0].fmFilter, 2.0f);
    setPlain (p.samplerParameters[0].oscGain, 0.0f);
    for (auto& f : p.filterParameters)
        setPlain (f.type, 2.0f);
    setPlain (p.poly, 4.0f);
    auto& tree = *h.synth().modMatrixTree;
    // Qualifying name reads the ModulationDescription base's member of the parameter.
    tree.setConnection (0, "LFO 1", p.filterParameters[0].freq->ModulationDescription::name, 0.5f);
    // A Mod Env driving the LFO depth is what makes the voice run per sample, as asserted before
    // rendering.
    tree.setConnection (1, "Mod Env 1", p.lfoParameters[0].depth->ModulationDescription::name, 1.0f);
    tree.setConnection (2, "G-Env 1", "Volume All", 0.2f);
    h.synth().macroMatrixTree->setConnection (0, "Macro 1",
                                              p.oscParameters[1].morph->ModulationDescription::name, 1.0f);
    setPlain (p.lfoParameters[0].depth, 50.0f);
    for (auto* slot : {p.fx->inserts[2], p.fx->sends[0]})
    {
        slot->setFxType (FxTypes::disperser);
        setSwitch (slot->parameters.active, true);
    }
    setPlain (p.fx->sendDryGain[0], 0.5f);
    setSwitch (p.eqActive, true);
    // CC 74 is learned for detuneOsc1 and sent at sample 70 of the phrase.
    p.getMidiLearn().addMapping ("detuneOsc1", 74);

    // Six note-ons against four voices of polyphony force steals, 60 is struck again at 400, and
    // the offs at 450 and 500 release voices within the same block.
    const std::vector<Event> phrase{noteOn (0, 60),
                                    noteOn (10, 64),
                                    noteOn (100, 67),
                                    noteOn (200, 71),
                                    noteOn (300, 74),
                                    noteOn (400, 60),
                                    noteOff (450, 64),
                                    noteOff (500, 60),
                                    {30, juce::MidiMessage::pitchWheel (1, 12000)},
                                    {60, juce::MidiMessage::controllerEvent (1, 1, 90)},
                                    {70, juce::MidiMessage::controllerEvent (1, 74, 20)},
                                    {90, juce::MidiMessage::channelPressureChange (1, 64)}};
    // Each round sets mono and portamento outside the counting scope, then renders one block with
    // the phrase and twelve empty blocks under outGain automation; the rounds run poly, mono with
    // glide, then poly again.
    auto renderPhrase = [&] {
        juce::AudioBuffer<float> buffer (2, h.blockSize);
        juce::MidiBuffer midi, empty;
        for (const auto& e : phrase)
            midi.addEvent (e.message, e.sample);
        for (const auto mono : {false, true, false})
        {
            setSwitch (p.mono, mono);
            setPlain (p.portamento, mono ? 50.0f : 0.0f);
            const AllocationCounter::Scope counting;
            p.processBlock (buffer, midi);
            for (int b = 0; b < 12; ++b)
            {
                p.outGain->setValueNotifyingHost ((float) b / 12.0f); // automation
                p.processBlock (buffer, empty);
            }
        }
    };

    // prepareToPlay sized everything: even the first notes allocate nothing.
    ASSERT_TRUE (h.voice (0).getModulators().needsPerSampleMode());
    // Pass 0 covers the first use of everything after prepareToPlay, and pass 1 covers steady
    // reuse.
    for (int pass = 0; pass < 2; ++pass)
    {
        AllocationCounter::reset();
        renderPhrase();
        EXPECT_EQ (AllocationCounter::count(), 0) << "pass " << pass;
    }
}

TEST (RyxAudioProcessorSynthTest, GoesWithConnectionsFromTheArpeggiatorsSources)
{
    // The voices' and the global matrices' connections count at their sources when they go;
    // the arpeggiator (and its sources) is destroyed before the synthesiser, so the voices and
    // matrices go first. (A sanitiser run shows the use after free this prevents.)
    TempDataRoots roots;
    auto p = std::make_unique<RyxAudioProcessor>();
    p->synth.modMatrixTree->setConnection (0, "Arp 1", p->oscParameters[0].morph->ModulationDescription::name,
                                           1.0f);
    p->synth.macroMatrixTree->setConnection (0, "Arp 2", "Macro 1", 1.0f);
    auto* arpSource = p->arp->modulationSources[0].get();
    EXPECT_EQ (arpSource->numConnections.load(), RyxAudioProcessor::numVoices); // one per voice matrix
    // Destroying the processor here runs the teardown order described above with live connections
    // on the arpeggiator's sources.
    p.reset();
}

TEST (RyxAudioProcessorSynthTest, AMacroGlidesToItsNewValueOverATenthOfASecond)
{
    Harness h (48000.0, 512);
    auto& p = *h.processor;
    RyxModulationDestination& send = *p.fx->sendFxGain[0][0];
    h.synth().macroMatrixTree->setConnection (0, "Macro 1", send.name, 1.0f);
    // Two blocks rendered before the change let the glide start from a settled 0.
    h.render (1024);
    setPlain (p.macros[0], 100.0f);

    std::vector<float> output;
    for (int b = 0; b < 10; ++b)
    {
        h.render (512);
        const auto* m = send.modulationBuffer.getReadPointer (0);
        output.insert (output.end(), m, m + 512);
    }
    // A tenth of a second at 48 kHz is 4800 samples, so each sample adds 1/4800. The first sample
    // already holds one step, sample 2399 is 2400 steps (0.5), and sample 4799 reaches 1 and holds
    // there to the end of the 5120 samples.
    const auto step = 1.0f / 4800.0f;
    EXPECT_NEAR (output[0], step, 1e-6f);
    EXPECT_NEAR (output[2399], 0.5f, 1e-4f);
    EXPECT_LT (output[4798], 1.0f);
    EXPECT_NEAR (output[4799], 1.0f, 1e-6f);
    EXPECT_EQ (output.back(), 1.0f);
}

TEST (RyxAudioProcessorSynthTest, AMacroIntoAVoiceGlidesOverATenthOfASecondWhetherNotesSoundOrNot)
{
    // The newest voice renders the macro again for itself; the glide still moves once per block.
    struct Case
    {
        const char* name;
        bool heldNote;
        // Only the LFO 1 and Mod Env 1 connections below make the voice per-sample.
        bool perSampleVoice; // a modulated LFO setting makes the voice run its matrices per sample
    };
    for (const Case c : {Case{"no note", false, false}, Case{"held note", true, false},
                         Case{"held note, per-sample voice", true, true}})
    {
        SCOPED_TRACE (c.name);
        Harness h (48000.0, 512);
        auto& p = *h.processor;
        auto& target = *p.oscParameters[0].morph;
        h.synth().macroMatrixTree->setConnection (0, "Macro 1", target.ModulationDescription::name, 1.0f);
        if (c.perSampleVoice)
        {
            auto& tree = *h.synth().modMatrixTree;
            tree.setConnection (0, "LFO 1", p.filterParameters[0].freq->ModulationDescription::name, 0.5f);
            tree.setConnection (1, "Mod Env 1", p.lfoParameters[0].depth->ModulationDescription::name, 1.0f);
        }
        h.render (1024, c.heldNote ? std::vector<Event>{noteOn (0, 60)} : std::vector<Event>{});
        ASSERT_EQ (h.numActiveVoices(), c.heldNote ? 1 : 0);
        if (c.heldNote)
        {
            ASSERT_EQ (h.voice (0).getModulators().needsPerSampleMode(), c.perSampleVoice);
        }
        // Plain 100 gives a macro target of 1.0.
        setPlain (p.macros[0], 100.0f);

        std::vector<float> macro, voiceRead;
        for (int b = 0; b < 10; ++b)
        {
            h.render (512);
            const auto* m = p.macros[0]->outputBuffer.getReadPointer (0);
            macro.insert (macro.end(), m, m + 512);
            const auto* v = target.modulationBuffer.getReadPointer (0);
            voiceRead.insert (voiceRead.end(), v, v + 512);
        }
        const auto step = 1.0f / 4800.0f;
        EXPECT_NEAR (macro[0], step, 1e-6f);
        // The glide advances every sample within a block, so the first block ends 512 steps in.
        EXPECT_NEAR (macro[511], 512.0f * step, 1e-4f);
        EXPECT_NEAR (macro[2399], 0.5f, 1e-4f);
        EXPECT_LT (macro[4798], 1.0f);
        EXPECT_NEAR (macro[4799], 1.0f, 1e-6f);
        EXPECT_EQ (macro.back(), 1.0f);
        if (c.heldNote)
        {
            // At block edges and at the ramp's end, the voice reads exactly what the macro wrote.
            for (const int i : {0, 511, 512, 2399, 4798, 4799})
                EXPECT_NEAR (voiceRead[(size_t) i], macro[(size_t) i], 1e-6f) << "sample " << i;
        }
    }
}
