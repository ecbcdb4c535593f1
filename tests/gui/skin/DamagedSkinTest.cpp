#include "../EditorFixture.h"
#include "DamagedImageFiles.h"
#include "core/XmlReader.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "support/ComponentSnapshot.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"

#include <cstring>
#include <functional>
#include <map>
#include <vector>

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

/** Makes each file named (relative to the skin) a pipe or a device in place. */
Damage filesBecome (std::vector<const char*> paths, bool (*make) (const juce::File&))
{
    return [paths, make] (const juce::File& skin) {
        for (const auto* path : paths)
            ASSERT_TRUE (make (skin.getChildFile (path))) << path;
    };
}

/** The same for the layouts of the skin's panels, every "layout.xml" below the skin's own. */
Damage panelLayoutsBecome (bool (*make) (const juce::File&))
{
    return [make] (const juce::File& skin) {
        const auto layouts =
            skin.findChildFiles (juce::File::findFiles, true, "layout.xml", juce::File::FollowSymlinks::no);
        ASSERT_GE (layouts.size(), 4);
        for (const auto& layout : layouts)
        {
            if (layout.getParentDirectory() != skin)
            {
                ASSERT_TRUE (make (layout)) << layout.getFullPathName();
            }
        }
    };
}

/** The knob strips, both sizes, become strips of 1024 x 16384 pixels: each within the image
    check, six of them 100 million pixels. */
Damage knobsBecomeHugeStrips()
{
    return [] (const juce::File& skin) {
        juce::Image strip (juce::Image::ARGB, 1024, 16384, true);
        juce::Graphics g (strip);
        for (int frame = 0; frame < 16; ++frame)
        {
            g.setColour (juce::Colours::orange.withRotatedHue ((float) frame / 16.0f));
            g.fillEllipse (
                juce::Rectangle<float> (0.0f, 1024.0f * (float) frame, 1024.0f, 1024.0f).reduced (64.0f));
        }
        juce::MemoryOutputStream png;
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (strip, png));
        for (const auto* knob : {"knob_28", "knob_32", "knob_28_bipolar"})
            for (const auto* suffix : {".png", "@2.png"})
                ASSERT_TRUE (DamagedImageFiles::write (
                    skin.getChildFile ("Images").getChildFile (juce::String (knob) + suffix),
                    png.getMemoryBlock()));
    };
}

