#pragma once

#include "gui/panels/RyxModMatrixComponent.h"
#include "gui/skin/ImageBasedComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The modulation matrices page: the macro matrix's rows above, the modulation matrix's rows in a
    scrolling view below, and a close button. Rows are built after construction, then again when a
    row's source or destination changes (a depth or switch edit keeps the rows, so the control
    under the mouse survives its own drag). Message thread. */
class RyxModulationsMatricesComponent : public ImageBasedComponent,
                                        public juce::Button::Listener,
                                        public juce::ValueTree::Listener,
                                        public juce::AsyncUpdater
{
public:
    explicit RyxModulationsMatricesComponent (RyxEditor* editor);
    ~RyxModulationsMatricesComponent() override;

    void handleAsyncUpdate() override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override { rebuildFor (parent); }
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override
    {
        rebuildFor (parent);
    }
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override { rebuildFor (parent); }
    void valueTreeRedirected (juce::ValueTree& tree) override { rebuildFor (tree); }

    RyxEditor* const editor;
    RyxModMatrixComponent macroMatrixComp;
    juce::Viewport modulationMatrixCompViewPort;
    RyxModMatrixComponent modulationMatrixComp;
    MatrixTree* const macroMatrix;
    MatrixTree* const modMatrix;
    juce::TextButton closeButton;

private:
    /** Rebuilds the rows of whichever document tree belongs to. */
    void rebuildFor (const juce::ValueTree& tree);
    void sizeModulationRows();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxModulationsMatricesComponent)
};
