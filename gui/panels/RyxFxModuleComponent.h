#pragma once

#include "gui/widgets/ParamSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FxModule;

/** The page of one effect slot: one send knob and one label per send level it is given. Message
    thread. */
class RyxFxModuleComponent : public juce::Component
{
public:
    RyxFxModuleComponent (FxModule* slot, const juce::Array<PluginParameter*>& sendLevels, bool isInsert);
    ~RyxFxModuleComponent() override;

    /** Lays the page out from the skin; a skin without its files leaves it as it is. */
    void loadFxLayout (const juce::String& skinName);

    void paint (juce::Graphics& g) override;
    void resized() override;

    FxModule* const slot;
    const bool isInsert;
    juce::OwnedArray<ParamSlider> sendKnobs;
    /** The knobs' titles, which the owner may set. */
    juce::OwnedArray<juce::Label> sendKnobLabels;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFxModuleComponent)
};
