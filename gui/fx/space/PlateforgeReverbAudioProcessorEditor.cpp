/*
 * Builds the plate reverb page on the shared decay page: decay sits on Ctrl 1 and its parameter
 * turns the label's value into seconds, refreshed every 40 ms. The other five knobs take Ctrl 2 to
 * 6.
 */
#include "gui/fx/space/PlateforgeReverbAudioProcessorEditor.h"

PlateforgeReverbAudioProcessorEditor::PlateforgeReverbAudioProcessorEditor (
    PlateforgeReverbAudioProcessor& unit)
    : DecayReverbPage (unit, unit.getSlotParameters(),
                       {{"sizeSlider", 1, unit.sizeParameter},
                        {"earlyLevelSlider", 2, unit.inputDiffusionParameter},
                        {"modAmountSlider", 3, unit.modDepthParameter},
                        {"highPassSlider", 4, unit.highDampingParameter},
                        {"lowPassSlider", 5, unit.lowDampingParameter},
                        {"decaySlider", 0, unit.decayParameter}},
                       *unit.decayParameter, labelIntervalMs)
{
}
