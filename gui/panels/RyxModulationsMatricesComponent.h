#pragma once

#include "gui/panels/RyxModMatrixComponent.h"
#include "gui/skin/ImageBasedComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The matrices page: every row of the macro matrix in a box on the left, every row of the
    modulation matrix in a scrolling view on the right, and a close button. A change of either
    document's rows (added, removed, moved, or the whole document restored) rebuilds both columns
    once, on the next turn of the message loop, reusing the row components; each row follows its
    own properties. Message thread; the documents' notifications may also come from the preset
    loader's thread, and only ask for the rebuild. */
class RyxModulationsMatricesComponent : public ImageBasedComponent,
                                        public juce::Button::Listener,
                                        public juce::ValueTree::Listener,
                                        public juce::AsyncUpdater
{
public:
    RyxModulationsMatricesComponent (RyxEditor* editor, MatrixTree* macroMatrix, MatrixTree* modMatrix);
    ~RyxModulationsMatricesComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { triggerAsyncUpdate(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { triggerAsyncUpdate(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { triggerAsyncUpdate(); }
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

    /** Rebuilds the column of the document whose tree this is. */
    void updateMatrix (const juce::ValueTree& tree);

    RyxEditor* const editor;
    RyxModMatrixComponent macroMatrixComp;
    juce::Viewport modulationMatrixCompViewPort;
    RyxModMatrixComponent modulationMatrixComp;
    MatrixTree* const macroMatrix;
    MatrixTree* const modMatrix;
    juce::TextButton closeButton;

private:
    float scale() const;
    void sizeModulationColumn();
    int columnHeight() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxModulationsMatricesComponent)
};
