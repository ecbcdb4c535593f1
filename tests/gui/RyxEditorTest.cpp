/*
 * Tests the editor's UI scale handling from stored value to window size. UiScaleSetting turns a
 * stored value into a scale and steps a wanted scale down to one that fits the screen area. The
 * editor applies that scale to its size on a settings change or a timer tick, and never rewrites
 * the stored value. The settings page's size chooser shows the applied size and disables sizes
 * that do not fit. Further tests cover the skinless fallback, the shared default look, OpenGL
 * staying off, opening without undoable changes, and SimplePanel's half-image drawing.
 */
#include "EditorFixture.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/UiScaleSetting.h"
#include "support/ComponentSnapshot.h"

using RyxEditorTest = EditorFixture;

namespace
{
// True when the global default LookAndFeel is the very instance the editor holds through
// defaultLookAndFeel.
bool isDefaultLookShared (const RyxEditor& editor)
{
    return &juce::LookAndFeel::getDefaultLookAndFeel() == &editor.defaultLookAndFeel.get();
}
} // namespace

// Values of 50 and up read as a percentage without rounding, capped at 4.0 as 10000 shows. Values
// 0 to 3 read as menu positions for 150, 125, 100 and 75 %, and 4 and -1 fall back to 1.0.
TEST (UiScaleSetting, StoredValuesGiveScales)
{
    // clang-format off
    const std::pair<int, float> cases[] = {
        { 50, 1.0f }, { 51, 0.51f }, { 85, 0.85f }, { 150, 1.5f }, { 400, 4.0f }, { 10000, 4.0f },
        { 0, 1.5f },  { 1, 1.25f },  { 2, 1.0f },   { 3, 0.75f },  { 4, 1.0f },   { -1, 1.0f },
    };
    // clang-format on
    for (const auto& [stored, scale] : cases)
        EXPECT_FLOAT_EQ (UiScaleSetting::scaleFor (stored), scale) << stored;
}

// The needed height is the scaled height plus the 26-pixel title bar: 1.5 gives 1044 + 26 = 1070,
// which fits 1080 but not 1069. For 1.1 in 1000 x 700, both 1.1 and 1.0 are wider than 1000, so
// the next offered step, 0.85 at 938 wide, is taken.
TEST (UiScaleSetting, ASizeThatDoesNotFitTheScreenStepsDownToOneThatDoes)
{
    // An editor of 1104 x 696 at 100 %, in a window with a 26 pixel title bar.
    // clang-format off
    const struct { float wanted; int areaW, areaH; float scale; } cases[] = {
        { 1.5f,  1920, 1080, 1.5f },  // 1656 x 1070 fits
        { 1.5f,  1600, 1000, 1.25f }, // 1380 x 896: the largest offered that fits
        { 1.5f,  1656, 1069, 1.25f }, // one pixel short in height
        { 1.25f, 1600, 1000, 1.25f },
        { 1.1f,  1000, 700,  0.85f }, // a size no menu offers steps down the offered ones
        { 0.6f,  500,  400,  0.6f },  // nothing fits: a small wish is kept
        { 1.0f,  500,  400,  0.75f }, // nothing fits: the smallest offered
        { 4.0f,  0,    0,    4.0f },  // no screen: no limit
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (UiScaleSetting::fittingScale (c.wanted, 1104, 696, 0, 26, c.areaW, c.areaH), c.scale)
            << c.wanted << " in " << c.areaW << " x " << c.areaH;
}

TEST_F (RyxEditorTest, AScaleTooLargeForTheScreenTakesTheLargestThatFitsAndIsOfferedGreyed)
{
    auto editor = makeEditor();
    juce::Rectangle<int> area{0, 0, 1600, 1000};
    // The lambda captures area by reference, so later assignments to it reach the editor's next
    // check.
    editor->screenArea = [&area] { return area; };

    settings().setValue (UiScaleSetting::key, 150);
    // Calling the listener directly applies the stored 150 at once. In 1600 x 1000 only up to 125
    // fits, and the editor on its own has no title bar, so its bounds are 1380 x 870.
    editor->changeListenerCallback (&settings());
    EXPECT_FLOAT_EQ (editor->uiScale, 1.25f);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1380, 870));
    EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), 150) << "a larger screen gets it back";

    // fitsOnScreen takes a percentage and is the same test the menu builder and the chooser use to
    // grey items.
    EXPECT_FALSE (editor->fitsOnScreen (150));
    EXPECT_TRUE (editor->fitsOnScreen (125));
    const auto greyed = [] (const juce::PopupMenu& menu) {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (!it.getItem().isEnabled)
                texts.add (it.getItem().text);
        return texts;
    };
    // The menu builder is static and takes the fit test as a function, so only 150 % comes out
    // disabled here.
    EXPECT_EQ (greyed (RyxEditor::buildUiScaleMenu ([&] (int p) { return editor->fitsOnScreen (p); })),
               juce::StringArray ("150%"));
    auto& sizes = editor->settingsComponent->sizeOptionComboBox;
    editor->settingsComponent->setVisible (true);
    // Each chooser item is enabled exactly when its percentage fits, that is up to 125.
    for (int i = 0; i < sizes.getNumItems(); ++i)
        EXPECT_EQ (sizes.isItemEnabled (sizes.getItemId (i)), sizes.getItemText (i).getIntValue() <= 125)
            << sizes.getItemText (i);

    // The size chooser shows (and its list ticks) the size the window has, and writes nothing.
    const auto shows = [&] (const char* size) {
        // The chooser updates asynchronously, so messages are pumped before reading it. The check
        // on the stored key shows that showing a fitted size writes nothing back.
        runMessageLoopFor (30);
        EXPECT_EQ (sizes.getText(), size);
        EXPECT_TRUE (sizes.isItemEnabled (sizes.getSelectedId()));
        EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), 150);
    };
    shows ("125%");
    ComponentSnapshot::save (*editor->settingsComponent, "settings-fitted-125", juce::Colours::black);

    // The window reaches a larger screen: the next tick gives it the size chosen.
    area = {0, 0, 1920, 1080};
    // The timer tick reads the screen area again and restores the stored 150 % now that 1656 x
    // 1044 fits.
    editor->timerCallback();
    EXPECT_FLOAT_EQ (editor->uiScale, 1.5f);
    EXPECT_EQ (editor->getWidth(), 1656);
    shows ("150%");
    ComponentSnapshot::save (*editor->settingsComponent, "settings-150", juce::Colours::black);

    // And a smaller one.
    area = {0, 0, 1280, 800};
    // 1.25 is 1380 wide, too wide for 1280, while 1.0's 1104 x 696 fits.
    editor->timerCallback();
    EXPECT_FLOAT_EQ (editor->uiScale, 1.0f);
    EXPECT_EQ (editor->getWidth(), 1104);
    shows ("100%");
    ComponentSnapshot::save (*editor->settingsComponent, "settings-fitted-100", juce::Colours::black);
}

