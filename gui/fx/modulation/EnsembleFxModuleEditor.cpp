#include "gui/fx/modulation/EnsembleFxModuleEditor.h"

EnsembleFxModuleEditor::EnsembleFxModuleEditor (EnsembleFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), ensemble (unit)
{
    addKnob ("sliderRate", slot.ctrl[2], unit.rateParam);
    addKnob ("sliderDepth", slot.ctrl[1], unit.depthParam);
    addKnob ("sliderMinDelay", slot.ctrl[0], unit.minDelayParam);
    addKnob ("sliderFeedback", slot.ctrl[3], unit.feedbackParam);
    addKnob ("sliderVariations1", slot.ctrl[4], unit.variations1Param);
    addKnob ("sliderVariations2", slot.ctrl[5], unit.variations2Param);
}

EnsembleFxModuleEditor::~EnsembleFxModuleEditor() = default;
