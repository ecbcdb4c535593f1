/*
 * Tests how the skin scales with the UI scale and display density. The look-and-feel fonts are the
 * skin's fonts multiplied by uiScale, while the glide number font keeps its height and carries the
 * scale separately. The about box's size and image resolution follow scale and density, and the
 * timer reloads the skin only when the display density really changes. A reload started on another
 * thread takes effect only on the message thread, and full-editor snapshots are checked for the
 * skin's background.
 */
#include "EditorFixture.h"
#include "gui/UiScaleSetting.h"
#include "support/ComponentSnapshot.h"

#include <thread>

using RyxEditorSkinTest = EditorFixture;

TEST_F (RyxEditorSkinTest, AtOneAndAQuarterTheLookFontsScaleAndTheNumberFontsTakeTheScaleBeside)
{
    // The scale is set before the editor is built, so the constructor reads 125 percent.
    settings().setValue (UiScaleSetting::key, 125);
    auto editor = makeEditor();
    ASSERT_FLOAT_EQ (editor->uiScale, 1.25f);
    auto& look = *editor->defaultLookAndFeel;
    const auto& skin = editor->skin;
    // At 1.25 both the skin and the look-and-feel use high-resolution images.
    EXPECT_EQ (skin.useHighResolutionImages, 1);
    EXPECT_EQ (look.highResolutionImages, 1);
    EXPECT_FLOAT_EQ (look.uiScale, 1.25f);

    const std::pair<const juce::Font*, const juce::Font*> scaled[] = {
        {&look.comboBoxFont, &skin.comboBoxFont},
        {&look.popupMenuFont, &skin.popupMenuFont},
        {&look.labelFont, &skin.labelFont},
        {&look.chordNameFont, &skin.chordNameFont},
        {&look.presetsBrowsersFont, &skin.presetsBrowsersFont},
        {&look.sendsFxsTextFont, &skin.sendsFxsTextFont},
        {&look.presetButtonFont, &skin.presetButtonFont},
        {&look.oscSamplerTitleFont, &skin.oscSamplerTitleFont}};
    for (const auto& [inLook, inSkin] : scaled)
    {
        // Each font keeps its typeface and has its height multiplied by the scale; a skin height
        // of 12 would become 15.
        EXPECT_FLOAT_EQ (inLook->getHeight(), inSkin->getHeight() * 1.25f);
        EXPECT_EQ (inLook->getTypefaceName(), inSkin->getTypefaceName());
    }

    const auto& glide = editor->portamentoComponent.numberLookAndFeel;
    EXPECT_FLOAT_EQ (glide.numberFont.getHeight(), skin.portamentoFont.getHeight());
    EXPECT_FLOAT_EQ (glide.numberFontScale, 1.25f);
    EXPECT_EQ (editor->portamentoComponent.portamentoKnob->findColour (juce::Slider::textBoxTextColourId),
               skin.portamentoTextColour);
    for (auto& label : editor->macrosComponent.labels)
        EXPECT_EQ (label.findColour (juce::Label::textColourId), skin.macrosKnobsTextColour);
    EXPECT_EQ (editor->masterMeterL->findColour (PeakMeterComponent::meterColourId), skin.masterMeterColour);
}

TEST_F (RyxEditorSkinTest, TheAboutBoxKeepsItsSizeInBothDensities)
{
    auto editor = makeEditor();
    // clang-format off
    const struct { float scale; bool dense; int w, h; bool highRes; } cases[] = {
        { 1.0f,  false, 440, 132, false },
        { 1.0f,  true,  440, 132, true },
        { 1.25f, false, 550, 165, true },
        { 0.75f, true,  330, 99,  true },
        { 0.75f, false, 330, 99,  false },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        editor->uiScale = c.scale;
        editor->highDensityDisplay = c.dense;
        // skinChanged reloads using the scale and density written into the editor just above.
        editor->skinChanged ({}, false);
        EXPECT_EQ (editor->aboutComp.getWidth(), c.w) << c.scale << " " << c.dense;
        EXPECT_EQ (editor->aboutComp.getHeight(), c.h);
        EXPECT_EQ (editor->aboutComp.isHighResolutionImage(), c.highRes);
        EXPECT_EQ (editor->aboutComp.overlay.getBounds(), editor->aboutComp.getLocalBounds());
        // The box is re-centred on the editor on each reload.
        EXPECT_EQ (editor->aboutComp.getBounds().getCentre(), editor->getLocalBounds().getCentre());
    }
}

