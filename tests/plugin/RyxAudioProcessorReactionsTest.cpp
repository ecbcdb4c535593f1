// The processor's reactions to its own parameters and to the objects around it: wheels, device
// switches, sampler positions, sub waves, the preset-modified mark and the skin choice.
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/PluginPresetManager.h"
#include "tests/plugin/ProcessorTestSupport.h"

#include <thread>

using namespace SynthTest;

namespace
{
/** Records the modified notices and whether each came on the message thread. */
struct ModifiedLog : PluginPresetManager::Listener
{
    // Only the modified notices matter here, so the preset-file notice is ignored.
    void presetFileChanged (PluginPresetManager*, const juce::File&) override {}
    // Each notice appends to both arrays together, so index i of onMessageThread tells where
    // notice i arrived.
    void hasBeenModifiedChanged (PluginPresetManager*, bool modified) override
    {
        notices.add (modified);
        onMessageThread.add (juce::MessageManager::getInstance()->isThisTheMessageThread());
    }
    juce::Array<bool> notices, onMessageThread;
};

// Each callback becomes one string, so a test can compare a whole sequence of calls, order
// included, with a single StringArray equality.
struct SkinLog : RyxAudioProcessor::SkinListener
{
    void skinChanged (const juce::String& skin, bool fromLayout) override
    {
        // The " (layout)" suffix separates skins that a layout chose from skins that the theme
        // chose.
        calls.add ("skin " + skin + (fromLayout ? " (layout)" : ""));
    }
    void layoutChanged (const juce::String& layout) override { calls.add ("layout " + layout); }
    void themeChanged (const juce::String& theme) override { calls.add ("theme " + theme); }
    void loadPresetsSkinsChanged (bool load) override
    {
        calls.add (load ? "presets skins on" : "presets skins off");
    }
    juce::StringArray calls;
};

// The thread is joined before returning, so the caller sees every effect of work afterwards, and
// any message-thread check made inside work sees a thread that is not the message thread.
void runOnAnotherThread (const std::function<void()>& work)
{
    std::thread other (work);
    other.join();
}
} // namespace

TEST (RyxAudioProcessorReactions, PitchWheelTargetsFollowTheBendRange)
{
    struct Case
    {
        float wheel, range, ratio, source;
    };
    // The expected ratios are 2^(wheel / 100 * range / 12), and the sources are wheel / 100. For
    // example, 100 at range 2 gives 2^(2/12) = 1.122462, -100 gives 0.890899, 100 at range 24
    // gives 2^2 = 4, and 50 at range 12 gives 2^0.5 = 1.414214.
    const Case cases[] = {{100.0f, 2.0f, 1.122462f, 1.0f},
                          {-100.0f, 2.0f, 0.890899f, -1.0f},
                          {0.0f, 2.0f, 1.0f, 0.0f},
                          {100.0f, 24.0f, 4.0f, 1.0f},
                          {50.0f, 12.0f, 1.414214f, 0.5f}};
    // The value is handed to the audio thread: the next block starts the ramps.
    for (const auto& c : cases)
    {
        Harness h;
        auto& p = *h.processor;
        setPlain (p.bendRange, c.range);
        // An unchanged value starts no ramp (see below), so the wheel has to move before each
        // case's value can start one.
        setPlain (p.pitchWheel, 12.5f); // away from each case's value first
        h.render (1);
        setPlain (p.pitchWheel, c.wheel);
        h.render (1);
        EXPECT_NEAR (p.synth.pitchBendRatio.target, c.ratio, 1e-5f) << c.wheel << " at " << c.range;
        EXPECT_NEAR (p.synth.pitchBendSource.ramp.target, c.source, 1e-6f) << c.wheel << " at " << c.range;
        // One sample has been rendered since the change, so the countdown sits one step short of
        // the full ramp length.
        EXPECT_EQ (p.synth.pitchBendRatio.countdown, RyxSynth::pitchBendRampLength - 1);
        // The source ramp is 2048 samples long in every case, whatever the bend range.
        EXPECT_EQ (p.synth.pitchBendSource.ramp.rampLength, 2048);
    }

    // The same value again restarts nothing: a running ramp keeps running.
    Harness h;
    setPlain (h.processor->pitchWheel, 100.0f);
    h.render (512);
    setPlain (h.processor->pitchWheel, 100.0f);
    h.render (1);
    // The ramp kept counting through the 512 samples and the 1 sample after the repeated value:
    // 512 + 1 = 513 steps gone.
    EXPECT_EQ (h.synth().pitchBendRatio.countdown, RyxSynth::pitchBendRampLength - 513);

    // The plain maximum of 127 gives a target of 1.0.
    setPlain (h.processor->modWheel, 127.0f);
    h.render (1);
    EXPECT_EQ (h.synth().modWheelSource.ramp.target, 1.0f);
    EXPECT_EQ (h.synth().modWheelSource.ramp.rampLength, 2048);
    EXPECT_TRUE (h.synth().modWheelSource.ramp.isRamping());
}

