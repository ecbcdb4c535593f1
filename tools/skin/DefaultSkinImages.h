#pragma once

#include <juce_core/juce_core.h>

/** The image files of the "Default" skin that several layouts share, relative to the skin folder.
    Sub-folder layouts name them with "../" in front. */
namespace DefaultSkinImages
{
inline constexpr const char* knob28 = "Images/knob_28.png";
inline constexpr const char* knob32 = "Images/knob_32.png";
inline constexpr const char* knob28Bipolar = "Images/knob_28_bipolar.png";

inline constexpr const char* tab[] = {"Images/tab_1.png", "Images/tab_2.png", "Images/tab_3.png",
                                      "Images/tab_4.png"};
inline constexpr const char* menuButton = "Images/button_menu.png";
inline constexpr const char* expandButton = "Images/button_expand.png";
inline constexpr const char* closeButton = "Images/button_close.png";
inline constexpr const char* editButton = "Images/button_edit.png";
inline constexpr const char* lamp = "Images/switch_lamp.png";

inline constexpr const char* pitchWheel = "Images/wheel_pitch.png";
inline constexpr const char* modWheel = "Images/wheel_mod.png";
inline constexpr const char* faderThumb = "Images/fader_thumb.png";
inline constexpr const char* panThumb = "Images/pan_thumb.png";

inline constexpr const char* blackKeyLeft = "Images/key_black_left.png";
inline constexpr const char* blackKeyCenter = "Images/key_black_center.png";
inline constexpr const char* blackKeyRight = "Images/key_black_right.png";
inline constexpr const char* whiteKey[] = {
    "Images/key_white_a.png", "Images/key_white_b.png", "Images/key_white_c.png", "Images/key_white_d.png",
    "Images/key_white_e.png", "Images/key_white_f.png", "Images/key_white_g.png"};
inline constexpr const char* firstKey = "Images/key_first.png";
inline constexpr const char* lastKey = "Images/key_last.png";

/** Sizes of the shared controls, 1x pixels. */
inline constexpr int tabWidth = 20, tabHeight = 14;
inline constexpr int lampSize = 12;
inline constexpr int whiteKeyWidth = 16, whiteKeyHeight = 72, blackKeyWidth = 10, blackKeyHeight = 44;
inline constexpr int wheelWidth = 20, wheelHeight = 112;
inline constexpr int faderThumbWidth = 20, faderThumbHeight = 10;
inline constexpr int panThumbWidth = 6, panThumbHeight = 10;

/** The path of a switch with its own caption, one file per caption. */
inline juce::String switchFile (const juce::String& caption)
{
    return "Images/switch_" + caption.toLowerCase().replaceCharacter (' ', '_') + ".png";
}

/** The path of a push button with its own caption. */
inline juce::String buttonFile (const juce::String& caption)
{
    return "Images/button_" + caption.toLowerCase().replaceCharacter (' ', '_') + ".png";
}
} // namespace DefaultSkinImages
