/*
 * Builds the warning text for a launch that did not open. It also builds the answer callback that
 * shows that text beside a component, unless the launch opened or the component is gone.
 */
#include "gui/update/OpenerAlert.h"

#include "gui/WriteFailureAlert.h"

juce::String OpenerAlert::message (UrlLauncher::Outcome outcome, Target kind, const juce::String& where)
{
    // A page always reports a missing browser, whatever the outcome.
    if (kind == Target::page)
        return "No browser could open the page\n" + where;
    const juce::String what = kind == Target::folder ? "folder" : "file";
    return outcome == UrlLauncher::Outcome::missing ? "There is no " + what + " at\n" + where
                                                    : "No application could open the " + what + "\n" + where;
}

UrlLauncher::Answer OpenerAlert::warnUnlessOpened (juce::Component& near, const juce::String& title,
                                                   Target kind, const juce::String& where)
{
    // The SafePointer lets an answer that arrives after the component was deleted do nothing.
    return [near = juce::Component::SafePointer<juce::Component> (&near), title, kind,
            where] (UrlLauncher::Outcome outcome) {
        if (near == nullptr || outcome == UrlLauncher::Outcome::opened)
            return;
        WriteFailureAlert::showNear (*near, title, message (outcome, kind, where));
    };
}
