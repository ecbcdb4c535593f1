#pragma once

#include "presets/OnePreset.h"

#include <functional>

class RyxAudioProcessor;

/** Writes the current sound and its metadata into a preset file: asks first whether samples from
    outside the factory waves go into the user folder, writes the sound with its header in one
    pass through a temporary file, makes it the loader's current file and has the database scan
    it. Also brings a preset file from elsewhere into the user presets. Message thread. */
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

private:
    void write (const juce::File& target, const Metadata& metadata);

    RyxAudioProcessor& processor;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
