/*
 * Checks that a click on the preset bar's next button, sent through the X server, loads the preset
 * that follows "Round Sub" in the host's program-name order, and that the same held note then
 * sounds different. The fixture installs factory content after the base fixture has prepared the
 * home, which gives the bank its presets. The test never asks which preset is loaded directly: it
 * reads the PresetFile attribute of the plug-in's saved state and polls its ending while the
 * message loop runs.
 */
#include "EditorHostFixture.h"
#include "SkinClicker.h"

namespace
{
/** The built bundle with the factory content installed, its editor open. */
class PresetBarHostTest : public EditorHostFixture
{
protected:
    void prepareHome() override
    {
        EditorHostFixture::prepareHome();
        installFactoryContent();
    }

    juce::String presetFile() const { return stateOf (*plugin)->getStringAttribute ("PresetFile"); }

    /** A second of one held note through the current sound. */
    juce::AudioBuffer<float> playNote()
    {
        juce::MidiBuffer note;
        note.addEvent (juce::MidiMessage::noteOn (1, 48, 0.8f), 0);
        // The note is released 36000 samples in, which is three quarters of the 48000 that render
        // is given, so some release is also captured.
        note.addEvent (juce::MidiMessage::noteOff (1, 48), 36000);
        return HostedPlugin::render (*plugin, note, 48000, blockSize);
    }
};
} // namespace

TEST_F (PresetBarHostTest, ClickingNextLoadsTheNextPresetAndTheSoundChanges)
{
    ASSERT_TRUE (HostedPlugin::waitUntilReady (*plugin, HostFixture::readyTimeoutMs));
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    // From a sound chosen by the host, in the bank's name order as the browser shows it.
    juce::StringArray names;
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        names.add (plugin->getProgramName (i));
    const int from = names.indexOf ("Round Sub");
    ASSERT_GE (from, 0);
    plugin->setCurrentProgram (from);
    // The program change is only seen through the state's preset path, which is polled for up to
    // 20 seconds.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return presetFile().endsWith ("/Round Sub.SndPr"); }, 20000))
        << presetFile();
    runMessageLoopFor (1000);
    const auto before = playNote();

    ASSERT_TRUE (clicker.click ("nextPresetButton", "PresetBarComponent"));
    // The expected path is the next name in the host's list. With "Round Sub" at index 3, names[4]
    // is expected.
    const auto expected = "/" + names[from + 1] + ".SndPr";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return presetFile().endsWith (expected); }, 20000))
        << presetFile() << " instead of " << expected;
    runMessageLoopFor (1000);
    const auto after = playNote();

    // This is the largest absolute per-sample difference on channel 0. The later magnitude check
    // keeps a switch to a silent sound from passing.
    float difference = 0.0f;
    for (int i = 0; i < before.getNumSamples(); ++i)
        difference = std::max (difference, std::abs (before.getSample (0, i) - after.getSample (0, i)));
    EXPECT_GT (difference, 0.01f);
    EXPECT_GT (after.getMagnitude (0, 0, after.getNumSamples()), 0.01f);
}
