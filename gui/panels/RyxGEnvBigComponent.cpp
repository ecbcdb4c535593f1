#include "gui/panels/RyxGEnvBigComponent.h"

#include "gui/panels/PanelPlaceholder.h"
#include "plugin/RyxAudioProcessor.h"

RyxGEnvBigComponent::RyxGEnvBigComponent (const juce::String& name, RyxAudioProcessor* p) : processor (p)
{
    setName (name);
    for (int i = 0; i < processor->gEnvs.size(); ++i)
    {
        auto* page = pages.add (new GEnvFunctionComp (processor->gEnvs[i]));
        addChildComponent (page);
        page->setVisible (i == shownPage);
        auto* tab = tabButtons.add (new juce::TextButton());
        tab->setButtonText (juce::String (i + 1));
        tab->setToggleState (i == shownPage, juce::dontSendNotification);
        tab->addListener (this);
        addAndMakeVisible (tab);
    }
}

RyxGEnvBigComponent::~RyxGEnvBigComponent() = default;

void RyxGEnvBigComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "G-Env editor");
}

void RyxGEnvBigComponent::resized()
{
    constexpr int tabWidth = 24, tabHeight = 16;
    for (int i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setBounds (8 + i * (tabWidth + 2), 6, tabWidth, tabHeight);
    for (auto* page : pages)
        page->setBounds (getLocalBounds().withTrimmedTop (tabHeight + 12));
}

void RyxGEnvBigComponent::buttonClicked (juce::Button* button)
{
    const int index = tabButtons.indexOf (static_cast<juce::TextButton*> (button));
    if (index < 0)
        return;
    shownPage = index;
    for (int i = 0; i < pages.size(); ++i)
    {
        tabButtons[i]->setToggleState (i == index, juce::dontSendNotification);
        pages[i]->setVisible (i == index);
    }
}
