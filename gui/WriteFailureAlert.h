#pragma once

#include "core/UserFileWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the editor tells the user when a file they asked to save could not be written: an alert
    titled after what was saved, with the file's full path and the reason. Message thread. */
namespace WriteFailureAlert
{
// The alerts' titles: what was not saved.
constexpr const char* presetNotSaved = "Preset not saved";
constexpr const char* samplesNotCopied = "Samples not copied";
constexpr const char* midiMapNotSaved = "MIDI map not saved";
constexpr const char* arpPresetNotSaved = "Arpeggiator preset not saved";
constexpr const char* chordPresetNotSaved = "Chord preset not saved";
constexpr const char* envelopePresetNotSaved = "Envelope preset not saved";
constexpr const char* tagsNotSaved = "Tags not saved";
constexpr const char* ratingNotSaved = "Rating not saved";
constexpr const char* presetsNotUpdated = "Presets not updated";

/** Through the editor that holds near (a plain alert window outside an editor). Nothing when the
    write succeeded. */
void tell (juce::Component& near, const juce::String& title, const UserFileWriter::Result& result);

/** Any alert through the editor that holds near (its showWarning, which tests replace), or
    show() when no editor holds it. */
void showNear (juce::Component& near, const juce::String& title, const juce::String& message);

/** An alert for what no editor holds: fallback() shows it. */
void show (const juce::String& title, const juce::String& message);

/** A plain asynchronous alert window unless a test sets its own. */
using Show = std::function<void (const juce::String& title, const juce::String& message)>;
Show& fallback();
} // namespace WriteFailureAlert
