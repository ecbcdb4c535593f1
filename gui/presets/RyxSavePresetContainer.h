#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds the save panel over the whole editor and keeps both visible together: hiding either
    hides both, showing the container shows the panel. Message thread. */
class RyxSavePresetContainer : public juce::Component, public juce::ComponentListener
{
public:
    explicit RyxSavePresetContainer (juce::Component& savePanel);
    ~RyxSavePresetContainer() override;

    void visibilityChanged() override;
    void componentVisibilityChanged (juce::Component&) override;

    juce::Component& panel;
};
