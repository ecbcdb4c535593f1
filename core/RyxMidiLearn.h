#pragma once

#include "core/MessageThreadRelay.h"
#include "core/MidiMapChanges.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <unordered_map>

class PluginProcessor;

/** MIDI learn: for each controller number 0..127, the parameters (host indices) that follow it.

    Writers (learning, unlearning, loading a stored map) build a new immutable map under mapLock
    and publish it; the audio thread reads the published map without a lock and never sees one
    being freed. The map is saved to the settings key "midiMap" as a "RyxMidiMap" element on the
    message thread after every bind or unbind.

    Every instance of every process shares that one key, and each keeps its own map: a save
    writes only what this instance's learns, unbinds and loads changed since it last wrote the
    key, entry by entry (MidiMapChanges), into the element the settings hold, and again into the
    one the file holds when the settings are saved. Two instances that change the same
    controller's list both keep what they did; what the user did is stored even where this
    instance's copy already held it, for another instance may have changed it since. */
class RyxMidiLearn : public juce::ChangeBroadcaster, private juce::AsyncUpdater
{
public:
    static constexpr int numControllers = 128;

    explicit RyxMidiLearn (PluginProcessor& owner);
    ~RyxMidiLearn() override;

    /** Binds parameter id to controller cc. A parameter follows one controller, the one learned
        last: any other binding of it goes. */
    void addMapping (const juce::String& parameterID, int cc);
    /** Unbinds parameter id from the controller that drives it. */
    void removeMapping (const juce::String& parameterID);
    /** Merges a stored map: each attribute "cc" + N, N a number from 0 to 127, replaces controller
        N's list, and the parameters it names leave every other controller (a map naming one twice
        keeps the last). Any other attribute names no controller and is ignored. */
    void readFromXml (const juce::XmlElement& element);
    void writeToXml (juce::XmlElement& element) const;
    /** Reads the map the settings hold (readFromXml), which then counts as stored: a later save
        writes only what changes from it. */
    void readFromSettings();

    /** Arms learning for a parameter; an empty ID disarms. Any thread. */
    void setLearnTarget (const juce::String& parameterID);
    juce::String getLearnTarget() const;

    /** Audio thread: a controller completes a pending learn (the binding itself is made on the
        message thread, which the pair is relayed to), or drives every parameter bound to it with
        value / 127. Indices outside the parameter list are ignored. Allocates nothing. */
    void processControllers (const juce::MidiBuffer& midi);

    /** The host indices bound to cc (a copy, for the message thread). */
    juce::Array<int> getMapping (int cc) const;
    /** The controller that drives parameterID, or -1. */
    int getControllerFor (const juce::String& parameterID) const;

    const juce::StringArray& getParameterIDs() const { return parameterIDs; }

    static constexpr const char* elementName = "RyxMidiMap";
    static constexpr const char* settingsKey = "midiMap";

private:
    struct Map
    {
        std::array<juce::Array<int>, numControllers> lists;
        std::array<bool, numControllers> hasEntry{};
    };

    void handleAsyncUpdate() override;
    /** The lists as they are now count as stored: no change waits to be written. */
    void takeListsAsStored();
    /** The id of a parameter index, empty for one that names none. */
    juce::String idOf (int index) const;
    /** The attribute of controller cc in the element as the list gives it. */
    void writeController (juce::XmlElement& element, int cc, const juce::Array<int>& list) const;
    /** Message thread: binds the pair a controller completed on the audio thread. */
    void bindLearned();
    /** Publishes a new map (caller holds mapLock) and frees the old one once no reader uses it. */
    void publish (std::unique_ptr<Map> newMap);
    std::unique_ptr<Map> copyOfCurrent() const;
    /** Takes a parameter off every controller but keepCC (-1: all), noting each in changes;
        false when it was on none. */
    bool unbind (Map& map, int index, int keepCC);
    /** The position of an ID in parameterIDs, -1 when it is none. */
    int indexOfParameter (const juce::String& parameterID) const;
    /** A stored list ("id;id;..."), empty items skipped, cut at one entry a parameter. */
    juce::Array<int> readList (const juce::String& value) const;

    PluginProcessor& processor;
    juce::CriticalSection mapLock;
    std::atomic<Map*> current;
    std::atomic<bool> readerActive{false};
    std::atomic<int> learnTargetIndex{-1};
    /** The target and controller of a learn completed on the audio thread, as one word
        (index * numControllers + cc), -1 when none waits. */
    std::atomic<int> learnedPair{-1};
    juce::StringArray parameterIDs;
    std::unordered_map<juce::String, int> indexOfID;
    /** What this instance's learns, unbinds and loads changed since it last read or wrote the
        settings: written even where it is what it stored last (under mapLock). */
    MidiMapChanges changes;
    MessageThreadRelay relay{[this] (int) { bindLearned(); }};

    JUCE_DECLARE_NON_COPYABLE (RyxMidiLearn)
};
