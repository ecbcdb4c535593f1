/*
 * Gives the processor a sound with visible content, then paints sections of the editor into PNG
 * files. Those sections are each section panel with its frame, the large graphical envelope editor
 * and the matrices page. Each save runs settle first and clips its area to the editor, so a region
 * that falls outside is not written. A panel that was hidden is shown only for its picture and
 * then hidden again. The large editor and the matrices tab are closed afterwards, so the editor is
 * left as it was found.
 */
#include "SectionScenes.h"

#include "gui/RyxEditor.h"
#include "gui/panels/RyxAdsrComponent.h"
#include "gui/panels/RyxFiltersComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/panels/RyxLfoComponent.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/modulation/MatrixTree.h"
#include "synth/modulation/RyxGEnv.h"

namespace
{
// Index of the matrices page in the display's top tab bar; the index -1 closes every page.
constexpr int matricesTab = 4;

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** A curve with a rise, a bent fall and a step, an LFO on a stepped shape aimed at the cutoff,
    and a few matrix rows, once per processor. */
void setUpSound (RyxAudioProcessor& processor)
{
    auto& env = *processor.gEnvs[0];
    // Each scale opens a new editor over the same processor: nodes are added only while the first
    // envelope has at most two, so later calls change nothing.
    if (env.getNumNodes() > 2)
        return;
    env.addNode (0, true, 0.2f, 0.95f, 0.5f);
    env.addNode (0, true, 0.55f, 0.35f, -0.6f);
    env.addNode (1, true, 0.75f, 0.6f, 0.0f);
    env.addNode (2, false, 0.875f, 0.6f, 0.0f);

    auto* type = processor.lfoParameters[0].type;
    // convertTo0to1 maps the plain value 2 into the normalised range that setValueNotifyingHost
    // expects.
    type->setValueNotifyingHost (type->convertTo0to1 (2.0f));
    auto& matrix = *processor.synth.modMatrixTree;
    // Returns the wanted destination's name if the matrix has one with that name, otherwise the
    // first destination's, so every connection names an existing target.
    const auto destination = [&] (const juce::String& name) {
        for (auto* d : matrix.destinations)
            if (d->name == name)
                return d->name;
        return matrix.destinations[0]->name;
    };
    matrix.setConnection (0, "LFO 1", destination ("Filter 1 Freq"), 0.5f);
    matrix.setConnection (1, "Mod Env 1", destination ("Osc 1 Morph"), 0.8f);
    matrix.setConnection (2, "Velocity", destination ("Filter 1 Res"), 0.25f);
}
} // namespace

juce::Array<juce::File> SectionScenes::write (RyxEditor& editor, const juce::File& folder, int percent,
                                              const std::function<void()>& settle)
{
    setUpSound (editor.ryxProcessor);
    juce::Array<juce::File> written;
    const auto save = [&] (juce::Rectangle<int> area, const juce::String& name) {
        settle();
        const auto file = folder.getChildFile ("sections-" + name + "-" + juce::String (percent) + ".png");
        // A framed area can reach past the editor's edges; only the part inside it is painted, and
        // an empty overlap writes nothing.
        const auto shown = area.getIntersection (editor.getLocalBounds());
        if (!shown.isEmpty() && writePng (editor.createComponentSnapshot (shown, true, 1.0f), file))
            written.add (file);
    };
    // A section's face is part of the editor's background: show the panel with its frame.
    const auto framed = [&] (juce::Component& panel) {
        // Eight pixels on each side and 28 above and below, scaled with the editor: with uiScale
        // 1.5 that is 12 and 42.
        return panel.getBounds().expanded (juce::roundToInt (8.0f * editor.uiScale),
                                           juce::roundToInt (28.0f * editor.uiScale));
    };

    const std::pair<juce::Component*, const char*> panels[] = {{editor.filtersPanel.get(), "filters"},
                                                               {editor.ampEnvPanel.get(), "amp-env"},
                                                               {editor.modEnvPanels[0], "mod-env"},
                                                               {editor.gEnvPanels[0], "genv"},
                                                               {editor.lfoPanels[0], "lfo"}};
    for (const auto& [panel, name] : panels)
    {
        // A panel pointer that is null leaves its picture out instead of failing.
        if (panel == nullptr)
            continue;
        const bool wasVisible = panel->isVisible();
        panel->setVisible (true);
        save (framed (*panel), name);
        panel->setVisible (wasVisible);
    }

    // Acts as if the show button had been clicked, which opens the large envelope editor.
    editor.buttonClicked (editor.showGenvEditorButton.get());
    save (editor.gEnvBigComponent->getBounds(), "genv-big");
    editor.gEnvBigComponent->setVisible (false);

    // The matrices page opens from its tab, in front of the sections.
    editor.lcd->topTabBar->setCurrentTabIndex (matricesTab, true);
    save (editor.modEditor->getBounds(), "matrices");
    // Closing the page again leaves the sections in front for the tools that run after this one.
    editor.lcd->topTabBar->setCurrentTabIndex (-1, true);
    return written;
}
