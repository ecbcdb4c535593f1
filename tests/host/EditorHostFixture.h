#pragma once

#include "HostFixture.h"
#include "support/MessageLoop.h"

#include <cmath>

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

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name) const
    {
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    std::unique_ptr<juce::DocumentWindow> window;
};

/** The same with the factory content installed, the plug-in ready: the first sound's oscillators
    play its wavetables. */
class EditorHostFixtureWithContent : public EditorHostFixture
{
protected:
    void prepareHome() override
    {
        EditorHostFixture::prepareHome();
        juce::ChildProcess content;
        ASSERT_TRUE (content.start (RYX_CONTENT_TOOL, 0));
        ASSERT_TRUE (content.waitForProcessToFinish (120000));
    }

    void SetUp() override
    {
        EditorHostFixture::SetUp();
        if (plugin != nullptr)
            ASSERT_TRUE (HostedPlugin::waitUntilReady (*plugin));
    }

    /** Every note of these parameter values starts alike: no drift, every oscillator, LFO and
        envelope restarting with the note. */
    static void startNotesAlike (juce::XmlElement& values)
    {
        values.setAttribute ("PitchDrift", 0);
        values.setAttribute ("EnvDrift", 0);
        for (const auto* id : {"retrigOsc0", "retrigOsc1", "retrigOsc2", "retrigSamplerOsc0",
                               "retrigSamplerOsc1", "retrigSamplerOsc2", "retrigLFO0", "retrigLFO1",
                               "retrigLFO2", "GEnv0Retrig", "GEnv1Retrig", "GEnv2Retrig"})
            values.setAttribute (id, 1);
    }

    /** Restores the state (every note ends, the units start again) and renders the notes. */
    juce::AudioBuffer<float> renderFrom (const juce::XmlElement& state, const juce::MidiBuffer& notes,
                                         double seconds)
    {
        setState (*plugin, state);
        return HostedPlugin::render (*plugin, notes, (int) (sampleRate * seconds), blockSize);
    }

    static float rmsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        double sum = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                sum += juce::square ((double) a.getSample (c, i) - b.getSample (c, i));
        return (float) std::sqrt (sum / (2.0 * a.getNumSamples()));
    }
};
