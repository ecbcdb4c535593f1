#pragma once

#include "gui/widgets/ParamSlider.h"

/** The fader of an envelope time: its text is in milliseconds, or, for a release, in seconds
    above a tenth of a second. Message thread. */
class AdsrParamSlider : public ParamSlider
{
public:
    AdsrParamSlider (PluginParameter* parameter, juce::UndoManager* undoManager, bool millisecondsOnly);

    juce::String getTextFromValue (double seconds) override;

    const bool millisecondsOnly;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdsrParamSlider)
};
