#pragma once

#include "gui/panels/MatrixSlotComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The rows of one modulation matrix, stacked from the top with equal heights. Message thread. */
class RyxModMatrixComponent : public juce::Component
{
public:
    explicit RyxModMatrixComponent (RyxEditor* editor);
    ~RyxModMatrixComponent() override;

    /** One row per connection of the matrix, replacing the rows there were. */
    void rebuildRows (MatrixTree& matrix);

    void resized() override;

    RyxEditor* const editor;
    juce::OwnedArray<MatrixSlotComp> rows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxModMatrixComponent)
};
