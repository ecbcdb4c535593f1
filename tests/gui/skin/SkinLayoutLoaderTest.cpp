/*
 * Checks SkinLayoutLoader, which walks a component tree and applies XML layout entries matched by
 * component name. It checks placement with scaling, offsets and parent-qualified entries, and text
 * colours. It checks images chosen between a plain file and its "@2" double, with widget-specific
 * targets such as strips and keyboard keys. Other tests cover missing, broken or hostile files,
 * children changed during a pass, and the cost of a long layout. Most tests write a layout into a
 * SkinTestFolder and call loadLayoutFile with a root component, that file, a density flag and a
 * scale.
 */
#include "gui/skin/SkinLayoutLoader.h"
#include "SkinTestFolder.h"
#include "core/XmlReader.h"
#include "gui/skin/ImageBasedComponent.h"
#include "gui/skin/SkinImageReader.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/StripImageButton.h"
#include "gui/widgets/StripImageSlider.h"
#include "gui/widgets/StripImageToggle.h"
#include "gui/widgets/VireloKeyboardComponent.h"
#include "support/AllocationCounter.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Not the empty default bounds and not any result a case expects, so an equal result means nothing
// placed the component.
const juce::Rectangle<int> untouched (1, 1, 1, 1);

/** top > panel > { knob, box > inner }, and other > knob: two "knob"s under differently named
    parents. Every component starts at the untouched bounds. */
struct Tree
{
    // Children are added hidden with addChildComponent, so these cases also show that invisible
    // components are placed.
    Tree()
    {
        for (auto* c : {&top, &panel, &knob, &box, &inner, &other, &otherKnob})
            c->setBounds (untouched);
        top.setName ("top");
        panel.setName ("panel");
        knob.setName ("knob");
        box.setName ("box");
        inner.setName ("inner");
        other.setName ("other");
        otherKnob.setName ("knob");
        top.addChildComponent (panel);
        top.addChildComponent (other);
        panel.addChildComponent (knob);
        panel.addChildComponent (box);
        box.addChildComponent (inner);
        other.addChildComponent (otherKnob);
    }

    // Any other path, "top" included, yields the root.
    juce::Component* find (const juce::String& path)
    {
        // clang-format off
        if (path == "panel") return &panel;
        if (path == "knob") return &knob;
        if (path == "box") return &box;
        if (path == "inner") return &inner;
        if (path == "other") return &other;
        if (path == "other/knob") return &otherKnob;
        // clang-format on
        return &top;
    }

    juce::Component top, panel, knob, box, inner, other, otherKnob;
};
} // namespace

