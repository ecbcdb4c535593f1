/*
 * Builds the macro panel: for each macro, an undoable knob bound to the processor's macro
 * parameter and a label that holds the macro's name. A label edit goes only to the MacroManager.
 * The manager's notices reach the label through the MacroNameFollower member, which calls
 * showMacroName. That sets the text without notification, so showing a name never counts as a new
 * edit.
 */
#include "gui/RyxMacrosComponent.h"

namespace
{
constexpr int popupHoverTimeoutMs = 2000;
constexpr double macroInterval = 0.01;
} // namespace

RyxMacrosComponent::RyxMacrosComponent (RyxAudioProcessor& p) : processor (p), undoManager (&p.undoManager)
{
    setName ("MacrosComponent");

    for (int i = 0; i < numMacros; ++i)
    {
        const auto n = juce::String (i + 1);
        auto* parameter = processor.macros[(size_t) i];
        auto* knob = knobs.add (new ParamSlider (parameter, juce::Slider::RotaryVerticalDrag,
                                                 juce::Slider::NoTextBox, undoManager));
        knob->setPopupDisplayEnabled (true, false, this, popupHoverTimeoutMs);
        addAndMakeVisible (knob);
        knob->setName ("macroKnob" + n);
        // Keeps the knob's own minimum and maximum and sets the step to 0.01.
        knob->setRange (knob->getMinimum(), knob->getMaximum(), macroInterval);

        auto& label = labels[(size_t) i];
        label.setName ("macroNameLabel" + n);
        label.setJustificationType (juce::Justification::centred);
        // Editing starts on a double-click, and losing focus keeps the typed text instead of
        // discarding it.
        label.setEditable (false, true, false);
        label.addListener (this);
        addAndMakeVisible (label);
    }

    // Called once by hand so the labels take the slider text colour before they are first shown.
    colourChanged();
    // The labels start with the current names; later renames arrive through macroNameChanged.
    processor.macroManager.addListener (this);
    for (int i = 0; i < numMacros; ++i)
        showMacroName (i, processor.macroManager.getMacroName (i));
}

RyxMacrosComponent::~RyxMacrosComponent()
{
    // Detaches first so that the manager cannot call a destroyed panel.
    processor.macroManager.removeListener (this);
    for (auto& label : labels)
        label.removeListener (this);
}

void RyxMacrosComponent::colourChanged()
{
    const auto c = findColour (juce::Slider::textBoxTextColourId, false);
    for (auto& label : labels)
    {
        label.setColour (juce::Label::textColourId, c);
        label.setColour (juce::Label::textWhenEditingColourId, c);
    }
}

void RyxMacrosComponent::labelTextChanged (juce::Label* label)
{
    for (int i = 0; i < numMacros; ++i)
        if (label == &labels[(size_t) i])
        {
            // Stored as typed; the manager tells every listener, this panel among them.
            processor.macroManager.setMacroName (i, label->getText());
            return;
        }
}

void RyxMacrosComponent::macroNameChanged (MacroManager*, int index, const juce::String& name)
{
    names.nameChanged (index, name);
}

juce::String RyxMacrosComponent::displayName (int index, const juce::String& name)
{
    auto text = name.isEmpty() ? "Macro " + juce::String (index + 1) : name;
    // Only the first double blank becomes a line break: "Filter  Cut  Amt" shows as "Filter\nCut
    // Amt". An empty name at index 0 shows "Macro 1".
    const auto pair = text.indexOf ("  ");
    if (pair >= 0)
        text = text.replaceSection (pair, 2, "\n");
    return text;
}

void RyxMacrosComponent::showMacroName (int index, const juce::String& name)
{
    // An index outside 0..numMacros-1 is ignored.
    if (juce::isPositiveAndBelow (index, numMacros))
        labels[(size_t) index].setText (displayName (index, name), juce::dontSendNotification);
}
