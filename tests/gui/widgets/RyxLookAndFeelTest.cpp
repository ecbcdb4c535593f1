/*
 * Tests RyxLookAndFeel by calling its layout and font methods directly and by sampling pixels of
 * images it draws into. Tables of cases cover colour defaults, font slots, the rules that pick a
 * label's font from its name, properties or ancestors, and the placement of slider popups. Drawing
 * tests render threshold sliders, strip-image wheels, tab shapes, file browser rows and flat bars,
 * then check chosen pixels for alpha or exact colour. Several images are also saved through
 * ComponentSnapshot so they can be inspected. Each test creates its own look instance, and any
 * component that uses it is detached again before the test ends.
 */
#include "gui/widgets/RyxLookAndFeel.h"
#include "gui/widgets/NumberSliderLookAndFeel.h"
#include "gui/widgets/RyxLookColourDefaults.h"
#include "gui/widgets/StripImageSlider.h"
#include "support/ComponentSnapshot.h"

#include <gtest/gtest.h>

TEST (RyxLookAndFeel, ColourDefaultsAndFontSlots)
{
    RyxLookAndFeel look;
    // clang-format off
    struct ColourCase { int id; juce::uint32 argb; };
    // Expected ARGB value for each colour ID. IDs written as raw numbers are checked in the same
    // way as the named ones.
    const ColourCase colours[] = {
        {juce::Label::textColourId, 0xFFDDDDDD},          {juce::TextButton::textColourOffId, 0xFF969696},
        {juce::PopupMenu::backgroundColourId, 0xFF171717}, {juce::BubbleComponent::backgroundColourId, 0xAA000000},
        {PeakMeterComponent::meterColourId, 0xFFF5F5F5},   {PeakMeterComponent::backgroundColourId, 0x00000000},
        {0x08882236, 0xFFC4C4C4}, {0x08882237, 0xFF202C39}, {0x08882238, 0xFFDEDEDE}, {0x10365826, 0xFF68C6E5},
        {juce::TextEditor::highlightColourId, 0xFF407382},  {juce::ScrollBar::backgroundColourId, 0x4CFFFFFF},
    };
    struct FontCase { const char* key; const char* family; float height; };
    // Expected height for each font slot key. A null family means only the height is checked.
    const FontCase fonts[] = {
        {"labelFont", "PF Tempesta Five", 8.0f}, {"comboBoxFont", "PF Tempesta Five", 8.0f},
        {"oscSamplerTitleFont", "Virelo Future", 14.0f}, {"popupMenuFont", nullptr, 14.0f},
        {"chordNameFont", nullptr, 14.0f}, {"sendsFxsTextFont", nullptr, 14.0f},
        {"presetsBrowsersFont", nullptr, 14.0f}, {"presetButtonFont", nullptr, 14.0f},
    };
    // clang-format on
    for (const auto& c : colours)
        EXPECT_EQ (look.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;

    // Computed defaults agree with the framework's colour arithmetic.
    EXPECT_EQ (juce::Colours::lightgrey.darker (0.4f).getARGB(), 0xFF969696u);
    // These three results match table entries: 0xFF969696 for the button text, 0xFF171717 for the
    // popup menu background, and 0xFFC4C4C4 for one raw ID, which is derived from the meter colour
    // 0xFFF5F5F5.
    EXPECT_EQ (juce::Colours::black.brighter (0.1f).getARGB(), 0xFF171717u);
    EXPECT_EQ (juce::Colour (0xFFF5F5F5).darker (0.25f).getARGB(), 0xFFC4C4C4u);

    for (const auto& f : fonts)
    {
        auto* slot = look.getFontSlot (f.key);
        // ASSERT stops this test before a null slot could be dereferenced below. An unknown key
        // gives nullptr, as the last check shows.
        ASSERT_NE (slot, nullptr) << f.key;
        EXPECT_FLOAT_EQ (slot->getHeight(), f.height) << f.key;
        if (f.family != nullptr)
        {
            EXPECT_EQ (slot->getTypefacePtr()->getName(), f.family) << f.key;
        }
    }
    EXPECT_EQ (look.getFontSlot ("noSuchFont"), nullptr);
}

TEST (RyxLookAndFeel, LabelFontRulesByNamePropertyAndAncestor)
{
    RyxLookAndFeel look;
    // Heights 21, 22 and 23 are all different, so the height that comes back shows which rule
    // chose the font.
    look.chordNameFont = juce::Font (21.0f);
    look.sendsFxsTextFont = juce::Font (22.0f);
    look.oscSamplerTitleFont = juce::Font (23.0f);
    look.uiScale = 0.005f;
    // clang-format off
    struct Case { const char* name; float expectedHeight; };
    // decayLabel gives 16 × 0.005 = 0.08, which the code raises to 0.1. Names that match no rule
    // fall back to the 8-high label font.
    const Case cases[] = {
        {"FxSendKnobLabel1",      22.0f},  // starts with, exact case
        {"FXSENDKNOBLABEL1",      8.0f},   // other case: the label font
        {"myChordNameLabel",      21.0f},  // contains, any case
        {"cmdCHORDNAMELABELx",    21.0f},
        {"oscListLabel",          23.0f},
        {"decayLabel",            0.1f},   // 16 x 0.005, limited to 0.1
        {"plainLabel",            8.0f},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        juce::Label label (c.name);
        EXPECT_FLOAT_EQ (look.getLabelFont (label).getHeight(), c.expectedHeight) << c.name;
    }

    juce::Label sized ("plainLabel");
    // A fontHeight property on the label overrides whatever height its name would select.
    sized.getProperties().set ("fontHeight", 12.5);
    EXPECT_FLOAT_EQ (look.getLabelFont (sized).getHeight(), 12.5f);

    juce::ComboBox box ("xxoscDirComboBoxyy");
    juce::Label inside ("chordNameLabel");
    box.addAndMakeVisible (inside);
    // The label's own name would give 21, but its parent combo box's name contains oscDirComboBox,
    // and that rule gives 23.
    EXPECT_FLOAT_EQ (look.getLabelFont (inside).getHeight(), 23.0f); // the combo-box rule comes first
    juce::ComboBox other ("editLastColCombobox1");
    EXPECT_FLOAT_EQ (look.getComboBoxFont (other).getHeight(), 8.0f);
}

TEST (RyxLookAndFeel, TextPlacementOfButtonsLabelsAndMenus)
{
    RyxLookAndFeel look;
    // When the text is narrower than the button, the area starts at x 29 and runs to the right
    // edge. When the text (140) is wider than the button (100), the area is the whole button.
    EXPECT_EQ (look.getButtonTextArea (100, 20, 41.5f), juce::Rectangle<int> (29, 0, 71, 20));
    EXPECT_EQ (look.getButtonTextArea (100, 20, 140.0f), juce::Rectangle<int> (0, 0, 100, 20));

    look.popupMenuFont = juce::Font (8.0f);
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize ("Item", false, 15, w, h);
    // An 8-high font gives items 12 high. The width is the text's width rounded up plus 24.
    EXPECT_EQ (h, 12);
    EXPECT_EQ (w, (int) std::ceil (look.popupMenuFont.getStringWidthFloat ("Item")) + 24);
    look.highDensityDisplay = true;
    look.getIdealPopupMenuItemSize ("Item", false, 15, w, h);
    // With high density the same item grows from 12 to 18 high, and a separator measures 50 × 10.
    EXPECT_EQ (h, 18);
    look.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 10);
    // The area moves right by 10 and keeps its 40 width.
    EXPECT_EQ (NumberSliderLookAndFeel::getHorizontalTextArea (40, 20, 19.2f),
               juce::Rectangle<int> (10, 0, 40, 20));
}