// Worked values: at 1.5, x 10 becomes 15 and w 100 becomes 150. At 1.25, 14 gives 17.5, which goes
// to 18, and 10 gives 12.5, which goes to 12. A missing x reads -1, so a parent offsetX of 5 makes
// it 4. Scaled apart, an offset of 1 and an x of 1 each give 1.5, which goes to 2, a total of 4
// rather than 3. Design limits are 2208 wide and 1392 high: 2208 times 1.5 is 3312, and 1392 times
// 1.5 is 2088, while x 5 at 1.5 gives 7.5, which goes to 8.
TEST (SkinLayoutLoader, PlacementsFollowTheLayoutRules)
{
    struct Case
    {
        const char* what;
        const char* entries;
        float scale;
        const char* component;
        juce::Rectangle<int> expected;
    };
    // clang-format off
    const Case cases[] = {
        { "scaled by 1.5",
          R"(<c name="panel" x="10" y="20" w="100" h="40"/>)", 1.5f, "panel", { 15, 30, 150, 60 } },
        { "halves to even at 1.25",
          R"(<c name="panel" x="10" y="14" w="8" h="8"/>)", 1.25f, "panel", { 12, 18, 10, 10 } },
        { "a position without a size places nothing",
          R"(<c name="panel" x="10" y="20"/>)", 1.0f, "panel", untouched },
        { "an empty x reads 0",
          R"(<c name="panel" x="" y="2" w="3" h="4"/>)", 1.0f, "panel", { 0, 2, 3, 4 } },
        { "a missing x is -1 and the parent's offset can lift it",
          R"(<c name="panel" offsetX="5"/><c name="knob" y="0" w="3" h="3"/>)", 1.0f, "knob", { 4, 0, 3, 3 } },
        { "offset and position are scaled apart",
          R"(<c name="panel" offsetX="1"/><c name="knob" x="1" y="0" w="2" h="2"/>)", 1.5f, "knob", { 4, 0, 3, 3 } },
        { "offsets reach one level only",
          R"(<c name="panel" offsetX="50"/><c name="inner" x="1" y="1" w="2" h="2"/>)", 1.0f, "inner", { 1, 1, 2, 2 } },
        { "a negative result keeps the bounds",
          R"(<c name="panel" x="-3" y="0" w="5" h="5"/>)", 1.0f, "panel", untouched },
        { "the parent-qualified entry wins",
          R"(<c name="knob" x="1" y="1" w="1" h="2"/><c name="knob" parent="other" x="9" y="9" w="9" h="9"/>)",
          1.0f, "other/knob", { 9, 9, 9, 9 } },
        { "other parents take the first entry of that name",
          R"(<c name="knob" x="1" y="1" w="1" h="2"/><c name="knob" parent="other" x="9" y="9" w="9" h="9"/>)",
          1.0f, "knob", { 1, 1, 1, 2 } },
        { "a parent-qualified entry alone serves any parent",
          R"(<c name="knob" parent="other" x="9" y="9" w="9" h="9"/>)", 1.0f, "knob", { 9, 9, 9, 9 } },
        { "the top component is never placed",
          R"(<c name="top" x="5" y="5" w="5" h="5"/>)", 1.0f, "top", untouched },
        { "tag names do not matter",
          R"(<anything name="box" x="2" y="3" w="4" h="5"/>)", 1.0f, "box", { 2, 3, 4, 5 } },
        { "children without an entry are still visited",
          R"(<c name="inner" x="2" y="3" w="4" h="5"/>)", 1.0f, "inner", { 2, 3, 4, 5 } },
        { "sizes are held to twice the design size, then scaled",
          R"(<c name="panel" x="5" y="6" w="1000000000" h="1000000000"/>)", 1.5f, "panel", { 8, 9, 3312, 2088 } },
        { "positions too",
          R"(<c name="panel" x="1000000000" y="1393" w="1" h="1"/>)", 1.0f, "panel", { 2208, 1392, 1, 1 } },
        { "and offsets",
          R"(<c name="panel" offsetY="1000000000"/><c name="knob" x="0" y="2" w="1" h="1"/>)", 1.0f, "knob",
          { 0, 1394, 1, 1 } },
    };
    // clang-format on
    SkinTestFolder folder;
    for (const auto& c : cases)
    {
        Tree tree;
        // A fresh Tree for each case, so bounds set by one entry cannot leak into the next check.
        // Density is off, so only the scale applies.
        SkinLayoutLoader::loadLayoutFile (&tree.top, folder.writeLayout (c.entries), false, c.scale);
        EXPECT_EQ (tree.find (c.component)->getBounds(), c.expected) << c.what;
    }
}

TEST (SkinLayoutLoader, UnnamedChildrenAreSkippedWithTheirSubtree)
{
    SkinTestFolder folder;
    Tree tree;
    tree.panel.setName ({});
    SkinLayoutLoader::loadLayoutFile (
        &tree.top, folder.writeLayout (R"(<c name="knob" x="1" y="1" w="9" h="9"/>)"), false, 1.0f);
    EXPECT_EQ (tree.knob.getBounds(), untouched);
    EXPECT_EQ (tree.otherKnob.getBounds(), juce::Rectangle<int> (1, 1, 9, 9));
}

TEST (SkinLayoutLoader, ViewportsArePassedThroughToWhatTheyShow)
{
    SkinTestFolder folder;
    juce::Component top, content, row;
    juce::Viewport viewport ("viewport");
    content.setName ("content");
    row.setName ("row");
    content.addChildComponent (row);
    viewport.setViewedComponent (&content, false);
    top.addChildComponent (viewport);

    // The viewport's offsetX would move row to x = 42 if it were carried through. Row stays at 2.
    SkinLayoutLoader::loadLayoutFile (
        &top, folder.writeLayout (R"(<c name="viewport" offsetX="40" x="0" y="0" w="50" h="50"/>
                                                             <c name="row" x="2" y="3" w="4" h="5"/>)"),
        false, 1.0f);
    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (0, 0, 50, 50));
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (2, 3, 4, 5)); // the offset is not carried inside
}

