#include "chords/CMDProcessor.h"

#include "core/DataFolders.h"

CMDProcessor::CMDProcessor (juce::MidiKeyboardState& keyboardToFollow)
    : processorKeyboardState (keyboardToFollow), presetsFolder (getPresetsFolder().getChildFile ("CMD"))
{
    allNotesOffRequest.store (0);
    processorKeyboardState.addListener (this);
    mappingKeyboardState.addListener (this);
    rootKeyboardState.addListener (this);
}

CMDProcessor::~CMDProcessor()
{
    if (multiModeOn != nullptr)
        multiModeOn->removeListener (this);
    rootKeyboardState.removeListener (this);
    mappingKeyboardState.removeListener (this);
    processorKeyboardState.removeListener (this);
}

void CMDProcessor::createParameters (juce::AudioProcessor& processor)
{
    processor.addParameter (
        strumDirection = new IntParameter ("chord_strum_direction", "Chord Strum Direcetion", {}, 0, 3, 0));
    strumDirection->setValueTexts ({"Up-Down", "Down-Up", "Up-Up", "Down-Down"});
    processor.addParameter (strumInputVelocity =
                                new FloatParameter ("chord_strum_input_velocity",
                                                    "Chord Strum Input Velocity", {}, 0.0f, 100.0f, 100.0f));
    processor.addParameter (strumModVelocity = new FloatParameter ("chord_strum_mod_velocity",
                                                                   "Chord Strum Mod Wheel Velocity", {}, 0.0f,
                                                                   100.0f, 100.0f));
    processor.addParameter (strumOn = new BoolParameter ("chord_strum_on", "Chord Strum On", {}, false));
    processor.addParameter (multiModeOn =
                                new BoolParameter ("cmd_multimode_on", "CMD Multimode On", {}, true));
    multiModeOn->addListener (this);
}

void CMDProcessor::processNextMidiBuffer (juce::MidiBuffer&, int)
{
    const juce::ScopedLock sl (lock);
    allNotesOffRequest.exchange (0);
}

void CMDProcessor::writeState (juce::XmlElement& element) const
{
    const juce::ScopedLock sl (lock);
    if (presetFile.existsAsFile())
        element.createNewChildElement ("CMDPreset")
            ->setAttribute ("PresetFile", presetFile.getRelativePathFrom (presetsFolder));
    element.createNewChildElement ("SingleMode")->setAttribute ("Value", singleRoot);
    element.setAttribute ("MultiOn", multiModeOn->isOn() ? 1 : 0);
}

void CMDProcessor::readState (const juce::XmlElement& element, bool force)
{
    const juce::ScopedLock sl (lock);
    if (presetLocked && !force)
        return;

    allNotesOffRequest.store (1);
    multiModeOn->setValueNotifyingHost (element.getIntAttribute ("MultiOn", 1) != 0 ? 1.0f : 0.0f);
    sendChangeMessage();
}

void CMDProcessor::sendPresetChanged()
{
    const auto path = presetFile.getFullPathName();
    const auto walk = listeners;
    for (int i = walk.size(); --i >= 0;)
        if (listeners.contains (walk.getUnchecked (i)))
            walk.getUnchecked (i)->cmdPresetChanged (path);
}
