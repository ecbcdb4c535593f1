/*
 * Lays out the multiband compressor and limiter page band by band, then adds two shared faders.
 * For band b the threshold fader drives slot control b + 3 and the gain fader drives control b,
 * each showing the unit's own per-band parameter. The band's widgets are named with b + 1.
 */
#include "gui/fx/distortion/MultibandDynamicsEditor.h"

// Any mode other than compressor or limiter gives an empty name.
juce::String MultibandDynamicsEditor::backgroundName (int mode)
{
    if (mode == MultibandDynamics::compressor)
        return "compressorBackground";
    return mode == MultibandDynamics::limiter ? "limiterBackground" : "";
}

MultibandDynamicsEditor::MultibandDynamicsEditor (MultibandDynamics& unit)
    : FxPage (unit, unit.getSlotParameters(), backgroundName (unit.getMode())), fxUnit (unit)
{
    for (int b = 0; b < MultibandDynamics::numBands; ++b)
    {
        const auto n = juce::String (b + 1);
        auto& bar = addWidget (std::make_unique<RyxGainRedictonMeter> (unit, b));
        bar.setName ("grMeter" + n);
        gainReductionMeters[(size_t) b] = &bar;

        // For band 0 the names end in 1, the threshold fader moves ctrl[3] and the gain fader
        // moves ctrl[0].
        auto& threshold = addKnob ("thresholdSlider" + n, slot.ctrl[(size_t) b + 3],
                                   unit.thresholdParameters[(size_t) b], juce::Slider::LinearVertical);
        markAsThreshold (threshold);
        thresholdSliders[(size_t) b] = &threshold;
        gainSliders[(size_t) b] = &addKnob ("gainSlider" + n, slot.ctrl[(size_t) b],
                                            unit.gainParameters[(size_t) b], juce::Slider::LinearVertical);

        addWidget (std::make_unique<PeakMeterComponent> (unit.getInputMeter (b))).setName ("inputMeter" + n);
        addWidget (std::make_unique<PeakMeterComponent> (unit.getOutputMeter (b)))
            .setName ("outputMeter" + n);
    }

    // These two are built directly, not through addKnob, so they have no display parameter.
    for (auto [name, control] : {std::pair<const char*, PluginParameter*> ("sliderRatio", slot.ctrl[6]),
                                 std::pair<const char*, PluginParameter*> ("sliderRate", slot.ctrl[7])})
        addWidget (std::make_unique<ParamSlider> (control, juce::Slider::LinearVertical,
                                                  juce::Slider::NoTextBox, nullptr))
            .setName (name);
}

MultibandDynamicsEditor::~MultibandDynamicsEditor() = default;
