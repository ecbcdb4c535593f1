#include "synth/RyxSynth.h"

#include "core/DataFolders.h"

RyxSynth::RyxSynth (RyxAudioProcessor& owner) : processor (owner) {}

void RyxSynth::loadSubOscWave (int oscillator, const juce::String& path)
{
    if (!juce::isPositiveAndBelow (oscillator, numOscillators))
        return;

    juce::File file;
    if (path.startsWithChar ('/') || path.startsWithChar ('~'))
        file = juce::File (path);
    else if (path.isNotEmpty())
        file = getSystemAppSupportFolder (DataFolderNames::company, DataFolderNames::product)
                   .getChildFile (path.replaceCharacter ('\\', '/'));

    subOscsFiles[(size_t) oscillator] = file;
}
