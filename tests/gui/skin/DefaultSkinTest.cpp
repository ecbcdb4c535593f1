/*
 * Builds the default skin once into a temporary data root, then checks the files it wrote. It
 * checks that every layout XML parses with unique (parent, name) entries and that every PNG an
 * entry names exists at plain and doubled size. It also checks that image strips hold whole
 * frames, that texts keep their contrast, that placements stay inside their parents without
 * overlapping, and that the skin loads through EditorSkin with its fonts. SetUpTestSuite creates
 * the data roots, typefaces and skin in that order and writes the skin before any test runs, so
 * every test reads the same files from disk. TearDownTestSuite releases them in reverse order.
 */
#include "DefaultSkin.h"
#include "SkinPalette.h"
#include "SkinPanelPainter.h"
#include "gui/skin/EditorSkin.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinPaths.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace
{
/** The skin is drawn once, into a temporary data root, for all the tests below. */
class DefaultSkinTest : public ::testing::Test
{
protected:
    // Runs once before the first test. The temporary roots exist before the skin is written, so
    // SkinPaths::skinsFolder() points into them. The skin is built from *fonts, which is why
    // teardown releases the skin before the fonts. Clearing ParsedLayoutCache drops any earlier
    // parse, so later loads read the files just written.
    static void SetUpTestSuite()
    {
        roots = std::make_unique<TempDataRoots>();
        fonts = std::make_unique<SkinTypefaces> (juce::File (RYX_SKIN_FUTURE_FONT),
                                                 juce::File (RYX_SKIN_TEMPESTA_FONT));
        skin = std::make_unique<DefaultSkin> (*fonts);
        // Keeps the list of files that write() reports; the first test only requires it to be
        // non-empty.
        written = skin->write (SkinPaths::skinsFolder(), juce::File (RYX_SKIN_FONT_LICENCE));
        ParsedLayoutCache::clear();
    }

    static void TearDownTestSuite()
    {
        skin.reset();
        fonts.reset();
        roots.reset();
    }

    // The default skin's own folder inside the skins folder, from which every path a test decodes
    // is resolved.
    static juce::File folder() { return SkinPaths::skinsFolder().getChildFile (DefaultSkin::name); }

    /** Every layout file of the skin, parsed. */
    static std::vector<std::pair<juce::File, std::unique_ptr<juce::XmlElement>>> layoutFiles()
    {
        std::vector<std::pair<juce::File, std::unique_ptr<juce::XmlElement>>> files;
        // Only the sub-folder key is used. Each layout is read back from disk, so the tests see
        // what write() actually produced. A file that fails to parse yields a null pointer, which
        // the first test asserts against.
        for (const auto& [subFolder, layout] : skin->layouts())
        {
            juce::ignoreUnused (layout);
            const auto file = folder().getChildFile (subFolder).getChildFile ("layout.xml");
            files.emplace_back (file, juce::XmlDocument::parse (file));
        }
        return files;
    }

    // Suite-wide state, shared by every test and alive from SetUpTestSuite to TearDownTestSuite.
    static inline std::unique_ptr<TempDataRoots> roots;
    static inline std::unique_ptr<SkinTypefaces> fonts;
    static inline std::unique_ptr<DefaultSkin> skin;
    static inline juce::Array<juce::File> written;
};

juce::Image decode (const juce::File& file)
{
    // Gives an invalid Image when the file is missing or does not decode, which the tests catch
    // with isValid().
    return juce::ImageFileFormat::loadFrom (file);
}
} // namespace

// A name may repeat only under a different parent, because the set key is the (parent, name) pair:
// a second identical pair makes insert().second false. Entries without a name are skipped.
TEST_F (DefaultSkinTest, EveryLayoutParsesWithUniqueEntries)
{
    ASSERT_TRUE (fonts->isValid());
    ASSERT_FALSE (written.isEmpty());
    for (const auto& [file, root] : layoutFiles())
    {
        ASSERT_NE (root, nullptr) << file.getFullPathName();
        std::set<std::pair<juce::String, juce::String>> seen;
        for (auto* entry : root->getChildIterator())
        {
            const auto name = entry->getStringAttribute ("name");
            if (name.isEmpty())
                continue;
            EXPECT_TRUE (seen.insert ({entry->getStringAttribute ("parent"), name}).second)
                << name << " twice in " << file.getFullPathName();
        }
    }
}