TEST_F (RyxEditorTest, ASizeTypedIntoTheSettingsFileIsTheWindowsAndTheChoosersWithoutBeingRewritten)
{
    // A value no menu offers, stored before the editor exists so the constructor reads it.
    settings().setValue (UiScaleSetting::key, 110);
    auto editor = makeEditor();
    editor->screenArea = [] { return juce::Rectangle<int> (0, 0, 1920, 1080); };
    EXPECT_FLOAT_EQ (editor->uiScale, 1.1f);

    auto& page = *editor->settingsComponent;
    page.setVisible (true);
    runMessageLoopFor (30);
    auto& sizes = page.sizeOptionComboBox;
    EXPECT_EQ (sizes.getText(), "110%");
    // The chooser's item id is the percentage itself, so 110 gets an item of its own and it is
    // enabled.
    EXPECT_EQ (sizes.getSelectedId(), 110);
    EXPECT_TRUE (sizes.isItemEnabled (110));
    EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), 110);
    ComponentSnapshot::save (page, "settings-typed-110", juce::Colours::black);

    // Its list, open on the screen, ticks it between the sizes offered.
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto& desktop = juce::Desktop::getInstance();
    // Records the desktop's top-level components so the popup list can be found as the one that
    // was not there before.
    juce::Array<juce::Component*> before;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        before.add (desktop.getComponent (i));
    const auto newWindow = [&]() -> juce::Component* {
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (!before.contains (desktop.getComponent (i)))
                return desktop.getComponent (i);
        return nullptr;
    };
    sizes.showPopup();
    // The popup appears asynchronously; waiting for the new window keeps the snapshot from being
    // taken too early.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return newWindow() != nullptr; }));
    ComponentSnapshot::save (*newWindow(), "settings-typed-110-list", juce::Colours::black);
    sizes.hidePopup();
    runMessageLoopFor (30);
}

