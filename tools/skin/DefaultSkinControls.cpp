/*
 * Registers the art that several panels share: knob strips, the four numbered selector tabs, the
 * menu, expand and close icon buttons, the lamp, the wheels, the fader and pan thumbs, and the
 * keyboard keys. Other parts of the skin place controls by these same DefaultSkinImages file
 * names, so each name used in a placement needs its image added here.
 */
#include "DefaultSkin.h"

#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPerformanceArt.h"

// The controls that several panels share: knobs, selector tabs, icon buttons, wheels, thumbs, keys.
void DefaultSkin::addControls (const SkinTypefaces& fonts)
{
    using namespace DefaultSkinImages;
    using SkinControlArt::KnobRange;

    // The two 28 px strips differ only in range: the bipolar one serves the EQ gains.
    add (SkinControlArt::knobStrip (knob28, 28, KnobRange::unipolar));
    add (SkinControlArt::knobStrip (knob32, 32, KnobRange::unipolar));
    add (SkinControlArt::knobStrip (knob28Bipolar, 28, KnobRange::bipolar));

    // The tabs are labelled "1" to "4". Selectors use tab[i] only for i below their count, so no
    // selector can have more than four tabs.
    for (int i = 0; i < 4; ++i)
        add (SkinControlArt::selectorTab (tab[i], tabWidth, tabHeight, juce::String (i + 1), fonts));

    add (SkinControlArt::iconButton (menuButton, tabWidth, tabHeight, SkinControlArt::Icon::menu));
    add (SkinControlArt::iconButton (expandButton, tabWidth, tabHeight, SkinControlArt::Icon::expand));
    add (SkinControlArt::iconButton (closeButton, tabWidth, tabHeight, SkinControlArt::Icon::close));
    add (SkinControlArt::lampSwitch (lamp, lampSize, lampSize, {}, fonts));

    add (SkinPerformanceArt::wheelStrip (pitchWheel, wheelWidth, wheelHeight, true));
    add (SkinPerformanceArt::wheelStrip (modWheel, wheelWidth, wheelHeight, false));
    add (SkinPerformanceArt::faderThumb (faderThumb, faderThumbWidth, faderThumbHeight));
    add (SkinPerformanceArt::barThumb (panThumb, panThumbWidth, panThumbHeight));

    // Collects the key file names and passes them to SkinPerformanceArt::keys, whose returned
    // images are each moved into add.
    SkinPerformanceArt::KeyFiles keyFiles;
    keyFiles.blackLeft = blackKeyLeft;
    keyFiles.blackCenter = blackKeyCenter;
    keyFiles.blackRight = blackKeyRight;
    for (int i = 0; i < 7; ++i)
        keyFiles.white[i] = whiteKey[i];
    keyFiles.first = firstKey;
    keyFiles.last = lastKey;
    for (auto& key :
         SkinPerformanceArt::keys (keyFiles, whiteKeyWidth, whiteKeyHeight, blackKeyWidth, blackKeyHeight))
        add (std::move (key));
}
