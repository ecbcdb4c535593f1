/*
 * A strip button, built unnamed, whose every click flips its toggle state.
 */
#include "gui/widgets/StripImageToggle.h"

StripImageToggle::StripImageToggle() : StripImageButton ({})
{
    setClickingTogglesState (true);
}

StripImageToggle::~StripImageToggle() = default;
