/*
 * Tests EditorSkin::loadFromLayout against small layouts that SkinTestFolder writes. The tests
 * cover colour entries and their defaults, the colour ids applyColours puts on a LookAndFeel, font
 * entries and per-mode defaults, cmd and fx folder entries, background sizing of the owner
 * component, and the rules for refusing a load. Each test writes a layout, loads it by skin name
 * with a flag and a scale, then reads EditorSkin's public fields. Several tests load a second skin
 * into the same EditorSkin to show what carries over, what goes back to its default, and that a
 * refused load leaves the previous state as it was. ParsedLayoutCache counts disk reads, which
 * shows when a repeated load is skipped.
 */
#include "gui/skin/EditorSkin.h"
#include "SkinTestFolder.h"
#include "gui/skin/EditorSkinTables.h"

#include <gtest/gtest.h>

namespace
{
/** The fonts our skin ships, as the build makes them. */
const juce::File futureFont (RYX_SKIN_FUTURE_FONT);
const juce::File tempestaFont (RYX_SKIN_TEMPESTA_FONT);

void copySkinFonts (const SkinTestFolder& folder)
{
    const auto fonts = folder.skin().getChildFile ("Fonts");
    fonts.createDirectory();
    futureFont.copyFileTo (fonts.getChildFile ("Virelo Future.ttf"));
    tempestaFont.copyFileTo (fonts.getChildFile ("pf_tempesta_five.ttf"));
}

juce::String family (const juce::Font& font)
{
    // An empty string when there is no typeface, so a failed load shows as a mismatch instead of a
    // null dereference.
    return font.getTypefacePtr() != nullptr ? font.getTypefacePtr()->getName() : juce::String();
}
} // namespace

TEST (EditorSkin, ColourEntriesAndTheirDefaults)
{
    SkinTestFolder folder;
    // The entries cover eight digits, six digits (alpha becomes zero), an empty value, a missing
    // attribute, and a duplicate. The first masterMeterColour value, with a "#" and dashes, must
    // still read as 0xFF0080FF.
    folder.writeLayout (R"(<c name="knobsTextColour" colour="ff102030"/>
                           <c name="menuHighlightColour" colour="112233"/>
                           <c name="infoLabelColour" colour=""/>
                           <c name="rowTextColour"/>
                           <c name="masterMeterColour" colour="#ff-00-80-ff"/>
                           <c name="masterMeterColour" colour="ff000000"/>)");
    EditorSkin skin (nullptr);
    skin.loadFromLayout ("Test", false, 1.0f);

    EXPECT_EQ (skin.knobsTextColour.getARGB(), 0xFF102030u);
    EXPECT_EQ (skin.macrosKnobsTextColour.getARGB(), 0xFF102030u); // follows the knobs' text
    EXPECT_EQ (skin.menuHighlightColour.getARGB(), 0x00112233u); // six digits: transparent
    EXPECT_EQ (skin.infoLabelColour.getARGB(), 0x00000000u); // empty: transparent black
    EXPECT_EQ (skin.rowTextColour.getARGB(), 0xFFDEDEDEu); // no attribute: the default
    EXPECT_EQ (skin.masterMeterColour.getARGB(), 0xFF0080FFu); // the first entry wins

    // A layout without colours brings back every default, whatever was loaded before.
    SkinTestFolder second ("Plain", folder);
    second.writeLayout ("");
    skin.loadFromLayout ("Plain", false, 1.0f);
    // The table drives this check, so a key added to colourKeys is covered without editing the
    // test.
    for (const auto& entry : EditorSkinTables::colourKeys)
        EXPECT_EQ ((skin.*entry.field).getARGB(), entry.defaultArgb) << entry.key;
    EXPECT_EQ (skin.macrosKnobsTextColour, skin.knobsTextColour);

    // A few defaults written out, so that a slip in the table shows.
    EXPECT_EQ (skin.lcdTabsTextOffColour.getARGB(), 0xFF969696u);
    EXPECT_EQ (skin.selectedRowColour.getARGB(), 0xFFC4C4C4u);
    EXPECT_EQ (skin.gridCenterLineColour.getARGB(), 0x4CFFFFFFu);
    EXPECT_EQ (skin.presetButtonTextOnColour.getARGB(), 0xFFDFDFDFu);
    // The colourKeys entries plus one more colour make 40 in all.
    EXPECT_EQ (std::size (EditorSkinTables::colourKeys) + 1, 40u);
}

