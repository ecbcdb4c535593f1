#include "gui/panels/RyxModMatrixComponent.h"

#include "synth/modulation/MatrixTree.h"

RyxModMatrixComponent::RyxModMatrixComponent (RyxEditor* e) : editor (e)
{
}

RyxModMatrixComponent::~RyxModMatrixComponent() = default;

void RyxModMatrixComponent::rebuildRows (MatrixTree& matrix)
{
    rows.clear();
    for (int i = 0; i < matrix.tree.getNumChildren(); ++i)
        addAndMakeVisible (rows.add (new MatrixSlotComp (editor, &matrix, i)));
    resized();
}

void RyxModMatrixComponent::resized()
{
    if (rows.isEmpty())
        return;
    const int rowHeight = getHeight() / rows.size();
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, i * rowHeight, getWidth(), rowHeight);
}
