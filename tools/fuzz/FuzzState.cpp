// A host state blob of any content through the processor's state reader, then a chord.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzHarness::processor().setStateInformation (data, (int) size);
    FuzzHarness::playChord();
    return 0;
}