TEST (EditorSkin, ApplyColoursSetsThe38Ids)
{
    SkinTestFolder folder;
    juce::String entries;
    juce::uint32 argb = 0xFF000001;
    // Each key gets a distinct colour counting up from 0xFF000001 in table order, so an id wired
    // to the wrong field shows as a mismatch.
    for (const auto& entry : EditorSkinTables::colourKeys)
        entries << "<c name=\"" << entry.key << "\" colour=\"" << juce::String::toHexString ((int) argb++)
                << "\"/>\n";
    folder.writeLayout (entries);

    EditorSkin skin (nullptr);
    skin.loadFromLayout ("Test", false, 1.0f);
    juce::LookAndFeel_V2 look;
    // Writes the loaded colours onto the look, where findColour reads them back below.
    skin.applyColours (look);

    struct Row
    {
        int id;
        juce::Colour EditorSkin::*field;
    };
    // clang-format off
    const Row rows[] = {
        { juce::Slider::textBoxTextColourId, &EditorSkin::knobsTextColour },
        { juce::Label::textWhenEditingColourId, &EditorSkin::knobsTextColour },
        { juce::PopupMenu::highlightedBackgroundColourId, &EditorSkin::menuHighlightColour },
        { 0x01036921, &EditorSkin::lfoWaveformColour },         { 0x10365234, &EditorSkin::wavetableWaveformColour },
        { 0x01036987, &EditorSkin::samplerWaveformColour },     { 0x10365826, &EditorSkin::samplerMarkersColour },
        { 0x10365827, &EditorSkin::samplerPlayheadColour },     { 0x14928826, &EditorSkin::genvColour },
        { 0x14928827, &EditorSkin::genvSelectedColour },        { 0x0A8EFC41, &EditorSkin::masterMeterColour },
        { 0x01036582, &EditorSkin::eqBand1Colour },             { 0x01036583, &EditorSkin::eqBand2Colour },
        { 0x01036584, &EditorSkin::eqBand3Colour },             { 0x01036585, &EditorSkin::eqBand4Colour },
        { 0x01036586, &EditorSkin::gridLinesColour },           { 0x01036587, &EditorSkin::gridCenterLineColour },
        { 0x01036588, &EditorSkin::graphCountourColour },       { 0x01036589, &EditorSkin::graphFillColour },
        { 0x0103658A, &EditorSkin::graphLabelsColour },
        { juce::TabbedButtonBar::tabOutlineColourId, &EditorSkin::fxTabBorderColour },
        { juce::ScrollBar::thumbColourId, &EditorSkin::scrollBarColour },
        { 0x08882230, &EditorSkin::sendsFxsTextColour },        { 0x08882231, &EditorSkin::lcdTabsTextOnColour },
        { 0x08882232, &EditorSkin::lcdTabsTextOffColour },      { 0x08882233, &EditorSkin::infoLabelColour },
        { 0x08882234, &EditorSkin::waveformNameOnColour },      { 0x08882235, &EditorSkin::waveformNameOffColour },
        { 0x08882236, &EditorSkin::selectedRowColour },         { 0x08882237, &EditorSkin::selectedRowTextColour },
        { 0x08882238, &EditorSkin::rowTextColour },
        { juce::ComboBox::textColourId, &EditorSkin::comboBoxTextColour },
        { 0x08882239, &EditorSkin::presetButtonTextOnColour },  { 0x0888223A, &EditorSkin::presetButtonTextOffColour },
        { 0x01998833, &EditorSkin::portamentoTextColour },      { 0x0123984E, &EditorSkin::modSlidersBackgroundColour },
        { 0x0123984F, &EditorSkin::modSlidersTrackColour },     { 0x01239850, &EditorSkin::modSlidersTextColour },
    };
    // clang-format on
    ASSERT_EQ (std::size (rows), 38u);
    // The skin's own id table must have exactly as many ids as the rows listed here.
    ASSERT_EQ (std::size (EditorSkinTables::colourIds), 38u);
    for (const auto& row : rows)
        EXPECT_EQ (look.findColour (row.id), skin.*row.field) << juce::String::toHexString (row.id);

    // Colours that only the editor hands to components stay off the look.
    EXPECT_FALSE (look.isColourSpecified (0x14928826 + 0x100));
}

