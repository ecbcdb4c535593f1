#pragma once

#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/ParamTab.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class RyxAudioProcessor;
class RyxEditor;

/** The filter section: both voice filters side by side (model menu with arrows and six knobs
    each, named with the suffix 1 or 2), their series or parallel routing, and the master cutoff and
    resonance. Every control is a parameter widget; the panel only builds and names them, and the
    skin places them by name. Message thread. */
class RyxFiltersComponent : public juce::Component
{
public:
    static constexpr int routingRadioGroup = 345678;
    /** Where the filter bank's families end: the menu groups types 1..13, 14..20 and 21 onwards. */
    static constexpr int lastAnalogType = 13, lastVowelType = 20;

    explicit RyxFiltersComponent (RyxEditor* editor);
    ~RyxFiltersComponent() override;

    /** The type menu over names (type i is item i + 1): the first alone, then "ANALOG", "VOWEL"
        and "OTHER" holding the families in type order. */
    static void fillTypeMenu (juce::ComboBox& box, const juce::StringArray& names);

    void resized() override;

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    std::array<std::unique_ptr<ParamComboBox>, 2> filterTypeBoxes;
    std::array<std::unique_ptr<NavigationArrowsComp>, 2> filterTypeArrows;
    std::unique_ptr<ParamSlider> masterResKnob, masterCutoffKnob;
    std::array<std::unique_ptr<ParamSlider>, 2> cutoffKnobs, resKnobs, driveKnobs, envKnobs, velocityKnobs,
        keyTrackKnobs;
    StripImageToggle seriesButton, parallelButton;
    std::unique_ptr<ParamTab> routingTabs;

private:
    std::unique_ptr<ParamSlider> createKnob (PluginParameter* parameter, const juce::String& name,
                                             double interval);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFiltersComponent)
};
