#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The skin the editor shows: its name, the display mode it was loaded for, the background image,
    forty colours, eleven fonts and the names of four panel sub-folders, read from a skin folder's
    "layout.xml". Loading also sizes the owner from the background and lays out its component tree.

    A load that fails changes nothing and is not remembered, so asking again later retries. It fails
    for a skin that is not installed, a layout file that is missing, not a regular file or does not
    parse, placements beyond the design limits (SkinLayoutLoader::placesWithinDesign), images that
    add up past SkinImageBudget, and background entries none of whose images can be used (refused
    or damaged, or sized outside the design limits at 100 %); a layout without a background entry
    loads. The layout is walked once, whatever number of entries it holds. Message thread only. */
class EditorSkin
{
public:
    /** The owner is sized from the background and laid out from the placement entries; it may be
        null (nothing is sized or placed then). */
    explicit EditorSkin (juce::Component* owner);
    ~EditorSkin();

    /** Loads the named skin; the same name, flag and scale as the last successful load do nothing.
        True when the skin is the one loaded. */
    bool loadFromLayout (const juce::String& skinName, bool highDensity, float uiScale);

    /** Whether the name is that of a folder in the skins folder. */
    static bool isInstalled (const juce::String& skinName);

    /** Sets the skin's colours into a look-and-feel's colour table. */
    void applyColours (juce::LookAndFeel& lookAndFeel) const;

    /** The folder "GUI" in the shared data folder; its parents are created when missing. */
    static juce::File getSkinsFolder();

    /** The skin's "layout.xml"; an empty file when the name is not a plain folder name. */
    static juce::File getLayoutFile (const juce::String& skinName);

    /** "layout.xml" in the skin's chord-memory sub-folder; empty for a name that is not a folder name. */
    juce::File getCmdLayoutFile (const juce::String& skinName) const;

    /** A font from a file next to the layout file ("ttf" or "otf", inside the skin, a regular file
        of at most 8 MB), else the default font; the height is limited to 0.1 .. 10000. The file is
        read anew on every call. */
    static juce::Font loadFont (const juce::File& layoutFile, const juce::String& relativePath, float height);

    juce::Component* owner = nullptr;

    juce::String skinName;
    bool highDensity = false;
    float uiScale = 1.0f;

    juce::Image backgroundImage;

    juce::Colour presetButtonTextOnColour, presetButtonTextOffColour, knobsTextColour, macrosKnobsTextColour,
        menuHighlightColour, wavetableWaveformColour, samplerWaveformColour, lfoWaveformColour,
        samplerMarkersColour, samplerPlayheadColour, genvColour, genvSelectedColour, bigGenvColour,
        bigGenvSelectedColour, masterMeterColour, eqBand1Colour, eqBand2Colour, eqBand3Colour, eqBand4Colour,
        gridLinesColour, gridCenterLineColour, graphCountourColour, graphFillColour, graphLabelsColour,
        fxTabBorderColour, scrollBarColour, sendsFxsTextColour, lcdTabsTextOnColour, lcdTabsTextOffColour,
        infoLabelColour, waveformNameOnColour, waveformNameOffColour, selectedRowColour,
        selectedRowTextColour, rowTextColour, comboBoxTextColour, portamentoTextColour, modSlidersTextColour,
        modSlidersBackgroundColour, modSlidersTrackColour;

    juce::Font presetButtonFont, comboBoxFont, popupMenuFont, labelFont, chordNameFont, eqFont, arpFont,
        oscSamplerTitleFont, presetsBrowsersFont, portamentoFont, sendsFxsTextFont;

    /** High-resolution mode of the last successful load (a dense display or a scale above 1). */
    int useHighResolutionImages = 0;

    /** The layout file of the last successful load; panels built later lay themselves out from it. */
    juce::File layoutFile;

    juce::String cmdFolder{"CMD"}, fxFolder{"FX"}, arpFolder{"Arp"}, oscMixerFolder{"OscMixer"};

private:
    struct Entries;
    void readColours (const Entries& entries);
    void readFonts (const Entries& entries, const juce::File& file, bool highRes);
    void readFolders (const Entries& entries, const juce::File& skinFolder);
    struct Background
    {
        juce::Image image;
        bool isDoubleResolution = false;
        /** Whether the layout has a background entry at all, usable or not. */
        bool named = false;
    };
    static Background findBackground (const Entries& entries, const juce::File& file, bool highRes);
    void applyBackground (const Background& background, float scale);

    bool hasLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSkin)
};
