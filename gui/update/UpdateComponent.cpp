/*
 * Builds the update pop-up: the skin picture is centred in the component, and a transparent,
 * read-only change-log editor and three picture buttons are placed over it at fixed offsets
 * multiplied by the picture's UI scale. A click on any of the three buttons hides the pop-up and
 * tells the listeners which one it was. For update now, the update address and an alert answer are
 * first handed to openPage.
 */
#include "gui/update/UpdateComponent.h"

#include "gui/update/OpenerAlert.h"

// openPage starts as the system browser opener and may be replaced before any click.
UpdateComponent::UpdateComponent() : openPage (UrlLauncher::openInBrowser)
{
    setName ("UpdateComponent");
    addAndMakeVisible (background);

    changeLogText.setReadOnly (true);
    changeLogText.setMultiLine (true, true);
    changeLogText.setCaretVisible (false);
    changeLogText.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    changeLogText.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    changeLogText.setColour (juce::TextEditor::textColourId, juce::Colours::lightgrey);
    changeLogText.setWantsKeyboardFocus (false);
    addAndMakeVisible (changeLogText);

    // The pop-up listens to exactly these three buttons, and the destructor unregisters from the
    // same three.
    for (auto* button : {&skipButton, &remindButton, &updateButton})
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

UpdateComponent::~UpdateComponent()
{
    for (auto* button : {&skipButton, &remindButton, &updateButton})
        button->removeListener (this);
}

void UpdateComponent::visibilityChanged()
{
    // The layout depends on the background's current scale and position, so it is redone each time
    // the pop-up is shown, not only when its size changes.
    resized();
}

void UpdateComponent::resized()
{
    // The picture is centred first because its top-left corner is the origin for every child; at
    // scale 1.5 the skip button at (24, 251, 72, 18) lands at origin plus (36, 377), 108 by 27.
    background.setCentrePosition (getWidth() / 2, getHeight() / 2);
    const auto s = background.getUiScale();
    const auto origin = background.getPosition();
    const auto scaled = [s] (int v) { return juce::roundToInt ((float) v * s); };

    // Offsets in the picture's own pixels at scale 1.
    // clang-format off
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        { &skipButton,    { 24,  251, 72,  18 } },
        { &remindButton,  { 114, 251, 102, 18 } },
        { &updateButton,  { 238, 251, 72,  18 } },
        { &changeLogText, { 27,  128, 280, 96 } },
    };
    // clang-format on
    for (const auto& [child, r] : places)
        child->setBounds (origin.x + scaled (r.getX()), origin.y + scaled (r.getY()), scaled (r.getWidth()),
                          scaled (r.getHeight()));

    const juce::Font font ((float) scaled (12));
    // Passing true also makes this font the current one for text set later; at scale 1.5 it is 18
    // high.
    changeLogText.applyFontToAllText (font, true);
}

void UpdateComponent::buttonClicked (juce::Button* button)
{
    const bool updateNow = button == &updateButton, remindLater = button == &remindButton,
               skip = button == &skipButton;
    // Clicks from any other button are ignored.
    if (!updateNow && !remindLater && !skip)
        return;

    // With no opener nothing is opened, but the pop-up still closes; the alert only appears if the
    // page did not open.
    if (updateNow && openPage != nullptr)
        openPage (updateUrl, OpenerAlert::warnUnlessOpened (*this, "Update now", OpenerAlert::Target::page,
                                                            updateUrl.toString (true)));
    setVisible (false);
    // Walking backwards, with a null check, lets a listener remove itself during the call; exactly
    // one flag is true.
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->updateComponentClosed (this, updateNow, remindLater, skip);
}
