#include "gui/panels/RyxModulationsMatricesComponent.h"

#include "gui/RyxEditor.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
constexpr float scrollBarSpace = 20.0f, rowHeight = 21.0f;

/** The document tree holds, whether tree is the document or one of its rows. */
bool belongsTo (const juce::ValueTree& tree, const MatrixTree& matrix)
{
    return tree == matrix.tree || tree.getParent() == matrix.tree;
}
} // namespace

RyxModulationsMatricesComponent::RyxModulationsMatricesComponent (RyxEditor* e)
    : editor (e), macroMatrixComp (e), modulationMatrixComp (e),
      macroMatrix (e->processor.synth.macroMatrixTree.get()),
      modMatrix (e->processor.synth.modMatrixTree.get())
{
    setOpaque (true);
    addAndMakeVisible (closeButton);
    closeButton.setTriggeredOnMouseDown (true);
    closeButton.setName ("ModMatricesCloseButton");
    closeButton.addListener (this);

    macroMatrixComp.setName ("macroMatrixComp");
    modulationMatrixCompViewPort.setName ("modulationMatrixCompViewPort");
    modulationMatrixComp.setName ("modulationMatrixComp");
    addAndMakeVisible (macroMatrixComp);
    modulationMatrixCompViewPort.setViewedComponent (&modulationMatrixComp, false);
    addAndMakeVisible (modulationMatrixCompViewPort);

    triggerAsyncUpdate();
    macroMatrix->tree.addListener (this);
    modMatrix->tree.addListener (this);
}

RyxModulationsMatricesComponent::~RyxModulationsMatricesComponent()
{
    macroMatrix->tree.removeListener (this);
    modMatrix->tree.removeListener (this);
    closeButton.removeListener (this);
}

void RyxModulationsMatricesComponent::handleAsyncUpdate()
{
    macroMatrixComp.rebuildRows (*macroMatrix);
    modulationMatrixComp.rebuildRows (*modMatrix);
    sizeModulationRows();
}

void RyxModulationsMatricesComponent::sizeModulationRows()
{
    const auto scale = editor->uiScale > 0.0f ? editor->uiScale : 1.0f;
    const auto width = modulationMatrixCompViewPort.getWidth() - juce::roundToInt (scrollBarSpace * scale);
    modulationMatrixComp.setSize (juce::jmax (0, width),
                                  juce::roundToInt (rowHeight * scale) * modulationMatrixComp.rows.size());
}

void RyxModulationsMatricesComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        setVisible (false);
}

void RyxModulationsMatricesComponent::resized()
{
    ImageBasedComponent::resized();
    sizeModulationRows();
}

void RyxModulationsMatricesComponent::valueTreePropertyChanged (juce::ValueTree& tree,
                                                                const juce::Identifier& property)
{
    // Only a new source or destination changes which rows there are; depth and switches are edited
    // in place by the row itself.
    if (property == MatrixTree::IDs::source || property == MatrixTree::IDs::dest)
        rebuildFor (tree);
    else
        for (auto* holder : {&macroMatrixComp, &modulationMatrixComp})
            for (auto* row : holder->rows)
                row->repaint();
}

void RyxModulationsMatricesComponent::rebuildFor (const juce::ValueTree& tree)
{
    if (belongsTo (tree, *macroMatrix))
        macroMatrixComp.rebuildRows (*macroMatrix);
    else if (belongsTo (tree, *modMatrix))
    {
        modulationMatrixComp.rebuildRows (*modMatrix);
        sizeModulationRows();
    }
}
