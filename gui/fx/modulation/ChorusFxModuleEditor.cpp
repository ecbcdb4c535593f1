#include "gui/fx/modulation/ChorusFxModuleEditor.h"

ChorusFxModuleEditor::ChorusFxModuleEditor (ChorusFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(), "background")
{
    addKnob ("sliderRate", slot.ctrl[0], unit.rateParam);
    addKnob ("sliderDepth", slot.ctrl[1], unit.depthParam);
    addKnob ("sliderMinDelay", slot.ctrl[2], unit.minDelayParam);
    addKnob ("sliderFeedback", slot.ctrl[3], unit.feedbackParam);
    addKnob ("sliderHpVol", slot.ctrl[4], unit.hpVolParam);
    addKnob ("sliderHiPass", slot.ctrl[5], unit.hpCutoffParam);
}

ChorusFxModuleEditor::~ChorusFxModuleEditor() = default;
