#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CMDProcessor;
class ParamTab;

/** The chord-memory page: the device's chords and its preset list. Its layout comes from its own
    layout folder. Message thread. */
class CMDEditor : public juce::Component
{
public:
    CMDEditor (CMDProcessor* device, const juce::File& presetsFolder, const juce::File& layoutFolder);
    ~CMDEditor() override;

    void paint (juce::Graphics& g) override;

    CMDProcessor* const device;
    const juce::File presetsFolder, layoutFolder;
    /** The parameter tab group the control info line reads; none yet. */
    ParamTab* paramTab = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMDEditor)
};
