// RyxEditor's mouse handling over the whole page: the context menu of whatever was clicked, and
// the info line naming the control under the pointer.
#include "gui/RyxEditor.h"

#include "gui/arp/ModSliderComponent.h"
#include "gui/chords/CMDEditor.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "gui/panels/GEnvFunctionComp.h"
#include "gui/panels/RyxFiltersComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamTab.h"

namespace
{
// The longest parameter name the info line shows.
constexpr int infoNameLength = 30;

// A null group holds nothing. Empty weak references in a group are skipped.
bool groupHolds (const ParamTab* group, const juce::Component* button)
{
    if (group == nullptr)
        return false;
    for (const auto& held : group->buttons)
        if (held != nullptr && held.get() == button)
            return true;
    return false;
}
} // namespace

bool RyxEditor::isPopupClick (const juce::ModifierKeys& mods)
{
    // On Linux JUCE counts only the right button as a pop-up click; a ctrl-click opens menus too.
    return mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}

void RyxEditor::mouseDown (const juce::MouseEvent& e)
{
    // Any click while the about panel shows closes it and returns the LCD to effect tab 0. The
    // callback is called directly, so the LCD refreshes even if tab 0 was already current.
    if (aboutComp.isVisible())
    {
        if (lcd != nullptr)
        {
            auto& effectTabs = lcd->fxTabs->getTabbedButtonBar();
            effectTabs.setCurrentTabIndex (0, true);
            lcd->changeListenerCallback (&effectTabs);
        }
        aboutComp.setVisible (false);
    }

    // On a curve, Ctrl stands for macOS's Command: a ctrl-click straightens a segment there, and
    // only the right button opens the curve's menu.
    const bool straightening =
        !e.mods.isRightButtonDown() && dynamic_cast<GEnvFunctionComp*> (e.eventComponent) != nullptr;
    if (isPopupClick (e.mods) && !straightening)
        openContextMenu (*e.eventComponent, e.mods);
    // The info line follows the deepest component hit, while the menu follows the component that
    // received the event.
    updateControlInfo (e.originalComponent, false);
}

void RyxEditor::openContextMenu (juce::Component& pressed, const juce::ModifierKeys& mods)
{
    // The first matching type decides the menu. A knob whose parameter is not a modulation
    // destination opens nothing.
    if (auto* knob = dynamic_cast<ParamSlider*> (&pressed))
    {
        if (auto* destination = dynamic_cast<RyxModulationDestination*> (knob->parameter))
            showParameterMenu (*knob->parameter, *destination);
    }
    else if (dynamic_cast<StripImageSlider*> (&pressed) != nullptr)
    {
        // The wheels are told apart only by component name, and each maps to its modulation source
        // name.
        if (pressed.getName() == "modWheel")
            showSourceTargetMenu ("Mod Wheel");
        else if (pressed.getName() == "pitchWheel")
            showSourceTargetMenu ("Pitch Bend");
    }
    else if (auto* curve = dynamic_cast<GEnvFunctionComp*> (&pressed))
    {
        // gets -1 when the curve's envelope is not one of the processor's.
        const int index = ryxProcessor.gEnvs.indexOf (curve->getGEnv());
        if (curve->getGEnv() != nullptr && index >= 0)
            showGEnvMenu (index);
    }
    else if (auto* sampler = dynamic_cast<RyxSamplerOscComponent*> (&pressed))
    {
        if (const int index = samplerOscPanels.indexOf (sampler); index >= 0)
            showOscillatorMenu (index, true, nullptr);
    }
    else if (auto* wavetable = dynamic_cast<RyxWavetableOscComponent*> (&pressed))
    {
        if (const int index = wavetableOscPanels.indexOf (wavetable); index >= 0)
            showOscillatorMenu (index, false, nullptr);
    }
    else if ((&pressed == this || pressed.getParentComponent() == this) && mods.isShiftDown() &&
             mods.isCommandDown())
    {
        showUiScaleMenu();
    }
}

void RyxEditor::mouseMove (const juce::MouseEvent& e)
{
    // Updates the info line on every move, so it follows the pointer from step to step.
    if (auto* steps = dynamic_cast<ModSliderComponent*> (e.originalComponent))
        if (controlInfoLabel != nullptr)
            controlInfoLabel->setText (steps->bubbleText, juce::dontSendNotification);
}

void RyxEditor::mouseEnter (const juce::MouseEvent& e)
{
    updateControlInfo (e.originalComponent, false);
}

void RyxEditor::mouseExit (const juce::MouseEvent& e)
{
    updateControlInfo (e.originalComponent, true);
}

void RyxEditor::mouseDrag (const juce::MouseEvent& e)
{
    updateControlInfo (e.originalComponent, false);
}

void RyxEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    updateControlInfo (e.originalComponent, false);
}

// Leaving with clear set empties the line for knobs, parameter buttons and tab groups. Other
// components leave the line untouched.
void RyxEditor::updateControlInfo (juce::Component* component, bool clear)
{
    if (component == nullptr || controlInfoLabel == nullptr)
        return;
    if (auto* knob = dynamic_cast<ParamSlider*> (component))
    {
        showParameterInfo (clear ? nullptr : knob->parameter);
        return;
    }
    // Parameter buttons are found through their parent wrapper, because the pressed component is
    // the inner button.
    if (auto* wrapper = dynamic_cast<ParamButton*> (component->getParentComponent()))
    {
        showParameterInfo (clear ? nullptr : wrapper->parameter);
        return;
    }
    if (auto* steps = dynamic_cast<ModSliderComponent*> (component))
    {
        // Leaving the step row keeps its text on the line.
        controlInfoLabel->setText (steps->bubbleText, juce::dontSendNotification);
        return;
    }
    if (dynamic_cast<juce::Button*> (component) == nullptr)
        return;

    // Absent panels add null groups, which groupHolds rejects.
    juce::Array<const ParamTab*> groups;
    groups.add (cmdEditorPage != nullptr ? cmdEditorPage->strumDirectionTabs.get() : nullptr);
    groups.add (filtersPanel != nullptr ? filtersPanel->routingTabs.get() : nullptr);
    for (auto* panel : wavetableOscPanels)
    {
        groups.add (panel->firstTab);
        groups.add (panel->secondTab);
    }
    for (auto* group : groups)
        if (groupHolds (group, component))
        {
            showParameterInfo (clear ? nullptr : group->parameter);
            return;
        }
}

void RyxEditor::showParameterInfo (PluginParameter* parameter)
{
    if (controlInfoLabel == nullptr)
        return;
    if (parameter == nullptr)
    {
        controlInfoLabel->setText ({}, juce::dontSendNotification);
        return;
    }
    // Shows the name cut to infoNameLength, followed by the value text for the current value, for
    // example "Cutoff: 440 Hz".
    controlInfoLabel->setText (parameter->getName (infoNameLength) + ": " +
                                   parameter->getText (parameter->getValue(), 0),
                               juce::dontSendNotification);
}
