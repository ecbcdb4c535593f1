/*
 * Builds the ensemble page from six knobs with zero-based control indices, so rate sits on Ctrl 3
 * and minimum delay on Ctrl 1, and keeps the unit as ensemble.
 */
#include "gui/fx/modulation/EnsembleFxModuleEditor.h"

EnsembleFxModuleEditor::EnsembleFxModuleEditor (EnsembleFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(),
              {{"sliderRate", 2, unit.rateParam},
               {"sliderDepth", 1, unit.depthParam},
               {"sliderMinDelay", 0, unit.minDelayParam},
               {"sliderFeedback", 3, unit.feedbackParam},
               {"sliderVariations1", 4, unit.variations1Param},
               {"sliderVariations2", 5, unit.variations2Param}}),
      ensemble (unit)
{
}
