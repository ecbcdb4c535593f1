/*
 * Shared builders for section-panel controls: knobs and switches bound to plugin parameters,
 * grid-size knobs, and modulation target menus. Each function stands alone. makeKnob and
 * makeSwitch return newly made widgets, while setUpGridKnob and fillTargetMenu reconfigure widgets
 * the caller already holds.
 */
#include "gui/panels/SectionPanelParts.h"

#include "gui/widgets/StripImageToggle.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
constexpr int popupTimeoutMs = 2000;
constexpr double minGrid = 1.0, maxGrid = 32.0;
} // namespace

std::unique_ptr<ParamSlider> SectionPanelParts::makeKnob (PluginParameter* parameter,
                                                          const juce::String& name,
                                                          juce::UndoManager* undoManager,
                                                          juce::Component* owner, double interval)
{
    auto knob = std::make_unique<ParamSlider> (parameter, juce::Slider::RotaryVerticalDrag,
                                               juce::Slider::NoTextBox, undoManager);
    knob->setName (name);
    // Keeps the parameter's own minimum and maximum and changes only the step. With the default
    // 0.01, a 0 to 1 range would snap to 101 positions.
    knob->setRange (knob->getMinimum(), knob->getMaximum(), interval);
    // The bubble shows while dragging but not on hover, and hides after popupTimeoutMs (2000 ms).
    knob->setPopupDisplayEnabled (true, false, owner, popupTimeoutMs);
    return knob;
}

std::unique_ptr<ParamButton> SectionPanelParts::makeSwitch (const juce::String& name,
                                                            PluginParameter* parameter,
                                                            juce::UndoManager* undoManager)
{
    return std::make_unique<ParamButton> (name, new StripImageToggle(), parameter, undoManager, false);
}

void SectionPanelParts::setUpGridKnob (StripImageSlider& knob, const juce::String& name)
{
    knob.setPopupDisplayEnabled (false, false, nullptr, popupTimeoutMs);
    knob.setRange (minGrid, maxGrid, 0.0);
    knob.setName (name);
}

void SectionPanelParts::fillTargetMenu (juce::ComboBox& box, MatrixTree& matrix, int keepIndex)
{
    box.setTextWhenNothingSelected ("----------");
    *box.getRootMenu() = matrix.buildTargetMenu();
    // A negative keepIndex, or an index past the new menu's items (getItemId gives 0), selects id
    // 0. That leaves nothing chosen, so the dashes show.
    box.setSelectedId (keepIndex >= 0 ? box.getItemId (keepIndex) : 0, juce::dontSendNotification);
}
