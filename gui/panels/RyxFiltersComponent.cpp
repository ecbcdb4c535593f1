/*
 * Builds the filter section from the processor's synth parameters. Each of the two filters gets a
 * type menu with its arrows and six knobs. After them come the master cutoff and resonance knobs
 * and the series and parallel buttons, which a ParamTab binds to one routing parameter. Every
 * control records its edits in the processor's undo manager. resized gives fallback bounds only to
 * the two type menus, their arrows and the parallel button.
 */
#include "gui/panels/RyxFiltersComponent.h"

#include "gui/RyxEditor.h"
#include "gui/panels/SectionPanelParts.h"
#include "plugin/RyxAudioProcessor.h"

namespace
{
constexpr int margin = 4, rowGap = 5, rowHeight = 20;
constexpr float menuShare = 0.7f;
constexpr double continuous = 0.0, fine = 0.01;
} // namespace

// editor must not be null, because the processor is read from it in the initialiser.
RyxFiltersComponent::RyxFiltersComponent (RyxEditor* editor)
    : processor (editor->ryxProcessor), undoManager (&processor.undoManager)
{
    seriesButton.setName ("seriesFilterButton");
    parallelButton.setName ("parallelFilterButton");
    setName ("RyxFiltersComponent");

    auto& parameters = processor.synthParameters;
    for (size_t n = 0; n < 2; ++n)
    {
        const auto k = juce::String ((int) n + 1);
        const auto& filter = parameters.filters[n];

        auto* box = new juce::ComboBox();
        fillTypeMenu (*box, processor.filterTypeNames);
        filterTypeBoxes[n] =
            std::make_unique<ParamComboBox> ("filterTypeComboBox" + k, box, filter.type, undoManager);
        addAndMakeVisible (*filterTypeBoxes[n]);
        filterTypeArrows[n] = std::make_unique<NavigationArrowsComp> (box);
        // Index 0 puts the arrows behind the menu they share their bounds with.
        addAndMakeVisible (*filterTypeArrows[n], 0);
        filterTypeArrows[n]->setName ("filterTypeComboBoxArrows" + k);

        cutoffKnobs[n] = createKnob (filter.freq, "cutoffKnob" + k, continuous);
        resKnobs[n] = createKnob (filter.res, "resKnob" + k, fine);
        driveKnobs[n] = createKnob (filter.drive, "driveKnob" + k, fine);
        envKnobs[n] = createKnob (filter.env, "envKnob" + k, fine);
        velocityKnobs[n] = createKnob (filter.velocity, "filterVelocitySensitivityKnob" + k, fine);
        keyTrackKnobs[n] = createKnob (filter.keyTrack, "filterKeyTrackKnob" + k, fine);
    }
    masterCutoffKnob = createKnob (parameters.filterMasterFreq, "masterFilterCutoffKnob", continuous);
    masterResKnob = createKnob (parameters.filterMasterRes, "masterFilterResKnob", fine);

    addAndMakeVisible (seriesButton);
    addAndMakeVisible (parallelButton);
    routingTabs = std::make_unique<ParamTab> (juce::Array<juce::Button*>{&seriesButton, &parallelButton},
                                              parameters.filtersParallel, routingRadioGroup, undoManager);
}

RyxFiltersComponent::~RyxFiltersComponent()
{
    // The tab goes before the two buttons it was built over.
    routingTabs.reset();
}

void RyxFiltersComponent::fillTypeMenu (juce::ComboBox& box, const juce::StringArray& names)
{
    // With no names the menu stays empty, and even root item 1 is left out.
    if (names.isEmpty())
        return;
    auto* root = box.getRootMenu();
    root->addItem (1, names[0]);

    const struct
    {
        const char* title;
        int first, last;
    } groups[] = {{"ANALOG", 1, lastAnalogType},
                  {"VOWEL", lastAnalogType + 1, lastVowelType},
                  {"OTHER", lastVowelType + 1, names.size() - 1}};
    // Example with 15 names: item 1 sits at the root, ANALOG holds types 1 to 13 and VOWEL only
    // type 14. OTHER would span 21 to 14, stays empty and is not added.
    for (const auto& group : groups)
    {
        juce::PopupMenu menu;
        for (int type = group.first; type <= juce::jmin (group.last, names.size() - 1); ++type)
            menu.addItem (type + 1, names[type]);
        if (menu.getNumItems() > 0)
            root->addSubMenu (group.title, menu);
    }
}

std::unique_ptr<ParamSlider> RyxFiltersComponent::createKnob (PluginParameter* parameter,
                                                              const juce::String& name, double interval)
{
    // Unlike the envelope knobs, these get this panel as the parent of their value bubbles.
    auto knob = SectionPanelParts::makeKnob (parameter, name, undoManager, this, interval);
    addAndMakeVisible (*knob);
    return knob;
}

void RyxFiltersComponent::resized()
{
    const int w = juce::jmax (0, getWidth() - 2 * margin), h = juce::jmax (0, getHeight() - 2 * margin);
    const int menuWidth = juce::jmin (w, juce::roundToInt (menuShare * (float) w));
    // Example with a 200 by 60 panel: w = 192, h = 52, the menus are 134 wide and share = 21. The
    // rows then start at y = 9 and 35, each 20 high, and the parallel button sits at (143, 9), 48
    // by 20.
    const int share = (h - 10) / 2;

    // Each step is clamped by what is left of h, and the jmax calls below keep the heights from
    // going negative on a very short panel.
    const int gap1 = juce::jmin (h, rowGap), y1 = margin + gap1, rest = h - gap1;
    const int row1 = juce::jmin (rest, share), h1 = juce::jmin (row1, rowHeight);
    const int rest2 = rest - row1, gap2 = juce::jmin (rest2, rowGap), y2 = y1 + row1 + gap2;
    const int row2 = juce::jmin (rest2 - gap2, share), h2 = juce::jmin (row2, rowHeight);
    const juce::Rectangle<int> rows[] = {{margin, y1, menuWidth, juce::jmax (0, h1)},
                                         {margin, y2, menuWidth, juce::jmax (0, h2)}};
    for (size_t n = 0; n < 2; ++n)
    {
        filterTypeArrows[n]->setBounds (rows[n]);
        filterTypeBoxes[n]->setBounds (rows[n]);
    }
    parallelButton.setBounds (menuWidth + 9, 9, juce::jmax (0, w - menuWidth - 10),
                              h <= 10 ? 0 : juce::jmin (h - 10, rowHeight));
}
