#pragma once

#include "gui/oscillators/FolderContentsList.h"
#include "support/MessageLoop.h"
#include "synth/RyxOscFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A small tree of table and sample folders under the waves folder of a test's data root. The
    files hold no audio: the browser lists names only. */
namespace BrowserTree
{
inline juce::File waves()
{
    return RyxOscFiles::getFactoryWavesFolder();
}

inline juce::File mainOsc (const juce::String& root = "Factory")
{
    return waves().getChildFile (root).getChildFile (RyxOscFiles::mainOscFolderName);
}

inline juce::File samplerOsc (const juce::String& root = "Factory")
{
    return waves().getChildFile (root).getChildFile (RyxOscFiles::samplerOscFolderName);
}

inline juce::File touch (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("x");
    return file;
}

/** Factory Main Osc: "3D Wavetables" (T1), "RYX Legacy" (L1), Analog (Pulse, Saw, Square and
    the variant HD/Saw), Digital (D1, D2, D3), Empty (Sub/Deep/X1 below, nothing directly);
    Factory Sampler Osc: Single (S1, S2), Noise (N1), Punch, Vocals, "Vox Chops", Chords (one
    file each); User Main Osc: Mine (U1). */
inline void make()
{
    const auto factory = mainOsc();
    touch (factory.getChildFile ("3D Wavetables/T1.wav"));
    touch (factory.getChildFile ("RYX Legacy/L1.wav"));
    for (const auto* name : {"Pulse.wav", "Saw.wav", "Square.wav", "HD/Saw.wav"})
        touch (factory.getChildFile ("Analog").getChildFile (name));
    for (const auto* name : {"D1.wav", "D2.wav", "D3.wav"})
        touch (factory.getChildFile ("Digital").getChildFile (name));
    touch (factory.getChildFile ("Empty/Sub/Deep/X1.wav"));
    const auto samples = samplerOsc();
    touch (samples.getChildFile ("Single/S1.wav"));
    touch (samples.getChildFile ("Single/S2.wav"));
    for (const auto* folder : {"Noise", "Punch", "Vocals", "Vox Chops", "Chords"})
        touch (samples.getChildFile (folder).getChildFile (juce::String (folder).substring (0, 1) + "1.wav"));
    touch (mainOsc ("User").getChildFile ("Mine/U1.wav"));
}

/** A bound for waits on a scan thread: generous, as the machine may be busy; a wait that ends
    sooner costs nothing. */
constexpr int scanBoundMs = 30000;

/** The rows a list box counts: it takes in its model's entries on a change message of its own,
    after the listing has changed, and ignores selections of rows it does not count yet. */
inline int rowsShown (const juce::ListBox& list)
{
    return list.getViewport()->getViewedComponent()->getHeight() / list.getRowHeight();
}

/** Runs the message loop until the listing holds count entries. */
inline bool listed (const FolderContentsList& contents, int count)
{
    return runMessageLoopUntil ([&] { return !contents.isStillLoading() && contents.getNumFiles() == count; },
                                scanBoundMs);
}

/** Runs the message loop until a column's listing holds count entries and its list shows them,
    so that its rows can be selected. */
template <typename Column>
bool listed (const Column& column, int count)
{
    return listed (column.contents, count) &&
           runMessageLoopUntil ([&] { return rowsShown (column.list) == count; }, scanBoundMs);
}
} // namespace BrowserTree