TEST_F (RyxEditorTest, AWindowOfItsOwnStaysOnTheScreenWhenItGrows)
{
    auto editor = makeEditor();
    juce::DocumentWindow window ("RYX 2", juce::Colours::black, juce::DocumentWindow::closeButton);
    // The window sizes itself to the editor without owning it. clearContentComponent at the end
    // detaches the editor before the window is destroyed.
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (500, 300);
    window.addToDesktop();
    window.setVisible (true);
    runMessageLoopFor (50);
    const juce::Rectangle<int> area{0, 0, 1600, 1000};
    editor->screenArea = [area] { return area; };
    // The title bar height is measured rather than assumed, since the platform decides it.
    const int titleBar = window.getHeight() - editor->getHeight();

    for (const int percent : {125, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        // Both 125 and 150 land on 1.25 in 1600 x 1000. The window must grow to the editor's 870
        // plus its bar and stay inside the area.
        editor->changeListenerCallback (&settings());
        runMessageLoopFor (50);
        EXPECT_FLOAT_EQ (editor->uiScale, 1.25f) << percent;
        EXPECT_EQ (window.getHeight(), 870 + titleBar) << percent;
        EXPECT_TRUE (area.contains (window.getBounds())) << percent << ": " << window.getBounds().toString();
    }
    window.clearContentComponent();
    window.removeFromDesktop();
}

TEST_F (RyxEditorTest, TheSettingGivesTheScaleAndTheSkinTheSize)
{
    auto editor = makeEditor();
    EXPECT_FLOAT_EQ (editor->uiScale, 1.0f); // no setting: 100 %
    EXPECT_EQ (editor->getWidth(), 1104);
    EXPECT_EQ (editor->getHeight(), 696);

    // Above 100 % the "@2" background is taken and shown at half its pixels.
    // clang-format off
    const struct { int stored; float scale; int w, h; } cases[] = {
        { 125, 1.25f, 1380, 870 }, { 75, 0.75f, 828, 522 }, { 1, 1.25f, 1380, 870 },
        { 0,   1.5f,  1656, 1044 }, { 3, 0.75f, 828, 522 }, { -1, 1.0f, 1104, 696 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        settings().setValue (UiScaleSetting::key, c.stored);
        // Each stored value goes through scaleFor, and the size is the 1104 x 696 skin size times
        // the scale, e.g. 1.25 gives 1380 x 870.
        editor->changeListenerCallback (&settings());
        EXPECT_FLOAT_EQ (editor->uiScale, c.scale) << c.stored;
        EXPECT_EQ (editor->getWidth(), c.w) << c.stored;
        EXPECT_EQ (editor->getHeight(), c.h) << c.stored;
    }

    // Removing the key returns the editor to 100 %.
    settings().removeValue (UiScaleSetting::key);
    editor->changeListenerCallback (&settings());
    EXPECT_FLOAT_EQ (editor->uiScale, 1.0f);
}

TEST_F (RyxEditorTest, TheSizeSnapsBackUntilTheSettingsChange)
{
    auto editor = makeEditor();
    // Until a settings change, the editor holds its design size, so a host resize snaps back to
    // 1104 x 696.
    editor->setSize (500, 300);
    EXPECT_EQ (editor->getBounds().getWidth(), 1104);
    EXPECT_EQ (editor->getBounds().getHeight(), 696);

    // Any change unlatches; with the scale unchanged nothing is read again, and the size that is
    // there then is kept from the next layout on.
    // (A reload would also centre the about box again.)
    const auto reads = ParsedLayoutCache::getDiskAccessCount();
    // Moving the about box first shows whether the change reloaded the layout, which would centre
    // it again.
    editor->aboutComp.setTopLeftPosition (0, 0);
    settings().setValue ("someOtherKey", 3);
    editor->changeListenerCallback (&settings());
    // A designWidth of 0 marks the latch as released, and the unchanged disk access count shows
    // the unchanged scale read nothing.
    EXPECT_EQ (editor->designWidth, 0);
    EXPECT_EQ (ParsedLayoutCache::getDiskAccessCount(), reads);
    EXPECT_EQ (editor->aboutComp.getPosition(), juce::Point<int>());
    editor->setSize (900, 600);
    // After the release, the first size set (900 x 600) becomes the one kept, and the later 500 x
    // 300 snaps back to it.
    editor->setSize (500, 300);
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 600);
}

TEST_F (RyxEditorTest, WithoutASkinTheFallbackFillAndTheVersionShow)
{
    // Deleting the Default skin and clearing the layout cache makes the editor build with no skin
    // from either disk or memory.
    SkinPaths::skinsFolder().getChildFile ("Default").deleteRecursively();
    ParsedLayoutCache::clear();
    auto editor = makeEditor();
    ASSERT_FALSE (editor->skin.backgroundImage.isValid());
    // A window of no size would be lost in the host: the editor takes the Default skin's size.
    ASSERT_EQ (editor->getWidth(), RyxEditor::fallbackWidth);
    ASSERT_EQ (editor->getHeight(), RyxEditor::fallbackHeight);

    const auto image = ComponentSnapshot::render (*editor, juce::Colours::black);
    // With no background image the editor fills with lightslategrey, sampled at one point in the
    // middle.
    EXPECT_EQ (image.getPixelAt (500, 300), juce::Colours::lightslategrey);

    // The version line: dark grey text at the right end of the bottom strip.
    int darkPixels = 0;
    // Counts pixels darker than half brightness in a 105 x 13 box at the bottom right; more than
    // 20 means text was drawn there.
    for (int y = editor->getHeight() - 15; y < editor->getHeight() - 2; ++y)
        for (int x = editor->getWidth() - 120; x < editor->getWidth() - 15; ++x)
            darkPixels += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
    EXPECT_GT (darkPixels, 20);
}

TEST_F (RyxEditorTest, EditorsShareOneDefaultLookAndTheLastGivesItBack)
{
    auto first = makeEditor();
    auto second = makeEditor();
    // Both editors hold the same look, which is also the global default while any editor lives.
    EXPECT_EQ (&first->defaultLookAndFeel.get(), &second->defaultLookAndFeel.get());
    EXPECT_TRUE (isDefaultLookShared (*second));

    first.reset();
    EXPECT_TRUE (isDefaultLookShared (*second));
    second.reset();
    // After the last editor goes, the global default is no longer a RyxDefaultLookAndFeel.
    EXPECT_EQ (dynamic_cast<RyxDefaultLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (RyxEditorTest, OpenGLStaysOffWhenTheSettingsSaySo)
{
    auto editor = makeEditor();
    editor->addToDesktop (0);
    editor->setVisible (true);
    // 50 ms on the desktop gives the editor time to attach a context if it were going to.
    runMessageLoopFor (50);
    EXPECT_FALSE (editor->isOpenGLAttached());
    editor->removeFromDesktop();
}

TEST_F (RyxEditorTest, OpeningTheEditorIsNoEdit)
{
    // Wheels away from their defaults, as a restored project may leave them.
    processor->modWheel->setValue (0.5f);
    processor->pitchWheel->setValue (0.75f);
    // Clearing the modified flag makes any change caused by opening the editor visible.
    processor->getPresetManager().setHasBeenModified (false);

    auto editor = makeEditor();
    runMessageLoopFor (100);
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_FALSE (processor->getPresetManager().hasBeenModified());
    // The portamento panel's mod wheel slider shows the stored 0.5 as 63.5, half of 127, and
    // nothing was written back.
    EXPECT_DOUBLE_EQ (editor->portamentoComponent.modWheel->getValue(), 63.5);
}

TEST (RyxEditorSimplePanel, ShowsTheUpperFrameOrWhileHighlightedTheLower)
{
    // The top half is red and the bottom half blue, so either half is recognisable by colour.
    juce::Image image (juce::Image::ARGB, 200, 100, true);
    image.clear ({0, 0, 200, 50}, juce::Colours::red);
    image.clear ({0, 50, 200, 50}, juce::Colours::blue);

    RyxEditor::SimplePanel panel;
    panel.setImage (image, false, 1.0f);
    panel.setBounds (0, 0, 200, 100);
    EXPECT_TRUE (panel.getChildComponent (0)->getBounds().isEmpty()); // the picture child stays unused
    bool clicksOnPanel = true, clicksOnChildren = true;
    panel.getInterceptsMouseClicks (clicksOnPanel, clicksOnChildren);
    // With clicks off for both the panel and its children, a click reaches the editor beneath.
    EXPECT_FALSE (clicksOnPanel || clicksOnChildren); // a click falls through to the editor

    for (const auto& [lit, colour] :
         {std::pair<bool, juce::Colour> (false, juce::Colours::red), {true, juce::Colours::blue}})
    {
        // Both sample rows, at y 10 and y 90, show the same colour. One half of the image fills
        // the whole panel: the upper half when not highlighted, the lower when highlighted.
        panel.highlighted = lit;
        const auto shown = ComponentSnapshot::render (panel);
        EXPECT_EQ (shown.getPixelAt (100, 10), colour);
        EXPECT_EQ (shown.getPixelAt (100, 90), colour);
    }
}
