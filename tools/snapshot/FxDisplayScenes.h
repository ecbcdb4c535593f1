#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RyxEditor;

/** Pictures of the display's effect chain: each insert tab ("fx-insert<n>-<percent>.png", the
    default chain's fifth on "NONE"), the first send ("fx-send1-<percent>.png") and the equaliser
    page ("fx-eq-<percent>.png"). */
namespace FxDisplayScenes
{
/** Paints every scene of an open editor; returns the files written (none for a failed write). */
juce::Array<juce::File> write (RyxEditor& editor, const juce::File& folder, int percent,
                               const std::function<void()>& settle);
} // namespace FxDisplayScenes