// With an empty layout every font takes its default. A scale of 1.25 with the flag false already
// switches to the high-resolution defaults, which change the family for four of these fonts and
// the height for some: eqFont goes from 10 to 12 and sendsFxsTextFont from 10 to 8.
TEST (EditorSkin, FontDefaultsOfBothModes)
{
    // Without both font files, copySkinFonts could not place them and every family check below
    // would fail for that reason alone.
    ASSERT_TRUE (futureFont.existsAsFile() && tempestaFont.existsAsFile());
    SkinTestFolder folder;
    copySkinFonts (folder);
    folder.writeLayout ("");

    struct Case
    {
        juce::Font EditorSkin::*field;
        const char* name;
        const char* normalFamily;
        float normalHeight;
        const char* highFamily;
        float highHeight;
    };
    // clang-format off
    const Case cases[] = {
        { &EditorSkin::presetButtonFont,    "presetButtonFont",    "PF Tempesta Five", 10.0f, "Virelo Future", 10.0f },
        { &EditorSkin::eqFont,              "eqFont",              "PF Tempesta Five", 10.0f, "Virelo Future", 12.0f },
        { &EditorSkin::arpFont,             "arpFont",             "PF Tempesta Five", 10.0f, "Virelo Future", 12.0f },
        { &EditorSkin::oscSamplerTitleFont, "oscSamplerTitleFont", "Virelo Future",      13.0f, "Virelo Future", 13.0f },
        { &EditorSkin::sendsFxsTextFont,    "sendsFxsTextFont",    "PF Tempesta Five", 10.0f, "Virelo Future", 8.0f },
    };
    // clang-format on
    EditorSkin normal (nullptr), high (nullptr);
    normal.loadFromLayout ("Test", false, 1.0f);
    high.loadFromLayout ("Test", false, 1.25f);
    for (const auto& c : cases)
    {
        EXPECT_EQ (family (normal.*c.field), c.normalFamily) << c.name;
        EXPECT_FLOAT_EQ ((normal.*c.field).getHeight(), c.normalHeight) << c.name;
        EXPECT_EQ (family (high.*c.field), c.highFamily) << c.name;
        EXPECT_FLOAT_EQ ((high.*c.field).getHeight(), c.highHeight) << c.name;
    }
}

