#pragma once

#include <juce_core/juce_core.h>

/** The thirty-nine note values of a synced LFO or G-Env rate, from "16/1d" to "1/256t": thirteen
    lengths from sixteen bars down to a 256th, each dotted, plain and triplet. Built once per
    process (safe from concurrent first calls) and read-only afterwards. The parameter creators read
    the list only through this function, so that it can come from the LFO code once that exists. */
const juce::StringArray& getSyncRateTexts();