// Enabling chord memory requests nothing, while the arpeggiator requests a reset on both edges,
// and an unchanged switch requests nothing.
TEST (RyxAudioProcessorReactions, DeviceSwitchesRequestAllNotesOff)
{
    struct Case
    {
        const char* what;
        bool arp, from, to, requests;
    };
    const Case cases[] = {
        {"chord memory off", false, true, false, true},
        {"chord memory on", false, false, true, false},
        {"chord memory unchanged", false, true, true, false},
        {"arpeggiator on", true, false, true, true},
        {"arpeggiator off", true, true, false, true},
        {"arpeggiator unchanged", true, false, false, false},
    };
    for (const auto& c : cases)
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        // One case table drives either the arpeggiator switch or the chord-memory switch.
        auto* parameter = c.arp ? p.arpOnOff : p.cmdActive;
        setSwitch (parameter, c.from);
        auto& request = c.arp ? p.arp->resetPending : p.cmd->allNotesOffPending;
        // The counter is cleared after the starting state is set, so only the change to c.to is
        // counted.
        request = 0;
        setSwitch (parameter, c.to);
        // Each real change makes exactly one request, not one per listener or per notification.
        EXPECT_EQ (request.load(), c.requests ? 1 : 0) << c.what;
        // Whatever was requested, the device's own enabled flag follows the switch.
        EXPECT_EQ (c.arp ? p.arp->enabled.load() : p.cmd->on.load(), c.to) << c.what;
    }
}