TEST (SkinLayoutLoader, TextColoursGoToLabelsEditorsAndComboBoxes)
{
    SkinTestFolder folder;
    juce::Component top;
    juce::Label label ("label");
    juce::Label transparent ("transparent");
    top.addChildComponent (label);
    top.addChildComponent (transparent);

    SkinLayoutLoader::loadLayoutFile (&top, folder.writeLayout (R"(<c name="label" textcolour="ff102030"/>
                                                             <c name="transparent" textcolour="102030"/>)"),
                                      false, 1.0f);
    // All three colour ids are checked on both labels.
    for (const int id : {(int) juce::Label::textColourId, (int) juce::ComboBox::textColourId,
                         (int) juce::TextEditor::textColourId})
    {
        EXPECT_EQ (label.findColour (id).getARGB(), 0xFF102030u);
        EXPECT_EQ (transparent.findColour (id).getARGB(), 0x00102030u); // six digits: transparent
    }
}

TEST (SkinLayoutLoader, MissingOrMalformedFilesChangeNothing)
{
    SkinTestFolder folder;
    for (const auto* text :
         {"<skin><c name=\"panel\" x=\"1\" y=\"1\" w=\"9\" h=\"9\"></skin>", "", "not xml"})
    {
        Tree tree;
        const auto file = folder.skin().getChildFile ("broken.xml");
        file.replaceWithText (text);
        // The cache is cleared each round so the rewritten broken.xml is what gets parsed.
        ParsedLayoutCache::clear();
        SkinLayoutLoader::loadLayoutFile (&tree.top, file, false, 1.0f);
        SkinLayoutLoader::loadLayoutFile (&tree.top, folder.skin().getChildFile ("missing.xml"), false, 1.0f);
        // Passing the skin folder itself as the layout must also change nothing.
        SkinLayoutLoader::loadLayoutFile (&tree.top, folder.skin(), false, 1.0f); // a folder
        EXPECT_EQ (tree.panel.getBounds(), untouched) << text;
    }
}

