#pragma once

#include "gui/update/UrlLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor tells the user when a folder, file or web page handed to UrlLauncher did not
    open: an alert titled after what was chosen, saying why with the full path or address.
    Message thread. */
namespace OpenerAlert
{
enum class Target
{
    folder,
    file,
    page
};

/** The alert's text for an outcome other than opened. */
juce::String message (UrlLauncher::Outcome outcome, Target kind, const juce::String& where);

/** An answer for UrlLauncher that shows the alert through the editor that holds near (a plain
    alert window outside an editor); nothing when it opened, or once near is gone. */
UrlLauncher::Answer warnUnlessOpened (juce::Component& near, const juce::String& title, Target kind,
                                      const juce::String& where);
} // namespace OpenerAlert
