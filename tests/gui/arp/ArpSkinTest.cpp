#include "arp/ArpSequencer.h"
#include "gui/EditorFixture.h"
#include "gui/RyxSlotComponent.h"
#include "gui/UiScaleSetting.h"
#include "gui/arp/ArpEditor.h"
#include "support/ComponentSnapshot.h"

using ArpSkinTest = EditorFixture;

TEST_F (ArpSkinTest, EveryChildOfThePageHasItsPlaceInsideThePageAtEveryScale)
{
    auto editor = makeEditor();
    auto& e = *editor;
    e.arpCmdCombo.buttonClicked (&e.arpCmdCombo.showAllButton);
    auto& page = *e.arpEditorPage;
    addArpNoteEntry (processor->arp->noteStore, 0, 0, 0, 2);
    addArpNoteEntry (processor->arp->noteStore, 5, 3, 0, 1);
    addArpNoteEntry (processor->arp->noteStore, 14, 5, 0, 4);
    runMessageLoopFor (50);

    for (const int percent : {75, 100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        e.changeListenerCallback (&settings());
        runMessageLoopFor (20);
        SCOPED_TRACE (percent);
        EXPECT_EQ (page.getBounds(), e.arpSlot->getLocalBounds());
        EXPECT_TRUE (page.backgroundImage.isValid());
        EXPECT_TRUE (page.modBackgroundImage.isValid());
        int placed = 0;
        for (auto* c : page.getChildren())
        {
            if (c->getName().isEmpty())
                continue;
            SCOPED_TRACE (c->getName());
            EXPECT_FALSE (c->getBounds().isEmpty());
            EXPECT_TRUE (page.getLocalBounds().contains (c->getBounds()));
            if (auto* button = dynamic_cast<StripImageButton*> (c))
            {
                EXPECT_TRUE (button->stripImage.isValid());
            }
            ++placed;
        }
        EXPECT_EQ (placed, 47);
        // One bar of the grid fills the grid's view.
        EXPECT_EQ (page.noteMatrix->getViewWidth(), juce::roundToInt (16 * 42 * (float) percent / 100.0f));
        if (percent == 100)
        {
            runMessageLoopFor (150);
            for (ParamSlider* slider :
                 {page.sequenceLength.get(), (ParamSlider*) page.bpmSlider.get(),
                  page.beatValueSelector.get(), page.gateLength.get(), page.swingValue.get()})
                slider->timerCallback();
            ComponentSnapshot::save (page, "arp-octave-100", juce::Colours::black);
        }
    }

    // A click flashes its button down for 100 ms; off screen the parameter widgets do not poll: show their values once.
    for (ParamSlider* slider : {page.sequenceLength.get(), (ParamSlider*) page.bpmSlider.get(),
                                page.beatValueSelector.get(), page.gateLength.get(), page.swingValue.get()})
        slider->timerCallback();
    runMessageLoopFor (150);
    ComponentSnapshot::save (page, "arp-octave-150", juce::Colours::black);
    page.arpVelocityModButton->triggerClick();
    runMessageLoopFor (150);
    ComponentSnapshot::save (page, "arp-velocity-150", juce::Colours::black);
}