TEST (EditorSkin, FontEntries)
{
    SkinTestFolder folder;
    copySkinFonts (folder);
    folder.skin().getChildFile ("Fonts/other.woff").replaceWithText ("x");
    folder.skin().getChildFile ("Fonts/fake.ttf").replaceWithText ("not a font");
    // One entry per failure: a missing file, another extension, a .ttf that is not a font, heights
    // of 0, 1e9 and nan, and a source leading out of the skin. labelFont@2 applies only when the
    // flag is true.
    folder.writeLayout (R"(<c name="labelFont" source="Fonts/Virelo Future.ttf" height="11"/>
                           <c name="labelFont@2" source="Fonts/pf_tempesta_five.ttf" height="22"/>
                           <c name="comboBoxFont" source="Fonts/missing.ttf" height="9"/>
                           <c name="popupMenuFont" source="Fonts/other.woff" height="8"/>
                           <c name="chordNameFont" source="Fonts/fake.ttf" height="7"/>
                           <c name="portamentoFont" source="Fonts/Virelo Future.ttf" height="0"/>
                           <c name="presetsBrowsersFont" source="Fonts/Virelo Future.ttf" height="1e9"/>
                           <c name="eqFont" source="Fonts/Virelo Future.ttf" height="nan"/>
                           <c name="arpFont" source="../../outside.ttf"/>)");
    // A real font sits where "../../outside.ttf" leads, so the fallback below shows that the path
    // was refused, not that the file was missing.
    ASSERT_TRUE (futureFont.copyFileTo (folder.skins().getParentDirectory().getChildFile ("outside.ttf")));
    // The family a plain 10-point Font gets is the fallback that refused sources must show.
    const auto defaultFamily = juce::Font (10.0f).getTypefaceName();

    EditorSkin normal (nullptr);
    normal.loadFromLayout ("Test", false, 1.0f);
    EXPECT_EQ (family (normal.labelFont), "Virelo Future");
    EXPECT_FLOAT_EQ (normal.labelFont.getHeight(), 11.0f);
    EXPECT_EQ (normal.comboBoxFont.getTypefaceName(), defaultFamily); // a missing file
    EXPECT_FLOAT_EQ (normal.comboBoxFont.getHeight(), 9.0f);
    EXPECT_EQ (normal.popupMenuFont.getTypefaceName(), defaultFamily); // another extension
    EXPECT_EQ (normal.chordNameFont.getTypefaceName(), defaultFamily); // not a font
    // Heights are clamped: 0 becomes 0.1, 1e9 becomes 10000, and nan must not stay as the height.
    EXPECT_FLOAT_EQ (normal.portamentoFont.getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (normal.presetsBrowsersFont.getHeight(), 10000.0f);
    EXPECT_TRUE (std::isfinite (normal.eqFont.getHeight()));
    EXPECT_EQ (normal.arpFont.getTypefaceName(), defaultFamily); // outside the skin
    EXPECT_FLOAT_EQ (normal.arpFont.getHeight(), 10.0f); // no height: 10

    EditorSkin high (nullptr);
    // The flag set to true selects the labelFont@2 entry, giving the pixel font at height 22.
    high.loadFromLayout ("Test", true, 1.0f);
    EXPECT_EQ (family (high.labelFont), "PF Tempesta Five");
    EXPECT_FLOAT_EQ (high.labelFont.getHeight(), 22.0f);
}

// comboBoxFont has no default, so the empty second layout keeps the first skin's 15. eqFont has a
// default, so it returns to 10.
TEST (EditorSkin, FontsWithoutDefaultsCarryOverBetweenSkins)
{
    SkinTestFolder first ("First");
    copySkinFonts (first);
    first.writeLayout (R"(<c name="comboBoxFont" source="Fonts/Virelo Future.ttf" height="15"/>
                          <c name="eqFont" source="Fonts/Virelo Future.ttf" height="15"/>)");
    SkinTestFolder second ("Second", first);
    second.writeLayout ("");

    EditorSkin skin (nullptr);
    skin.loadFromLayout ("First", false, 1.0f);
    skin.loadFromLayout ("Second", false, 1.0f);
    EXPECT_EQ (skin.skinName, "Second");
    EXPECT_FLOAT_EQ (skin.comboBoxFont.getHeight(), 15.0f); // kept from the first skin
    EXPECT_FLOAT_EQ (skin.eqFont.getHeight(), 10.0f); // back to its default
}

// A second call with the same name, flag and scale returns before reading the layout, as the
// unchanged disk access count shows. Changing only the scale rereads it and turns on
// high-resolution images.
TEST (EditorSkin, UnchangedArgumentsTouchNoFile)
{
    SkinTestFolder folder;
    folder.writeLayout ("");
    EditorSkin skin (nullptr);
    skin.loadFromLayout ("Test", false, 1.0f);

    const auto accesses = ParsedLayoutCache::getDiskAccessCount();
    skin.loadFromLayout ("Test", false, 1.0f);
    EXPECT_EQ (ParsedLayoutCache::getDiskAccessCount(), accesses);

    skin.loadFromLayout ("Test", false, 1.25f);
    EXPECT_GT (ParsedLayoutCache::getDiskAccessCount(), accesses);
    EXPECT_EQ (skin.useHighResolutionImages, 1);
}

TEST (EditorSkin, AFailedLoadIsRetriedAndChangesNothing)
{
    SkinTestFolder good ("Good");
    good.writeLayout (R"(<c name="knobsTextColour" colour="ff010203"/>)");
    SkinTestFolder empty ("Empty", good); // a skin folder without its layout file

    EditorSkin skin (nullptr);
    skin.loadFromLayout ("Good", false, 1.0f);
    // A skin folder without layout.xml is refused: the name and colours stay those of Good.
    skin.loadFromLayout ("Empty", false, 1.0f);
    EXPECT_EQ (skin.skinName, "Good");
    EXPECT_EQ (skin.knobsTextColour.getARGB(), 0xFF010203u);

    // The same request once the file exists loads it.
    empty.writeLayout (R"(<c name="knobsTextColour" colour="ff040506"/>)");
    skin.loadFromLayout ("Empty", false, 1.0f);
    EXPECT_EQ (skin.skinName, "Empty");
    EXPECT_EQ (skin.knobsTextColour.getARGB(), 0xFF040506u);
    // layoutFile names the file that was actually loaded.
    EXPECT_EQ (skin.layoutFile, empty.layout());

    // A file that does not parse keeps everything, layout file included.
    empty.skin().getChildFile ("layout.xml").replaceWithText ("<skin><c name=");
    // Clearing the cache forces the broken text to be read from disk instead of the earlier parse
    // being served.
    ParsedLayoutCache::clear();
    skin.loadFromLayout ("Empty", false, 1.25f);
    // The requested 1.25 is not applied, which shows that the whole load was dropped.
    EXPECT_EQ (skin.uiScale, 1.0f);
    EXPECT_EQ (skin.knobsTextColour.getARGB(), 0xFF040506u);
}

TEST (EditorSkin, SkinNamesFromOutsideMustNameASkinFolder)
{
    SkinTestFolder good ("Good");
    good.writeLayout (R"(<c name="knobsTextColour" colour="ff010203"/>)");
    // A layout file elsewhere in the data folder that a crafted name could reach.
    const auto elsewhere = good.skins().getParentDirectory().getChildFile ("Elsewhere");
    elsewhere.createDirectory();
    elsewhere.getChildFile ("layout.xml")
        .replaceWithText (R"(<skin><c name="knobsTextColour" colour="ff999999"/></skin>)");

    // Parent references, an absolute path, an empty name and a folder that does not exist are all
    // refused. A fresh EditorSkin for each name keeps one case's state out of the next, and the
    // colour from Elsewhere must never appear.
    for (const auto* name : {"../Elsewhere", "..", "Good/../../Elsewhere", "/tmp", "", "Missing"})
    {
        EditorSkin skin (nullptr);
        skin.loadFromLayout ("Good", false, 1.0f);
        skin.loadFromLayout (name, false, 1.0f);
        EXPECT_EQ (skin.skinName, "Good") << name;
        EXPECT_EQ (skin.knobsTextColour.getARGB(), 0xFF010203u) << name;
    }
}

TEST (EditorSkin, FolderEntries)
{
    struct Case
    {
        const char* entries;
        const char* cmd;
        const char* fx;
    };
    // clang-format off
    const Case cases[] = {
        { "",                                            "CMD",   "FX" },
        { R"(<cmdFolder path="Chords"/><FXFOLDER path="Effects"/>)", "Chords", "Effects" },
        { R"(<cmdFolder path=""/>)",                     "CMD",   "FX" },
        { R"(<cmdFolder/><cmdFolder path="Second"/>)",   "CMD",   "FX" }, // the first entry counts
        { R"(<cmdFolder path="../Other"/>)",             "CMD",   "FX" }, // outside the skin
        { R"(<fxFolder path="/etc"/>)",                  "CMD",   "FX" },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SkinTestFolder folder;
        folder.writeLayout (c.entries);
        EditorSkin skin (nullptr);
        // Starting from "stale" shows that each load resets cmdFolder to "CMD" when no usable
        // entry exists. Element names match in any case (FXFOLDER sets the fx folder). Empty paths
        // and paths leaving the skin fall back to the default. Only the first cmdFolder element
        // counts, even when it has no path.
        skin.cmdFolder = "stale";
        skin.loadFromLayout ("Test", false, 1.0f);
        EXPECT_EQ (skin.cmdFolder, c.cmd) << c.entries;
        EXPECT_EQ (skin.fxFolder, c.fx) << c.entries;
        EXPECT_EQ (skin.arpFolder, "Arp");
        EXPECT_EQ (skin.oscMixerFolder, "OscMixer");
        // The cmd layout file is always layout.xml inside whichever cmd folder was chosen.
        EXPECT_EQ (skin.getCmdLayoutFile ("Test"),
                   folder.skin().getChildFile (skin.cmdFolder + "/layout.xml"));
    }
}

TEST (EditorSkin, BackgroundSizesTheOwner)
{
    SkinTestFolder folder;
    folder.writeImage ("bg.png", 200, 100);
    folder.writeImage ("bg@2.png", 400, 200);
    folder.writeImage ("later.png", 60, 30);
    folder.writeLayout (R"(<comp name="background" source="bg.png"/>
                           <comp name="knob" x="10" y="10" w="20" h="20"/>
                           <comp name="background" source="missing.png"/>)");

    juce::Component editor ("RyxEditor");
    juce::Component knob ("knob");
    editor.addChildComponent (knob);
    // The editor must keep this position while taking the background's size.
    editor.setTopLeftPosition (5, 6);
    EditorSkin skin (&editor);

    // The knob gets its x, y, w and h. The later background entry, whose source is missing, does
    // not replace bg.png.
    skin.loadFromLayout ("Test", false, 1.0f);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (5, 6, 200, 100));
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (10, 10, 20, 20));

    skin.loadFromLayout ("Test", false, 1.25f); // "@2" at half size, times 1.25
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (5, 6, 250, 125));
    EXPECT_EQ (skin.backgroundImage.getWidth(), 400);

    // The walk ends at the first "comp" without a name; the last background found wins.
    folder.writeLayout (
        R"(<comp name="background" source="bg.png"/><comp name="background" source="later.png"/>
                           <comp/><comp name="background" source="bg@2.png"/>)");
    skin.loadFromLayout ("Test", false, 1.0f);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (5, 6, 60, 30));
}

