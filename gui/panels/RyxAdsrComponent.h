#pragma once

#include "gui/panels/AdsrParamSlider.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RyxAudioProcessor;
struct EnvelopeParameters;

/** The panel of one envelope: a style menu with arrows, attack, decay, sustain and release faders,
    curve and velocity knobs and, when the envelope has one, an amount knob. Its children are named
    after the panel ("AmpEnvAttackFader"), which is how the skin finds them. Message thread. */
class RyxAdsrComponent : public juce::Component
{
public:
    RyxAdsrComponent (const juce::String& name, RyxAudioProcessor* processor, EnvelopeParameters& parameters);
    ~RyxAdsrComponent() override;

    /** Every slider of the panel in column order, the amount knob last when there is one. */
    juce::Array<juce::Slider*> getSliders() const;

    /** Equal columns from the left, one per slider; the skin replaces them by name. */
    void resized() override;

    juce::UndoManager* const undoManager;
    std::unique_ptr<ParamComboBox> typeBox;
    std::unique_ptr<NavigationArrowsComp> typeArrows;
    std::unique_ptr<AdsrParamSlider> attackFader, decayFader;
    std::unique_ptr<ParamSlider> sustainFader;
    std::unique_ptr<AdsrParamSlider> releaseFader;
    std::unique_ptr<ParamSlider> curveKnob, velocityKnob, amountKnob;

private:
    ParamSlider* addKnob (std::unique_ptr<ParamSlider>& knob, PluginParameter* parameter,
                          const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxAdsrComponent)
};
