// A stored MIDI-learn map of any content, then every controller at its extremes.
#include "FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzHarness::processor();
    if (const auto document = juce::parseXML (juce::String::fromUTF8 ((const char*) data, (int) size)))
        p.getMidiLearn().readFromXml (*document);

    juce::MidiBuffer controllers;
    for (int cc = 0; cc < RyxMidiLearn::numControllers; ++cc)
        controllers.addEvent (juce::MidiMessage::controllerEvent (1, cc, cc % 2 == 0 ? 0 : 127), 0);
    p.getMidiLearn().processControllers (controllers);
    FuzzHarness::playChord();
    return 0;
}
