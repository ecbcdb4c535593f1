/*
 * Sends an alert either to the editor that holds a component or to a replaceable fallback. tell
 * drops successful writes, showNear looks for the editor, and show calls the function that
 * fallback() keeps.
 */
#include "gui/WriteFailureAlert.h"

#include "gui/RyxEditor.h"

void WriteFailureAlert::tell (juce::Component& near, const juce::String& title,
                              const UserFileWriter::Result& result)
{
    if (!result)
        showNear (near, title, result.describe());
}

void WriteFailureAlert::showNear (juce::Component& near, const juce::String& title,
                                  const juce::String& message)
{
    // near may be the editor itself, and findParentComponentOfClass searches only its ancestors.
    auto* editor = dynamic_cast<RyxEditor*> (&near);
    if (editor == nullptr)
        editor = near.findParentComponentOfClass<RyxEditor>();
    if (editor != nullptr)
        editor->showWarning (title, message);
    else
        show (title, message);
}

void WriteFailureAlert::show (const juce::String& title, const juce::String& message)
{
    // A fallback that has been emptied shows nothing.
    if (auto& shown = fallback())
        shown (title, message);
}

WriteFailureAlert::Show& WriteFailureAlert::fallback()
{
    // A function-local static, so every call returns the same object, and an assignment made by a
    // test stays in place.
    static Show shown = [] (const juce::String& title, const juce::String& message) {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    };
    return shown;
}
