#pragma once

#include "presets/OnePreset.h"

/** One tag column of a scan: its distinct values in the order they were first met, the records
    its own selection excludes, and the values still offered under the other columns' selections.
    Owned by the scan; read under the database's lock. */
struct TagColumn
{
    explicit TagColumn (const juce::String& columnName) : name (columnName) {}

    juce::String name;
    juce::Array<OnePreset*> rejectedPresets;
    juce::StringArray allValues;
    juce::StringArray availableValues;
};
