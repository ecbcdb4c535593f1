/*
 * Shows the macro and modulation matrices side by side, each through a RyxModMatrixComponent, with
 * the second inside a viewport. Tree notifications only call triggerAsyncUpdate, so a burst of
 * changes collapses into one handleAsyncUpdate that rebuilds both columns on the message thread.
 * The column boxes are fixed unscaled rectangles multiplied by the editor's scale. The modulation
 * column's height comes from its row count, so the viewport scrolls only past what fits.
 */
#include "gui/panels/RyxModulationsMatricesComponent.h"

#include "gui/RyxEditor.h"
#include "synth/modulation/MatrixTree.h"

#include <cmath>

namespace
{
constexpr float rowPitch = 21.0f, scrollBarSpace = 20.0f, columnWidth = 445.0f;
// Unscaled column rectangles; resized multiplies them by the scale and rounds outward.
const juce::Rectangle<float> macroBox{14.0f, 70.0f, 465.0f, 336.0f}, modBox{514.0f, 70.0f, 465.0f, 336.0f};

int rowsOf (const MatrixTree* matrix)
{
    return matrix != nullptr && matrix->tree.isValid() ? matrix->tree.getNumChildren() : 0;
}
} // namespace

RyxModulationsMatricesComponent::RyxModulationsMatricesComponent (RyxEditor* e, MatrixTree* macro,
                                                                  MatrixTree* mod)
    : ImageBasedComponent (juce::String()), editor (e), macroMatrixComp (e), modulationMatrixComp (e),
      macroMatrix (macro), modMatrix (mod)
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
    // The first fill is queued rather than done here, so it runs after construction has finished.
    triggerAsyncUpdate();
    macroMatrix->tree.addListener (this);
    modMatrix->tree.addListener (this);
}

RyxModulationsMatricesComponent::~RyxModulationsMatricesComponent()
{
    macroMatrix->tree.removeListener (this);
    modMatrix->tree.removeListener (this);
    // Any queued rebuild is dropped, so handleAsyncUpdate never runs on a destroyed panel.
    cancelPendingUpdate();
    closeButton.removeListener (this);
}

float RyxModulationsMatricesComponent::scale() const
{
    return editor != nullptr && editor->uiScale > 0.0f ? editor->uiScale : 1.0f;
}

void RyxModulationsMatricesComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void RyxModulationsMatricesComponent::resized()
{
    ImageBasedComponent::resized();
    const float s = scale();
    // Example: a width of 1000 gives a 100x25 close button in the top right corner.
    const int bw = juce::roundToInt ((float) getWidth() * 0.1f);
    closeButton.setBounds (getWidth() - bw, 0, bw, bw / 4);
    // Example at scale 1.5: the macro box becomes x 21, y 105, and 697.5 by 504, which rounds
    // outward to a width of 698.
    macroMatrixComp.setBounds ((macroBox * s).getSmallestIntegerContainer());
    modulationMatrixCompViewPort.setBounds ((modBox * s).getSmallestIntegerContainer());
    // Full column width here; after a rebuild, sizeModulationColumn narrows it to leave room for
    // the scroll bar.
    modulationMatrixComp.setSize (juce::roundToInt (columnWidth * s), columnHeight());
}

void RyxModulationsMatricesComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        setVisible (false);
}

void RyxModulationsMatricesComponent::handleAsyncUpdate()
{
    updateMatrix (macroMatrix->tree);
    updateMatrix (modMatrix->tree);
}

void RyxModulationsMatricesComponent::updateMatrix (const juce::ValueTree& tree)
{
    // Matched by tree identity, so a tree that belongs to neither document does nothing.
    if (tree == macroMatrix->tree)
        macroMatrixComp.updateRows (macroMatrix);
    else if (tree == modMatrix->tree)
    {
        modulationMatrixComp.updateRows (modMatrix);
        sizeModulationColumn();
    }
}

void RyxModulationsMatricesComponent::sizeModulationColumn()
{
    const float s = scale();
    // Example at scale 1: a 465-wide viewport leaves 445 for the rows.
    const int width = modulationMatrixCompViewPort.getWidth() - juce::roundToInt (scrollBarSpace * s);
    modulationMatrixComp.setSize (juce::jmax (0, width), columnHeight());
}

// Example: 16 rows at scale 1 give 336, exactly the modulation box's height.
int RyxModulationsMatricesComponent::columnHeight() const
{
    // Rounded once for the whole column: sixteen rows fill the viewport exactly at any scale,
    // where a pitch rounded up first (31.5 to 32 at 150 %) would make them scroll.
    return juce::roundToInt (scale() * (float) rowsOf (modMatrix) * rowPitch);
}
