#pragma once

#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/StripImageSlider.h"

class MatrixTree;

/** What the section panels build alike. Message thread. */
namespace SectionPanelParts
{
/** A rotary parameter knob in steps of interval (0: continuous) over its parameter's range and
    skew, its value bubble shown while dragging inside owner (on the desktop without one). */
std::unique_ptr<ParamSlider> makeKnob (PluginParameter* parameter, const juce::String& name,
                                       juce::UndoManager* undoManager, juce::Component* owner,
                                       double interval = 0.01);
/** An on/off switch of a parameter (a toggle wrapped in a ParamButton). */
std::unique_ptr<ParamButton> makeSwitch (const juce::String& name, PluginParameter* parameter,
                                         juce::UndoManager* undoManager);
/** A grid-size knob: 1 to 32, continuous, without a value bubble. */
void setUpGridKnob (StripImageSlider& knob, const juce::String& name);
/** The matrix's target menu in the box, "----------" when nothing is chosen; the item at keepIndex
    (when there is one) is selected again without notification. */
void fillTargetMenu (juce::ComboBox& box, MatrixTree& matrix, int keepIndex);
} // namespace SectionPanelParts
