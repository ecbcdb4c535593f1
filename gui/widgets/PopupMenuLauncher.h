#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Opens the editor's pop-up menus. JUCE closes an open menu within one of its timer ticks when
    no window of the process seems to hold the focus: after another window (a dialog that was
    closed) left the focus nowhere, every menu closed the moment it opened, except a combo box's,
    because a combo box takes the keyboard focus before its menu opens. Every menu shown here
    does the same first: the window of the component it belongs to takes the focus. Message
    thread. */
class PopupMenuLauncher
{
public:
    /** Gives owner's window the focus, then shows the menu asynchronously; the callback is owned
        from here on and always answered (0 when the menu is dismissed). */
    static void show (juce::PopupMenu menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                      juce::ModalComponentManager::Callback* callback);
    static void show (juce::PopupMenu menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                      std::function<void (int)> callback);

    /** Focuses owner's window when the window or the process does not hold the focus. The
        keyboard focus stays with the component that holds it. */
    static void takeFocusFor (juce::Component& owner);
};
