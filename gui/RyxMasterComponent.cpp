/*
 * Builds the master section: one undoable gain knob per master equaliser band, a bypass switch
 * bound to eqActive, and an edit button. A click on the edit button searches the editor's
 * component tree for the display's tab bar by name and switches it to the equaliser page.
 */
#include "gui/RyxMasterComponent.h"

#include "fx/RyxFxProcessor.h"
#include "gui/RyxEditor.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
constexpr int popupHoverTimeoutMs = 2000;
constexpr double gainInterval = 0.01;

// Depth-first search in child order; it returns the first TabbedButtonBar with that name, or null
// if none exists.
juce::TabbedButtonBar* findTabBar (juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (auto* bar = dynamic_cast<juce::TabbedButtonBar*> (child);
            bar != nullptr && bar->getName() == name)
            return bar;
        if (auto* found = findTabBar (*child, name))
            return found;
    }
    return nullptr;
}
} // namespace

RyxMasterComponent::RyxMasterComponent (RyxEditor& e, RyxAudioProcessor& p)
    : editor (&e), processor (&p), masterEq (&p.fx->masterEq), undoManager (&p.undoManager)
{
    setName ("MasterComponent");

    for (int k = 0; k < MasterEq::numBands; ++k)
    {
        auto* knob = knobs.add (new ParamSlider (masterEq->bandParameters.gain[(size_t) k],
                                                 juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox,
                                                 undoManager));
        addAndMakeVisible (knob);
        knob->setPopupDisplayEnabled (true, false, this, popupHoverTimeoutMs);
        knob->setName ("eqKnob" + juce::String (k + 1));
        // Keeps the band gain's range and sets a step of 0.01.
        knob->setRange (knob->getMinimum(), knob->getMaximum(), gainInterval);
    }

    // On while the equaliser is off.
    bypassButton = std::make_unique<ParamButton> ("masterBypassEQButton", new StripImageToggle(),
                                                  processor->eqActive, undoManager, true);
    addAndMakeVisible (*bypassButton);

    editButton.addListener (this);
    addAndMakeVisible (editButton);
}

RyxMasterComponent::~RyxMasterComponent()
{
    editButton.removeListener (this);
}

void RyxMasterComponent::buttonClicked (juce::Button* button)
{
    if (button != &editButton)
        return;
    // Without such a tab bar the click does nothing. Passing true sends the tab change, so the
    // page is actually shown.
    if (auto* bar = findTabBar (*editor, pageTabBarName))
        bar->setCurrentTabIndex (equaliserPage, true);
}
