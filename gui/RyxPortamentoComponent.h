#pragma once

#include "gui/PortamentoParamSlider.h"
#include "gui/widgets/NumberSliderLookAndFeel.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/RyxMidiParameterAttachment.h"
#include "gui/widgets/StripImageSlider.h"
#include "plugin/RyxAudioProcessor.h"

#include <memory>

/** The play panel: legato, slide and mono switches, the glide time, the bend range, the voice
    count ("poly"), and on-screen mod and pitch wheels that follow the MIDI wheels. Every control
    is bound to a processor parameter; the glide time is set without undo. The pitch wheel
    springs back to the MIDI wheel's position when released. The skin places and draws it all by
    name. Message thread. */
class RyxPortamentoComponent : public juce::Component
{
public:
    explicit RyxPortamentoComponent (RyxAudioProcessor& processor);
    ~RyxPortamentoComponent() override;

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;

    std::unique_ptr<ParamButton> legatoButton;
    std::unique_ptr<ParamButton> slideButton;
    PortaNumberSliderLookAndFeel numberLookAndFeel;
    std::unique_ptr<PortamentoParamSlider> portamentoKnob;
    std::unique_ptr<StripImageSlider> modWheel;
    std::unique_ptr<RyxMidiParameterAttachment> modWheelAttachment;
    std::unique_ptr<StripImageSlider> pitchWheel;
    std::unique_ptr<RyxMidiParameterAttachment> pitchWheelAttachment;
    std::unique_ptr<ParamSlider> bendRangeKnob;
    std::unique_ptr<ParamSlider> polyKnob;
    std::unique_ptr<ParamButton> monoButton;

private:
    std::unique_ptr<ParamButton> makeSwitch (const juce::String& name, PluginParameter* parameter);
    std::unique_ptr<StripImageSlider> makeWheel (const juce::String& name, const PluginParameter& parameter);
    std::unique_ptr<ParamSlider> makeKnob (const juce::String& name, PluginParameter* parameter);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxPortamentoComponent)
};