TEST (SkinLayoutLoader, PipesAndDevicesAreNeitherLayoutsNorImages)
{
    SkinTestFolder folder;
    const HangGuard guard ("layouts and images that are pipes or devices", std::chrono::seconds (30));
    const auto zero = folder.skin().getChildFile ("zero.xml"), pipe = folder.skin().getChildFile ("pipe.xml");
    ASSERT_TRUE (HostileFiles::linkToDevZero (zero));
    ASSERT_TRUE (HostileFiles::fifo (pipe));
    for (const auto& layout : {zero, pipe})
    {
        Tree tree;
        SkinLayoutLoader::loadLayoutFile (&tree.top, layout, false, 1.0f);
        EXPECT_EQ (tree.panel.getBounds(), untouched) << layout.getFileName();
        // Nothing is cached for such a file, so a later pass does not get a parse from it.
        EXPECT_EQ (ParsedLayoutCache::get (layout), nullptr);
    }

    // An image that is one counts as missing: a "@2" pipe leaves the plain file to be shown.
    folder.writeImage ("panel.png", 40, 20);
    // With density on, the pipe standing in for panel@2 counts as absent. The plain 40 x 20 file
    // is shown at its own size, not high-res. A broken "@2" file is treated differently in a later
    // test.
    ASSERT_TRUE (HostileFiles::fifo (folder.skin().getChildFile ("panel@2.png")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (folder.skin().getChildFile ("zero.png")));
    ASSERT_TRUE (HostileFiles::fifo (folder.skin().getChildFile ("pipe.png")));
    juce::Component top;
    ImageBasedComponent panel ("panel"), zeroPanel ("zeroPanel"), pipePanel ("pipePanel");
    for (auto* c : {&panel, &zeroPanel, &pipePanel})
        top.addChildComponent (c);
    SkinLayoutLoader::loadLayoutFile (&top, folder.writeLayout (R"(<c name="panel" source="panel.png"/>
                                                             <c name="zeroPanel" source="zero.png"/>
                                                             <c name="pipePanel" source="pipe.png"/>)"),
                                      true, 1.0f);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_FALSE (panel.isHighResolutionImage());
    EXPECT_FALSE (zeroPanel.getImage().isValid());
    EXPECT_FALSE (pipePanel.getImage().isValid());
    // The reader itself also refuses both files directly.
    for (const auto* name : {"zero.png", "pipe.png"})
        EXPECT_FALSE (SkinImageReader::loadFile (folder.skin().getChildFile (name)).isValid()) << name;
}

TEST (SkinLayoutLoader, ALongLayoutIsWalkedOnceForATreeOfManyComponents)
{
    // 200 panels of 100 knobs, and a layout of 90,000 entries for nothing besides those for the
    // knobs of the first 50 panels: looked up along the layout for each component, that is four
    // billion attribute reads.
    constexpr int numPanels = 200, knobsPerPanel = 100, panelsWithEntries = 50, numExtra = 90000;
    juce::Component top;
    juce::OwnedArray<juce::Component> panels, knobs;
    for (int p = 0; p < numPanels; ++p)
    {
        auto* panel = panels.add (new juce::Component ("panel" + juce::String (p)));
        top.addChildComponent (panel);
        for (int k = 0; k < knobsPerPanel; ++k)
            panel->addChildComponent (knobs.add (new juce::Component ("knob" + juce::String (k))));
    }

    // Extras come first, so every real entry sits behind 90,000 others. i % 200 names every panel
    // as a parent, yet no extra name exists in the tree.
    const auto layoutWith = [&] (int extra) {
        juce::MemoryOutputStream text;
        text << "<skin>\n";
        for (int i = 0; i < extra; ++i)
            text << "<c name=\"extra" << i << "\" parent=\"panel" << (i % numPanels)
                 << "\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>\n";
        // For each knob a plain entry, then for the first panels one with the parent, which wins.
        for (int k = 0; k < knobsPerPanel; ++k)
            text << "<c name=\"knob" << k << "\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>\n";
        for (int p = 0; p < numPanels; ++p)
        {
            text << "<c name=\"panel" << p << "\" offsetX=\"" << p
                 << "\" x=\"0\" y=\"0\" w=\"500\" h=\"500\"/>\n";
            // The p < panelsWithEntries test in the loop condition gives panels 50 and above no
            // qualified entries.
            for (int k = 0; p < panelsWithEntries && k < knobsPerPanel; ++k)
                text << "<c name=\"knob" << k << "\" parent=\"panel" << p << "\" x=\"" << k << "\" y=\"" << p
                     << "\" w=\"2\" h=\"3\"/>\n";
        }
        text << "</skin>\n";
        // Parsed here, once, so the passes below measure applyLayout alone without file reading or
        // a layout cache.
        return XmlReader::parse (text.toString());
    };
    const auto shortLayout = layoutWith (0), longLayout = layoutWith (numExtra);
    ASSERT_TRUE (shortLayout != nullptr && longLayout != nullptr);
    // Confirms the extras really made it into the parsed layout.
    ASSERT_GT (longLayout->getNumChildElements(), numExtra);

    // The index holds the entries of the tree's names only: the long layout costs no more memory.
    int allocations[2] = {};
    {
        const HangGuard guard ("a layout of 90,000 extra entries", std::chrono::seconds (60));
        for (int i = 0; i < 2; ++i)
        {
            // The counter is reset before each pass and counts only while the scope lives, so each
            // slot holds one pass's allocations.
            AllocationCounter::reset();
            const AllocationCounter::Scope counting;
            SkinLayoutLoader::applyLayout (&top, i == 0 ? *shortLayout : *longLayout, {}, false, 1.0f);
            allocations[i] = AllocationCounter::count();
        }
    }
    // The long layout may cost at most 16 allocations more than the short one. Entries whose names
    // are missing from the tree are not kept.
    EXPECT_LE (allocations[1], allocations[0] + 16);

    for (int p = 0; p < numPanels; ++p)
    {
        EXPECT_EQ (panels[p]->getBounds(), juce::Rectangle<int> (0, 0, 500, 500));
        for (int k = 0; k < knobsPerPanel; ++k)
            ASSERT_EQ (knobs[p * knobsPerPanel + k]->getBounds(), p < panelsWithEntries
                                                                      ? juce::Rectangle<int> (k + p, p, 2, 3)
                                                                      : juce::Rectangle<int> (p, 0, 1, 1))
                << p << " " << k;
    }
}

TEST (SkinLayoutLoader, HighResolutionPrefersTheDoubleImageAtHalfSize)
{
    SkinTestFolder folder;
    folder.writeImage ("panel.png", 40, 20);
    folder.writeImage ("panel@2.png", 100, 60);
    folder.writeLayout (R"(<c name="panel" source="panel.png"/>)");

    struct Case
    {
        bool density;
        float scale;
        juce::Rectangle<int> expected;
    };
    // clang-format off
    const Case cases[] = {
        { false, 1.0f,  { 0, 0, 40, 20 } },  // the plain file even though "@2" exists
        { true,  1.0f,  { 0, 0, 50, 30 } },  // "@2" at half size
        { false, 1.01f, { 0, 0, 50, 30 } },  // any scale above 1 asks for "@2"
        { false, 0.75f, { 0, 0, 30, 15 } },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        juce::Component top;
        ImageBasedComponent panel ("panel");
        top.addChildComponent (panel);
        SkinLayoutLoader::loadLayoutFile (&top, folder.layout(), c.density, c.scale);
        EXPECT_EQ (panel.getBounds(), c.expected) << c.density << " " << c.scale;
    }

    // Without its "@2" file a high-resolution pass shows the plain file at its own size.
    folder.skin().getChildFile ("panel@2.png").deleteFile();
    juce::Component top;
    ImageBasedComponent panel ("panel");
    top.addChildComponent (panel);
    SkinLayoutLoader::loadLayoutFile (&top, folder.layout(), true, 1.0f);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_FALSE (panel.isHighResolutionImage());
}

TEST (SkinLayoutLoader, ABrokenDoubleImageIsNotReplacedByThePlainOne)
{
    SkinTestFolder folder;
    const auto plain = folder.writeImage ("panel.png", 40, 20);
    folder.writeBrokenImage ("panel@2.png");

    bool isDouble = false;
    // A broken double is reported as the double and yields an invalid image instead of falling
    // back to the valid plain file. Only a low-density request reads the plain file.
    EXPECT_FALSE (SkinLayoutLoader::loadImage (plain, true, isDouble).isValid());
    EXPECT_TRUE (isDouble);
    EXPECT_TRUE (SkinLayoutLoader::loadImage (plain, false, isDouble).isValid());
    EXPECT_FALSE (isDouble);

    // The panel keeps what it showed.
    juce::Component top;
    ImageBasedComponent panel ("panel");
    top.addChildComponent (panel);
    folder.writeImage ("first.png", 8, 8);
    SkinLayoutLoader::loadLayoutFile (&top, folder.writeLayout (R"(<c name="panel" source="first.png"/>)"),
                                      true, 1.0f);
    // The second pass gets no valid image for the panel, so the panel keeps first.png's 8-pixel
    // image.
    SkinLayoutLoader::loadLayoutFile (&top, folder.writeLayout (R"(<c name="panel" source="panel.png"/>)"),
                                      true, 1.0f);
    EXPECT_EQ (panel.getImage().getWidth(), 8);
}

TEST (SkinLayoutLoader, AnImagePanelTakesItsImageSizeThenTheEntrySize)
{
    SkinTestFolder folder;
    folder.writeImage ("panel.png", 40, 20);
    juce::Component top;
    ImageBasedComponent panel ("panel");
    top.addChildComponent (panel);
    SkinLayoutLoader::loadLayoutFile (
        &top, folder.writeLayout (R"(<c name="panel" source="panel.png" x="3" y="4" w="70" h="10"/>)"), false,
        1.0f);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (3, 4, 70, 10));
    EXPECT_EQ (panel.getImage().getWidth(), 40);
}

