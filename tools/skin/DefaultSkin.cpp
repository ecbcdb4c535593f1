/*
 * Builds the Default skin in memory and writes it to disk. The constructor runs the add steps in a
 * fixed order, and each appends art and fills the layouts. add keeps only the first art for each
 * file name, so an image requested by several panels is drawn once, by whichever step asks first.
 * write saves every art at both scales, then every layout, the arpeggiator layout and the fonts,
 * and gives up at the first failure.
 */
#include "DefaultSkin.h"

#include "DefaultSkinImages.h"
#include "SkinControlArt.h"
#include "SkinPalette.h"

// typefaces is held by reference, so lampSwitch and pushButton draw with the fonts passed here.
DefaultSkin::DefaultSkin (const SkinTypefaces& fonts) : typefaces (fonts)
{
    // Steps are order-dependent: because add drops later arts with a file name already present,
    // the earlier step's drawing wins.
    addControls (fonts);
    // Panels whose captions the editor's background draws come before it.
    addSections (fonts);
    addWavetablePanel();
    addSamplerPanel();
    addEditor (fonts);
    addPages (fonts);
    addPopups (fonts);
    addMixer (fonts);
    addFxDisplay (fonts);
    addArp (fonts);
    addChords (fonts);
    addPresets (fonts);
    addFxPages (fonts);
    // Runs last and adds the main layout's colours, fonts, folder names and the "FxLayoutFolders"
    // element.
    addEntries();
}

// main comes first with "" for the skin folder, then the named sub-folders, then each effect page
// under "FX/<folder>". The pointers refer to this object's members, so they are valid only while
// it lives.
std::vector<std::pair<juce::String, const SkinLayout*>> DefaultSkin::layouts() const
{
    std::vector<std::pair<juce::String, const SkinLayout*>> all{
        {"", &main}, {"CMD", &cmd}, {"CMD/default", &cmdDefault}, {"FX", &fx}, {"OscMixer", &oscMixer}};
    for (const auto& [folder, layout] : fxPages)
        all.emplace_back ("FX/" + folder, &layout);
    return all;
}

void DefaultSkin::add (SkinArt a)
{
    // A linear search on file name. A later art with the same file is dropped even if its size or
    // drawing differs.
    for (const auto& existing : art)
        if (existing.file == a.file)
            return;
    art.push_back (std::move (a));
}

juce::String DefaultSkin::lampSwitch (const juce::String& caption, int w, int h)
{
    // The file name comes from the caption alone, so a second switch with the same caption reuses
    // the first image and its w and h are ignored.
    const auto file = DefaultSkinImages::switchFile (caption);
    add (SkinControlArt::lampSwitch (file, w, h, caption, typefaces));
    return file;
}

juce::String DefaultSkin::pushButton (const juce::String& caption, int w, int h)
{
    const auto file = DefaultSkinImages::buttonFile (caption);
    add (SkinControlArt::pushButton (file, w, h, caption, typefaces));
    return file;
}

