#pragma once

#include "gui/widgets/ParamSlider.h"

/** The ParamSlider of the effect editors: it edits one of a slot's generic controls (0..1) and
    shows and reads its texts through the effect unit's own parameter. */
class FxSlider : public ParamSlider
{
public:
    FxSlider (const juce::String& componentName, PluginParameter* controlled, PluginParameter* display,
              SliderStyle style, TextEntryBoxPosition textBoxPosition, juce::UndoManager* undoManager);
    ~FxSlider() override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    PluginParameter* const displayParameter;
};
