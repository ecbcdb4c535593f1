/*
 * Builds the whole editor and finds the panel bound to insert slot 0. At three UI scales it
 * switches that slot through every effect type and checks each page child against the panel's own
 * visible controls. At 100 and 150 percent it also writes a PNG snapshot. A second test loads a
 * layout from a folder absent from the Default skin and expects every child except the background
 * to keep empty bounds.
 */
#include "FxPageFixture.h"
#include "gui/UiScaleSetting.h"
#include "gui/panels/RyxFxModuleComponent.h"
#include "gui/skin/SkinLayoutLoader.h"

#ifndef RYX_SNAPSHOT_DIR
// Folder used for snapshots when the build defines none.
#define RYX_SNAPSHOT_DIR "snapshots"
#endif

using FxPageSkinTest = FxPageFixture;

namespace
{
// Panel size used when a page is laid out on its own, outside the editor.
constexpr int panelWidth = 352, panelHeight = 188;

juce::File defaultSkin()
{
    return SkinPaths::skinsFolder().getChildFile ("Default");
}

/** The panel of the slot inside the editor. */
RyxFxModuleComponent* panelOf (juce::Component& root, FxModule& slot)
{
    // Depth-first search: a direct child bound to this slot is returned before its subtree is
    // searched. Returns null when no panel in the tree has module == &slot.
    for (auto* c : root.getChildren())
    {
        if (auto* panel = dynamic_cast<RyxFxModuleComponent*> (c); panel != nullptr && panel->module == &slot)
            return panel;
        if (auto* found = panelOf (*c, slot))
            return found;
    }
    return nullptr;
}

// Overwrites the file and returns false when the stream cannot open or PNG encoding fails.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Deleted first because a juce::FileOutputStream appends to an existing file, which would
    // leave stale bytes after a shorter image.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

TEST_F (FxPageSkinTest, InTheSlotPanelEveryNamedChildIsPlacedInsideThePageClearOfThePanelsControls)
{
    auto editor = makeEditor();
    auto* panel = panelOf (*editor, slot());
    ASSERT_NE (panel, nullptr);
    for (const int percent : {75, 100, 150})
    {
        // Writes the setting, then calls the editor's listener directly so the new scale applies
        // at once; for example, 150 gives a uiScale of 1.5.
        settings().setValue (UiScaleSetting::key, percent);
        editor->changeListenerCallback (&settings());
        ASSERT_FLOAT_EQ (editor->uiScale, (float) percent / 100.0f);
        // Starts at 1 and skips unnamed, so each remaining type must produce a page that fills the
        // panel.
        for (int type = 1; type < FxTypes::numTypes; ++type)
        {
            if (type == FxTypes::unnamed)
                continue;
            const auto name = getFxTypeName (type);
            slot().setFxType (type);
            auto* page = panel->effectPage.get();
            ASSERT_NE (page, nullptr) << name;
            ASSERT_EQ (page->getBounds(), panel->getLocalBounds()) << name;
            // The image check runs only when child 0 is an ImageComponent; any other background
            // passes unchecked.
            if (auto* background = dynamic_cast<juce::ImageComponent*> (page->getChildComponent (0)))
            {
                EXPECT_TRUE (background->getImage().isValid()) << name;
            }

            // What the panel shows over the page: its menu, level row and sends.
            std::vector<juce::Component*> panelControls;
            // Collects the panel's visible children other than the page itself and its blank
            // background. Every named page child must avoid overlapping all of them.
            for (auto* c : panel->getChildren())
                if (c != page && c->isVisible() && c->getName() != "FxBlankBackground")
                    panelControls.push_back (c);
            // The floor of ten keeps the overlap check from passing trivially with no panel
            // controls found.
            EXPECT_GE (panelControls.size(), 10u);

            // Starts at 1 because the background covers the whole page by design.
            for (int i = 1; i < page->getNumChildComponents(); ++i)
            {
                auto* c = page->getChildComponent (i);
                if (c->getName().isEmpty())
                    continue; // the unnamed meter and switch of most distortion models
                const auto where = name + " " + c->getName() + " at " + juce::String (percent) + " %";
                EXPECT_FALSE (c->getBounds().isEmpty()) << where;
                EXPECT_TRUE (page->getLocalBounds().contains (c->getBounds())) << where;
                for (auto* own : panelControls)
                    EXPECT_FALSE (own->getBounds().intersects (c->getBounds()))
                        << where << " " << own->getName();
            }
            // The snapshot name drops spaces, hyphens, underscores and dots from the type name,
            // giving fx-<name>-100.png and fx-<name>-150.png.
            if (percent >= 100)
            {
                EXPECT_TRUE (writePng (panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f),
                                       juce::File (RYX_SNAPSHOT_DIR)
                                           .getChildFile ("fx-" + name.removeCharacters (" -_.") + "-" +
                                                          juce::String (percent) + ".png")));
            }
        }
    }
}

// Covers chorus, delay, comp and type 12. With the layout file missing, only the background gets
// bounds.
TEST_F (FxPageSkinTest, ASkinWithoutEffectFoldersLeavesThePagesEmpty)
{
    for (int type : {(int) FxTypes::chorus, (int) FxTypes::delay, (int) FxTypes::comp, 12})
    {
        auto page = pageFor (type);
        page->setBounds (0, 0, panelWidth, panelHeight);
        SkinLayoutLoader::loadLayoutFile (page.get(), defaultSkin().getChildFile ("FX/Missing/layout.xml"),
                                          false, 1.0f);
        EXPECT_EQ (page->getChildComponent (0)->getBounds(), page->getLocalBounds());
        for (int i = 1; i < page->getNumChildComponents(); ++i)
            EXPECT_TRUE (page->getChildComponent (i)->getBounds().isEmpty())
                << page->getChildComponent (i)->getName();
        // Paints the page once, so drawing with zero-size children is exercised too.
        page->createComponentSnapshot (page->getLocalBounds());
    }
}
