/*
 * Shared pop-up helpers for the browser's lists. offerReveal opens a one-item menu, and choosing
 * that item calls reveal, which hands the folder to UrlLauncher with an alert for failures;
 * hideEnclosingPanel hides the nearest skin panel around a component.
 */
#include "gui/oscillators/BrowserPopups.h"

#include "gui/skin/ImageBasedComponent.h"
#include "gui/update/OpenerAlert.h"
#include "gui/widgets/PopupMenuLauncher.h"

namespace
{
constexpr const char* revealText = "Show in File Manager";
} // namespace

namespace BrowserPopups
{
void offerReveal (const juce::File& file, juce::Component& owner)
{
    juce::PopupMenu menu;
    menu.addItem (1, revealText);
    PopupMenuLauncher::show (
        menu,
        juce::PopupMenu::Options()
            .withItemThatMustBeVisible (1)
            .withMinimumWidth (100)
            .withMaximumNumColumns (1)
            .withStandardItemHeight (12),
        owner, [file, list = juce::Component::SafePointer<juce::Component> (&owner)] (int result) {
            // The menu answers later: the safe pointer is null if the owner was deleted meanwhile,
            // and then nothing is revealed; a dismissed menu (0) does nothing either.
            if (result == 1 && list != nullptr)
                reveal (file, *list);
        });
}

void reveal (const juce::File& file, juce::Component& owner)
{
    // The file manager opens the folder; a file is shown by its folder.
    const auto folder = file.isDirectory() ? file : file.getParentDirectory();
    UrlLauncher::openFolder (folder,
                             OpenerAlert::warnUnlessOpened (owner, revealText, OpenerAlert::Target::folder,
                                                            folder.getFullPathName()));
}

void hideEnclosingPanel (juce::Component& c)
{
    if (auto* panel = c.findParentComponentOfClass<ImageBasedComponent>())
        panel->setVisible (false);
}
} // namespace BrowserPopups
