#pragma once

#include "gui/widgets/StripImageButton.h"

/** A StripImageButton whose clicks toggle its state: the editor's on/off switch, usually wrapped
    in a ParamButton that carries the component name. */
class StripImageToggle : public StripImageButton
{
public:
    StripImageToggle();
    ~StripImageToggle() override;
};
