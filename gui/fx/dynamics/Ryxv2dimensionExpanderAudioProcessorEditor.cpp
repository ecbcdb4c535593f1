#include "gui/fx/dynamics/Ryxv2dimensionExpanderAudioProcessorEditor.h"

Ryxv2dimensionExpanderAudioProcessorEditor::Ryxv2dimensionExpanderAudioProcessorEditor (
    Ryxv2dimensionExpanderAudioProcessor& unit)
    : FxPage (unit, unit.getSlotParameters(), "background")
{
    addKnob ("sliderLfoRate", slot.ctrl[1], unit.rateParam);
    addKnob ("sliderLfoDepth", slot.ctrl[0], unit.sweepParam);
    addKnob ("sliderDelayLength", slot.ctrl[2], unit.delayParam);
}

Ryxv2dimensionExpanderAudioProcessorEditor::~Ryxv2dimensionExpanderAudioProcessorEditor() = default;
