// RyxEditor's reactions to its section selectors, the tables browser, the chord-memory device and
// the panels whose change messages it follows.
#include "gui/RyxEditor.h"

#include "chords/CMDProcessor.h"
#include "gui/RyxSlotComponent.h"
#include "gui/chords/RyxCmdFrontPanel.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "gui/panels/RyxAdsrComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/panels/RyxLfoComponent.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
// The index in the LCD's top tab bar that followChordEditSwitch opens when the chord editor's edit
// switch is on.
constexpr int cmdTab = 1;

/** Shows page i of a family exactly when i is chosen. */
template <typename Panel>
void showOnly (juce::OwnedArray<Panel>& pages, int chosen)
{
    // Counts down over every page and sets each one's visibility, so a chosen index outside the
    // range, such as -1, hides the whole family.
    for (int i = pages.size(); --i >= 0;)
        pages[i]->setVisible (i == chosen);
}
} // namespace

// Scans from the last selector to the first, so if several are on, the highest index wins. Returns
// -1 when none is on.
int RyxEditor::selectedIndex (const juce::OwnedArray<StripImageToggle>& selectors)
{
    for (int i = selectors.size(); --i >= 0;)
        if (selectors[i]->getToggleState())
            return i;
    return -1;
}

void RyxEditor::chooseSection (juce::Button& selector)
{
    // A button that is not in the list for its group gives -1 from indexOf below, and that case
    // then changes nothing.
    auto* toggle = dynamic_cast<StripImageToggle*> (&selector);
    switch (selector.getRadioGroupId())
    {
        case wavetableRadioGroup:
            if (const int i = oscButtons.indexOf (toggle); i >= 0)
            {
                showOnly (wavetableOscPanels, i);
                currentOsc = lastSelectedOsc = i;
                // Clicks the browser's matching button so the tables browser shows the same
                // oscillator as the page.
                tablesBrowser->oscButtons[i]->triggerClick();
            }
            break;
        case samplerRadioGroup:
            if (const int i = samplerOscButtons.indexOf (toggle); i >= 0)
            {
                showOnly (samplerOscPanels, i);
                currentSampler = i;
                // The sampler's combined index, offset past the wavetable range. For example, with
                // numSelectorPages of 4, sampler 1 becomes 5. This matches the slot numbering that
                // oscFileSelected decodes.
                lastSelectedOsc = numSelectorPages + i;
                tablesBrowser->samplerOscButtons[i]->triggerClick();
            }
            break;
        case modEnvRadioGroup:
            if (const int i = modEnvButtons.indexOf (toggle); i >= 0)
            {
                showOnly (modEnvPanels, i);
                currentAdsr = i;
            }
            break;
        case gEnvRadioGroup:
            if (const int i = gEnvButtons.indexOf (toggle); i >= 0)
            {
                showOnly (gEnvPanels, i);
                currentGenv = i;
            }
            break;
        case lfoRadioGroup:
            if (const int i = lfoButtons.indexOf (toggle); i >= 0)
            {
                showOnly (lfoPanels, i);
                currentLfo = i;
            }
            break;
        default:
            break;
    }
}

void RyxEditor::openGEnvEditor()
{
    // Requires gEnvBigComponent to exist. The envelope is chosen before the editor shows, so it
    // opens already showing the current one. toFront(true) also asks for keyboard focus.
    auto& big = *gEnvBigComponent;
    big.selectGEnv (currentGenv);
    big.setVisible (true);
    big.toFront (true);
}

// Slots use the combined numbering: below numSelectorPages is a wavetable, and the next
// numSelectorPages are samplers. Negative or higher slots, missing files and directories are
// ignored.
void RyxEditor::oscFileSelected (int slot, const juce::File& file)
{
    if (!file.existsAsFile())
        return;
    if (juce::isPositiveAndBelow (slot, numSelectorPages))
        ryxProcessor.synth.loadWavetable (slot, file.getFullPathName());
    else if (juce::isPositiveAndBelow (slot - numSelectorPages, numSelectorPages))
        ryxProcessor.synth.loadSamplerSample (slot - numSelectorPages, file.getFullPathName());
}

