/*
 * Builds the disperser page by handing FxPage the slot's parameters and three knobs, each given a
 * skin name, index and parameter.
 */
#include "gui/fx/DisperserFxModuleEditor.h"

DisperserFxModuleEditor::DisperserFxModuleEditor (DisperserFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(),
              {{"sliderNumPoles", 0, unit.order},
               {"sliderFrequency", 1, unit.frequency},
               {"sliderResonance", 2, unit.resonance}}),
      disperser (unit)
{
}
