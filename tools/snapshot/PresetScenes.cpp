/*
 * Paints the preset bar's scenes one after another, each from a clean state. Before each scene the
 * bar's popups and the dialogs that scenes open by hand are hidden; the scene's open function then
 * brings up what it needs and returns the component to paint. That component is painted over its
 * own bounds and saved as a PNG. The caller's settle is expected to deliver posted messages so
 * opened panels can lay themselves out. After the last scene everything is hidden again.
 */
#include "PresetScenes.h"

#include "gui/RyxEditor.h"
#include "gui/presets/RyxPresetBarComponent.h"

namespace
{
// One picture: a name that goes into the file name, and a function that opens the scene on the bar
// and returns the component whose whole area is painted.
struct Scene
{
    const char* name;
    std::function<juce::Component*(RyxPresetBarComponent&)> open;
};

// Deletes first so a failed write leaves no older picture behind; false if the stream did not open
// or the PNG encoding failed.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

juce::Array<juce::File> PresetScenes::write (RyxEditor& editor, const juce::File& folder, int percent,
                                             const std::function<void()>& settle)
{
    auto& bar = *editor.presetBar;
    auto& browser = *bar.presetsBrowser;
    // Makes a dialog visible in front of its siblings without taking focus, and returns it so a
    // scene can paint just that dialog.
    auto show = [] (juce::Component& c) -> juce::Component* {
        c.setVisible (true);
        c.toFront (false);
        return &c;
    };
    // clang-format off
    const Scene scenes[] = {
        { "bar",             [] (RyxPresetBarComponent& b) { return &b; } },
        { "browser",         [&] (RyxPresetBarComponent& b) { b.openBrowser(); return (juce::Component*) &browser; } },
        { "browser-tags",    [&] (RyxPresetBarComponent& b) { b.openBrowser(); browser.setTagEditMode (true); return (juce::Component*) &browser; } },
        { "add-tag",         [&] (RyxPresetBarComponent& b) { b.openBrowser(); browser.setTagEditMode (true); show (browser.addUserTagComp); return (juce::Component*) &browser; } },
        { "remove-tag",      [&] (RyxPresetBarComponent& b) { b.openBrowser(); browser.setTagEditMode (true); show (browser.removeUserTagComp); return (juce::Component*) &browser; } },
        { "save",            [&] (RyxPresetBarComponent& b) { b.saveAsPresetButton.triggerClick(); return (juce::Component*) &editor; } },
        { "save-replace",    [&] (RyxPresetBarComponent& b) { b.saveAsPresetButton.triggerClick(); show (b.savePresetComp->confirmation); return (juce::Component*) &editor; } },
        { "overwrite",       [&] (RyxPresetBarComponent& b) { return show (b.confirmOverwriteComponent); } },
        { "update",          [&] (RyxPresetBarComponent& b) { return show (b.confirmUpdatePresets); } },
    };
    // clang-format on

    // The bar's own hiding leaves the dialogs that scenes open by hand: the next scenes, and the
    // other tools' after these, would show them.
    const auto hideAll = [&] {
        bar.hidePopups();
        browser.setTagEditMode (false);
        for (auto* dialog : std::initializer_list<juce::Component*>{
                 &browser.addUserTagComp, &browser.removeUserTagComp, &bar.confirmUpdatePresets,
                 &bar.savePresetComp->confirmation})
            dialog->setVisible (false);
    };

    juce::Array<juce::File> written;
    // The table's order is the order of the pictures; with percent 150 the "browser-tags" scene
    // becomes "presets-browser-tags-150.png".
    for (const auto& scene : scenes)
    {
        hideAll();
        // The save scenes return the whole editor rather than the bar, so their picture spans the
        // full window.
        auto* shown = scene.open (bar);
        settle();
        // A clicked button shows pressed until it has been painted once and its flash is over, as
        // on a screen: one paint, the flash's end, then the picture.
        shown->createComponentSnapshot (shown->getLocalBounds(), true, 1.0f);
        settle();
        const auto file = folder.getChildFile ("presets-" + juce::String (scene.name) + "-" +
                                               juce::String (percent) + ".png");
        // Only pictures that were written end up in the returned list; a failed one is skipped
        // silently.
        if (writePng (shown->createComponentSnapshot (shown->getLocalBounds(), true, 1.0f), file))
            written.add (file);
    }
    hideAll();
    return written;
}
