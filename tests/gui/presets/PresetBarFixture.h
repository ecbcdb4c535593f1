/*
 * A fixture that writes four presets in two factory packs under the processor's presets root,
 * builds an editor and waits for the scan to finish. Helpers reach the database, the preset bar
 * and its browser, a preset's file by name, and the loaded preset's name.
 */
#pragma once

#include "gui/EditorFixture.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "presets/PresetTestFiles.h"

/** An editor whose processor's database holds a small preset tree, scanned, with its preset bar
    and browser at hand. */
class PresetBarFixture : public EditorFixture
{
protected:
    PresetBarFixture()
    {
        // The files go under the processor's own presets root, so the editor's database finds them
        // on rescan.
        const auto root = processor->getPresetsList().presetsRoot;
        // clang-format off
        PresetTestFiles::writeBelow (root, "Factory/Pack A/Warm Pad.SndPr",    {{"categories", "Pads"},  {"genres", "Ambient"}, {"author", "Ann"}});
        PresetTestFiles::writeBelow (root, "Factory/Pack A/PADS 2.SndPr",      {{"categories", "Pads"},  {"genres", "Pop"}});
        PresetTestFiles::writeBelow (root, "Factory/Pack B/Bright Lead.SndPr", {{"categories", "Leads"}, {"genres", "Pop"}, {"author", "Bo"}});
        PresetTestFiles::writeBelow (root, "Factory/Pack B/Sub Bass.SndPr",    {{"categories", "Bass"},  {"genres", "Techno"}, {"userTags", "dark"}});
        // clang-format on
        editor = makeEditor();
        rescan();
    }

    // The editor is destroyed in the destructor body, before the base fixture and its processor
    // are torn down.
    ~PresetBarFixture() override { editor.reset(); }

    void rescan()
    {
        auto& list = database();
        list.rescan ({});
        EXPECT_TRUE (
            runMessageLoopUntil ([&] { return !list.isScanning() && list.getNumPresets() == 4; }, 10000));
        runMessageLoopFor (50);
    }

    PresetsList& database() { return processor->getPresetsList(); }
    RyxPresetBarComponent& bar() { return *editor->presetBar; }
    RyxPresetsBrowserComponent& browser() { return *bar().presetsBrowser; }

    // Linear search by preset name, where the first match wins; an unknown name gives a default
    // File.
    juce::File presetFile (const juce::String& name)
    {
        for (int i = 0; i < database().getNumPresets(); ++i)
            if (database().getPreset (i)->name == name)
                return database().getPreset (i)->file;
        return {};
    }

    juce::String loadedName() const
    {
        return processor->getPresetManager().getCurrentPresetFile().getFileNameWithoutExtension();
    }

    std::unique_ptr<RyxEditor> editor;
};
