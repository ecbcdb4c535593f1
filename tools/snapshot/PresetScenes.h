#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RyxEditor;

/** Pictures of the preset bar and the panels it opens: the bar, the browser in both views, the
    save panel and each preset dialog, written as "presets-<scene>-<percent>.png". */
namespace PresetScenes
{
/** Paints every scene of an open editor; returns the files written (none for a failed write). */
juce::Array<juce::File> write (RyxEditor& editor, const juce::File& folder, int percent,
                               const std::function<void()>& settle);
} // namespace PresetScenes
