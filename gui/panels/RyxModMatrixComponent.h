#pragma once

#include "gui/panels/MatrixSlotComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The rows of one matrix document, one per "connection", stacked from the top. A rebuild keeps the
    row components there are, hands them their rows again, and makes or deletes only the
    difference. Message thread. */
class RyxModMatrixComponent : public juce::Component
{
public:
    explicit RyxModMatrixComponent (RyxEditor* editor);
    ~RyxModMatrixComponent() override;

    /** One row component per row of the document; new ones are named "matrixSlot" + position
        (from 1) and skinned from the editor's layout, read once per rebuild that makes rows. */
    void updateRows (MatrixTree* matrix);
    /** Equal rows with a 1-pixel gap below each. */
    void resized() override;

    RyxEditor* const editor;
    juce::OwnedArray<MatrixSlotComp> rows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxModMatrixComponent)
};
