// The editor's creation: the one place of the processor that knows the editor.
#include "gui/RyxEditor.h"
#include "plugin/RyxAudioProcessor.h"

juce::AudioProcessorEditor* RyxAudioProcessor::createEditor()
{
    auto* editor = new RyxEditor (*this);
    // These hosts size the window themselves: the editor is never resizable there.
    const juce::PluginHostType host;
    if (host.isAbletonLive() || host.isBitwigStudio() || host.isStudioOne())
        editor->setResizable (false, false);
    return editor;
}