// Any attribute value ending in ".png", in any case, counts as an image path and is resolved
// relative to its layout's folder. Its high-resolution variant must decode too, at exactly twice
// the width and height; a 40 x 20 image needs an 80 x 40 variant.
TEST_F (DefaultSkinTest, EveryImageNamedExistsAtBothResolutions)
{
    int images = 0;
    for (const auto& [file, root] : layoutFiles())
    {
        for (auto* entry : root->getChildIterator())
        {
            for (int i = 0; i < entry->getNumAttributes(); ++i)
            {
                const auto attribute = entry->getAttributeName (i);
                const auto value = entry->getAttributeValue (i);
                if (!value.endsWithIgnoreCase (".png"))
                    continue;

                const auto plainFile = SkinPaths::resolve (file.getParentDirectory(), value);
                // SkinPaths::resolve reports a path that leaves the skin folder as a
                // default-constructed File, checked before anything is decoded.
                ASSERT_NE (plainFile, juce::File()) << value << " leads out of the skin";
                const auto plain = decode (plainFile);
                const auto doubled = decode (SkinPaths::highResolutionVariant (plainFile));
                ASSERT_TRUE (plain.isValid()) << value;
                ASSERT_TRUE (doubled.isValid()) << value << " @2";
                EXPECT_EQ (doubled.getWidth(), plain.getWidth() * 2) << value;
                EXPECT_EQ (doubled.getHeight(), plain.getHeight() * 2) << value;
                ++images;
                juce::ignoreUnused (attribute);
            }
        }
    }
    // More than 50 images must be checked, so a layout naming few or no PNGs fails instead of
    // passing vacuously.
    EXPECT_GT (images, 50);
}

TEST_F (DefaultSkinTest, StripsHoldWholeFrames)
{
    std::map<SkinArt::Kind, int> kinds;
    // Counts the arts by kind through the map's operator[], which starts each kind at zero.
    for (const auto& art : skin->art)
    {
        const auto image = decode (folder().getChildFile (art.file));
        ASSERT_TRUE (image.isValid()) << art.file;
        const auto w = image.getWidth(), h = image.getHeight();
        ++kinds[art.kind];
        switch (art.kind)
        {
            case SkinArt::Kind::knobStrip:
                // Two columns (normal and disabled) of square frames: the height a multiple of the width.
                EXPECT_EQ (w % 2, 0) << art.file;
                EXPECT_EQ (h % w, 0) << art.file;
                // Each column is w/2 wide and its frames are square, so h/(w/2) is the frame count
                // per column. A 64-wide strip has 32-pixel frames and must be 4096 tall.
                EXPECT_EQ (h / (w / 2), 128) << art.file;
                break;
            case SkinArt::Kind::wheel:
                // A wheel strip's height must divide evenly by 154.
                EXPECT_EQ (h % 154, 0) << art.file;
                break;
            case SkinArt::Kind::twoFrames:
                // An even height splits the image into two frames of equal height.
                EXPECT_EQ (h % 2, 0) << art.file;
                break;
            case SkinArt::Kind::picture:
            case SkinArt::Kind::thumb:
                break;
        }
    }
    // Exactly two wheel arts, and at least three knob strips.
    EXPECT_EQ (kinds[SkinArt::Kind::wheel], 2);
    EXPECT_GE (kinds[SkinArt::Kind::knobStrip], 3);

    // Every placement that says its strip has disabled frames names a knob strip.
    for (const auto* layout : {&skin->main, &skin->oscMixer})
        for (const auto& p : layout->placements)
            if (p.hasDisabledImages)
            {
                // A knob strip is recognised only by "knob_" in the placement's source.
                EXPECT_TRUE (p.source.contains ("knob_")) << p.name;
            }
}

