#include "gui/oscillators/BrowserPopups.h"

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/PopupMenuLauncher.h"

namespace BrowserPopups
{
std::function<void (const juce::File&)> reveal = [] (const juce::File& file) {
    // The file manager opens the folder; a file is shown by its folder.
    const auto folder = file.isDirectory() ? file : file.getParentDirectory();
    if (folder.isDirectory())
        folder.startAsProcess();
};

void offerReveal (const juce::File& file, juce::Component& owner)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Show in File Manager");
    PopupMenuLauncher::show (menu,
                             juce::PopupMenu::Options()
                                 .withItemThatMustBeVisible (1)
                                 .withMinimumWidth (100)
                                 .withMaximumNumColumns (1)
                                 .withStandardItemHeight (12),
                             owner, [file] (int result) {
                                 if (result == 1 && reveal)
                                     reveal (file);
                             });
}

void hideEnclosingPanel (juce::Component& c)
{
    if (auto* panel = c.findParentComponentOfClass<ImageBasedComponent>())
        panel->setVisible (false);
}
} // namespace BrowserPopups
