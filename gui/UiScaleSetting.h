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

/** The sizes the menus offer, smallest first. */
inline constexpr int offeredPercents[] = {75, 80, 85, 100, 125, 150, 200, 250, 300, 350, 400};

/** The scale at which an editor of unscaledWidth x unscaledHeight at 100 %, with a window frame of
    frameWidth x frameHeight around it, fits a screen area of areaWidth x areaHeight: wanted when it
    fits, else the largest offered size below it that fits, else the smallest offered size (or
    wanted, when that is smaller). An empty area limits nothing. */
float fittingScale (float wanted, int unscaledWidth, int unscaledHeight, int frameWidth, int frameHeight,
                    int areaWidth, int areaHeight);
} // namespace UiScaleSetting