// Requires ryxProcessor.cmd. The keyboard is optional and is skipped when absent. The label is set
// without notification, so its listeners do not fire.
void RyxEditor::showChordMemoryState()
{
    auto& device = *ryxProcessor.cmd;
    if (keyboard != nullptr)
        keyboard->setMarkedNotes (device.getMappedInputNotes());
    cmdChordNameLabel.setText (device.getChordName(), juce::dontSendNotification);
}

// Wavetable buttons are searched before sampler buttons, and each loop stops at the first one that
// is on. If none is on, chosen stays -1: it counts as a wavetable, every wavetable page hides and
// every wavetable selector turns off.
void RyxEditor::mirrorBrowserSelection()
{
    int chosen = -1;
    for (int i = 0; i < numSelectorPages && chosen < 0; ++i)
        if (tablesBrowser->oscButtons[i]->getToggleState())
            chosen = i;
    for (int i = 0; i < numSelectorPages && chosen < 0; ++i)
        if (tablesBrowser->samplerOscButtons[i]->getToggleState())
            chosen = numSelectorPages + i;

    lastSelectedOsc = chosen;
    // Only the family of the kind chosen follows; the other keeps its page.
    const bool sampler = chosen >= numSelectorPages;
    const int index = sampler ? chosen - numSelectorPages : chosen;
    (sampler ? currentSampler : currentOsc) = index;
    if (sampler)
        showOnly (samplerOscPanels, index);
    else
        showOnly (wavetableOscPanels, index);
    auto& selectors = sampler ? samplerOscButtons : oscButtons;
    // Updated without notification, so chooseSection does not run again and the browser's buttons
    // are not clicked back.
    for (int i = 0; i < selectors.size(); ++i)
        selectors[i]->setToggleState (i == index, juce::dontSendNotification);
}

void RyxEditor::followChordEditSwitch()
{
    // Opening the chord tab sends a change message. Turning edit off goes back to the effect pages
    // instead.
    if (cmdFrontPanel->editButton.getToggleState())
        lcd->topTabBar->setCurrentTabIndex (cmdTab, true);
    else
        showEffectPages();
}

void RyxEditor::showEffectPages()
{
    // setCurrentTabIndex sends a change message only when the index changes. The direct callback
    // therefore makes the LCD refresh even when tab 0 was already current.
    auto& effectTabs = lcd->fxTabs->getTabbedButtonBar();
    effectTabs.setCurrentTabIndex (0, true);
    lcd->changeListenerCallback (&effectTabs);
}

// Returns false for every other key and state, so the key passes on. Escape is consumed only while
// the LCD shows a page.
bool RyxEditor::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey || lcd == nullptr || !lcd->showsPage())
        return false;
    lcd->showEffects();
    return true;
}

// Hides the popup whatever the answer was. Which popup it is tells sampler from wavetable when
// copying.
void RyxEditor::answerCopyPopup (RyxCopySamplesPopUp& popup)
{
    popup.setVisible (false);
    if (popup.okClicked)
        copyToUserFolderAndLoad (&popup == &samplerCopyPopup, popup.oscillatorIndex, popup.fileToCopy,
                                 popup.selectedFolder);
}

bool RyxEditor::closeMenusWhenLeftOrMoved()
{
    // Returns true only when it dismissed menus. That happens once when the editor leaves the
    // foreground, and on each call where the foreground window has moved since the last check.
    // Regaining the foreground only records the state and then runs the move check.
    const bool foreground = isInForeground();
    if (foreground != wasInForeground)
    {
        wasInForeground = foreground;
        if (!foreground)
        {
            juce::PopupMenu::dismissAllActiveMenus();
            return true;
        }
    }
    if (!foreground)
        return false;
    const auto position = getScreenPosition().toFloat();
    if (position == lastScreenPosition)
        return false;
    lastScreenPosition = position;
    juce::PopupMenu::dismissAllActiveMenus();
    return true;
}
