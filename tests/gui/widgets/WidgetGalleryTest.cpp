/*
 * Lays out a preset button, label, combo box, flat bar, strip toggle and peak meter on a 320 × 120
 * panel under RyxLookAndFeel, then saves a 2× snapshot for a person to look at. Parameter and
 * meter values are pushed in by calling each widget's timerCallback directly. The only assertion
 * is the snapshot's width.
 */
#include "WidgetFixture.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/PeakMeterComponent.h"
#include "gui/widgets/RyxLookAndFeel.h"
#include "gui/widgets/StripImageToggle.h"
#include "support/ComponentSnapshot.h"

using WidgetGallery = WidgetFixture;

// The kit's pieces side by side under the synthesiser's look, for a person to look at.
TEST_F (WidgetGallery, RendersUnderTheSynthLook)
{
    RyxLookAndFeel look;
    juce::Component panel;
    panel.setLookAndFeel (&look);
    panel.setBounds (0, 0, 320, 120);

    juce::TextButton preset ("Bright Lead");
    // A style property and a toggled state select a particular drawing path in the look.
    preset.getProperties().set ("style", "tabLeft");
    preset.setToggleState (true, juce::dontSendNotification);
    juce::Label label ("cutoffLabel", "CUTOFF 500 HZ");
    auto* box = new juce::ComboBox ("filterType");
    box->addItemList ({"Low Pass", "High Pass", "Band Pass"}, 1);
    ParamComboBox combo ("filterTypeCombo", box, three, &undo);
    ParamSlider bar (processor.unit, juce::Slider::LinearBar, juce::Slider::NoTextBox, &undo);
    processor.unit->setValue (0.6f);
    // Called directly so the bar shows 0.6 without waiting for its timer.
    bar.timerCallback();

    // Two 16 × 16 frames, each holding a coloured 12 × 12 square: dark for off and light blue for
    // on.
    juce::Image strip (juce::Image::ARGB, 16, 32, true);
    strip.clear ({2, 2, 12, 12}, juce::Colour (0xff404a55));
    strip.clear ({2, 18, 12, 12}, juce::Colour (0xff68c6e5));
    auto* toggle = new StripImageToggle();
    toggle->setImage (strip, false);
    ParamButton power ("filterOnButton", toggle, processor.toggle, &undo, false);
    processor.toggle->setValue (1.0f);
    power.timerCallback();

    PeakMeterDSP source;
    source.level.store (0.5f);
    PeakMeterComponent meter (source);
    // Reads the 0.5 level stored just above.
    meter.timerCallback();

    for (auto* c : std::initializer_list<juce::Component*>{&preset, &label, &combo, &bar, &power, &meter})
        panel.addAndMakeVisible (c);
    preset.setBounds (10, 10, 100, 18);
    label.setBounds (120, 10, 120, 18);
    combo.setBounds (10, 40, 100, 18);
    bar.setBounds (120, 40, 120, 10);
    power.setBounds (260, 8, 16, 16);
    meter.setBounds (10, 80, 120, 6);

    auto image = ComponentSnapshot::save (panel, "Widget gallery", juce::Colour (0xff1c232b), 2.0f);
    // A 320-wide panel saved at scale 2 gives 640.
    EXPECT_EQ (image.getWidth(), 640);
    panel.setLookAndFeel (nullptr);
}