TEST (EditorSkin, ABackgroundThatDoesNotDecodeKeepsThePreviousOne)
{
    SkinTestFolder folder;
    folder.writeImage ("bg.png", 200, 100);
    folder.writeBrokenImage ("broken.png");
    juce::Component editor;
    EditorSkin skin (&editor);

    folder.writeLayout (R"(<comp name="background" source="bg.png"/>)");
    skin.loadFromLayout ("Test", false, 1.0f);
    folder.writeLayout (R"(<comp name="background" source="broken.png"/>)");
    // Even the new scale of 0.5 is dropped: the editor keeps the 200 x 100 of the earlier load.
    skin.loadFromLayout ("Test", false, 0.5f);
    EXPECT_EQ (skin.backgroundImage.getWidth(), 200);
    EXPECT_EQ (editor.getWidth(), 200);
    EXPECT_EQ (editor.getHeight(), 100);
}

// The cases place the limits at 2208 x 1392. A placement that ends exactly there loads. A width of
// 2209, an x of -2209, a huge h or an offsetY of -1393 are refused, as is a background one pixel
// too wide or too tall. A background that is broken, missing or has no source refuses the layout
// unless a later background entry decodes. A layout without any background entry loads.
TEST (EditorSkin, ALayoutBeyondTheDesignLimitsOrWithoutAUsableBackgroundIsRefused)
{
    SkinTestFolder previous ("Previous");
    previous.writeImage ("bg.png", 200, 100);
    previous.writeLayout (R"(<comp name="background" source="bg.png"/>)");
    SkinTestFolder folder ("Test", previous);
    folder.writeImage ("bg.png", 20, 10);
    folder.writeImage ("wide.png", 2209, 1);
    folder.writeImage ("tall.png", 1, 1393);
    folder.writeImage ("widest.png", 2208, 1);
    folder.writeBrokenImage ("broken.png");

    struct Case
    {
        const char* entries;
        bool loads;
    };
    // clang-format off
    const Case cases[] = {
        { R"(<comp name="background" source="bg.png"/><c name="k" x="0" y="0" w="2208" h="1392"/>)", true },
        { R"(<comp name="background" source="bg.png"/><c name="k" x="0" y="0" w="2209" h="10"/>)", false },
        { R"(<comp name="background" source="bg.png"/><c name="k" x="-2209"/>)", false },
        { R"(<comp name="background" source="bg.png"/><c name="k" h="1000000000"/>)", false },
        { R"(<comp name="background" source="bg.png"/><c name="k" offsetY="-1393"/>)", false },
        { R"(<comp name="background" source="widest.png"/>)", true },
        { R"(<comp name="background" source="wide.png"/>)", false },
        { R"(<comp name="background" source="tall.png"/>)", false },
        { R"(<comp name="background" source="broken.png"/>)", false },
        { R"(<comp name="background" source="missing.png"/>)", false },
        { R"(<comp name="background"/>)", false },
        { R"(<comp name="background" source="broken.png"/><comp name="background" source="bg.png"/>)", true },
        { R"(<c name="knobsTextColour" colour="ff010203"/>)", true }, // no background: nothing to refuse
    };
    // clang-format on
    for (const auto& c : cases)
    {
        folder.writeLayout (c.entries);
        juce::Component editor;
        EditorSkin skin (&editor);
        // Each case starts from Previous, so a refusal shows as the name Previous and the 200-wide
        // editor and background staying in place.
        skin.loadFromLayout ("Previous", false, 1.0f);
        skin.loadFromLayout ("Test", false, 1.0f);
        EXPECT_EQ (skin.skinName, juce::String (c.loads ? "Test" : "Previous")) << c.entries;
        if (!c.loads)
        {
            EXPECT_EQ (editor.getWidth(), 200) << c.entries;
            EXPECT_EQ (skin.backgroundImage.getWidth(), 200) << c.entries;
        }
    }
}
