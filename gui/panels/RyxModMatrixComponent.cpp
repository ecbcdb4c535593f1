/*
 * Keeps one MatrixSlotComp per row of a matrix document, stacked down this component. updateRows
 * removes surplus components from the end, hands the remaining ones the rows at their positions,
 * makes components for new rows, and then lays everything out through resized.
 */
#include "gui/panels/RyxModMatrixComponent.h"

#include "gui/RyxEditor.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinLayoutLoader.h"
#include "synth/modulation/MatrixTree.h"

RyxModMatrixComponent::RyxModMatrixComponent (RyxEditor* e) : editor (e)
{
}

RyxModMatrixComponent::~RyxModMatrixComponent()
{
    for (int i = rows.size(); --i >= 0;)
        rows.remove (i);
}

void RyxModMatrixComponent::updateRows (MatrixTree* matrix)
{
    // A null or invalid document counts as zero rows, which removes every row component.
    const int n = matrix != nullptr && matrix->tree.isValid() ? matrix->tree.getNumChildren() : 0;
    while (rows.size() > n)
        rows.remove (rows.size() - 1);

    std::shared_ptr<const juce::XmlElement> layout;
    juce::File layoutFile;
    for (int i = 0; i < n; ++i)
    {
        const auto row = matrix->tree.getChild (i);
        if (auto* existing = rows[i])
        {
            existing->setTree (row);
            continue;
        }
        auto* made = rows.add (new MatrixSlotComp (editor, row, matrix));
        made->setName ("matrixSlot" + juce::String (i + 1));
        if (editor != nullptr)
        {
            if (layout == nullptr)
            {
                layoutFile = editor->skin.layoutFile; // the skin shown, parsed once for every row
                layout = ParsedLayoutCache::get (layoutFile);
            }
            if (layout != nullptr)
                SkinLayoutLoader::applyLayout (made, *layout, layoutFile.getParentDirectory(),
                                               editor->highDensityDisplay,
                                               editor->uiScale > 0.0f ? editor->uiScale : 1.0f);
        }
        addAndMakeVisible (made);
    }
    resized();
}

void RyxModMatrixComponent::resized()
{
    const int n = rows.size();
    if (n == 0)
        return;
    // Example: height 100 with 4 rows gives rowHeight (100 - 4) / 4 = 24 and rows at y 0, 25, 50
    // and 75. left keeps any row or gap from running past the bottom.
    const int rowHeight = juce::jmax (0, (getHeight() - n) / n);
    int y = 0, left = getHeight();
    for (auto* row : rows)
    {
        const int h = juce::jmin (rowHeight, left);
        row->setBounds (0, y, getWidth(), juce::jmax (0, h));
        y += h;
        left -= h;
        const int gap = juce::jmin (1, left);
        y += gap;
        left -= gap;
    }
}
