/*
 * Builds the widener page from three knobs, each with its widget name, a zero-based control index
 * (1 is Ctrl 2) and the parameter it shows.
 */
#include "gui/fx/dynamics/Ryxv2dimensionExpanderAudioProcessorEditor.h"

Ryxv2dimensionExpanderAudioProcessorEditor::Ryxv2dimensionExpanderAudioProcessorEditor (
    Ryxv2dimensionExpanderAudioProcessor& unit)
    : FxPage (unit, unit.getSlotParameters(),
              {{"sliderLfoRate", 1, unit.rateParam},
               {"sliderLfoDepth", 0, unit.sweepParam},
               {"sliderDelayLength", 2, unit.delayParam}})
{
}
