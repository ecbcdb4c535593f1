// Writes the fuzz targets' seed corpora (see FuzzSeeds.h); the factory writers work in a
// temporary data root, removed afterwards.
//   ryx_fuzz_seeds <corpus folder>   writes <folder>/<target>/ for every target
#include "FuzzSeeds.h"

#include "platform/AppSupportRoots.h"

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: ryx_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("ryx-fuzz-seeds-" + juce::Uuid().toString());
    AppSupportRoots::setRoots (scratch.getChildFile ("user"), scratch.getChildFile ("system"));
    const int count = FuzzSeeds::write (root);
    AppSupportRoots::resetToDefaults();
    scratch.deleteRecursively();
    std::printf ("%d inputs written to %s\n", count, root.getFullPathName().toRawUTF8());
    return 0;
}
