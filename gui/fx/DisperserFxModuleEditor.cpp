#include "gui/fx/DisperserFxModuleEditor.h"

DisperserFxModuleEditor::DisperserFxModuleEditor (DisperserFxModule& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), disperser (unit)
{
    addKnob ("sliderNumPoles", slot.ctrl[0], unit.order);
    addKnob ("sliderFrequency", slot.ctrl[1], unit.frequency);
    addKnob ("sliderResonance", slot.ctrl[2], unit.resonance);
}

DisperserFxModuleEditor::~DisperserFxModuleEditor() = default;
