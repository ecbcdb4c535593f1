#include "FxPageFixture.h"
#include "gui/skin/SkinLayoutLoader.h"
#include "gui/widgets/RyxLookAndFeel.h"

#ifndef RYX_SNAPSHOT_DIR
#define RYX_SNAPSHOT_DIR "snapshots"
#endif

using FxPageSkinTest = FxPageFixture;

namespace
{
constexpr int panelWidth = 352, panelHeight = 188;

juce::File defaultSkin()
{
    return SkinPaths::skinsFolder().getChildFile ("Default");
}

/** The effect's layout file as the slot panel finds it: the main layout's "FxLayoutFolders"
    attribute named after the menu name without blanks, '-', '_' and '.'. */
juce::File layoutFileFor (int type)
{
    const auto main = juce::XmlDocument::parse (defaultSkin().getChildFile ("layout.xml"));
    if (main == nullptr)
        return {};
    const auto key = getFxTypeName (type).removeCharacters (" -_.");
    const auto* folders = main->getChildByName ("FxLayoutFolders");
    const auto folder = folders != nullptr ? folders->getStringAttribute (key) : juce::String();
    return folder.isEmpty()
               ? juce::File()
               : defaultSkin().getChildFile ("FX").getChildFile (folder).getChildFile ("layout.xml");
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

TEST_F (FxPageSkinTest, TheDefaultSkinPlacesEveryNamedChildOfEveryPageAtEachScale)
{
    RyxLookAndFeel look;
    for (int type = 1; type < FxTypes::numTypes; ++type)
    {
        if (type == FxTypes::unnamed)
            continue;
        const auto name = getFxTypeName (type);
        const auto file = layoutFileFor (type);
        ASSERT_TRUE (file.existsAsFile()) << name;
        auto page = pageFor (type);
        ASSERT_NE (page, nullptr) << name;
        page->setLookAndFeel (&look);
        for (float scale : {0.75f, 1.0f, 1.5f})
        {
            const auto bounds = juce::Rectangle<int> (juce::roundToInt (panelWidth * scale),
                                                      juce::roundToInt (panelHeight * scale));
            page->setBounds (bounds);
            SkinLayoutLoader::loadLayoutFile (page.get(), file, scale > 1.0f, scale);
            for (auto* c : page->getChildren())
            {
                if (c->getName().isEmpty())
                    continue; // the unnamed meter and switch of most distortion models
                EXPECT_FALSE (c->getBounds().isEmpty()) << name << " " << c->getName() << " at " << scale;
                EXPECT_TRUE (bounds.contains (c->getBounds()))
                    << name << " " << c->getName() << " at " << scale;
            }
            if (auto* background = dynamic_cast<juce::ImageComponent*> (page->getChildComponent (0)))
                EXPECT_TRUE (background->getImage().isValid()) << name;

            const auto percent = juce::String (juce::roundToInt (scale * 100.0f));
            if (scale >= 1.0f)
                EXPECT_TRUE (writePng (
                    page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f),
                    juce::File (RYX_SNAPSHOT_DIR)
                        .getChildFile ("fx-" + name.removeCharacters (" -_.") + "-" + percent + ".png")));
        }
        page->setLookAndFeel (nullptr);
    }
}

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
        page->createComponentSnapshot (page->getLocalBounds());
    }
}
