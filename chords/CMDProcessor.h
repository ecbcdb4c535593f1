#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/IntParameter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** The chord-memory device: maps single input notes to stored chords. So far it holds its five
    parameters, its keyboard states and switches; the chord handling arrives later. Built on the
    message thread inside the processor's constructor; it follows the processor's keyboard state,
    which it does not own. */
class CMDProcessor : public juce::MidiKeyboardState::Listener,
                     public juce::ChangeBroadcaster,
                     public PluginParameter::Listener
{
public:
    static constexpr int defaultNote = 60;

    explicit CMDProcessor (juce::MidiKeyboardState& keyboardToFollow);
    ~CMDProcessor() override;

    /** Creates the device's five parameters, adding each to processor (next in host order), and
        starts listening to the multi-mode switch. Called once, right after construction. */
    void createParameters (juce::AudioProcessor& processor);

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    void parameterChanged (PluginParameter*, double, double) override {}

    juce::MidiKeyboardState& processorKeyboardState;
    juce::MidiKeyboardState mappingKeyboardState, rootKeyboardState;

    IntParameter* strumDirection = nullptr;
    FloatParameter* strumInputVelocity = nullptr;
    FloatParameter* strumModVelocity = nullptr;
    BoolParameter* strumOn = nullptr;
    BoolParameter* multiModeOn = nullptr;

    juce::CriticalSection lock;
    bool on = false;
    std::atomic<int> allNotesOffRequest{0};
    int currentInputNote = defaultNote;
    int singleRoot = defaultNote;
    /** Set by the processor before every block: the arpeggiator or mono play is on. */
    bool arpOrMonoActive = false;
    bool presetLocked = false;
    juce::File presetsFolder;
    juce::File presetFile;

    /** The processor's preset-modified callback, called when a stored chord changes. */
    std::function<void()> onChordsChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMDProcessor)
};
