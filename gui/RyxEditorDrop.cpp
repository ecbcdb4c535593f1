// RyxEditor as the target of audio files dragged from the file manager: the drop window shows
// during the drag and lights up under the pointer; a drop on the sampler loads the first file.
#include "gui/RyxEditor.h"

#include "gui/oscillators/RyxSamplerOscComponent.h"

namespace
{
constexpr const char* acceptedExtensions = ".wav;.aif;.wave;.aiff";

juce::File firstFile (const juce::StringArray& files)
{
    return files.isEmpty() || !juce::File::isAbsolutePath (files[0]) ? juce::File() : juce::File (files[0]);
}
} // namespace

bool RyxEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    const auto file = firstFile (files);
    return file != juce::File() && !file.isDirectory() && file.hasFileExtension (acceptedExtensions);
}

void RyxEditor::fileDragEnter (const juce::StringArray&, int x, int y)
{
    samplerDragWindow.setVisible (true);
    samplerDragWindow.highlighted = samplerDragWindow.getBounds().contains (x, y);
    samplerDragWindow.repaint();
}

void RyxEditor::fileDragMove (const juce::StringArray&, int x, int y)
{
    samplerDragWindow.highlighted = samplerDragWindow.getBounds().contains (x, y);
    samplerDragWindow.repaint();
}

void RyxEditor::fileDragExit (const juce::StringArray&)
{
    samplerDragWindow.setVisible (false);
}

void RyxEditor::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The first sampler page's bounds stand for the sampler area, whichever page shows.
    if (!samplerOscPanels.isEmpty() && samplerOscPanels[0]->getBounds().contains (x, y))
        for (int i = 0; i < samplerOscPanels.size(); ++i)
            if (samplerOscPanels[i]->isVisible())
                importSamplerFile (i, firstFile (files));
    samplerDragWindow.setVisible (false);
}
