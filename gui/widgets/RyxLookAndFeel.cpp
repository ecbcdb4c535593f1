/*
 * Implements the editor's look: colours are loaded from a default table, fonts come from embedded
 * typefaces, and getFontSlot lets a skin overwrite named fonts. Buttons, labels and combo boxes
 * choose their font and colour from component names, component properties and the class of a
 * parent component; the first test that matches wins. Scrollbars, menus and alert boxes are drawn
 * flat, and sizes follow uiScale.
 */
#include "gui/widgets/RyxLookAndFeel.h"

#include "gui/widgets/RyxLookColourDefaults.h"
#include "gui/widgets/RyxLookFontSlots.h"
#include "gui/widgets/RyxLookNames.h"

#include <cmath>

namespace
{
juce::Colour withAlphaTimes (juce::Colour c, float f)
{
    // Scales alpha and caps it at 255: an alpha of 200 doubled gives 400, which becomes 255.
    return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * f)));
}

juce::Font limitedHeight (juce::Font f, float height)
{
    // Keeps the height between 0.1 and 10000, so a zero or huge scale still yields a usable font.
    return f.withHeight (juce::jlimit (0.1f, 10000.0f, height));
}

int ceilWidth (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (font.getStringWidthFloat (text));
}
} // namespace

RyxLookAndFeel::RyxLookAndFeel()
    : futureFont (embeddedFonts->futureFont), tempestaFont (embeddedFonts->tempestaFont),
      oscSamplerTitleFont (futureFont)
{
    // Every default colour of the table is set on this look in table order.
    for (const auto& entry : RyxLookColourDefaults::entries)
        setColour (entry.id, juce::Colour (entry.argb));

    labelFont = tempestaFont.withHeight (8.0f);
    comboBoxFont = tempestaFont.withHeight (8.0f);
}

RyxLookAndFeel::~RyxLookAndFeel() = default;

juce::Font* RyxLookAndFeel::getFontSlot (const juce::String& skinKey)
{
    // Returns a pointer into this object's own font member so the caller can replace it; an
    // unknown key gives nullptr, and the first matching slot wins.
    for (const auto& slot : RyxLookFontSlots::slots)
        if (skinKey == slot.skinKey)
            return &(this->*slot.font);
    return nullptr;
}

//==============================================================================
void RyxLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                    int height, bool vertical, int thumbStart, int thumbSize,
                                    bool isMouseOver, bool isMouseDown)
{
    // An empty or negative thumb draws nothing, not even a track.
    if (thumbSize < 1)
        return;
    const juce::Rectangle<int> thumb = vertical ? juce::Rectangle<int> (x, thumbStart, width, thumbSize)
                                                : juce::Rectangle<int> (thumbStart, y, thumbSize, height);
    auto colour = bar.findColour (juce::ScrollBar::thumbColourId, true);
    // Hovering or pressing doubles the thumb's alpha, capped at full.
    if (isMouseOver || isMouseDown)
        colour = withAlphaTimes (colour, 2.0f);
    g.setColour (colour);
    g.fillRect (thumb);
}

int RyxLookAndFeel::getDefaultScrollbarWidth()
{
    // For example, a uiScale of 1.5 gives 12 pixels.
    return juce::roundToInt (8.0f * uiScale);
}

void RyxLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& background, bool, bool)
{
    // A flat fill that ignores the highlight and pressed flags.
    g.setColour (background);
    g.fillRect (button.getLocalBounds());
}

juce::Font RyxLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // Every text button uses the combo-box font whatever its height.
    return comboBoxFont;
}

juce::Rectangle<int> RyxLookAndFeel::getButtonTextArea (int buttonWidth, int buttonHeight,
                                                        float textWidth) const
{
    // Centres the text by its left offset: a 100-wide button with 40.3-wide text gives ceil 41, so
    // x = 29 and the width is 71. Text wider than the button starts at 0.
    const int x = juce::jmax (0, (buttonWidth - (int) std::ceil (textWidth)) / 2);
    // The height grows by highResolutionImages.
    return {x, 0, buttonWidth - x, buttonHeight + highResolutionImages};
}

void RyxLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const bool on = button.getToggleState();
    const auto& props = button.getProperties();
    const auto style = props[RyxLookNames::style].toString();
    const int w = button.getWidth(), h = button.getHeight();

    if (style.isNotEmpty())
    {
        // Only a tab at an end gets a rounded outer bottom corner; all other corners stay square.
        const bool left = style == RyxLookNames::tabLeft, right = style == RyxLookNames::tabRight;
        juce::Path shape;
        shape.addRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 4.0f, 4.0f, false, false,
                                   left, right);
        // The outline is drawn at half alpha when the tab is off or disabled.
        const float alpha = on && button.isEnabled() ? 1.0f : 0.5f;
        g.setColour (
            withAlphaTimes (button.findColour (juce::TabbedButtonBar::tabOutlineColourId, true), alpha));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
        if (on)
        {
            g.setColour (juce::Colour (0xff26384c));
            // A selected tab gets a one-pixel line along its top edge, inset by one pixel on each
            // side.
            g.fillRect (1, 0, w - 2, 1);
        }
    }

    const auto font =
        button.getName() == RyxLookNames::presetComboBox ? presetButtonFont : getTextButtonFont (button, h);
    // A button can name its own text colour ids through properties; otherwise the TextButton ids
    // are used.
    const int colourId =
        (on || highlighted)
            ? (int) props.getWithDefault (RyxLookNames::textOnColourId, juce::TextButton::textColourOnId)
            : (int) props.getWithDefault (RyxLookNames::textOffColourId, juce::TextButton::textColourOffId);
    g.setColour (button.findColour (colourId, false));
    g.setFont (font);
    const auto text = button.getButtonText();
    auto area = getButtonTextArea (w, h, font.getStringWidthFloat (text));
    // A tab's text that needs squeezing keeps clear of the lines between the tabs, where its
    // first characters (an insert's slot number) would be lost.
    if (area.getX() == 0 && button.findParentComponentOfClass<juce::TabBarButton>() != nullptr)
        area = area.reduced (juce::jmin (tabTextInset, w / 4), 0);
    // Left-justified, because the area's x already centres the text.
    g.drawFittedText (text, area, juce::Justification::centredLeft, 1);
}

void RyxLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                   const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // Background, then the text, then a one-pixel outline around the whole window.
    layout.draw (g, textArea.toFloat());
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), 1);
}

//==============================================================================
juce::Font RyxLookAndFeel::getPopupMenuFont()
{
    return popupMenuFont;
}

void RyxLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                int standardHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A separator is 50 wide and half the standard height, or 10 high when no standard height
        // is given.
        idealHeight = standardHeight > 0 ? standardHeight / 2 : 10;
        return;
    }
    // Items are taller on high-density displays or when scaled up: a 12-pixel font gives 27
    // instead of 18.
    const float f = (highDensityDisplay || uiScale > 1.0f) ? 2.3f : 1.5f;
    idealHeight = (int) (f * popupMenuFont.getHeight());
    // Text width plus twice the item height leaves room on each side.
    idealWidth = ceilWidth (popupMenuFont, text) + 2 * idealHeight;
}

void RyxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 const juce::String& name)
{
    g.setFont (popupMenuFont);
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // The header starts 12 pixels in, is 16 pixels narrower, and sits at the bottom of the upper
    // 80 percent of the area.
    g.drawFittedText (name, area.getX() + 12, area.getY(), area.getWidth() - 16,
                      (int) ((float) area.getHeight() * 0.8f), juce::Justification::bottomLeft, 1);
}

juce::Component* RyxLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // The menu's parent is exactly the one named in its options.
    return options.getParentComponent();
}

//==============================================================================
juce::Font RyxLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto name = box.getName();
    // Some names are matched by containment and one exactly; each of these boxes uses the title
    // font.
    if (name.contains (RyxLookNames::selectableColumnComboBox) || name == RyxLookNames::editLastColCombobox ||
        name.contains (RyxLookNames::oscDirComboBox))
        return oscSamplerTitleFont;
    return comboBoxFont;
}

juce::Label* RyxLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = new juce::Label ({}, {});
    label->setBorderSize ({0, 0, 0, 0});
    label->setJustificationType (juce::Justification::centred);
    label->setFont (getComboBoxFont (box));
    // A scale of 1.0 means the text is never squeezed horizontally.
    label->setMinimumHorizontalScale (1.0f);
    return label;
}

void RyxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the whole box, and its font is set again on each layout so a renamed box
    // picks up its new font.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
