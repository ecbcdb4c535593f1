#pragma once

#include "gui/RyxEditor.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinPaths.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <memory>

#ifndef RYX_BUILT_SKINS_DIR
#define RYX_BUILT_SKINS_DIR "skin/GUI"
#endif

/** A processor in temporary data roots that hold the Default skin as the build drew it, with
    OpenGL off in its settings (Xvfb has none). Editors are made with makeEditor; the settings
    file, the processor and the roots go in that order after the test. */
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture()
    {
        installDefaultSkin();
        processor = std::make_unique<RyxAudioProcessor>();
        settings().setValue ("noopengl", true);
    }

    ~EditorFixture() override
    {
        processor.reset();
        ParsedLayoutCache::clear();
        juce::ImageCache::releaseUnusedImages();
    }

    static void installDefaultSkin()
    {
        const auto built = juce::File (RYX_BUILT_SKINS_DIR).getChildFile ("Default");
        ASSERT_TRUE (built.getChildFile ("layout.xml").existsAsFile()) << built.getFullPathName();
        ASSERT_TRUE (built.copyDirectoryTo (SkinPaths::skinsFolder().getChildFile ("Default")));
        ParsedLayoutCache::clear();
        juce::ImageCache::releaseUnusedImages();
    }

    juce::PropertiesFile& settings() { return processor->getSettingsFile(); }

    std::unique_ptr<RyxEditor> makeEditor() { return std::make_unique<RyxEditor> (*processor); }

    /** The first descendant of root with that component name. */
    static juce::Component* find (juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getName() == name)
                return child;
            if (auto* found = find (*child, name))
                return found;
        }
        return nullptr;
    }

    TempDataRoots roots;
    std::unique_ptr<RyxAudioProcessor> processor;
};
