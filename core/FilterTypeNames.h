#pragma once

#include <juce_core/juce_core.h>

/** The display names of the forty-six filter models in the filter bank's order; a filter's type
    value k (1 to 46) selects name k - 1, value 0 is "none". The processor reads the names only
    through this function, so that it can take them from the filter bank itself once that exists. */
juce::StringArray getFilterModelNames();