TEST (RyxLookAndFeel, SliderRulesThresholdWheelAndPopup)
{
    RyxLookAndFeel look;
    StripImageSlider threshold (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    threshold.setSize (30, 100);
    threshold.getProperties().set ("threshold", true);
    look.uiScale = 2.0f;
    // A slider with the threshold property at uiScale 2 gets a thumb radius of 4.
    EXPECT_EQ (look.getSliderThumbRadius (threshold), 4);

    juce::Image image (juce::Image::ARGB, 30, 100, true);
    {
        juce::Graphics g (image);
        look.drawLinearSlider (g, 0, 0, 30, 100, 50.0f, 0.0f, 100.0f, juce::Slider::LinearVertical,
                               threshold);
    }
    ComponentSnapshot::save (image, "RyxLookAndFeel threshold");
    // clang-format off
    struct Case { int x, y; bool lit; };
    // At the value's row (y 50) pixels near both edges are opaque, while the middle and the row at
    // y 45 stay clear. Markers are drawn at the two edges and nothing across the middle.
    const Case cases[] = { {0, 50, true}, {3, 50, true}, {0, 45, false}, {29, 50, true}, {26, 50, true},
                           {15, 50, false}, {7, 50, false} };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (image.getPixelAt (c.x, c.y).getAlpha() > 0x80, c.lit) << c.x << "," << c.y;
    EXPECT_EQ (image.getPixelAt (1, 50).getARGB(), 0xff598da8);

    // Wheels: a 100 x 15400 strip holds 154 frames.
    StripImageSlider wheel (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    wheel.setName ("modWheel");
    // Only the last frame (y 15300) is red and frame 76 (y 7600) is blue. Position 1.0 must select
    // the last frame and 0.5 must select frame 76.
    juce::Image strip (juce::Image::ARGB, 100, 15400, true);
    strip.clear ({0, 15300, 100, 100}, juce::Colours::red);
    strip.clear ({0, 7600, 100, 100}, juce::Colours::blue);
    wheel.setImage (strip, false, 1.0f, false);
    for (auto [position, colour] : {std::pair<float, juce::uint32>{1.0f, 0xffff0000}, {0.5f, 0xff0000ff}})
    {
        juce::Image out (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (out);
        // The frame is drawn into a 10 × 10 target, and its centre pixel shows which frame was
        // picked.
        look.drawRotarySlider (g, 0, 0, 10, 10, position, 0.0f, 1.0f, wheel);
        EXPECT_EQ (out.getPixelAt (5, 5).getARGB(), colour) << position;
    }

    juce::Slider popup;
    // clang-format off
    struct Placement { const char* text; int flags; };
    // Only the exact lowercase words map to single placement flags 1, 2, 4 and 8. Any other text,
    // including a capitalised word or an empty string, gives 15, all four flags.
    const Placement placements[] = { {"above", 1}, {"below", 2}, {"left", 4}, {"right", 8}, {"Above", 15}, {"", 15} };
    // clang-format on
    for (const auto& p : placements)
    {
        popup.getProperties().set ("popupPosition", p.text);
        EXPECT_EQ (look.getSliderPopupPlacement (popup), p.flags) << p.text;
    }
}

TEST (RyxLookAndFeel, TabShapesRoundOnlyTheEndsOfTheBar)
{
    RyxLookAndFeel look;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&look);
    for (auto name : {"ARP", "CMD", "EQ"})
        bar.addTab (name, juce::Colours::darkgrey, -1);
    bar.setBounds (0, 0, 3 * 60, 24);
    for (int i = 0; i < 3; ++i)
    {
        auto* tab = bar.getTabButton (i);
        // Each tab is 60 wide in a row of three. The shape is tested in the tab's own coordinates,
        // so all three share the same bounds.
        tab->setBounds (i * 60, 0, 60, 24);
        juce::Path shape;
        look.createTabButtonShape (*tab, shape, false, false);
        const auto bounds = shape.getBounds();
        EXPECT_FLOAT_EQ (bounds.getX(), 0.5f);
        EXPECT_FLOAT_EQ (bounds.getY(), 12.5f);
        EXPECT_FLOAT_EQ (bounds.getWidth(), 59.0f);
        EXPECT_FLOAT_EQ (bounds.getHeight(), 12.0f);
        // A rounded top-left corner leaves the shape's corner point outside it.
        EXPECT_EQ (shape.contains (0.6f, 12.6f), i != 0) << i;
        // Only the last tab rounds its top-right corner. Middle tabs keep both corners square.
        EXPECT_EQ (shape.contains (59.4f, 12.6f), i != 2) << i;
    }
    ComponentSnapshot::save (bar, "RyxLookAndFeel tabs", juce::Colours::black);
    bar.setLookAndFeel (nullptr);
}

TEST (RyxLookAndFeel, FileRowsLeaveRoomForAScrollBar)
{
    RyxLookAndFeel look;
    juce::ListBox list;
    list.setBounds (0, 0, 300, 200);
    list.getVerticalScrollBar().setVisible (false);
    // Even with the scroll bar hidden, 8 pixels of the 300 width are held back for it.
    EXPECT_EQ (look.getFileRowContentWidth (300, list), 292);

    juce::TimeSliceThread thread ("rows");
    // The contents list is never started. It exists only so there is a FileListComponent to pass
    // to the row painter.
    juce::DirectoryContentsList contents (nullptr, thread);
    juce::FileListComponent display (contents);
    display.setBounds (0, 0, 300, 200);
    display.getVerticalScrollBar().setVisible (false);

    juce::Image image (juce::Image::ARGB, 300, 40, true);
    {
        juce::Graphics g (image);
        // The first row is a selected file at index 1. The second, moved down 20 by the origin, is
        // an unselected folder at index 0.
        look.drawFileBrowserRow (g, 300, 20, juce::File ("/presets/Bright Lead.SndPr"), "Bright Lead.SndPr",
                                 nullptr, {}, {}, false, true, 1, display);
        g.setOrigin (0, 20);
        look.drawFileBrowserRow (g, 300, 20, juce::File ("/presets/Leads"), "Leads", nullptr, {}, {}, true,
                                 false, 0, display);
    }
    ComponentSnapshot::save (image, "RyxLookAndFeel file rows");
    // The selection fill ends at the 292 content width, so x 291 is filled and x 293 is clear.
    EXPECT_EQ (image.getPixelAt (291, 1).getARGB(), 0xFFC4C4C4u); // selected, up to the content width
    EXPECT_EQ (image.getPixelAt (293, 1).getAlpha(), 0);
    // In image coordinates the folder's arrow box becomes y 26 to 34, and x 290 lies just past it.
    EXPECT_EQ (image.getPixelAt (281, 30).getARGB(), 0xFFDEDEDEu); // the folder arrow in (278, 6, 8, 8)
    EXPECT_EQ (image.getPixelAt (290, 30).getAlpha(), 0);
}

TEST (RyxLookAndFeel, FlatBarsAndTheTextBoxBesideASlider)
{
    RyxLookAndFeel look;
    // clang-format off
    struct Case { const char* name; juce::Slider::SliderStyle style; bool enabled; juce::uint32 track; juce::uint32 bar; };
    const Case cases[] = {
        {"cutoff",          juce::Slider::LinearBar,        true,  0xff808080, 0xffffffff},
        {"cutoff",          juce::Slider::LinearBar,        false, 0xff808080, 0xffffffff}, // white has no saturation
        {"slotDepthSlider", juce::Slider::LinearHorizontal, true,  0xff000000, 0xff000000}, // no skin: black
    };
    // clang-format on
    juce::Component parent;
    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setName (c.name);
        // Each slider is a child of parent, so parent.setEnabled reaches it. It is removed before
        // the loop body destroys it.
        parent.addAndMakeVisible (slider);
        parent.setEnabled (c.enabled);
        slider.setBounds (0, 0, 40, 10);
        juce::Image image (juce::Image::ARGB, 40, 10, true);
        {
            juce::Graphics g (image);
            look.drawLinearSlider (g, 0, 0, 40, 10, 20.0f, 0.0f, 40.0f, c.style, slider);
        }
        // The value is 20 of 0 to 40, so the fill ends near x 20: x 10 samples the bar and x 30
        // the track.
        EXPECT_EQ (image.getPixelAt (30, 5).getARGB(), c.track) << c.name << c.enabled;
        EXPECT_EQ (image.getPixelAt (10, 5).getARGB(), c.bar) << c.name << c.enabled;
        parent.removeChildComponent (&slider);
    }

    juce::Slider boxed (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    boxed.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 50, 20);
    boxed.setLookAndFeel (&look);
    boxed.setBounds (0, 0, 200, 40);
    // The 20-high text box sits at y 11 inside the 40-high slider.
    EXPECT_EQ (look.getSliderLayout (boxed).textBoxBounds.getY(), 11);
    boxed.setLookAndFeel (nullptr);
}
