/*
 * Builds the synced rate names once and returns that same list on every call; each length adds its
 * dotted, plain and triplet forms, in that order.
 */
#include "core/SyncRateTexts.h"

const juce::StringArray& getSyncRateTexts()
{
    static const juce::StringArray texts = []
    {
        juce::StringArray list;
        for (const char* length : {"16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32",
                                   "1/64", "1/128", "1/256"})
        {
            // Length k takes indices 3k, 3k+1 and 3k+2, so "1/4" (k = 6) gives "1/4d" at 18, "1/4"
            // at 19 and "1/4t" at 20.
            list.add (juce::String (length) + "d");
            list.add (length);
            list.add (juce::String (length) + "t");
        }
        return list;
    }();
    return texts;
}
