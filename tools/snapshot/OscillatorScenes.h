#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RyxEditor;

/** Pictures of the oscillator panels playing the factory content and of the tables browser in
    its column and tree views, written as "osc-<scene>-<percent>.png". The factory content must be
    in the data folder before the editor is made (the tool runs in a temporary one). */
namespace OscillatorScenes
{
/** Paints every scene of an open editor; returns the files written (none for a failed write). */
juce::Array<juce::File> write (RyxEditor& editor, const juce::File& folder, int percent,
                               const std::function<void()>& settle);
} // namespace OscillatorScenes
