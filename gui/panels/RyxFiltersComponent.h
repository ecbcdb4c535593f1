#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ParamTab;
class RyxEditor;

/** The filter section. Message thread. */
class RyxFiltersComponent : public juce::Component
{
public:
    explicit RyxFiltersComponent (RyxEditor* editor);
    ~RyxFiltersComponent() override;

    void paint (juce::Graphics& g) override;

    RyxEditor* const editor;
    /** The parameter tab group the control info line reads; none yet. */
    ParamTab* paramTab = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFiltersComponent)
};
