// Writes the fuzz targets' seed corpora from our own documents: the state of a new processor and
// of the factory sounds designed on it (as a host blob and as a preset file), and MIDI maps.
//   ryx_fuzz_seeds <corpus folder>   writes <folder>/state, <folder>/preset, <folder>/midimap
#include "FactorySoundBank.h"
#include "plugin/RyxAudioProcessor.h"

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: ryx_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto state = root.getChildFile ("state"), preset = root.getChildFile ("preset"),
               midimap = root.getChildFile ("midimap");
    for (const auto& folder : {state, preset, midimap})
        folder.createDirectory();

    int index = 0;
    auto write = [&] (RyxAudioProcessor& p) {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        state.getChildFile ("seed-" + juce::String (index) + ".bin")
            .replaceWithData (blob.getData(), blob.getSize());
        if (const auto document =
                juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
            document->writeTo (preset.getChildFile ("seed-" + juce::String (index) + ".SndPr"));
        ++index;
    };

    {
        RyxAudioProcessor fresh;
        write (fresh);
    }
    for (const auto& sound : FactorySoundBank::all())
    {
        RyxAudioProcessor p;
        SoundDesigner designer (p);
        FactorySoundBank::baseline (designer);
        sound.design (designer);
        write (p);
    }

    const char* maps[] = {"<RyxMidiMap cc1=\"morphOsc0\" cc7=\"outGain\"/>",
                          "<RyxMidiMap cc74=\"freqFilter0;resFilter0\" cc11=\"macro1\"/>",
                          "<RyxMidiMap cc0=\"\" cc127=\"rateLFO0;;unknown\"/>"};
    int m = 0;
    for (const auto* map : maps)
        midimap.getChildFile ("seed-" + juce::String (m++) + ".xml").replaceWithText (map);

    std::printf ("%d states, %d maps written to %s\n", index, m, root.getFullPathName().toRawUTF8());
    return 0;
}
