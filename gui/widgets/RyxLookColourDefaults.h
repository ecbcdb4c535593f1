/*
 * Holds the look's starting colour table as pairs of a colour id and an ARGB value, and defines
 * extra colour ids for the synthesiser's own panels alongside JUCE's and PeakMeterComponent's ids.
 * The table is an inline array, so every file that includes this header shares one definition of
 * it. Each value's top byte is alpha, so entries beginning 0x00 are fully transparent and draw
 * nothing in that colour until the skin sets another. The ids of the enum are plain keys in the
 * same space as the library's ids, and some of them are read directly by the look's drawing code.
 */
#pragma once

#include "gui/widgets/PeakMeterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours the synthesiser's look starts with; the skin overwrites many of them. */
namespace RyxLookColourDefaults
{
// One default: the colour id it sets and the colour packed as 0xAARRGGBB, the layout juce::Colour
// takes from a 32-bit value.
struct Entry
{
    // Either a library colour id or one from SystemColourIds below; both kinds go through the same
    // findColour lookup.
    int id;
    // Alpha in the top byte, then red, green and blue.
    juce::uint32 argb;
};

/** Colour ids of the system's own that panels of other sections read. */
enum SystemColourIds
{
    // These share one id space with the library's colour ids, so a value equal to another id would
    // share that colour slot; the numbers carry no meaning beyond being distinct keys.
    sectionTextColourId = 0x01036921,
    panelTextColourId = 0x10365234,
    panelDetailColourId = 0x01036987,
    panelHighlightColourId = 0x10365826,
    // drawFileBrowserRow reads these three: the selected row's fill, the selected row's text and
    // the text of every other row.
    fileRowSelectedBackgroundColourId = 0x08882236,
    fileRowSelectedTextColourId = 0x08882237,
    fileRowTextColourId = 0x08882238,
    browserTextColourId = 0x08882239,
    browserDetailColourId = 0x0888223A,
    listTextColourId = 0x01998833,
    // Read by the look, set only by the skin (black until then).
    slotDepthLabelTextColourId = 0x01239850,
    // drawLinearSlider reads this and the next id for the track and bar of the slider named
    // exactly slotDepthSlider; neither has an entry in the table below.
    slotDepthTrackColourId = 0x0123984E,
    slotDepthBarColourId = 0x0123984F
};

// clang-format off
inline const Entry entries[] = {
    {juce::Label::textColourId,                                0xFFDDDDDD},
    {juce::TextButton::textColourOffId,                        0xFF969696},
    {juce::TextButton::textColourOnId,                         0xFFD3D3D3},
    {juce::TextButton::buttonColourId,                         0x00000000},
    {juce::TextButton::buttonOnColourId,                       0x00000000},
    {juce::ToggleButton::textColourId,                         0xFFD3D3D3},
    {juce::TabbedButtonBar::tabOutlineColourId,                0xFFD3D3D3},
    {juce::TabbedButtonBar::frontOutlineColourId,              0xFFD3D3D3},
    {juce::TabbedButtonBar::tabTextColourId,                   0x00FFFFFF},
    {juce::TabbedButtonBar::frontTextColourId,                 0x00FFFFFF},
    {juce::ComboBox::textColourId,                             0xFFFFFFFF},
    {juce::ComboBox::backgroundColourId,                       0x00000000},
    {juce::ComboBox::outlineColourId,                          0x00FFFFFF},
    {juce::ComboBox::buttonColourId,                           0x00FFFFFF},
    {juce::ComboBox::arrowColourId,                            0x00FFFFFF},
    {juce::ComboBox::focusedOutlineColourId,                   0x00FFFFFF},
    {juce::Slider::backgroundColourId,                         0x00FFFFFF},
    {juce::Slider::thumbColourId,                              0xFFFFFFFF},
    {juce::Slider::trackColourId,                              0xFFFFFFFF},
    {juce::Slider::textBoxTextColourId,                        0xFFFFFFFF},
    {juce::Slider::rotarySliderFillColourId,                   0xFFFAFFFF},
    {juce::Slider::rotarySliderOutlineColourId,                0xFFFAFFFF},
    {juce::Slider::textBoxOutlineColourId,                     0x00000000},
    {juce::AlertWindow::backgroundColourId,                    0xFF000000},
    {juce::AlertWindow::textColourId,                          0xFFFFFFFF},
    {juce::AlertWindow::outlineColourId,                       0xFFFAFFFF},
    {juce::BubbleComponent::backgroundColourId,                0xAA000000},
    {juce::BubbleComponent::outlineColourId,                   0x80000000},
    {juce::TooltipWindow::textColourId,                        0xFFD3D3D3},
    {PeakMeterComponent::backgroundColourId,                   0x00000000},
    {PeakMeterComponent::meterColourId,                        0xFFF5F5F5},
    {juce::PopupMenu::textColourId,                            0xFFD3D3D3},
    {juce::PopupMenu::highlightedTextColourId,                 0xFFD3D3D3},
    {juce::PopupMenu::headerTextColourId,                      0xFFFFFFFF},
    {juce::PopupMenu::backgroundColourId,                      0xFF171717},
    {juce::PopupMenu::highlightedBackgroundColourId,           0xFF407382},
    {juce::ScrollBar::backgroundColourId,                      0x4CFFFFFF},
    {juce::ScrollBar::thumbColourId,                           0xFFFFFFFF},
    {juce::ListBox::backgroundColourId,                        0x00FFFFFF},
    {juce::DirectoryContentsDisplayComponent::highlightColourId, 0xE6FFFFFF},
    {juce::DirectoryContentsDisplayComponent::textColourId,    0xFFFFFFFF},
    {juce::TextEditor::backgroundColourId,                     0x00000000},
    {juce::TextEditor::outlineColourId,                        0x00000000},
    {juce::TextEditor::focusedOutlineColourId,                 0x00000000},
    {juce::TextEditor::textColourId,                           0xFFD3D3D3},
    {juce::CaretComponent::caretColourId,                      0xFFD3D3D3},
    {juce::TextEditor::highlightedTextColourId,                0xFFD3D3D3},
    {juce::TextEditor::highlightColourId,                      0xFF407382},
    {sectionTextColourId,                                      0xFFF5F5F5},
    {panelTextColourId,                                        0xFFF5F5F5},
    {panelDetailColourId,                                      0xFFF5F5F5},
    {panelHighlightColourId,                                   0xFF68C6E5},
    {fileRowSelectedBackgroundColourId,                        0xFFC4C4C4},
    {fileRowSelectedTextColourId,                              0xFF202C39},
    {fileRowTextColourId,                                      0xFFDEDEDE},
    {browserTextColourId,                                      0xFFFFFFFF},
    {listTextColourId,                                         0xFFFFFFFF},
    {browserDetailColourId,                                    0xFFD3D3D3},
};
// clang-format on
} // namespace RyxLookColourDefaults