/** How many times the opening of an intact skin's editor a damaged skin's may take. */
constexpr double openingCostFactor = 5.0;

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
    // Files that never end or never open: a layout that cannot be read is a damaged one, a font or
    // an image one that is missing.
    {"Layout Links To Zero", filesBecome ({"layout.xml"}, HostileFiles::linkToDevZero), true},
    {"Layout Is A Pipe", filesBecome ({"layout.xml"}, HostileFiles::fifo), true},
    {"Background Is A Pipe", filesBecome ({"Images/editor.png", "Images/editor@2.png"}, HostileFiles::fifo),
     true},
    {"Knob Links To Zero",
     filesBecome ({"Images/knob_28.png", "Images/knob_28@2.png"}, HostileFiles::linkToDevZero), false},
    {"Knob Is A Pipe", filesBecome ({"Images/knob_28.png", "Images/knob_28@2.png"}, HostileFiles::fifo),
     false},
    {"Fonts Link To Zero",
     filesBecome ({"Fonts/Virelo Future.ttf", "Fonts/pf_tempesta_five.ttf"}, HostileFiles::linkToDevZero),
     false},
    {"Fonts Are Pipes",
     filesBecome ({"Fonts/Virelo Future.ttf", "Fonts/pf_tempesta_five.ttf"}, HostileFiles::fifo), false},
    {"Panel Layouts Link To Zero", panelLayoutsBecome (HostileFiles::linkToDevZero), false},
    {"Panel Layouts Are Pipes", panelLayoutsBecome (HostileFiles::fifo), false},
    // Pictures each within the image check, together past the skin's budget.
    {"Huge Knob Strips", knobsBecomeHugeStrips(), true},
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

    /** Makes the editor and draws it once, as a host opening it does: how long that took, in ms. */
    double openAndDraw (std::unique_ptr<RyxEditor>& editor, juce::StringArray& told)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        editor = makeEditorTellingInto (told);
        ComponentSnapshot::render (*editor);
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    /** The same for an intact copy of the skin chosen the same way, with nothing of it kept in the
        caches afterwards: what opening the editor costs on this machine, now. */
    double intactOpeningMs()
    {
        chooseDamagedCopy ("Intact", [] (const juce::File&) {});
        juce::StringArray told;
        std::unique_ptr<RyxEditor> editor;
        const HangGuard guard ("an editor with an intact skin", std::chrono::seconds (60));
        const auto ms = openAndDraw (editor, told);
        editor.reset();
        ParsedLayoutCache::clear();
        juce::ImageCache::releaseUnusedImages();
        return ms;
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
    // A damaged skin costs a few times what an intact one does at most; a file read, decoded or
    // waited on again and again costs many times that.
    const auto intactMs = intactOpeningMs();
    chooseDamagedCopy (damaged.name, damaged.damage);

    juce::StringArray told;
    std::unique_ptr<RyxEditor> editor;
    {
        const HangGuard guard (std::string ("an editor with the skin ") + damaged.name,
                               std::chrono::seconds (60));
        EXPECT_LT (openAndDraw (editor, told), openingCostFactor * intactMs)
            << "the intact skin's editor took " << intactMs << " ms";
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
    runMessageLoopUntil ([&] { return !told.isEmpty(); }, damaged.refused ? 20000 : 100);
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

TEST_F (DamagedSkinTest, ALayoutWithNinetyThousandExtraControlsPlacesWhatTheFactorySkinPlaces)
{
    /** Where each named component lies, by its path of names. */
    const auto placements = [] (juce::Component& root) {
        std::map<juce::String, juce::Rectangle<int>> found;
        std::vector<std::pair<juce::Component*, juce::String>> waiting{{&root, {}}};
        while (!waiting.empty())
        {
            const auto [component, path] = waiting.back();
            waiting.pop_back();
            for (auto* child : component->getChildren())
            {
                const auto childPath = path + "/" + child->getName();
                found.emplace (childPath, child->getBounds());
                waiting.emplace_back (child, childPath);
            }
        }
        return found;
    };
    const auto expected = placements (*makeEditor());

    // Half of them new names, half the names of the skin's own entries again, placed elsewhere:
    // the first entry of a name is the one used.
    chooseDamagedCopy ("Crowded", layoutBecomes ([] (const juce::String& text) {
                           const auto root = XmlReader::parse (text);
                           juce::StringArray names;
                           for (auto* entry : root->getChildIterator())
                               if (entry->getStringAttribute ("name").isNotEmpty())
                                   names.add (entry->getStringAttribute ("name"));
                           juce::MemoryOutputStream extra;
                           for (int i = 0; i < 90000; ++i)
                               extra << "<comp name=\""
                                     << (i % 2 == 0 ? "extra" + juce::String (i) : names[i % names.size()])
                                     << "\" x=\"" << (i % 1000)
                                     << "\" y=\"7\" w=\"9\" h=\"9\" source=\"Images/knob_28.png\"/>\n";
                           const auto end = text.lastIndexOf ("</skin>");
                           return text.substring (0, end) + extra.toString() + text.substring (end);
                       }));

    juce::StringArray told;
    std::unique_ptr<RyxEditor> editor;
    {
        const HangGuard guard ("an editor with 90,000 extra controls", std::chrono::seconds (120));
        editor = makeEditorTellingInto (told);
        ComponentSnapshot::render (*editor);
    }
    EXPECT_EQ (editor->skin.skinName, "Crowded");
    EXPECT_EQ (placements (*editor), expected);
    runMessageLoopFor (20);
    EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
}