juce::Font RyxLookAndFeel::getLabelFont (juce::Label& label)
{
    // A missing property converts to 0 and falls through; a positive height gives a plain font of
    // that height in the default typeface.
    const double height = label.getProperties()[RyxLookNames::fontHeight];
    if (height > 0.0)
        return juce::Font (juce::jlimit (0.1f, 10000.0f, (float) height), juce::Font::plain);

    if (auto* box = label.findParentComponentOfClass<juce::ComboBox>())
    {
        const auto font = getComboBoxFont (*box);
        // The label's own font is set too, so its text editor matches what is drawn.
        label.setFont (font);
        return font;
    }
    if (label.findParentComponentOfClass<OscColumnBrowserPanel>() != nullptr)
        return oscSamplerTitleFont;

    const auto name = label.getName();
    // Chord-name labels are matched ignoring case; the other name tests are case-sensitive.
    if (name.containsIgnoreCase (RyxLookNames::chordNameLabel))
        return chordNameFont;
    if (name.contains (RyxLookNames::listLabel))
        return oscSamplerTitleFont;
    // The decay label is 16 pixels times uiScale.
    if (name == RyxLookNames::decayLabel)
        return limitedHeight (labelFont, 16.0f * uiScale);
    if (auto* about = label.findParentComponentOfClass<AboutPanel>())
    {
        // The about box's small print: our own font stands in for the platform's Helvetica.
        if (about->hasHighResolutionImage())
            return limitedHeight (futureFont, 6.0f * uiScale);
        return limitedHeight (labelFont, 11.0f * uiScale);
    }
    // Fx send labels are matched by name prefix.
    if (name.startsWith (RyxLookNames::fxSendKnobLabel))
        return sendsFxsTextFont;
    return labelFont;
}

void RyxLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    // A disabled label's text and outline are drawn at half alpha.
    const float a = label.isEnabled() ? 1.0f : 0.5f;

    if (!label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        // A label can name its own text colour id through a property; otherwise
        // Label::textColourId is used.
        const int colourId =
            label.getProperties().getWithDefault (RyxLookNames::textColourId, juce::Label::textColourId);
        auto colour = withAlphaTimes (label.findColour (colourId, true), a);
        // Labels of the slot depth slider take this look's colour instead of the label's own and
        // skip the disabled dimming.
        if (auto* parent = label.getParentComponent();
            parent != nullptr && parent->getName() == RyxLookNames::slotDepthSlider)
            colour = findColour (RyxLookColourDefaults::slotDepthLabelTextColourId);

        g.setColour (colour);
        g.setFont (font);
        const auto border = label.getBorderSize();
        const int w = label.getWidth() - border.getLeftAndRight();
        const int h = label.getHeight() - border.getTopAndBottom();
        // How many font lines fit, at least one: a height of 30 with a 12-pixel font gives 2.
        const int lines = juce::jmax (1, (int) ((float) h / font.getHeight()));
        const auto justification = label.getJustificationType();

        if (justification.getOnlyHorizontalFlags() == juce::Justification::horizontallyCentred)
        {
            const bool macro = label.getName().contains (RyxLookNames::macroNameLabel);
            // Macro name labels start at the left border and hang from the top; other labels are
            // centred by their left offset, then drawn left-justified.
            const int x =
                macro ? border.getLeft() : juce::jmax (0, (w - ceilWidth (font, label.getText())) / 2);
            int y = border.getTop();
            // Labels inside a combo box drop by highResolutionImages to line up with the box
            // images.
            if (label.findParentComponentOfClass<juce::ComboBox>() != nullptr)
                y += highResolutionImages;
            g.drawFittedText (label.getText(), x, y, w, h,
                              macro ? juce::Justification::centredTop : juce::Justification::centredLeft,
                              lines, label.getMinimumHorizontalScale());
        }
        else
        {
            g.drawFittedText (label.getText(), border.getLeft(), border.getTop(), w, h, justification, lines,
                              label.getMinimumHorizontalScale());
        }
        // The text is drawn only when the label is not being edited; in both cases the outline is
        // set here and stroked after the branches.
        g.setColour (withAlphaTimes (label.findColour (juce::Label::outlineColourId, false), a));
    }
    else if (label.isEnabled())
    {
        // While editing, only an enabled label sets its outline colour, at full alpha.
        g.setColour (label.findColour (juce::Label::outlineColourId, false));
    }
    g.drawRect (label.getLocalBounds());
}