TEST_F (DefaultSkinTest, TwelveKeysOfTwoFramesSetTheKeyWidth)
{
    // Looks up the keyboard placement by name under its parent.
    const auto* keyboard = skin->main.find ("keyboard", "RyxEditor");
    ASSERT_NE (keyboard, nullptr);
    const char* attributes[] = {"blackKeyLeft", "blackKeyCenter", "blackKeyRight", "whiteKeyA",
                                "whiteKeyB",    "whiteKeyC",      "whiteKeyD",     "whiteKeyE",
                                "whiteKeyF",    "whiteKeyG",      "firstKey",      "lastKey"};
    for (const auto* attribute : attributes)
    {
        const auto image = decode (folder().getChildFile (keyboard->attributes[attribute]));
        ASSERT_TRUE (image.isValid()) << attribute;
        // An even height gives each key image two frames of equal height.
        EXPECT_EQ (image.getHeight() % 2, 0) << attribute;
    }
    // 29 white keys from 36 to 84 fill the keyboard exactly.
    const auto whiteA = decode (folder().getChildFile (keyboard->attributes["whiteKeyA"]));
    // The white key width times 29 must equal the keyboard's width. A 14-pixel white key therefore
    // needs a 406-pixel keyboard.
    EXPECT_EQ (whiteA.getWidth() * 29, keyboard->bounds.getWidth());
}

TEST_F (DefaultSkinTest, LoadsThroughTheEditorSkinWithItsFonts)
{
    // The components carry the names of layout entries, nested as in the layout, so the bounds
    // checks below show that loadFromLayout placed each one by name.
    juce::Component editor ("RyxEditor");
    juce::Component macros ("MacrosComponent");
    juce::Component knob ("macroKnob1");
    editor.addChildComponent (macros);
    macros.addChildComponent (knob);

    EditorSkin normal (&editor);
    normal.loadFromLayout (DefaultSkin::name, false, 1.0f);
    EXPECT_EQ (normal.skinName, DefaultSkin::name);
    EXPECT_EQ (editor.getWidth(), DefaultSkin::width);
    EXPECT_EQ (editor.getHeight(), DefaultSkin::height);
    EXPECT_EQ (macros.getBounds(), skin->main.find ("MacrosComponent", "RyxEditor")->bounds);
    EXPECT_EQ (knob.getBounds(), skin->main.find ("macroKnob1", "MacrosComponent")->bounds);
    // The master meter colour must come out as the palette's accent.
    EXPECT_EQ (normal.masterMeterColour, SkinPalette::accent);
    EXPECT_EQ (normal.labelFont.getTypefacePtr()->getName(), "PF Tempesta Five");
    EXPECT_EQ (normal.oscSamplerTitleFont.getTypefacePtr()->getName(), "Virelo Future");

    // At 150 % the "@2" background gives the same editor at 1.5 times the size, with outline fonts.
    EditorSkin large (&editor);
    // A second EditorSkin on the same editor resizes it again; the editor shows the size of the
    // last load.
    large.loadFromLayout (DefaultSkin::name, false, 1.5f);
    // Integer arithmetic: a width of 1000 gives 1500.
    EXPECT_EQ (editor.getWidth(), DefaultSkin::width * 3 / 2);
    EXPECT_EQ (large.backgroundImage.getWidth(), DefaultSkin::width * 2);
    EXPECT_EQ (large.labelFont.getTypefacePtr()->getName(), "Virelo Future");

    // The editor fits a 1920 x 1080 screen at 150 %.
    EXPECT_LE (DefaultSkin::width * 3 / 2, 1920);
    EXPECT_LE (DefaultSkin::height * 3 / 2, 1080);
}

TEST_F (DefaultSkinTest, TextsKeepTheirContrast)
{
    using namespace SkinPalette;
    struct Pair
    {
        const char* what;
        juce::Colour text, ground;
    };
    // clang-format off
    const Pair pairs[] = {
        { "titles on a title band",     title,    panelTitle },
        { "captions on a panel",        caption,  panel },
        { "captions on the ground",     caption,  ground },
        { "captions on a button",       caption,  buttonFace },
        { "switched-off text",          dim,      buttonFace },
        { "values in a well",           text,     well },
        { "accent text in a well",      accent,   well },
        { "text on the accent",         onAccent, accent },
        { "selected rows",              title,    selectedRow },
        { "text on a pressed button",   accent,   buttonDown },
    };
    // clang-format on
    for (const auto& p : pairs)
        EXPECT_GE (contrastRatio (p.text, p.ground), 4.5) << p.what;
}

