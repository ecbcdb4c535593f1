/*
 * Checks the structure and layout of the editor's main page. It checks that named components sit
 * under their expected parents, that each selector family has its own radio group, and that a
 * fresh editor shows the first page of every family. It also checks that the default skin gives
 * every reachable named component a layout entry and bounds inside its parent at 75, 100 and 150
 * percent, and it saves snapshots. collectReachable builds the list of components the skin can
 * name, hasEntry looks names up among the layout XML's direct entries, and samePageFamily lets
 * stacked pages overlap in the overlap check.
 */
#include "EditorFixture.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/UiScaleSetting.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "gui/panels/RyxAdsrComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/RyxLfoComponent.h"
#include "gui/widgets/StripImageToggle.h"
#include "support/ComponentSnapshot.h"

using RyxEditorPagesTest = EditorFixture;

namespace
{
/** Every named component the skin can reach: named, under named parents up to the editor. */
/** The preset browser's tables and the save panel's tag table place their columns themselves. */
bool laysOutItsInside (const juce::Component& c)
{
    // The match is on the exact component name; collectReachable still lists these components but
    // does not walk their children.
    return juce::StringArray{"presetChooser", "tagEditor", "presetListComponent", "saveAsTagEditTable"}
        .contains (c.getName());
}

// Walks depth-first and adds a child before its descendants. An unnamed child is skipped together
// with its whole subtree, and viewports are listed but never walked into.
void collectReachable (juce::Component& root, std::vector<juce::Component*>& out)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName().isEmpty())
            continue;
        out.push_back (child);
        if (dynamic_cast<juce::Viewport*> (child) == nullptr && !laysOutItsInside (*child))
            collectReachable (*child, out);
    }
}

// Only the layout's direct child entries are searched, and the first one with a matching "name"
// attribute returns true.
bool hasEntry (const juce::XmlElement& layout, const juce::String& name)
{
    for (auto* entry : layout.getChildIterator())
        if (entry->getStringAttribute ("name") == name)
            return true;
    return false;
}

/** The families whose pages lie on one another, one shown at a time. */
bool samePageFamily (const juce::Component& a, const juce::Component& b)
{
    // Two components with the same name under the same parent count as pages of one family.
    return a.getName() == b.getName() && a.getParentComponent() == b.getParentComponent();
}
} // namespace

