#pragma once

#include "gui/widgets/EmbeddedFonts.h"
#include "gui/widgets/VireloLookAndFeel.h"

/** The synthesiser's own look: its fonts, a dark palette with light text, flat buttons, combo
    boxes and menus, thin scroll bars, flat tabs and bars, and text placed by component name and
    property. The skin writes the UI scale, the density flags, the colours and the eight font
    slots on every load; until then the constructor's defaults hold. Message thread. */
class RyxLookAndFeel : public VireloLookAndFeel
{
public:
    /** Panels whose labels this look styles by what they are derive from these. */
    class OscColumnBrowserPanel
    {
    public:
        virtual ~OscColumnBrowserPanel() = default;
    };
    class AboutPanel
    {
    public:
        virtual ~AboutPanel() = default;
        /** The panel shows a double-resolution ("@2") image. */
        virtual bool hasHighResolutionImage() const = 0;
    };

    RyxLookAndFeel();
    ~RyxLookAndFeel() override;

    /** The font slot the skin fills under that key, or null for an unknown key. */
    juce::Font* getFontSlot (const juce::String& skinKey);

    // Scroll bars, buttons, alerts, menus, combo boxes, labels, call-out boxes.
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image&) override
    {
    }
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }

    // Sliders, tabs, table headers, file rows, meters.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&) override
    {
    }
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    int getTabButtonOverlap (int) override { return 1; }
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool isMouseOver, bool isMouseDown) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override {}
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon,
                             const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                             bool isDirectory, bool isItemSelected, int itemIndex,
                             juce::DirectoryContentsDisplayComponent&) override;

    /** Where drawButtonText puts a text of that width: x and the rectangle's width. */
    juce::Rectangle<int> getButtonTextArea (int buttonWidth, int buttonHeight, float textWidth) const;
    /** Pixels a tab's squeezed text keeps from either end of the tab. */
    static constexpr int tabTextInset = 2;
    /** The rows' content width of drawFileBrowserRow, leaving room for a scroll bar. */
    int getFileRowContentWidth (int width, juce::Component& display);

    juce::SharedResourcePointer<EmbeddedFonts> embeddedFonts;
    juce::Font futureFont;
    juce::Font tempestaFont;

    juce::Font labelFont;
    juce::Font comboBoxFont;
    juce::Font popupMenuFont;
    juce::Font chordNameFont;
    juce::Font sendsFxsTextFont;
    juce::Font presetsBrowsersFont;
    juce::Font presetButtonFont;
    juce::Font oscSamplerTitleFont;

    float markerHalfHeight = 4.0f;
    float markerDepth = 5.0f;
    float uiScale = 1.0f;
    /** 1 while the skin's high-resolution images are in use, else 0: the text offset of button
        text and of labels inside combo boxes. */
    int highResolutionImages = 0;
    bool highDensityDisplay = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLookAndFeel)
};
