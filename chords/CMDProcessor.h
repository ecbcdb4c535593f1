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

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The device's chord preset was replaced by a load (its full path, empty for none). */
        virtual void cmdPresetChanged (const juce::String& presetPath) = 0;
    };

    explicit CMDProcessor (juce::MidiKeyboardState& keyboardToFollow);
    ~CMDProcessor() override;

    /** Creates the device's five parameters, adding each to processor (next in host order), and
        starts listening to the multi-mode switch. Called once, right after construction. */
    void createParameters (juce::AudioProcessor& processor);

    /** Audio thread, under the device lock: takes a pending all-notes-off request. The block's
        MIDI passes unchanged: no chord is stored yet to play. */
    void processNextMidiBuffer (juce::MidiBuffer& midi, int numSamples);

    /** Writes the device's state into element: "CMDPreset" when a preset file is in use, the
        single-mode chord, "MultiOn". */
    void writeState (juce::XmlElement& element) const;
    /** Takes the state back; ignored while the preset is locked unless forced. */
    void readState (const juce::XmlElement& element, bool force);

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    /** Tells every listener, the last registered first, the current preset's path. */
    void sendPresetChanged();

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
    double sampleRate = 0.0;

    /** The processor's preset-modified callback, called when a stored chord changes. */
    std::function<void()> onChordsChanged;

private:
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMDProcessor)
};
