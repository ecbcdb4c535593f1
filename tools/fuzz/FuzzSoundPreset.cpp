// A sound preset file of any content, applied the way the preset loader applies one, then a chord.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (const auto document = juce::parseXML (juce::String::fromUTF8 ((const char*) data, (int) size)))
        FuzzHarness::processor().loadParametersFromXml (*document);
    FuzzHarness::playChord();
    return 0;
}
