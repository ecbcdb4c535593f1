#pragma once

/** Component names and properties the synthesiser's look reacts to; the code that builds a
    component sets them. Comparisons are case-sensitive unless a comment says otherwise. */
namespace RyxLookNames
{
// clang-format off
// Properties.
inline constexpr const char* style                = "style";                 // text buttons: outlined shape
inline constexpr const char* tabLeft              = "tabLeft";               // style value: lower-left corner rounded
inline constexpr const char* tabRight             = "tabRight";              // style value: lower-right corner rounded
inline constexpr const char* textOnColourId       = "textOnColourID";        // text buttons: colour id when on or highlighted
inline constexpr const char* textOffColourId      = "textOffColourID";       // text buttons: colour id when off
inline constexpr const char* textColourId         = "textColourId";          // labels, number sliders: text colour id
inline constexpr const char* textHighlightColourId = "textHighlightColourId"; // number sliders: hovered or pressed
inline constexpr const char* fontHeight           = "fontHeight";            // labels: default font at that height
inline constexpr const char* threshold            = "threshold";             // linear sliders: threshold markers
inline constexpr const char* popupPosition        = "popupPosition";         // sliders: "above", "below", "left", "right"
inline constexpr const char* drawAsDisabled       = "drawAsDisabled";        // strip sliders: disabled frames

// Component names.
inline constexpr const char* presetComboBox       = "presetComboBox";        // text button, exact: preset button font
inline constexpr const char* slotDepthSlider      = "slotDepthSlider";       // exact: depth bar and its labels
inline constexpr const char* macroNameLabel       = "macroNameLabel";        // labels, contains: centred at the top
inline constexpr const char* chordNameLabel       = "chordNameLabel";        // labels, contains, any case
inline constexpr const char* listLabel            = "ListLabel";             // labels, contains
inline constexpr const char* decayLabel           = "decayLabel";            // labels, exact
inline constexpr const char* fxSendKnobLabel      = "FxSendKnobLabel";       // labels, starts with
inline constexpr const char* selectableColumnComboBox = "selectableColumnComboBox"; // combo boxes, contains
inline constexpr const char* oscDirComboBox       = "oscDirComboBox";        // combo boxes, contains
inline constexpr const char* editLastColCombobox  = "editLastColCombobox";   // combo boxes, exact
inline constexpr const char* wheelSuffix          = "Wheel";                 // rotary strip sliders, ends with
// clang-format on
} // namespace RyxLookNames
