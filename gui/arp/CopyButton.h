#pragma once

#include "gui/widgets/StripImageToggle.h"

/** A bar's copy button: while its bar is the marked copy source the page runs its timer, and it
    blinks by flipping its state without telling anyone. */
class CopyButton : public StripImageToggle, public juce::Timer
{
public:
    explicit CopyButton (int bar) : barIndex (bar) {}
    ~CopyButton() override;

    void resized() override {}
    void timerCallback() override;

    int flashIntervalMs = 500;
    const int barIndex;
};

/** A bar's paste button: pastes the marked copy source into its bar. */
class PasteButton : public StripImageToggle
{
public:
    explicit PasteButton (int bar) : barIndex (bar) {}
    ~PasteButton() override;

    const int barIndex;
};
