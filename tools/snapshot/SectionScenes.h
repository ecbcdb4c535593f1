#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RyxEditor;

/** Pictures of the section panels with something to see in them: the filters, the amplitude and
    a modulation envelope, a drawn graphical envelope in its compact panel and its large editor,
    an LFO with a shape and a target, and the matrices page with rows in use, written as
    "sections-<panel>-<percent>.png". */
namespace SectionScenes
{
/** Paints every scene of an open editor; returns the files written (none for a failed write). */
juce::Array<juce::File> write (RyxEditor& editor, const juce::File& folder, int percent,
                               const std::function<void()>& settle);
} // namespace SectionScenes
