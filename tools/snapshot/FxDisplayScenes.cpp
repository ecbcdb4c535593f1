#include "FxDisplayScenes.h"

#include "fx/RyxFxProcessor.h"
#include "gui/RyxEditor.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "plugin/RyxAudioProcessor.h"

juce::Array<juce::File> FxDisplayScenes::write (RyxEditor& editor, const juce::File& folder, int percent,
                                                const std::function<void()>& settle)
{
    auto& lcd = *editor.lcd;
    juce::Array<juce::File> written;
    // The display's area of the editor: the pages lie over it as the editor's own children.
    const auto save = [&] (const juce::String& name) {
        settle();
        const auto area = editor.getLocalArea (&lcd, lcd.getLocalBounds());
        const auto image = editor.createComponentSnapshot (area, true, 1.0f);
        const auto file = folder.getChildFile (name + "-" + juce::String (percent) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (out.openedOk() && png.writeImageToStream (image, out))
            written.add (file);
    };

    for (int tab = 0; tab < lcd.fxTabs->getNumTabs(); ++tab)
    {
        lcd.fxTabs->setCurrentTabIndex (tab);
        save ("fx-insert" + juce::String (tab + 1));
    }
    if (!lcd.sendButtons.isEmpty())
    {
        lcd.sendButtons[0]->triggerClick();
        save ("fx-send1");
    }
    // A lifted middle band and a lowered top shelf, so the curve has a shape. The editor is not on
    // a screen here, so the page's timers, which run while it is shown, are stepped by hand.
    const auto& bands = editor.ryxProcessor.fx->masterEq.bandParameters;
    for (const auto& [band, decibels] : {std::pair<size_t, float> (1, 6.0f), {3, -4.0f}})
        if (auto* gain = bands.gain[band])
            gain->setValueNotifyingHost (gain->convertTo0to1 (decibels));
    lcd.topTabBar->setCurrentTabIndex (RyxLcdComponent::eqPage, true);
    settle();
    editor.eqEditor->graph.timerCallback();
    editor.eqEditor->timerCallback();
    save ("fx-eq");

    lcd.topTabBar->setCurrentTabIndex (-1, true);
    lcd.fxTabs->setCurrentTabIndex (0);
    settle();
    return written;
}
