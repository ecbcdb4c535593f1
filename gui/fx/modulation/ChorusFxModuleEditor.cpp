/*
 * Builds the chorus page from six knobs, each given its widget name, a zero-based control index (0
 * is Ctrl 1) and the parameter whose texts it displays.
 */
#include "gui/fx/modulation/ChorusFxModuleEditor.h"

ChorusFxModuleEditor::ChorusFxModuleEditor (ChorusFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(),
              {{"sliderRate", 0, unit.rateParam},
               {"sliderDepth", 1, unit.depthParam},
               {"sliderMinDelay", 2, unit.minDelayParam},
               {"sliderFeedback", 3, unit.feedbackParam},
               {"sliderHpVol", 4, unit.hpVolParam},
               {"sliderHiPass", 5, unit.hpCutoffParam}})
{
}
