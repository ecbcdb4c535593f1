// Pictures of the editor as a host shows it, for the README: a processor and its editor made in
// this process with the given skins (copied into a temporary data folder, so nothing of the user's
// is read or written), painted into PNG files "editor-<percent>.png"; with --presets also the
// preset bar's panels and dialogs ("presets-<scene>-<percent>.png"), with --arp-chords the
// arpeggiator and chord pages, alone and together, and the chord front panel over factory
// presets, with --fx-display the effect
// display's inserts, a send and the equaliser page, with --oscillators the oscillator panels and
// the tables browser over the factory content ("osc-<scene>-<percent>.png"), with --sections the
// section panels ("sections-<panel>-<percent>.png").
//
//   ryx_snapshot --skins <folder with the skin folders> --out <folder> [--scales 100,150] [--presets]
//                [--arp-chords] [--fx-display] [--oscillators] [--sections]
#include "ArpChordScenes.h"
#include "FxDisplayScenes.h"
#include "OscillatorScenes.h"
#include "PresetScenes.h"
#include "RyxFactoryContent.h"
#include "SectionScenes.h"
#include "core/DataFolders.h"
#include "gui/RyxEditor.h"
#include "gui/UiScaleSetting.h"
#include "gui/oscillators/RyxSamplerDisplay.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableDisplay.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "platform/AppSupportRoots.h"
#include "plugin/RyxAudioProcessor.h"

#include <iostream>

// JUCE's own message pump step (modal loops are off, so the public dispatch loop is not built).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr int settleMs = 200;

/** Lets the messages the editor posted while opening (its first page choices) arrive. */
void runMessagesFor (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

int fail (const juce::String& message)
{
    std::cerr << "ryx_snapshot: " << message << std::endl;
    return 1;
}

juce::String option (const juce::StringArray& args, const juce::String& name,
                     const juce::String& fallback = {})
{
    const auto at = args.indexOf (name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** The editor at one scale, painted as the host's window would show it; with a folder for them,
    the preset, the arpeggiator and chord and the effect display scenes too. */
juce::Image snapshot (RyxAudioProcessor& processor, int percent, const juce::File& presetScenes,
                      const juce::File& arpChordScenes, const juce::File& fxDisplayScenes,
                      const juce::File& oscillatorScenes, const juce::File& sectionScenes)
{
    processor.getSettingsFile().setValue (UiScaleSetting::key, percent);
    RyxEditor editor (processor);
    runMessagesFor (settleMs);
    editor.timerCallback(); // the voice count's first text
    // The oscillator displays poll only while on a screen, and this editor is on none: one poll.
    for (auto* panel : editor.wavetableOscPanels)
        panel->display->tick();
    for (auto* panel : editor.samplerOscPanels)
        panel->display->tick();
    auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    if (presetScenes != juce::File())
        for (const auto& file :
             PresetScenes::write (editor, presetScenes, percent, [] { runMessagesFor (settleMs); }))
            std::cout << file.getFullPathName() << std::endl;
    if (arpChordScenes != juce::File())
        for (const auto& file :
             ArpChordScenes::write (editor, arpChordScenes, percent, [] { runMessagesFor (settleMs); }))
            std::cout << file.getFullPathName() << std::endl;
    if (fxDisplayScenes != juce::File())
        for (const auto& file :
             FxDisplayScenes::write (editor, fxDisplayScenes, percent, [] { runMessagesFor (settleMs); }))
            std::cout << file.getFullPathName() << std::endl;
    if (oscillatorScenes != juce::File())
        for (const auto& file :
             OscillatorScenes::write (editor, oscillatorScenes, percent, [] { runMessagesFor (settleMs); }))
            std::cout << file.getFullPathName() << std::endl;
    if (sectionScenes != juce::File())
        for (const auto& file :
             SectionScenes::write (editor, sectionScenes, percent, [] { runMessagesFor (settleMs); }))
            std::cout << file.getFullPathName() << std::endl;
    return image;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto skins = cwd.getChildFile (option (args, "--skins"));
    const auto out = cwd.getChildFile (option (args, "--out"));
    if (!args.contains ("--skins") || !args.contains ("--out") || !skins.isDirectory())
        return fail ("usage: ryx_snapshot --skins <folder> --out <folder> [--scales 100,150]");

    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("ryx-snapshot-" + juce::Uuid().toString());
    AppSupportRoots::setRoots (temp.getChildFile ("user"), temp.getChildFile ("system"));
    const auto installed =
        getSystemAppSupportFolder (DataFolderNames::company, DataFolderNames::product).getChildFile ("GUI");
    if (!skins.copyDirectoryTo (installed))
        return fail ("cannot copy the skins from " + skins.getFullPathName());

    int result = 0;
    // The oscillator scenes show the factory tables, the arpeggiator and chord scenes its presets:
    // written before the editor is made, so that its lists hold them.
    if ((args.contains ("--oscillators") || args.contains ("--arp-chords")) &&
        RyxFactoryContent::writeAll().isEmpty())
        result = fail ("cannot write the factory content");
    {
        RyxAudioProcessor processor;
        processor.getSettingsFile().setValue ("noopengl", true);
        out.createDirectory();
        for (const auto& scale :
             juce::StringArray::fromTokens (option (args, "--scales", "100,150"), ",", ""))
        {
            const auto file = out.getChildFile ("editor-" + scale.trim() + ".png");
            const auto presetScenes = args.contains ("--presets") ? out : juce::File();
            const auto arpChordScenes = args.contains ("--arp-chords") ? out : juce::File();
            const auto fxDisplayScenes = args.contains ("--fx-display") ? out : juce::File();
            const auto oscillatorScenes = args.contains ("--oscillators") ? out : juce::File();
            const auto sectionScenes = args.contains ("--sections") ? out : juce::File();
            if (!writePng (snapshot (processor, scale.getIntValue(), presetScenes, arpChordScenes,
                                     fxDisplayScenes, oscillatorScenes, sectionScenes),
                           file))
                result = fail ("cannot write " + file.getFullPathName());
            else
                std::cout << file.getFullPathName() << std::endl;
        }
    }

    AppSupportRoots::resetToDefaults();
    temp.deleteRecursively();
    return result;
}
