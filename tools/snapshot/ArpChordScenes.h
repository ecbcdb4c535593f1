#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RyxEditor;

/** Pictures of the arpeggiator page (an octave block and the velocity row of a factory pattern),
    the chord page with a factory chord preset, both pages at once as the stack's button shows
    them, and the chord front panel in the header beside the chord's name, both devices on,
    written as "arp-octave-<percent>.png", "arp-velocity-<percent>.png", "chords-<percent>.png",
    "arp-chords-<percent>.png" and "chords-front-<percent>.png". The factory content must be in
    the data folder; without its presets nothing is written. */
namespace ArpChordScenes
{
/** Paints every scene of an open editor; returns the files written (none for a failed write). */
juce::Array<juce::File> write (RyxEditor& editor, const juce::File& folder, int percent,
                               const std::function<void()>& settle);
} // namespace ArpChordScenes
