#pragma once

#include "gui/widgets/RyxLookAndFeel.h"

/** The process-wide default look: while it exists it is the framework's default look-and-feel,
    so every component of every open editor without a look of its own draws with it. Editors
    share one through juce::SharedResourcePointer<RyxDefaultLookAndFeel>; the last one to close
    deletes it and the framework's own look is in force again. Message thread. */
class RyxDefaultLookAndFeel : public RyxLookAndFeel
{
public:
    RyxDefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (this); }
    ~RyxDefaultLookAndFeel() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
};
