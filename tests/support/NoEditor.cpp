// The test runners link the processor without the plug-in, whose composition root creates the
// editor (plugin/RyxAudioProcessorEditorLink.cpp): no test asks the processor for its editor.
#include "plugin/RyxAudioProcessor.h"

juce::AudioProcessorEditor* RyxAudioProcessor::createEditor()
{
    return nullptr;
}