TEST_F (RyxEditorPagesTest, EveryComponentOfTheMainPageSitsUnderItsParent)
{
    auto editor = makeEditor();

    // clang-format off
    const std::pair<const char*, const char*> tree[] = {
        { "PresetBarComponent", "RyxEditor" },     { "TablesBrowser", "RyxEditor" },
        { "oscButton1", "RyxEditor" },             { "oscButton3", "RyxEditor" },
        { "samplerOscButton1", "RyxEditor" },      { "samplerOscButton3", "RyxEditor" },
        { "wavetableMenuButton", "RyxEditor" },    { "samplerMenuButton", "RyxEditor" },
        { "RyxWavetableOscComponent", "RyxEditor" }, { "RyxSamplerOscComponent", "RyxEditor" },
        { "RyxFiltersComponent", "RyxEditor" },    { "RyxLfoComponent", "RyxEditor" },
        { "lfoButton1", "RyxEditor" },             { "lfoButton3", "RyxEditor" },
        { "MasterComponent", "RyxEditor" },        { "eqKnob1", "MasterComponent" },
        { "eqKnob4", "MasterComponent" },          { "masterBypassEQButton", "MasterComponent" },
        { "AmpEnv", "RyxEditor" },                 { "FiltEnv", "RyxEditor" },  { "ModEnv", "RyxEditor" },
        { "ModEnvButton1", "RyxEditor" },          { "ModEnvButton4", "RyxEditor" },
        { "GEnv", "RyxEditor" },                   { "GEnvButton1", "RyxEditor" }, { "GEnvButton3", "RyxEditor" },
        { "showGenvEditorButton", "RyxEditor" },   { "gEnvBigComponent", "RyxEditor" },
        { "modEditor", "RyxEditor" },              { "macroMatrixComp", "modEditor" },
        { "modulationMatrixCompViewPort", "modEditor" }, { "ModMatricesCloseButton", "modEditor" },
        { "eqEditor", "RyxEditor" },               { "settingsComponent", "RyxEditor" },
        { "arpCmdCombo", "RyxEditor" },            { "arpEditor", "arpCmdCombo" }, { "cmdEditor", "arpCmdCombo" },
        { "keyboard", "RyxEditor" },               { "RyxCmdFrontPanelComponent", "RyxEditor" },
        { "cmdFrontPanelEditButton", "RyxCmdFrontPanelComponent" }, { "cmdChordNameLabel", "RyxEditor" },
        { "oscEditor", "RyxEditor" },              { "lcd", "RyxEditor" },
        { "topTabbedButtonBar", "lcd" },           { "insertsFxsTabbedComponent", "lcd" },
        { "fxsTabButtonBar", "insertsFxsTabbedComponent" }, { "sendsFxs", "lcd" },
        { "send1LcdButton", "lcd" },               { "send2LcdButton", "lcd" },
        { "send1OffOnLcdButton", "lcd" },          { "send2OffOnLcdButton", "lcd" },
        { "samplerDragWindow", "RyxEditor" },      { "copySamplesPopup", "RyxEditor" },
        { "TablesBrowserOscButton2", "TablesBrowser" }, { "TablesBrowserSamplerOscButton3", "TablesBrowser" },
    };
    // clang-format on
    for (const auto& [name, parent] : tree)
    {
        // find searches the editor's tree by name; the ASSERT stops this iteration before a null
        // parent is dereferenced.
        auto* c = find (*editor, name);
        ASSERT_NE (c, nullptr) << name;
        EXPECT_EQ (c->getParentComponent()->getName(), parent) << name;
    }
    // Child order is drawing order in JUCE, so the drop window must sit exactly three places below
    // the update notice.
    EXPECT_EQ (editor->getIndexOfChildComponent (find (*editor, "samplerDragWindow")) + 3,
               editor->getIndexOfChildComponent (&editor->updatesNotificationComponent))
        << "the drop window and the two pop-ups lie above every panel";

    // clang-format off
    const std::pair<juce::OwnedArray<StripImageToggle>*, int> groups[] = {
        { &editor->oscButtons, 1 }, { &editor->samplerOscButtons, 2 }, { &editor->modEnvButtons, 3 },
        { &editor->gEnvButtons, 4 }, { &editor->lfoButtons, 5 },
    };
    // clang-format on
    for (const auto& [family, group] : groups)
        for (auto* button : *family)
            EXPECT_EQ (button->getRadioGroupId(), group) << button->getName();

    EXPECT_EQ (editor->modEnvButtons.size(), 4);
    // The on-screen keyboard spans notes 36 to 84.
    EXPECT_EQ (editor->keyboard->getRangeStart(), 36);
    EXPECT_EQ (editor->keyboard->getRangeEnd(), 84);
    EXPECT_EQ (editor->arpCmdCombo.getNumChildComponents() > 0, true);
    EXPECT_FALSE (editor->arpSlot->isVisible());
    EXPECT_FALSE (editor->cmdSlot->isVisible());
}

TEST_F (RyxEditorPagesTest, AFreshEditorShowsTheFirstPageOfEachFamily)
{
    auto editor = makeEditor();
    // The first-page selections are applied after construction, so the test waits until the first
    // mod-env button is on.
    runMessageLoopUntil ([&] { return editor->modEnvButtons[0]->getToggleState(); });

    // Returns the indices of the visible pages; {0} means only the first page is shown.
    const auto shown = [] (auto& pages) {
        juce::Array<int> visible;
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i]->isVisible())
                visible.add (i);
        return visible;
    };
    EXPECT_EQ (shown (editor->wavetableOscPanels), juce::Array<int>{0});
    EXPECT_EQ (shown (editor->samplerOscPanels), juce::Array<int>{0});
    EXPECT_EQ (shown (editor->lfoPanels), juce::Array<int>{0});
    EXPECT_EQ (shown (editor->modEnvPanels), juce::Array<int>{0});
    EXPECT_EQ (shown (editor->gEnvPanels), juce::Array<int>{0});
    for (auto* family : {&editor->oscButtons, &editor->samplerOscButtons, &editor->lfoButtons,
                         &editor->modEnvButtons, &editor->gEnvButtons})
        EXPECT_TRUE ((*family)[0]->getToggleState());
    // The amp and filter envelopes are single panels and are shown as well.
    EXPECT_TRUE (editor->ampEnvPanel->isVisible());
    EXPECT_TRUE (editor->filterEnvPanel->isVisible());
}

