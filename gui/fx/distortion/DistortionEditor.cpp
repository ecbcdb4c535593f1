/*
 * Builds one distortion page for whichever model the unit carries. The model index chooses the
 * background name, whether the fourth knob runs reversed, and whether the level meter and the
 * cabinet switch get names. Unnamed widgets are still created, so the skin simply leaves them
 * unplaced. The knob loop pairs knob k with slot control k and text type k.
 */
#include "gui/fx/distortion/DistortionEditor.h"

#include "gui/fx/distortion/DistFxSliderReverse.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
// clang-format off
constexpr std::array<const char*, 11> backgroundNames{
    "backgroundWaveShaper", "backgroundComplex",      "backgroundRingMod", "backgroundBitCrusher",
    "backgroundTubeDrive",  "backgroundHighGain",     "backgroundDiodeClipper", "backgroundTapeV1",
    "backgroundBrassification", "backgroundCompressor", "backgroundLimiter"};
constexpr std::array<const char*, 6> knobNames{
    "sliderGain", "sliderFeedback", "sliderResonance", "sliderParameter1", "sliderParameter2", "sliderParameter3"};
// clang-format on
} // namespace

// Index 3 gives "backgroundBitCrusher"; -1 or 11 give an empty name.
juce::String DistortionEditor::backgroundName (int modelIndex)
{
    return juce::isPositiveAndBelow (modelIndex, (int) backgroundNames.size())
               ? juce::String (backgroundNames[(size_t) modelIndex])
               : juce::String();
}

DistortionEditor::DistortionEditor (DistortionWrapper& unit)
    : FxPage (unit, unit.getSlotParameters(), backgroundName (unit.getModelIndex())), fxUnit (unit)
{
    const int modelIndex = unit.getModelIndex();
    const Distortion* model = unit.getModel();
    for (int k = 0; k < (int) knobs.size(); ++k)
    {
        auto* control = slot.ctrl[(size_t) k];
        const auto name = juce::String (knobNames[(size_t) k]);
        std::unique_ptr<DistFxSlider> knob;
        // Only knob 3, the first model parameter, is reversed, and only for model 3.
        if (k == DistFxSlider::firstModelParameter && modelIndex == reversedModel)
            knob = std::make_unique<DistFxSliderReverse> (name, control, model, k);
        else
            knob = std::make_unique<DistFxSlider> (name, control, model, k);
        knobs[(size_t) k] = &addWidget (std::move (knob));

        // A model parameter with a choice list snaps to its choices.
        const int parameter = k - DistFxSlider::firstModelParameter;
        if (model != nullptr && parameter >= 0)
            snapToSteps (*knobs[(size_t) k], model->getParameterChoices (parameter).size());
    }

    vuMeter = &addWidget (std::make_unique<HorizontalVuMeterComponent> (unit.getMeter()));
    if (modelIndex == meterModel)
        vuMeter->setName ("vumeterComp");
    // The switch on Ctrl 7 exists for every model but is named only for the cabinet model.
    cabinetButton = &addSwitch (modelIndex == cabinetModel ? "buttonCabOn" : "", slot.ctrl[6]);
}

DistortionEditor::~DistortionEditor() = default;