TEST (SkinLayoutLoader, ImagesTakeTheAttributeNamedByImageTag)
{
    SkinTestFolder folder;
    folder.writeImage ("a.png", 10, 10);
    folder.writeImage ("b.png", 20, 20);
    juce::Component top;
    ImageBasedComponent panel ("panel");
    // The imageTag property names which attribute supplies the image, so "image" (b.png, 20 wide)
    // wins over "source".
    panel.getProperties().set ("imageTag", "image");
    top.addChildComponent (panel);
    SkinLayoutLoader::loadLayoutFile (
        &top, folder.writeLayout (R"(<c name="panel" source="a.png" image="b.png"/>)"), false, 1.0f);
    EXPECT_EQ (panel.getImage().getWidth(), 20);
}

TEST (SkinLayoutLoader, ImagesOutsideTheSkinAreIgnored)
{
    SkinTestFolder folder;
    SkinTestFolder other ("Other", folder);
    const auto outside = folder.skins().getChildFile ("Other/secret.png");
    juce::Image image (juce::Image::ARGB, 12, 12, true);
    {
        juce::FileOutputStream out (outside);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    for (const auto* path : {"../Other/secret.png", "Images/../../Other/secret.png"})
    {
        juce::Component top;
        ImageBasedComponent panel ("panel");
        top.addChildComponent (panel);
        // Both a direct climb and one that first goes down into Images are tried.
        const auto entry = juce::String (R"(<c name="panel" source=")") + path + "\"/>";
        SkinLayoutLoader::loadLayoutFile (&top, folder.writeLayout (entry), false, 1.0f);
        EXPECT_FALSE (panel.getImage().isValid()) << path;
    }
}

// When first is placed, its handler deletes second and inserts added at index 0, shifting the
// index of every sibling after it. The pass must still reach third, skip the deleted component,
// and leave added untouched.
TEST (SkinLayoutLoader, ChildrenChangedByResizedHandlersDuringAPassAreHarmless)
{
    /** A child whose resized handler deletes a later sibling and adds a new one, as panels that
        rebuild their rows do. */
    struct Rebuilding : juce::Component
    {
        void resized() override
        {
            if (onResized)
                onResized();
        }
        std::function<void()> onResized;
    };

    SkinTestFolder folder;
    juce::Component top;
    Rebuilding first;
    first.setName ("first");
    auto second = std::make_unique<juce::Component> ("second");
    juce::Component third ("third"), added ("added");
    top.addChildComponent (first);
    top.addChildComponent (*second);
    top.addChildComponent (third);
    first.onResized = [&] {
        second.reset();
        top.addChildComponent (added, 0);
    };

    SkinLayoutLoader::loadLayoutFile (&top, folder.writeLayout (R"(<c name="first" x="0" y="0" w="50" h="50"/>
                                                             <c name="second" x="1" y="1" w="5" h="5"/>
                                                             <c name="third" x="2" y="2" w="6" h="6"/>
                                                             <c name="added" x="3" y="3" w="7" h="7"/>)"),
                                      false, 1.0f);
    // second is gone only if first's resized ran, which confirms the handler fired during the
    // pass.
    EXPECT_EQ (second, nullptr);
    EXPECT_EQ (third.getBounds(), juce::Rectangle<int> (2, 2, 6, 6));
    EXPECT_EQ (added.getBounds(), juce::Rectangle<int>()); // came after the pass started
}

TEST (SkinLayoutLoader, ImagesReachEachKindOfWidget)
{
    SkinTestFolder folder;
    folder.writeImage ("strip.png", 20, 40);
    folder.writeImage ("strip@2.png", 40, 80);
    folder.writeImage ("knob.png", 64, 2048);
    folder.writeLayout (R"(<c name="button" source="strip.png"/>
                           <c name="switch" source="strip.png"/>
                           <c name="picture" source="strip.png"/>
                           <c name="knob" source="knob.png" hasDisabledImages="yes"/>
                           <c name="combo" textcolour="ff223344"/>
                           <c name="plain" source="strip.png"/>)");

    TestProcessor processor;
    juce::Component top;
    StripImageButton button ("button");
    ParamButton paramButton ("switch", new StripImageToggle(), processor.toggle, nullptr, false);
    juce::ImageComponent picture ("picture");
    StripImageSlider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    knob.setName ("knob");
    ParamComboBox combo ("combo", new juce::ComboBox(), processor.steps, nullptr);
    juce::Component plain ("plain");
    for (auto* c :
         std::initializer_list<juce::Component*>{&button, &paramButton, &picture, &knob, &combo, &plain})
        top.addChildComponent (c);

    SkinLayoutLoader::loadLayoutFile (&top, folder.layout(), false, 1.5f);
    EXPECT_EQ (button.stripImage.getWidth(), 40); // "@2" wanted at 1.5
    EXPECT_TRUE (button.isHighResolution);
    // The image goes to the button that ParamButton wraps, not to the wrapper.
    auto* inner = dynamic_cast<StripImageButton*> (paramButton.getButton());
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->stripImage.getWidth(), 40);
    EXPECT_EQ (picture.getImage().getWidth(), 40);
    EXPECT_EQ (knob.stripImage.getHeight(), 2048);
    EXPECT_FALSE (knob.isHighResolution);
    EXPECT_FLOAT_EQ (knob.uiScale, 1.5f);
    EXPECT_TRUE (knob.hasDisabledFrames);
    // The combo's textcolour reaches the inner ComboBox under both its own text colour id and the
    // Label one.
    EXPECT_EQ (combo.getComboBox()->findColour (juce::ComboBox::textColourId).getARGB(), 0xFF223344u);
    EXPECT_EQ (combo.getComboBox()->findColour (juce::Label::textColourId).getARGB(), 0xFF223344u);
}

