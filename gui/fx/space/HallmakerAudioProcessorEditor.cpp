#include "gui/fx/space/HallmakerAudioProcessorEditor.h"

HallmakerAudioProcessorEditor::HallmakerAudioProcessorEditor (HallmakerAudioProcessor& unit)
    : FxPage (unit, unit.getSlotParameters(), "background")
{
    addKnob ("sliderSize", slot.ctrl[0], unit.sizeParameter);
    addKnob ("sliderDiffusion", slot.ctrl[1], unit.diffusionParameter);
    addKnob ("sliderDrive", slot.ctrl[2], unit.driveParameter);
    addKnob ("sliderHighPass", slot.ctrl[3], unit.highPassParameter);
    addKnob ("sliderWidth", slot.ctrl[4], unit.widthParameter);
}

HallmakerAudioProcessorEditor::~HallmakerAudioProcessorEditor() = default;
