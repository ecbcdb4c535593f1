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

namespace
{
/** The value label inside a number slider. */
juce::Label* valueLabelOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

/** Sets the attributes of the root's first child of that "name". */
void setEntry (juce::XmlElement& root, const juce::String& name,
               std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    auto* entry = root.getChildByAttribute ("name", name);
    ASSERT_NE (entry, nullptr) << name;
    for (const auto& [key, value] : attributes)
        entry->setAttribute (key, value);
}
} // namespace

TEST_F (ArpSkinTest, TheNumbersTakeTheSkinsColoursAndArpFontAtTheUiScale)
{
    // A skin whose knob text, menu highlight and arpeggiator font differ from the Default's and
    // from the look's own start (the outline typeface at 14).
    const auto skins = SkinPaths::skinsFolder();
    ASSERT_TRUE (skins.getChildFile ("Default").copyDirectoryTo (skins.getChildFile ("Numbers")));
    const auto layoutFile = skins.getChildFile ("Numbers/layout.xml");
    auto layout = juce::parseXML (layoutFile);
    ASSERT_NE (layout, nullptr);
    setEntry (*layout, "knobsTextColour", {{"colour", "ff36c46a"}});
    setEntry (*layout, "menuHighlightColour", {{"colour", "ffc4366a"}});
    setEntry (*layout, "arpFont", {{"source", "Fonts/pf_tempesta_five.ttf"}, {"height", "16"}});
    setEntry (*layout, "arpFont@2", {{"source", "Fonts/pf_tempesta_five.ttf"}, {"height", "12"}});
    ASSERT_TRUE (layout->writeTo (layoutFile));

    auto editor = makeEditor();
    auto& e = *editor;
    e.arpCmdCombo.buttonClicked (&e.arpCmdCombo.showAllButton);
    auto& page = *e.arpEditorPage;
    auto& look = page.arpLookAndFeel;
    settings().setValue ("theme", "Numbers");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return e.skin.skinName == "Numbers"; }));

    // clang-format off
    const struct { int percent; float height, scale; } cases[] = {
        { 100, 16.0f, 1.0f },  // the plain entry
        { 150, 12.0f, 1.5f },  // the "@2" entry, kept at its own height: the scale goes beside it
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        settings().setValue (UiScaleSetting::key, c.percent);
        e.changeListenerCallback (&settings());
        runMessageLoopFor (20);

        EXPECT_EQ (look.font.getTypefaceName(), "PF Tempesta Five");
        EXPECT_FLOAT_EQ (look.font.getHeight(), c.height);
        EXPECT_FLOAT_EQ (look.scale, c.scale);
        EXPECT_EQ (look.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff36c46a));
        EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId),
                   juce::Colour (0xffc4366a));

        // Painting the page draws each number in the skin's font, scaled.
        for (ParamSlider* slider :
             {page.sequenceLength.get(), (ParamSlider*) page.bpmSlider.get(), page.beatValueSelector.get()})
            slider->timerCallback();
        runMessageLoopFor (150);
        ComponentSnapshot::save (page, "arp-skin-numbers-" + juce::String (c.percent), juce::Colours::black);
        for (juce::Slider* slider :
             {(juce::Slider*) page.sequenceLength.get(), (juce::Slider*) page.bpmSlider.get(),
              (juce::Slider*) page.beatValueSelector.get()})
        {
            SCOPED_TRACE (slider->getName());
            auto* label = valueLabelOf (*slider);
            ASSERT_NE (label, nullptr);
            EXPECT_EQ (label->getFont().getTypefaceName(), "PF Tempesta Five");
            EXPECT_FLOAT_EQ (label->getFont().getHeight(), c.height * c.scale);
        }

        // Typing a tempo shows the text in the skin's knob text colour.
        auto* tempo = valueLabelOf (*page.bpmSlider);
        tempo->showEditor();
        ASSERT_NE (tempo->getCurrentTextEditor(), nullptr);
        EXPECT_EQ (tempo->getCurrentTextEditor()->findColour (juce::TextEditor::textColourId),
                   juce::Colour (0xff36c46a));
        tempo->hideEditor (true);
    }
}

TEST_F (ArpSkinTest, TheOrderBoxIsDrawnInTheFontOfTheNumbersBesideIt)
{
    // The order box takes the skin's combo-box font through the editor's look, the numbers the
    // skin's arpeggiator font through the page's own: with the factory skin they are one font at
    // every size, so "Low-High" reads like "16", "1/16" and "120.00" beside it.
    auto editor = makeEditor();
    auto& e = *editor;
    e.arpCmdCombo.buttonClicked (&e.arpCmdCombo.showAllButton);
    auto& page = *e.arpEditorPage;
    auto& box = *page.noteOrder->getComboBox();
    for (const int percent : {100, 125, 150})
    {
        SCOPED_TRACE (percent);
        settings().setValue (UiScaleSetting::key, percent);
        e.changeListenerCallback (&settings());
        runMessageLoopFor (20);

        const auto order = box.getLookAndFeel().getComboBoxFont (box);
        for (ParamSlider* number :
             {page.sequenceLength.get(), (ParamSlider*) page.bpmSlider.get(), page.beatValueSelector.get()})
        {
            const auto font = page.arpLookAndFeel.getNumberFont (*number);
            EXPECT_EQ (order.getTypefaceName(), font.getTypefaceName()) << number->getName();
            EXPECT_EQ (order.getTypefaceStyle(), font.getTypefaceStyle()) << number->getName();
            EXPECT_FLOAT_EQ (order.getHeight(), font.getHeight()) << number->getName();
        }
        ComponentSnapshot::save (page, "arp-order-" + juce::String (percent), juce::Colours::black);
    }
}