TEST (SkinLayoutLoader, KeyboardsTakeTheirKeyImages)
{
    SkinTestFolder folder;
    folder.writeImage ("black.png", 12, 60);
    folder.writeImage ("black@2.png", 24, 120);
    folder.writeImage ("white.png", 20, 100);
    folder.writeImage ("white@2.png", 40, 200);
    folder.writeImage ("first.png", 20, 100);
    folder.writeImage ("first@2.png", 40, 200);
    juce::String whites;
    // Gives whiteKeyA to whiteKeyG all the same image.
    for (const auto* letter : {"A", "B", "C", "D", "E", "F", "G"})
        whites << " whiteKey" << letter << "=\"white.png\"";

    juce::MidiKeyboardState state;
    juce::Component top;
    VireloKeyboardComponent keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard.setName ("keyboard");
    top.addChildComponent (keyboard);
    const juce::Image kept (juce::Image::ARGB, 3, 3, true);
    // Preset images tell a cleared slot from a kept one: the last-key slot, which has no
    // attribute, must still hold this image afterwards.
    keyboard.lastKeyImage = kept;

    // No centre black key and no last key: the centre image is cleared, the last one kept.
    folder.writeLayout (
        "<c name=\"keyboard\" source=\"white.png\" blackKeyLeft=\"black.png\" blackKeyRight=\"black.png\"" +
        whites + " firstKey=\"first.png\" x=\"0\" y=\"0\" w=\"400\" h=\"80\"/>");
    // The centre black key slot also starts filled, so its cleared state after the pass is caused
    // by the layout.
    keyboard.blackKeyImages[1] = kept;
    SkinLayoutLoader::loadLayoutFile (&top, folder.layout(), false, 1.5f);

    EXPECT_EQ (keyboard.blackKeyImages[0].getWidth(), 24);
    EXPECT_FALSE (keyboard.blackKeyImages[1].isValid());
    EXPECT_TRUE (keyboard.blackKeyHighResolution);
    EXPECT_FLOAT_EQ (keyboard.blackKeyScale, 1.5f);
    EXPECT_TRUE (keyboard.whiteKeyHighResolution);
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 30.0f); // 40 / 2 x 1.5
    EXPECT_EQ (keyboard.firstKeyImage.getWidth(), 40);
    EXPECT_TRUE (keyboard.lastKeyImage == kept);
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (0, 0, 600, 120));

    // Without its "@2" white keys a dense display shows the plain ones at their own width.
    for (const auto* name : {"white@2.png", "first@2.png"})
        folder.skin().getChildFile (name).deleteFile();
    // With the white doubles gone, density at 1.0 uses plain white keys 20 wide. The black keys
    // still have their doubles.
    SkinLayoutLoader::loadLayoutFile (&top, folder.layout(), true, 1.0f);
    EXPECT_FALSE (keyboard.whiteKeyHighResolution);
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 20.0f);
}
