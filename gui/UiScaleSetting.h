#pragma once

/** The setting "defaultUIscaleOption": the editor's size as a percentage. The menus store 75 to
    400; 0 to 3 are an older encoding of 150, 125, 100 and 75 % that is still read. */
namespace UiScaleSetting
{
inline constexpr const char* key = "defaultUIscaleOption";
inline constexpr int defaultPercent = 100;
/** The largest size offered; a stored value above it is read as this. */
inline constexpr int maxPercent = 400;

/** The percentage a stored value stands for: an old code translated, any other value as it is. */
int percentFor (int stored);
/** The UI scale of a stored value: 51 % and more as given (at most maxPercent), 1.0 otherwise. */
float scaleFor (int stored);
} // namespace UiScaleSetting
