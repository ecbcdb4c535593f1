#pragma once

#include "fx/FxModule.h"
#include "gui/widgets/ParamSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** The page of one effect slot: one send knob and one label per send level it is given. Message
    thread. */
class RyxFxModuleComponent : public juce::Component, public FxModule::Listener
{
public:
    RyxFxModuleComponent (FxModule* slot, const juce::Array<PluginParameter*>& sendLevels, bool isInsert);
    ~RyxFxModuleComponent() override;

    /** Lays the page out from the skin; a skin without its files leaves it as it is. */
    void loadFxLayout (const juce::String& skinName);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void fxTypeAboutToChange (FxModule*) override;
    void fxTypeChanged (FxModule*, int) override;

    FxModule* const slot;
    const bool isInsert;
    juce::OwnedArray<ParamSlider> sendKnobs;
    /** The knobs' titles, which the owner may set. */
    juce::OwnedArray<juce::Label> sendKnobLabels;
    /** The page of the slot's unit, at the back; deleted before its unit. */
    std::unique_ptr<juce::AudioProcessorEditor> effectPage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFxModuleComponent)
};
