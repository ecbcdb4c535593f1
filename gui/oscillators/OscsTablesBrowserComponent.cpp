#include "gui/oscillators/OscsTablesBrowserComponent.h"

namespace
{
// One group for all six selectors: the view shows one slot.
constexpr int selectorRadioGroup = 1001;
} // namespace

OscsTablesBrowserComponent::OscsTablesBrowserComponent (RyxEditor* e) : editor (e)
{
    for (auto* family : {&oscButtons, &samplerOscButtons})
        for (int i = 0; i < numSlotsOfAKind; ++i)
        {
            auto* button = family->add (new StripImageToggle());
            button->setName (
                (family == &oscButtons ? "TablesBrowserOscButton" : "TablesBrowserSamplerOscButton") +
                juce::String (i + 1));
            button->setRadioGroupId (selectorRadioGroup);
            button->addListener (this);
            addAndMakeVisible (button);
        }
}

OscsTablesBrowserComponent::~OscsTablesBrowserComponent()
{
    for (auto* family : {&oscButtons, &samplerOscButtons})
        for (auto* button : *family)
            button->removeListener (this);
}

void OscsTablesBrowserComponent::setAdditionalFolders (const juce::StringArray& wavetableFolders,
                                                       const juce::StringArray& samplerFolders)
{
    additionalWavetableFolders = wavetableFolders;
    additionalSamplerFolders = samplerFolders;
}

void OscsTablesBrowserComponent::selectFile (int slot, const juce::File& file)
{
    listeners.call ([&] (Listener& l) { l.oscFileSelected (slot, file); });
}

void OscsTablesBrowserComponent::buttonClicked (juce::Button* button)
{
    if (!button->getToggleState())
        return;
    const int wavetable = oscButtons.indexOf (static_cast<StripImageToggle*> (button));
    const int sampler = samplerOscButtons.indexOf (static_cast<StripImageToggle*> (button));
    if (wavetable >= 0)
        selectedSlot = wavetable;
    else if (sampler >= 0)
        selectedSlot = numSlotsOfAKind + sampler;
    else
        return;
    sendChangeMessage();
}
