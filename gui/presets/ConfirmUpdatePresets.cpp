#include "gui/presets/ConfirmUpdatePresets.h"

#include "gui/WriteFailureAlert.h"
#include "presets/RyxPresetsUpdater.h"

/** The progress window: its thread runs the updater's thread to its end and shows its progress. */
class ConfirmUpdatePresets::ProgressWindow : public juce::ThreadWithProgressWindow
{
public:
    ProgressWindow (ConfirmUpdatePresets& owner, const juce::File& folder, const juce::String& tagName)
        : juce::ThreadWithProgressWindow ("Updating Presets", true, false, RyxPresetsUpdater::stopTimeoutMs,
                                          {}, &owner),
          panel (owner), updater (folder, tagName)
    {
    }

    ~ProgressWindow() override
    {
        // This window's thread polls the worker, so it ends first, while the worker still exists.
        stopThread (RyxPresetsUpdater::stopTimeoutMs);
        updater.stopThread (RyxPresetsUpdater::stopTimeoutMs);
    }

    void run() override
    {
        updater.startThread();
        while (!threadShouldExit() && updater.isThreadRunning())
        {
            setProgress (updater.getProgress());
            wait (20);
        }
        setProgress (1.0);
    }

    void threadComplete (bool) override
    {
        // Files that could not be rewritten stay in the older layout, which still loads.
        if (const int failed = updater.getFailureCount(); failed > 0)
            WriteFailureAlert::show (WriteFailureAlert::presetsNotUpdated,
                                     juce::String (failed) + (failed == 1 ? " preset" : " presets") +
                                         " could not be rewritten, among them\n" +
                                         updater.getFirstFailure().describe());
        panel.updateFinished();
    }

private:
    ConfirmUpdatePresets& panel;
    RyxPresetsUpdater updater;
};

ConfirmUpdatePresets::ConfirmUpdatePresets (const juce::File& folder, const juce::String& tagName)
    : ImageBasedComponent (juce::String()), soundPresetsFolder (folder), presetTagName (tagName)
{
    setName ("confirmUpdatePresets");
    for (auto* button : {&confirmButton, &cancelButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }
}

ConfirmUpdatePresets::~ConfirmUpdatePresets()
{
    confirmButton.removeListener (this);
    cancelButton.removeListener (this);
    window.reset();
}

void ConfirmUpdatePresets::buttonClicked (juce::Button* button)
{
    if (window != nullptr)
        return;
    confirmed = button == &confirmButton;
    if (!confirmed)
    {
        sendChangeMessage();
        return;
    }
    window = std::make_unique<ProgressWindow> (*this, soundPresetsFolder, presetTagName);
    window->launchThread (juce::Thread::Priority::normal);
}

void ConfirmUpdatePresets::updateFinished()
{
    // Deleted later: this call comes from the window's own completion.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ConfirmUpdatePresets> (this)] {
        if (safe != nullptr)
            safe->window.reset();
    });
    sendChangeMessage();
}
