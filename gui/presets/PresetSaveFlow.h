#pragma once

#include "core/UserFileWriter.h"
#include "presets/OnePreset.h"

#include <functional>

class RyxAudioProcessor;

/** Writes the current sound and its metadata into a preset file: asks first whether samples from
    outside the factory waves go into the user folder, writes the sound with its header in one
    pass through a temporary file, makes it the loader's current file and has the database scan
    it. A copy or a write that fails is told, with the file's path and the reason, and changes
    nothing else: the current preset, its name and the modified mark stay as they were. Also
    brings a preset file from elsewhere into the user presets. Message thread. */
class PresetSaveFlow
{
public:
    struct Metadata
    {
        juce::String category;
        juce::StringArray subCategories, genres, userTags;
        juce::String author;
        int rating = 0;
    };

    /** Asks whether to copy outside samples; the answer is given to the callback, later. */
    using CopyQuestion = std::function<void (std::function<void (bool copy)>)>;
    /** Tells the user of a failure without blocking. */
    using Warning = std::function<void (const juce::String& title, const juce::String& message)>;

    explicit PresetSaveFlow (RyxAudioProcessor& processor);
    ~PresetSaveFlow();

    /** Saves; returns before the file is written when the copy question is asked. */
    void save (const juce::File& target, const Metadata& metadata);

    /** The metadata the bar's plain save keeps: the current preset's, or, when the database has
        none, the header of the file about to be replaced. */
    static Metadata metadataOf (const OnePreset& preset);
    static Metadata metadataOfFile (const juce::File& file, const juce::File& soundPresetsRoot);

    /** The file "Load Preset" loads for a chosen one: a file below soundPresetsRoot as it is; any
        other is copied into the user presets folder under a free name (the copy, or the chosen
        file when copying fails). */
    static juce::File importPreset (const juce::File& chosen, const juce::File& soundPresetsRoot);

    /** The slots (0..5) whose files lie outside the factory waves and exist. */
    juce::Array<int> externalSlots() const;

    CopyQuestion askToCopySamples;
    /** JUCE's asynchronous message box unless the bar or a test sets its own. */
    Warning showWarning;

private:
    void write (const juce::File& target, const Metadata& metadata);
    void fail (const char* title, const UserFileWriter::Result& result);

    RyxAudioProcessor& processor;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
