/*
 * Builds the Hallmaker page from five knobs, each giving its widget name, a zero-based control
 * index (size on Ctrl 1) and the parameter it displays.
 */
#include "gui/fx/space/HallmakerAudioProcessorEditor.h"

HallmakerAudioProcessorEditor::HallmakerAudioProcessorEditor (HallmakerAudioProcessor& unit)
    : FxPage (unit, unit.getSlotParameters(),
              {{"sliderSize", 0, unit.sizeParameter},
               {"sliderDiffusion", 1, unit.diffusionParameter},
               {"sliderDrive", 2, unit.driveParameter},
               {"sliderHighPass", 3, unit.highPassParameter},
               {"sliderWidth", 4, unit.widthParameter}})
{
}