// For each top-level layout, this collects leaf placements and each caption's text box, all in the
// top's coordinates through boundsIn. Overlays, containers, placements with children and the
// background image are left out of the leaves. Every pair of collected areas must then be
// disjoint. A caption box is its caption area narrowed around the centre to the upper-case text
// width. A short caption can therefore sit next to a neighbour that its full caption area would
// touch.
TEST_F (DefaultSkinTest, ControlsAndCaptionsNeitherOverlapNorLeaveTheirPanel)
{
    for (const auto& [top, layout] :
         {std::pair<juce::String, const SkinLayout*> ("RyxEditor", &skin->main),
          std::pair<juce::String, const SkinLayout*> ("oscEditor", &skin->oscMixer)})
    {
        struct Item
        {
            juce::String what;
            juce::Rectangle<int> area;
        };
        std::vector<Item> items;
        for (const auto* p : layout->below (top, true))
        {
            // Overlays and empty placements are skipped entirely, so the parent checks below never
            // see them.
            if (p->overlay || p->bounds.isEmpty())
                continue;
            const auto bounds = layout->boundsIn (*p, top);
            // Any placement that other placements name as parent is a panel, not a control,
            // whatever its container flag says.
            const auto hasChildren = !layout->below (p->name).empty();
            if (!p->container && !hasChildren && p->name != "backgroundImage")
                items.push_back ({p->name, bounds});
            if (p->caption.isNotEmpty())
            {
                const auto area = SkinPanelPainter::captionArea (bounds, p->captionSide);
                const auto textWidth =
                    juce::roundToInt (fonts->caption().getStringWidthFloat (p->caption.toUpperCase()));
                items.push_back (
                    {p->name + " caption", area.withSizeKeepingCentre (textWidth, area.getHeight())});
            }

            // A child outside its parent would be cut off.
            for (const auto& parent : layout->placements)
                if (parent.name == p->parent && !parent.bounds.isEmpty())
                {
                    // Child bounds are relative to the parent, so they are tested against the
                    // parent's size at the origin. Under a 100 x 50 parent at (300, 200), a child
                    // must lie within (0, 0, 100, 50).
                    EXPECT_TRUE (parent.bounds.withZeroOrigin().contains (p->bounds)) << p->name;
                }
            // Only direct children of the main editor are checked against the skin's full width
            // and height.
            if (p->parent == top && top == "RyxEditor")
            {
                EXPECT_TRUE (
                    juce::Rectangle<int> (DefaultSkin::width, DefaultSkin::height).contains (p->bounds))
                    << p->name;
            }
        }

        // Each pair is tested once, and both names are reported when they intersect.
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE (items[i].area.intersects (items[j].area))
                    << items[i].what << " / " << items[j].what;
    }
}

TEST_F (DefaultSkinTest, EveryKnobIsCaptioned)
{
    int knobs = 0;
    for (const auto* layout : {&skin->main, &skin->oscMixer})
        for (const auto& p : layout->placements)
        {
            if (!p.source.contains ("knob_"))
                continue;
            ++knobs;
            // A knob passes with its own caption, or with a labelledBy that names a placement
            // under the same parent.
            EXPECT_TRUE (p.caption.isNotEmpty() || layout->find (p.labelledBy, p.parent) != nullptr)
                << p.name;
        }
    // At least 12 knobs must be found across both layouts, so the check cannot pass on an empty
    // search.
    EXPECT_GE (knobs, 12);
}

TEST_F (DefaultSkinTest, FontsAndTheirLicenceShipWithTheSkin)
{
    for (const auto* file : {DefaultSkin::futureFontFile, DefaultSkin::tempestaFontFile, "Fonts/LICENSE"})
        EXPECT_TRUE (folder().getChildFile (file).existsAsFile()) << file;
    const auto layout = folder().getChildFile ("layout.xml");
    // The "./Fonts/..." paths resolve relative to the skin's layout file; the loaded typefaces
    // must report the expected family names.
    EXPECT_EQ (EditorSkin::loadFont (layout, "./Fonts/Virelo Future.ttf", 12.0f).getTypefacePtr()->getName(),
               "Virelo Future");
    EXPECT_EQ (
        EditorSkin::loadFont (layout, "./Fonts/pf_tempesta_five.ttf", 8.0f).getTypefacePtr()->getName(),
        "PF Tempesta Five");
}
