// RyxEditor's window state: which overlay was open and which section pages were chosen, handed to
// the processor when the editor closes and read back by the next editor.
#include "gui/RyxEditor.h"

#include "gui/RyxSettingsComponent.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
constexpr const char* stateTag = "editorWindowsState";
constexpr const char* frontCompAttribute = "frontComp";
constexpr const char* presetsBrowserFront = "presetsBrowser";
constexpr const char* settingsFront = "settings";
constexpr const char* oscsBrowserFront = "oscsBrowser";

/** The button for a stored index. Out of range (a wavetable index of -1 is stored when no such
    page showed), the family gets the first page, as a fresh editor has. */
StripImageToggle* buttonAt (const juce::OwnedArray<StripImageToggle>& family, int index)
{
    return juce::isPositiveAndBelow (index, family.size()) ? family[index] : family.getFirst();
}

/** Turns a selector on without telling anyone, then lets the editor choose its page. */
void select (RyxEditor& editor, StripImageToggle* button)
{
    if (button == nullptr)
        return;
    button->setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (button);
}

void bringToFront (juce::Component& panel)
{
    panel.setVisible (true);
    panel.toFront (true);
}
} // namespace

void RyxEditor::saveWindowState()
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);
    juce::String front;
    if (presetBar != nullptr && presetBar->presetsBrowser->isVisible())
        front = presetsBrowserFront;
    else if (settingsComponent != nullptr && settingsComponent->isVisible())
        front = settingsFront;
    else if (tablesBrowser != nullptr && tablesBrowser->isVisible())
        front = oscsBrowserFront;
    state->setAttribute (frontCompAttribute, front);
    state->setAttribute ("currentGenv", currentGenv);
    state->setAttribute ("currentAdsr", currentAdsr);
    state->setAttribute ("currentLfo", currentLfo);
    state->setAttribute ("currentSampler", currentSampler);
    state->setAttribute ("currentOsc", currentOsc);
    state->setAttribute ("lastSelectedOsc", lastSelectedOsc);
    ryxProcessor.editorWindowsState = std::move (state);
}

void RyxEditor::restoreWindowState()
{
    const auto* state = ryxProcessor.editorWindowsState.get();
    if (state == nullptr || !state->hasTagName (stateTag))
    {
        for (auto* family : {&oscButtons, &samplerOscButtons, &lfoButtons, &modEnvButtons, &gEnvButtons})
            if (auto* first = buttonAt (*family, 0))
                first->setToggleState (true, juce::sendNotification);
        return;
    }

    const auto front = state->getStringAttribute (frontCompAttribute);
    if (front == presetsBrowserFront && presetBar != nullptr)
    {
        bringToFront (*presetBar->presetsBrowser);
        presetBar->presetMenu.menuPosition = 0;
    }
    else if (front == settingsFront && settingsComponent != nullptr)
        bringToFront (*settingsComponent);
    else if (front == oscsBrowserFront && tablesBrowser != nullptr)
        bringToFront (*tablesBrowser);

    // Text without digits reads as 0, as the stored state always has.
    const auto read = [state] (const char* name) { return state->getStringAttribute (name).getIntValue(); };
    currentOsc = read ("currentOsc");
    currentSampler = read ("currentSampler");
    currentAdsr = read ("currentAdsr");
    currentLfo = read ("currentLfo");
    currentGenv = read ("currentGenv");
    lastSelectedOsc = read ("lastSelectedOsc");

    // The family chosen last goes last, so that the stored lastSelectedOsc stays in force.
    auto* wavetable = buttonAt (oscButtons, currentOsc);
    auto* sampler = buttonAt (samplerOscButtons, currentSampler);
    if (lastSelectedOsc >= numSelectorPages)
    {
        select (*this, wavetable);
        select (*this, sampler);
    }
    else
    {
        select (*this, sampler);
        select (*this, wavetable);
    }

    // These clicks arrive after the constructor; the fields hold a valid page from now on.
    for (auto [family, index] : {std::pair{&lfoButtons, &currentLfo}, std::pair{&gEnvButtons, &currentGenv},
                                 std::pair{&modEnvButtons, &currentAdsr}})
        if (auto* button = buttonAt (*family, *index))
        {
            *index = family->indexOf (button);
            button->triggerClick();
        }
}