void DefaultSkin::addEntries()
{
    using namespace SkinPalette;
    // clang-format off
    main.colours = {
        { "knobsTextColour", text },                  { "menuHighlightColour", selectedRow },
        { "wavetableWaveformColour", accent },        { "samplerWaveformColour", accent },
        { "lfoWaveformColour", accent },              { "samplerMarkersColour", text },
        { "samplerPlayheadColour", title },           { "genvColour", accent },
        { "genvSelectedColour", title },              { "bigGenvColour", accent },
        { "bigGenvSelectedColour", title },           { "masterMeterColour", accent },
        { "eqBand1Colour", accent },                  { "eqBand2Colour", accent.brighter (0.3f) },
        { "eqBand3Colour", accent.brighter (0.7f) },  { "eqBand4Colour", accent.brighter (1.2f) },
        { "gridLinesColour", juce::Colour (0x1AFFFFFF) }, { "gridCenterLineColour", juce::Colour (0x4CFFFFFF) },
        { "graphCountourColour", accent },            { "graphFillColour", accent.withAlpha (0.2f) },
        { "graphLabelsColour", caption },             { "fxTabBorderColour", buttonEdge },
        { "scrollBarColour", knobRim },               { "sendsFxsTextColour", text },
        { "lcdTabsTextOnColour", accent },            { "lcdTabsTextOffColour", dim },
        { "infoLabelColour", text },                  { "waveformNameOnColour", text },
        { "waveformNameOffColour", dim },             { "selectedRowColour", selectedRow },
        { "selectedRowTextColour", title },           { "rowTextColour", text },
        { "comboBoxTextColour", text },               { "portamentoTextColour", text },
        { "presetButtonTextOffColour", caption },     { "presetButtonTextOnColour", accent },
        { "modSlidersTextColour", text },             { "modSlidersBackgroundColour", track },
        { "modSlidersTrackColour", accent },          { "macrosKnobsTextColour", text },
    };

    // The pixel font is crisp at its own size; in high-resolution mode the looks scale fonts up,
    // so the "@2" entries take the outline font instead.
    const juce::String future = futureFontFile, tempesta = tempestaFontFile;
    // Each key gets two entries: the normal size with the pixel font unless outlineAtNormal is
    // set, and key + "@2" always with the outline font. For example, comboBoxFont uses the pixel
    // font at 8, and comboBoxFont@2 uses the outline font at 10.
    const struct { const char* key; float normal, doubled; bool outlineAtNormal; } fontTable[] = {
        { "comboBoxFont",        8.0f,  10.0f, false },
        { "popupMenuFont",       13.0f, 13.0f, true },
        { "labelFont",           8.0f,  10.0f, false },
        { "chordNameFont",       12.0f, 12.0f, true },
        { "eqFont",              8.0f,  10.0f, false },
        { "arpFont",             8.0f,  10.0f, false },
        { "oscSamplerTitleFont", 11.0f, 11.0f, true },
        { "presetsBrowsersFont", 12.0f, 12.0f, true },
        { "portamentoFont",      8.0f,  10.0f, false },
        { "sendsFxsTextFont",    8.0f,  9.0f,  false },
        { "presetButtonFont",    8.0f,  10.0f, false },
    };
    // clang-format on
    for (const auto& f : fontTable)
    {
        main.fonts.push_back ({f.key, f.outlineAtNormal ? future : tempesta, f.normal});
        main.fonts.push_back ({juce::String (f.key) + "@2", future, f.doubled});
    }

    // Keys naming the sub-folders that the other layouts are written into.
    main.folders = {{"cmdFolder", "CMD"}, {"fxFolder", "FX"}, {"arpFolder", "Arp"}, {"oscMixer", "OscMixer"}};
    main.elements.emplace_back ("FxLayoutFolders", fxLayoutFolders);
}

juce::Array<juce::File> DefaultSkin::write (const juce::File& skinsFolder,
                                            const juce::File& fontLicence) const
{
    // Everything goes under skinsFolder/"Default".
    const auto folder = skinsFolder.getChildFile (name);
    juce::Array<juce::File> written;

    for (const auto& a : art)
    {
        // On any failure the list comes back empty, although files written before the failure stay
        // on disk.
        if (!a.write (folder))
            return {};
        written.add (folder.getChildFile (a.file));
        // Each art gives two files, its 1x file and its doubled file.
        written.add (folder.getChildFile (a.doubledFile()));
    }

    for (const auto& [subFolder, layout] : layouts())
    {
        // The sub-folder "" gives Default/layout.xml; "FX/<folder>" gives a nested path.
        const auto file = folder.getChildFile (subFolder).getChildFile ("layout.xml");
        if (!layout->write (file))
            return {};
        written.add (file);
    }
    // The arpeggiator layout is a plain XmlElement rather than a SkinLayout, so its folder is
    // created here before it is written.
    if (const auto arpFile = folder.getChildFile ("Arp/layout.xml");
        arpFile.getParentDirectory().createDirectory() && arpSequencer.writeTo (arpFile))
        written.add (arpFile);
    else
        return {};

    const auto fonts = folder.getChildFile ("Fonts");
    // The two font names already start with "Fonts/", so they land in the same folder as the
    // licence, Fonts/LICENSE.
    const std::pair<juce::File, juce::File> copies[] = {
        {typefaces.futureFile, folder.getChildFile (futureFontFile)},
        {typefaces.tempestaFile, folder.getChildFile (tempestaFontFile)},
        {fontLicence, fonts.getChildFile ("LICENSE")},
    };
    for (const auto& [from, to] : copies)
    {
        // The "Fonts" folder must exist before a file can be copied into it; a failed copy ends
        // the whole write.
        if (!fonts.createDirectory() || !from.copyFileTo (to))
            return {};
        written.add (to);
    }
    return written;
}