TEST_F (RyxEditorSkinTest, TheTimerReloadsOnceWhenTheDisplayDensityChanges)
{
    auto editor = makeEditor();
    ASSERT_FALSE (editor->isOnHighDensityDisplay()); // Xvfb's one display is of normal density

    // As if the window had been on a dense display and was moved onto this one.
    editor->highDensityDisplay = true;
    editor->skinChanged ({}, false);
    ASSERT_TRUE (editor->aboutComp.isHighResolutionImage());
    // The timer compares the stored density with the actual display; here they differ, so it
    // reloads with normal density and the box goes back to 440 wide.
    editor->timerCallback();
    EXPECT_FALSE (editor->highDensityDisplay);
    EXPECT_FALSE (editor->defaultLookAndFeel->highDensityDisplay);
    EXPECT_FALSE (editor->aboutComp.isHighResolutionImage());
    EXPECT_EQ (editor->aboutComp.getWidth(), 440);

    // Ticks without a change reload nothing (a reload would centre the about box again).
    editor->aboutComp.setTopLeftPosition (0, 0);
    editor->timerCallback();
    editor->timerCallback();
    // The box stays at (0, 0) only if neither tick reloaded.
    EXPECT_EQ (editor->aboutComp.getPosition(), juce::Point<int>());
}

TEST_F (RyxEditorSkinTest, AReloadOnAnotherThreadHappensOnTheMessageThread)
{
    auto editor = makeEditor();
    settings().setValue (UiScaleSetting::key, 75);
    editor->uiScale = 0.75f;
    std::thread loader ([&] { editor->skinChanged ("Default", false); });
    loader.join();
    // 1104 is the editor width at 100 percent, so the 0.75 reload has not been applied yet when
    // the thread ends.
    EXPECT_EQ (editor->getWidth(), 1104); // nothing touched off the message thread
    // Once the message loop runs, the reload gives 1104 x 0.75 = 828.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == 828; }));
}

TEST_F (RyxEditorSkinTest, SnapshotsAtOneHundredAndOneHundredAndFiftyPercent)
{
    for (const auto& [percent, file] : {std::pair<int, const char*> (100, "editor-100"), {150, "editor-150"}})
    {
        settings().setValue (UiScaleSetting::key, percent);
        auto editor = makeEditor();
        // The mod wheel and the voice-count label are fixed to known values so every snapshot of
        // the editor looks the same.
        processor->synth.modWheelPosition = 0.0f;
        editor->voiceCountLabel->setText (editor->voiceCountText(), juce::dontSendNotification);
        const auto image = ComponentSnapshot::save (*editor, file, juce::Colours::black);
        // For example, 150 percent gives 1104 x 1.5 = 1656 pixels.
        ASSERT_EQ (image.getWidth(), juce::roundToInt (1104 * percent / 100.0));

        // The skin's background, not the fallback fill, and the built-in panels over it.
        int fallback = 0;
        // Samples every seventh pixel in both directions; any lightslategrey pixel counts as
        // fallback fill.
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7)
                fallback += image.getPixelAt (x, y) == juce::Colours::lightslategrey ? 1 : 0;
        EXPECT_EQ (fallback, 0);
        EXPECT_FALSE (editor->portamentoComponent.getBounds().isEmpty());
        EXPECT_FALSE (editor->macrosComponent.getBounds().isEmpty());
    }
}
