#include "../EditorFixture.h"
#include "DamagedImageFiles.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "support/ComponentSnapshot.h"
#include "support/HangGuard.h"

#include <cstring>
#include <functional>

namespace
{
using Damage = std::function<void (const juce::File& skin)>;

/** Replaces an image of the skin, both sizes of it, with the given bytes. */
Damage imageBecomes (const char* image, std::function<juce::MemoryBlock (const juce::File&)> make)
{
    return [image, make] (const juce::File& skin) {
        const auto plain = skin.getChildFile (image);
        for (const auto& file :
             {plain, plain.getSiblingFile (plain.getFileNameWithoutExtension() + "@2.png")})
            ASSERT_TRUE (DamagedImageFiles::write (file, make (file)));
    };
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

Damage layoutBecomes (std::function<juce::String (const juce::String&)> edit)
{
    return [edit] (const juce::File& skin) {
        const auto layout = skin.getChildFile ("layout.xml");
        ASSERT_TRUE (layout.replaceWithText (edit (layout.loadFileAsString())));
    };
}

struct DamagedSkin
{
    const char* name;
    Damage damage;
    /** Whether the editor shows the factory skin instead. */
    bool refused;
};

void PrintTo (const DamagedSkin& skin, std::ostream* out)
{
    *out << skin.name;
}

const DamagedSkin damagedSkins[] = {
    {"Cut Background",
     imageBecomes ("Images/editor.png",
                   [] (const juce::File& f) {
                       const auto data = contentOf (f);
                       return DamagedImageFiles::cut (data, data.getSize() / 2);
                   }),
     true},
    {"Cut Knob",
     imageBecomes ("Images/knob_28.png",
                   [] (const juce::File& f) {
                       const auto data = contentOf (f);
                       return DamagedImageFiles::cut (data, data.getSize() / 2);
                   }),
     false},
    {"Huge PNG Background",
     imageBecomes (
         "Images/editor.png",
         [] (const juce::File& f) { return DamagedImageFiles::pngClaiming (contentOf (f), 60000, 60000); }),
     true},
    {"Huge JPEG Background",
     imageBecomes ("Images/editor.png",
                   [] (const juce::File&) {
                       return DamagedImageFiles::jpegClaiming (DamagedImageFiles::jpeg (8, 8), 60000, 60000);
                   }),
     true},
    {"Large JPEG Background",
     imageBecomes ("Images/editor.png",
                   [] (const juce::File&) {
                       return DamagedImageFiles::jpegClaiming (DamagedImageFiles::jpeg (8, 8), 20000, 20000);
                   }),
     true},
    {"Huge Sizes", layoutBecomes ([] (const juce::String& text) {
         // Every width and height 1e9, written out: the number reader stops at the first letter.
         auto result = text;
         for (const auto* attribute : {" w=\"", " h=\""})
         {
             juce::String edited;
             auto rest = result;
             for (int at = rest.indexOf (attribute); at >= 0; at = rest.indexOf (attribute))
             {
                 const auto valueStart = at + (int) strlen (attribute);
                 edited << rest.substring (0, valueStart) << "1000000000";
                 rest = rest.substring (rest.indexOfChar (valueStart, '"'));
             }
             result = edited + rest;
         }
         return result;
     }),
     true},
    {"Empty Layout", layoutBecomes ([] (const juce::String&) { return juce::String(); }), true},
    {"Cut Layout",
     layoutBecomes ([] (const juce::String& text) { return text.substring (0, text.length() / 2); }), true},
    // Layouts that the framework's own XML parser could not survive.
    {"Deep Layout", layoutBecomes ([] (const juce::String& text) {
         const auto end = text.lastIndexOf ("</skin>");
         return text.substring (0, end) + juce::String::repeatedString ("<c>", 100000) +
                juce::String::repeatedString ("</c>", 100000) + text.substring (end);
     }),
     true},
    {"Entity Layout", layoutBecomes ([] (const juce::String& text) {
         const auto root = text.indexOf ("<skin>");
         return text.substring (0, root) + "<!DOCTYPE r [<!ENTITY a \"&xa;\">]>\n<skin>&a;" +
                text.substring (root + 6);
     }),
     true},
};

class DamagedSkinTest : public EditorFixture
{
protected:
    /** The Default skin copied under the name, damaged, and chosen in the settings. */
    void chooseDamagedCopy (const juce::String& name, const Damage& damage)
    {
        const auto skin = SkinPaths::skinsFolder().getChildFile (name);
        ASSERT_TRUE (SkinPaths::skinsFolder().getChildFile ("Default").copyDirectoryTo (skin));
        damage (skin);
        choose (name);
    }

    void choose (const juce::String& name)
    {
        settings().setValue ("theme", name);
        processor->changeListenerCallback (&settings());
        ASSERT_EQ (processor->getActiveSkin(), name);
    }

    std::unique_ptr<RyxEditor> makeEditorTellingInto (juce::StringArray& told)
    {
        auto editor = makeEditor();
        editor->showWarning = [&told] (const juce::String&, const juce::String& text) { told.add (text); };
        return editor;
    }

    /** The SETTINGS tab lies inside the window, on top where it is drawn, and a click on it opens
        the page with the skin chooser. */
    static void expectSettingsReachable (RyxEditor& editor)
    {
        auto* tab = editor.lcd->topTabBar->getTabButton (RyxLcdComponent::settingsPage);
        ASSERT_NE (tab, nullptr);
        const auto centre = editor.getLocalPoint (tab, tab->getLocalBounds().getCentre());
        ASSERT_TRUE (editor.getLocalBounds().contains (centre)) << centre.toString();
        auto* hit = editor.getComponentAt (centre);
        EXPECT_TRUE (hit == tab || tab->isParentOf (hit));

        clickAt (editor, centre);
        runMessageLoopUntil ([&] { return editor.settingsComponent->isShowing(); });
        EXPECT_TRUE (editor.settingsComponent->isShowing());
        auto& chooser = editor.settingsComponent->layoutsComboBox;
        EXPECT_TRUE (chooser.isShowing());
        EXPECT_FALSE (chooser.getBounds().isEmpty());
    }
};

std::string caseName (const ::testing::TestParamInfo<DamagedSkin>& tested)
{
    return juce::String (tested.param.name).removeCharacters (" ").toStdString();
}

/** One case a test, so that a crash in one leaves the others their say. */
class DamagedSkinChosenTest : public DamagedSkinTest, public ::testing::WithParamInterface<DamagedSkin>
{
};
} // namespace

TEST_P (DamagedSkinChosenTest, TheEditorOpensQuicklyAtABoundedSizeWithTheSettingsPageReachable)
{
    const auto& damaged = GetParam();
    chooseDamagedCopy (damaged.name, damaged.damage);

    juce::StringArray told;
    std::unique_ptr<RyxEditor> editor;
    {
        const HangGuard guard (std::string ("an editor with the skin ") + damaged.name,
                               std::chrono::seconds (60));
        const auto start = juce::Time::getMillisecondCounterHiRes();
        editor = makeEditorTellingInto (told);
        ComponentSnapshot::render (*editor);
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
    }

    EXPECT_GE (editor->getWidth(), 1);
    EXPECT_LE (editor->getWidth(), 2 * RyxEditor::fallbackWidth);
    EXPECT_LE (editor->getHeight(), 2 * RyxEditor::fallbackHeight);
    EXPECT_EQ (editor->skin.skinName, juce::String (damaged.refused ? "Default" : damaged.name));
    if (damaged.refused)
    {
        EXPECT_EQ (editor->getBounds(),
                   juce::Rectangle<int> (RyxEditor::fallbackWidth, RyxEditor::fallbackHeight));
    }

    editor->setVisible (true);
    editor->addToDesktop (0);
    expectSettingsReachable (*editor);
    ComponentSnapshot::save (*editor, juce::String ("damaged-skin-") + damaged.name, juce::Colours::black);

    // The user hears of it once, by the skin's name; the settings keep naming it.
    runMessageLoopUntil ([&] { return !told.isEmpty(); }, damaged.refused ? 2000 : 100);
    editor->skinChanged ({}, false);
    runMessageLoopFor (20);
    if (damaged.refused)
    {
        ASSERT_EQ (told.size(), 1);
        EXPECT_TRUE (told[0].contains (juce::String ("\"") + damaged.name + "\"")) << told[0];
    }
    else
    {
        EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
    }
    EXPECT_EQ (settings().getValue ("theme"), damaged.name);
    EXPECT_EQ (processor->getActiveSkin(), damaged.name);
    editor->removeFromDesktop();
}

INSTANTIATE_TEST_SUITE_P (Skins, DamagedSkinChosenTest, ::testing::ValuesIn (damagedSkins), caseName);

TEST_F (DamagedSkinTest, ADamagedDefaultSkinStillOpensAtTheDesignSize)
{
    SkinPaths::skinsFolder().getChildFile ("Default/layout.xml").replaceWithText ("");
    juce::StringArray told;
    auto editor = makeEditorTellingInto (told);
    EXPECT_EQ (editor->getBounds(),
               juce::Rectangle<int> (RyxEditor::fallbackWidth, RyxEditor::fallbackHeight));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return told.size() == 1; }));
    EXPECT_TRUE (told[0].contains ("\"Default\"")) << told[0];
}

TEST_F (DamagedSkinTest, ASkinThatIsNotInstalledLeavesTheSkinShownUntold)
{
    // A preset's skin from another machine, say.
    juce::StringArray told;
    auto editor = makeEditorTellingInto (told);
    choose ("Elsewhere");
    editor->skinChanged ({}, false);
    runMessageLoopFor (50);
    EXPECT_EQ (editor->skin.skinName, "Default");
    EXPECT_EQ (editor->getBounds(),
               juce::Rectangle<int> (RyxEditor::fallbackWidth, RyxEditor::fallbackHeight));
    EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
}
