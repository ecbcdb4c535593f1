#pragma once

#include "gui/RyxEditor.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinPaths.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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

    /** A click of the button at point of root, a component on the desktop, sent through its
        window as the mouse sends it: whatever lies on top at that point receives it. */
    static void clickAt (juce::Component& root, juce::Point<int> point,
                         juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        auto* peer = root.getPeer();
        ASSERT_NE (peer, nullptr) << "not on the desktop";
        const auto at = point.toFloat();
        const auto type = juce::MouseInputSource::InputSourceType::mouse;
        const auto pressure = juce::MouseInputSource::defaultPressure;
        const auto orientation = juce::MouseInputSource::defaultOrientation;
        // Far enough from any earlier click not to make a double click of it.
        static juce::int64 time = juce::Time::currentTimeMillis();
        time += 1000;
        peer->handleMouseEvent (type, at, {}, pressure, orientation, time);
        peer->handleMouseEvent (type, at, button, pressure, orientation, time + 1);
        peer->handleMouseEvent (type, at, {}, pressure, orientation, time + 2);
    }

    /** The mouse moved, no button down, to point of root. */
    static void moveTo (juce::Component& root, juce::Point<int> point)
    {
        if (auto* peer = root.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, point.toFloat(), {},
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }

    /** A left click at a point of c (its centre by default) inside root. */
    static void click (juce::Component& root, juce::Component& c, std::optional<juce::Point<int>> local = {})
    {
        clickAt (root, root.getLocalPoint (&c, local.value_or (c.getLocalBounds().getCentre())));
    }

    TempDataRoots roots;
    std::unique_ptr<RyxAudioProcessor> processor;
};