TEST_F (RyxEditorPagesTest, TheDefaultSkinPlacesEveryComponentInsideItsParentAtEveryScale)
{
    auto editor = makeEditor();
    auto& e = *editor;
    const auto layoutFile = EditorSkin::getLayoutFile ("Default");
    // ParsedLayoutCache::get returns null when a layout cannot be read, and the ASSERTs stop the
    // test before that is dereferenced.
    const auto layout = ParsedLayoutCache::get (layoutFile);
    // The oscillator mixer has its own layout file beside the main one, used only for the mixer's
    // children below.
    const auto mixerLayout = ParsedLayoutCache::get (layoutFile.getSiblingFile ("OscMixer/layout.xml"));
    ASSERT_NE (layout, nullptr);
    ASSERT_NE (mixerLayout, nullptr);
    // Both device pages shown, as the stack's show-all button shows them.
    e.arpCmdCombo.buttonClicked (&e.arpCmdCombo.showAllButton);

    for (const int percent : {75, 100, 150})
    {
        // The scale is written to the settings and changeListenerCallback is called directly, as a
        // settings broadcast would call it; uiScale changes only after the message loop runs.
        settings().setValue (UiScaleSetting::key, percent);
        e.changeListenerCallback (&settings());
        runMessageLoopUntil ([&] { return e.uiScale == (float) percent / 100.0f; });
        ASSERT_FLOAT_EQ (e.uiScale, (float) percent / 100.0f);

        std::vector<juce::Component*> named;
        collectReachable (e, named);
        // More than 150 named components are expected, which guards against a walk that stops
        // early and passes by checking too little.
        EXPECT_GT (named.size(), 150u);
        for (auto* c : named)
        {
            auto* parent = c->getParentComponent();
            // Tabs are placed by their bars, the about box and the update notice by their owners,
            // the device frames by their stack, the browser's folder combos and "(empty)" labels by
            // the browser.
            if (c->getName() == "oscDirComboBox" || c->getName() == "isEmptyLabel" ||
                dynamic_cast<juce::TabbedButtonBar*> (parent) != nullptr || c == &e.aboutComp ||
                parent == &e.aboutComp || parent == &e.updatesNotificationComponent ||
                c == &e.updatesNotificationComponent || parent == &e.arpCmdCombo ||
                c->getName().startsWith ("juce_"))
                continue;
            SCOPED_TRACE (c->getName() + " in " + parent->getName() + " at " + juce::String (percent));
            // A component needs an entry in the main layout, or, when its parent is the oscillator
            // mixer, in the mixer layout.
            EXPECT_TRUE (hasEntry (*layout, c->getName()) ||
                         (parent == static_cast<juce::Component*> (e.oscMixer.get()) &&
                          hasEntry (*mixerLayout, c->getName())));
            if (c->getBounds().isEmpty() && parent == e.settingsComponent.get())
                continue; // the preset-skin controls collapse with the settings page
            EXPECT_FALSE (c->getBounds().isEmpty());
            // getBounds is relative to the parent, so it is compared with the parent's local
            // bounds.
            EXPECT_TRUE (parent->getLocalBounds().contains (c->getBounds()));
        }

        // Sections shown together never overlap; pages of one family share their place, and the
        // overlays lie over the page by design.
        const juce::StringArray overlays{
            "TablesBrowser", "gEnvBigComponent", "modEditor",         "eqEditor",         "settingsComponent",
            "arpCmdCombo",   "oscEditor",        "samplerDragWindow", "copySamplesPopup", "AboutComponent"};
        // Only the editor's direct children that are named, visible and not overlays take part;
        // the update notice is left out too.
        juce::Array<juce::Component*> shown;
        for (auto* c : e.getChildren())
            if (c->getName().isNotEmpty() && c->isVisible() && c != &e.updatesNotificationComponent &&
                !overlays.contains (c->getName()))
                shown.add (c);
        // Each pair is checked once (j > i), and pairs of the same page family are skipped.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (!samePageFamily (*shown[i], *shown[j]))
                {
                    EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                        << shown[i]->getName() << " and " << shown[j]->getName();
                }
    }
}

TEST_F (RyxEditorPagesTest, FullPageSnapshots)
{
    auto editor = makeEditor();
    // Waits for the first-page selections so both snapshots show the same pages.
    runMessageLoopUntil ([&] { return editor->modEnvButtons[0]->getToggleState(); });
    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        editor->changeListenerCallback (&settings());
        runMessageLoopUntil ([&] { return editor->uiScale == (float) percent / 100.0f; });
        ComponentSnapshot::save (*editor, "main-page-" + juce::String (percent), juce::Colours::black);
    }
}
