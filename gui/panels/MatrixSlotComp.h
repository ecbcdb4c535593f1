#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MatrixTree;
class RyxEditor;

/** One row of a modulation matrix: its source, destination and depth. Message thread. */
class MatrixSlotComp : public juce::Component
{
public:
    MatrixSlotComp (RyxEditor* editor, MatrixTree* matrix, int row);
    ~MatrixSlotComp() override;

    void paint (juce::Graphics& g) override;

    RyxEditor* const editor;
    MatrixTree* const matrix;
    const int row;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixSlotComp)
};