TEST (RyxAudioProcessorReactions, SamplerLoopStartKeepsItsPlaceInTheSample)
{
    struct Case
    {
        const char* what;
        const char* moved;
        float to;
        float start, end, loopStart, absoluteLoopStart;
    };
    // From start 0, end 1, loop start 0.5 (normalised).
    const Case cases[] = {
        {"start inside", "start", 0.25f, 0.25f, 1.0f, 1.0f / 3.0f, 0.5f},
        {"start past the loop", "start", 0.75f, 0.75f, 1.0f, 0.0f, 0.75f},
        {"end inside", "end", 0.8f, 0.0f, 0.8f, 0.625f, 0.5f},
        {"end before the loop", "end", 0.3f, 0.0f, 0.3f, 1.0f, 0.3f},
        {"start past the end", "start", 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        // samplerLoopStarts holds the absolute loop position, while loopStart is relative to
        // start..end. With start 0 and end 1 both read 0.5.
        auto& s = p.samplerParameters[1];
        s.loopStart->setValueNotifyingHost (0.5f);
        ASSERT_FLOAT_EQ (p.samplerLoopStarts[1], 0.5f);

        (juce::String (c.moved) == "start" ? s.start : s.end)->setValueNotifyingHost (c.to);
        EXPECT_NEAR (s.start->getValue(), c.start, 1e-6f) << c.what;
        EXPECT_NEAR (s.end->getValue(), c.end, 1e-6f) << c.what;
        EXPECT_NEAR (s.loopStart->getValue(), c.loopStart, 1e-5f) << c.what;
        EXPECT_NEAR (p.samplerLoopStarts[1], c.absoluteLoopStart, 1e-5f) << c.what;
    }

    // The end cannot pass below the start.
    TempDataRoots roots;
    RyxAudioProcessor p;
    auto& s = p.samplerParameters[0];
    s.start->setValueNotifyingHost (0.25f);
    // The end is pushed up to the start, so 0.1 becomes 0.25.
    s.end->setValueNotifyingHost (0.1f);
    EXPECT_FLOAT_EQ (s.end->getValue(), 0.25f);
}

TEST (RyxAudioProcessorReactions, SubWavesLoadOnTheMessageThreadOnly)
{
    Harness h;
    auto& p = *h.processor;
    // Two sub waves only: the third index names none.
    h.synth().subWaveFiles = {h.file ("Square.wav").getFullPathName(),
                              h.file ("Triangle.wav").getFullPathName()};

    // Plain 1 picks the second entry of subWaveFiles, and plain 2 names no file, so the
    // oscillator's sub file is cleared.
    setPlain (p.oscParameters[1].subType, 1.0f);
    EXPECT_EQ (h.synth().subOscsFiles[1], h.file ("Triangle.wav").getFullPathName());
    setPlain (p.oscParameters[1].subType, 2.0f);
    EXPECT_EQ (h.synth().subOscsFiles[1], "");

    // Automation or a learned controller on the audio thread: the load waits for the message thread.
    runOnAnotherThread ([&] { p.oscParameters[2].subType->setValueNotifyingHost (0.5f); });
    // The thread has finished, yet the load has still not happened.
    EXPECT_NE (h.synth().subOscsFiles[2], h.file ("Triangle.wav").getFullPathName());
    // Delivering the relayed requests on this thread performs the held-back load.
    p.deliverRelayedRequests();
    EXPECT_EQ (h.synth().subOscsFiles[2], h.file ("Triangle.wav").getFullPathName());
}

TEST (RyxAudioProcessorReactions, PresetModifiedReachesListenersOnTheMessageThreadOnce)
{
    Harness h;
    auto& p = *h.processor;
    auto& loader = p.getPresetManager();
    ModifiedLog log;
    loader.addListener (&log);

    // A matrix edit, a macro name, a note entry: the first marks, the rest find it marked.
    h.synth().modMatrixTree->setConnection (3, "LFO 1", "Volume All", 0.5f);
    p.macroManager.setMacroName (1, "Wobble");
    p.noteEntries.appendChild (juce::ValueTree ("note"), nullptr);
    EXPECT_EQ (log.notices, juce::Array<bool> ({true}));

    // Host automation and learned controllers arrive on the audio thread.
    loader.setHasBeenModified (false);
    // CC 7 is learned for outGain, so the controller in processBlock moves outGain on the other
    // thread.
    p.getMidiLearn().addMapping ("outGain", 7);
    runOnAnotherThread ([&] {
        p.modWheel->setValueNotifyingHost (0.3f);
        juce::AudioBuffer<float> buffer (2, h.blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
        p.processBlock (buffer, midi);
    });
    // The controller value is applied at once on the audio thread: 100 becomes 100/127.
    EXPECT_FLOAT_EQ (p.outGain->getValue(), 100.0f / 127.0f);
    // The marks from the other thread are held back, and only the message-thread unmark has been
    // heard so far.
    EXPECT_EQ (log.notices, juce::Array<bool> ({true, false}));
    p.deliverRelayedRequests();
    // Two edits (mod wheel and controller) give a single true notice once relayed.
    EXPECT_EQ (log.notices, juce::Array<bool> ({true, false, true}));
    // Every notice, the relayed one included, arrived on the message thread.
    EXPECT_FALSE (log.onMessageThread.contains (false));

    // Loading a state marks nothing.
    loader.setHasBeenModified (false);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setStateInformation (state.getData(), (int) state.getSize());
    // Requests relayed by the state load are delivered before the check, so a mark waiting in the
    // relay would still show up.
    p.deliverRelayedRequests();
    EXPECT_FALSE (loader.hasBeenModified());
    loader.removeListener (&log);
}

TEST (RyxAudioProcessorReactions, SkinFollowsThemeLayoutAndThePresetSkinsSetting)
{
    TempDataRoots roots;
    RyxAudioProcessor p;
    auto& settings = p.getSettingsFile();
    EXPECT_EQ (p.getActiveSkin(), "Default");

    SkinLog log;
    p.addSkinListener (&log);
    // The processor's settings callback is called directly, as if the settings file had broadcast
    // a change.
    auto applySettings = [&] { p.changeListenerCallback (&settings); };

    settings.setValue ("loadPresetsSkinsButton", true);
    applySettings();
    p.setLayout ("Night");
    // Setting a layout announces the layout first and then the skin it brings, flagged as coming
    // from the layout.
    EXPECT_EQ (log.calls, juce::StringArray ({"presets skins on", "layout Night", "skin Night (layout)"}));

    // A new theme while a layout shows: announced, the layout stays.
    log.calls.clear();
    settings.setValue ("theme", "Paper");
    applySettings();
    EXPECT_EQ (log.calls, juce::StringArray ({"theme Paper"}));
    // With preset skins on and a layout showing, the theme is only announced, and the active skin
    // stays the layout's.
    EXPECT_EQ (p.getActiveSkin(), "Night");

    // Preset skins turned off: the theme shows.
    log.calls.clear();
    settings.setValue ("loadPresetsSkinsButton", false);
    applySettings();
    // Once preset skins are off, the theme's skin takes over and is announced without the layout
    // flag.
    EXPECT_EQ (log.calls, juce::StringArray ({"presets skins off", "skin Paper"}));

    // Back on, then the layout cleared: the theme returns.
    settings.setValue ("loadPresetsSkinsButton", true);
    applySettings();
    log.calls.clear();
    p.setLayout ({});
    // The cleared layout is announced with an empty name, and the theme's skin follows.
    EXPECT_EQ (log.calls, juce::StringArray ({"layout ", "skin Paper"}));
    EXPECT_FALSE (p.isActiveSkinFromLayout());
    p.removeSkinListener (&log);
}

TEST (RyxAudioProcessorReactions, ALayoutChangeNudgesTheHiddenParameter)
{
    struct Case
    {
        float from, to;
    };
    // The hidden value moves up by 0.1 and wraps only past 1: 0.95 gives 0.05, 0.5 gives 0.6, and
    // 0.9 gives exactly 1.0.
    for (const auto& c : {Case{0.95f, 0.05f}, Case{0.5f, 0.6f}, Case{0.9f, 1.0f}})
    {
        TempDataRoots roots;
        RyxAudioProcessor p;
        p.internalParam->setValue (c.from);
        p.setLayout ("Night");
        EXPECT_NEAR (p.internalParam->getValue(), c.to, 1e-5f) << c.from;
        p.setLayout ("Night"); // unchanged: no nudge
        EXPECT_NEAR (p.internalParam->getValue(), c.to, 1e-5f) << c.from;
    }
}

TEST (RyxAudioProcessorReactions, HdSettingReloadsTheWavetables)
{
    Harness h;
    // One zero-filled cycle is written as both the plain file and the HD file, so only the chosen
    // path differs.
    juce::AudioBuffer<float> cycle (1, OscTest::frameLength);
    cycle.clear();
    for (const auto* name : {"Saw.wav", "HD/Saw.wav"})
        ASSERT_TRUE (ContentAudioFile::write (h.file (name), cycle, 44100.0));
    const auto plain = h.file ("Saw.wav").getFullPathName(), hd = h.file ("HD/Saw.wav").getFullPathName();

    ASSERT_TRUE (h.synth().hdMode); // the setting is created as on
    // With HD on, a request for the plain path loads the file of the same name under HD/.
    h.synth().loadWavetable (0, plain);
    EXPECT_EQ (h.synth().mainOscsFiles[0], hd);

    auto& settings = h.processor->getSettingsFile();
    // Off then on: turning off reloads the plain file, and turning back on returns to the HD file.
    for (const bool on : {false, true})
    {
        settings.setValue ("hdOn", on);
        h.processor->changeListenerCallback (&settings);
        EXPECT_EQ (h.synth().hdMode, on);
        EXPECT_EQ (h.synth().mainOscsFiles[0], on ? hd : plain);
    }
}
