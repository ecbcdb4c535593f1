#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The one place where an effect slot's panel gets the page of its effect unit: engine units build
    no GUI, so each type's page is made here from the unit it edits. Returns nullptr for a type
    without a page (the slot then shows its blank page). The caller deletes the page before the
    unit. Message thread. */
std::unique_ptr<juce::AudioProcessorEditor> createFxPage (juce::AudioProcessor& unit, int fxType);
