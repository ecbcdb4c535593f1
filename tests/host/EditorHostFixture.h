#pragma once

#include "HostFixture.h"
#include "support/MessageLoop.h"

/** The built bundle with the Default skin installed and OpenGL off (Xvfb has none), as the
    settings of a user who has run the plug-in before would say. */
class EditorHostFixture : public HostFixture
{
protected:
    static constexpr int editorWidth = 1104, editorHeight = 696;

    void prepareHome() override
    {
        const auto skins = home.getChildFile (".local/share/Virelo Works/RYX 2/GUI");
        ASSERT_TRUE (juce::File (RYX_BUILT_SKINS_DIR)
                         .getChildFile ("Default")
                         .copyDirectoryTo (skins.getChildFile ("Default")));

        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings (home.getChildFile (".config/Virelo Works/RYX 2/RYX 2.settings"),
                                       options);
        settings.setValue ("noopengl", true);
        ASSERT_TRUE (settings.save());
    }

    /** The plug-in's editor in a window at the screen's top left corner, laid out at its full
        size; null when it did not come up. */
    juce::AudioProcessorEditor* openEditor()
    {
        window = std::make_unique<juce::DocumentWindow> ("RYX 2", juce::Colours::black, 0);
        auto* editor = plugin->createEditorIfNeeded();
        if (editor == nullptr)
            return nullptr;
        window->setContentOwned (editor, true);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);
        if (!runMessageLoopUntil ([&] { return editor->getWidth() == editorWidth && editor->isShowing(); }))
            return nullptr;
        runMessageLoopFor (200); // the plug-in's window maps and paints
        return editor;
    }

    void closeEditor()
    {
        window.reset();
        runMessageLoopFor (50);
    }

    void TearDown() override
    {
        closeEditor();
        HostFixture::TearDown();
    }

    std::unique_ptr<juce::DocumentWindow> window;
};

/** The same with the factory content installed, the plug-in ready. */
using EditorHostFixtureWithContent = WithFactoryContent<EditorHostFixture>;
