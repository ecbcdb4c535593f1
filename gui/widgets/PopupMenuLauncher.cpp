/*
 * Both show overloads first give the owner's window the focus, then open the menu asynchronously;
 * the std::function overload wraps its callback for the other one.
 */
#include "gui/widgets/PopupMenuLauncher.h"

void PopupMenuLauncher::show (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                              juce::Component& owner, juce::ModalComponentManager::Callback* callback)
{
    takeFocusFor (owner);
    menu.showMenuAsync (options, callback);
}

void PopupMenuLauncher::show (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                              juce::Component& owner, std::function<void (int)> callback)
{
    show (std::move (menu), options, owner, juce::ModalCallbackFunction::create (std::move (callback)));
}

void PopupMenuLauncher::takeFocusFor (juce::Component& owner)
{
    // A component that is not showing has no window to focus, so nothing happens.
    if (!owner.isShowing())
        return;
    // The window grabs focus only when it lacks the focus or the process is not in front.
    if (auto* peer = owner.getPeer();
        peer != nullptr && (!peer->isFocused() || !juce::Process::isForegroundProcess()))
        peer->grabFocus();
}
