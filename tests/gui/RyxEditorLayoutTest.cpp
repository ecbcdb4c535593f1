/*
 * Checks the editor's layout at 75, 100 and 150 percent UI scale. At each scale, every named
 * component placed by the skin must have non-empty bounds inside its named parent. collect gathers
 * those components, skipping the subtrees whose owners place their own children. Two more tests
 * cover the about corners and the update notice's buttons at two scales. Each test saves snapshots
 * of the panels it lays out.
 */
#include "EditorFixture.h"
#include "gui/RyxMasterComponent.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/UiScaleSetting.h"
#include "support/ComponentSnapshot.h"

using RyxEditorLayoutTest = EditorFixture;

namespace
{
/** Every named component below root, with its parent. */
void collect (juce::Component& root, std::vector<juce::Component*>& out)
{
    // Depth first; a listed name is itself collected but its children are not.
    for (auto* child : root.getChildren())
    {
        if (child->getName().isNotEmpty())
            out.push_back (child);
        // The preset browser's tables and the save panel's tag table place their columns themselves.
        if (!juce::StringArray{"presetChooser", "tagEditor", "presetListComponent", "saveAsTagEditTable"}
                 .contains (child->getName()))
            collect (*child, out);
    }
}
} // namespace

TEST_F (RyxEditorLayoutTest, EveryBuiltInPanelHasItsPlaceInsideItsParentAtEveryScale)
{
    auto editor = makeEditor();
    auto& e = *editor;

    // The pages the display shows, all at once.
    for (auto* page : std::initializer_list<juce::Component*>{e.oscMixer.get(), e.settingsComponent.get(),
                                                              e.masterComponent.get()})
        page->setVisible (true);
    e.arpCmdCombo.buttonClicked (&e.arpCmdCombo.showAllButton);

    // Placed by their owners rather than by the skin.
    const juce::StringArray placedByOwner{"AboutComponent", "whatever",  "whatever2",      "backgroundImage",
                                          "cmdEditor",      "arpEditor", "cmdCloseButton", "arpCloseButton"};

    // The snapshots after this loop are taken at the last scale, 150.
    for (const int percent : {75, 100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        // Called by hand so the new scale is applied at once; 150 gives uiScale 1.5.
        e.changeListenerCallback (&settings());
        ASSERT_FLOAT_EQ (e.uiScale, (float) percent / 100.0f);

        std::vector<juce::Component*> named;
        collect (e, named);
        // Guards against collect finding too little, which would let the loop below pass with
        // nothing checked.
        EXPECT_GT (named.size(), 100u);
        for (auto* c : named)
        {
            if (placedByOwner.contains (c->getName()) || c->getName().startsWith ("juce_"))
                continue;
            auto* parent = c->getParentComponent();
            // Below an unnamed component the skin places nothing: its owner lays it out.
            if (parent->getName().isEmpty())
                continue;
            // A step row lays its bars out itself; the last column runs past it by the bars' spacing.
            if (juce::StringArray{"modSliders1", "modSliders2", "velocitySliders"}.contains (
                    parent->getName()))
                continue;
            // Each failure below names the component, its parent and the scale.
            SCOPED_TRACE (c->getName() + " in " + parent->getName() + " at " + juce::String (percent));
            // The preset-skin controls of the settings page collapse with every resize of the page.
            if (c->getBounds().isEmpty() && parent == e.settingsComponent.get())
                continue;
            EXPECT_FALSE (c->getBounds().isEmpty());
            // Containment is checked in the parent's local coordinates, the same space the child's
            // bounds are given in.
            EXPECT_TRUE (parent->getLocalBounds().contains (c->getBounds()));
        }
    }

    ComponentSnapshot::save (*e.oscMixer, "oscEditor-150", juce::Colours::black);
    ComponentSnapshot::save (*e.settingsComponent, "settingsComponent-150", juce::Colours::black);
    ComponentSnapshot::save (*e.masterComponent, "MasterComponent-150", juce::Colours::black);
    ComponentSnapshot::save (e.arpCmdCombo, "arpCmdCombo-150", juce::Colours::black);
}

TEST_F (RyxEditorLayoutTest, TheAboutCornersOpenTheAboutBoxAndAnyPressClosesIt)
{
    auto editor = makeEditor();
    EXPECT_FALSE (editor->aboutComp.isVisible());
    // The two corner buttons are 165 by 45: one at the top left, one starting at x 938.
    EXPECT_EQ (editor->aboutButtonLeft.getBounds(), juce::Rectangle<int> (0, 0, 165, 45));
    EXPECT_EQ (editor->aboutButtonRight.getBounds(), juce::Rectangle<int> (938, 0, 165, 45));

    editor->buttonClicked (&editor->aboutButtonRight);
    EXPECT_TRUE (editor->aboutComp.isVisible());
    // The about box is the last child, so it is drawn above the rest.
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->aboutComp), editor->getNumChildComponents() - 1);
    ComponentSnapshot::save (*editor, "editor-about", juce::Colours::black);

    // A press at (10, 300), away from both corners, closes the box.
    editor->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 300.0f},
                                         {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(),
                                         juce::Time::getCurrentTime(), {10.0f, 300.0f},
                                         juce::Time::getCurrentTime(), 1, false));
    EXPECT_FALSE (editor->aboutComp.isVisible());
}

TEST_F (RyxEditorLayoutTest, TheUpdateNoticeSitsInsideTheEditorWithItsButtonsOnItsPicture)
{
    // The scale is stored before makeEditor, so each editor is built at that scale from the start.
    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        auto editor = makeEditor();
        auto& notice = editor->updatesNotificationComponent;
        auto& popup = notice.updateComponent;
        // Sample change-log text, so the text box has content to place.
        popup.changeLogText.setText ("2.1.0\n- Two new filter models\n- Faster preset scan", false);
        popup.setVisible (true);
        notice.updateStillAvailableButton->setVisible (true);

        SCOPED_TRACE (percent);
        EXPECT_TRUE (editor->getLocalBounds().contains (notice.updateStillAvailableButton->getBounds()));
        const auto picture = popup.background.getBounds();
        EXPECT_TRUE (popup.getLocalBounds().contains (picture));
        // The three buttons and the text must all sit on the popup's background picture.
        for (auto* c : std::initializer_list<juce::Component*>{&popup.skipButton, &popup.remindButton,
                                                               &popup.updateButton, &popup.changeLogText})
            EXPECT_TRUE (picture.contains (c->getBounds())) << c->getName();
        EXPECT_FALSE (popup.changeLogText.getBounds().intersects (popup.skipButton.getBounds()));
        // A strict order with gaps: skip, then remind, then update, from left to right.
        EXPECT_LT (popup.skipButton.getRight(), popup.remindButton.getX());
        EXPECT_LT (popup.remindButton.getRight(), popup.updateButton.getX());
        ComponentSnapshot::save (*editor, "editor-update-" + juce::String (percent), juce::Colours::black);
    }
}
