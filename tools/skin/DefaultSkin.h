#pragma once

#include "SkinArt.h"
#include "SkinLayout.h"
#include "SkinTypefaces.h"

/** Our own skin "Default": every image it shows and every layout file it brings, drawn and placed
    by this code. The editor's main layout sits in the skin folder; the chord-memory, effect,
    arpeggiator and oscillator-mixer layouts in their sub-folders. Panels add their placements and
    images to the part of the skin that holds them (editor, pages, pop-ups, mixer). */
class DefaultSkin
{
public:
    /** The skin's name: its folder in the skins folder. */
    static constexpr const char* name = "Default";

    /** The size of the editor's background at 1x: fits 1920 x 1080 at 150 %. */
    static constexpr int width = 1104;
    static constexpr int height = 696;

    /** The names the two font files have in the skin's "Fonts" folder. */
    static constexpr const char* futureFontFile = "Fonts/Virelo Future.ttf";
    static constexpr const char* tempestaFontFile = "Fonts/pf_tempesta_five.ttf";

    explicit DefaultSkin (const SkinTypefaces& fonts);

    SkinArtList art;
    SkinLayout main, cmd, cmdDefault, fx, oscMixer;
    /** The arpeggiator page's layout, in that page's own format ("Arp/layout.xml"). */
    juce::XmlElement arpSequencer{"arpSequencerlayout"};
    /** The effect pages' layouts, each with its folder inside the effect folder. */
    std::vector<std::pair<juce::String, SkinLayout>> fxPages;
    /** The effect keys and the folder of each ("FxLayoutFolders"). */
    juce::StringPairArray fxLayoutFolders;

    /** The layouts with the sub-folder each is written to ("" for the skin folder). */
    std::vector<std::pair<juce::String, const SkinLayout*>> layouts() const;

    /** Writes the skin into skinsFolder/"Default", the font files and their licence included;
        returns the files written, or an empty list when one could not be written. */
    juce::Array<juce::File> write (const juce::File& skinsFolder, const juce::File& fontLicence) const;

private:
    void addControls (const SkinTypefaces& fonts);
    void addArp (const SkinTypefaces& fonts);
    void addChords (const SkinTypefaces& fonts);
    void addEditor (const SkinTypefaces& fonts);
    void addPages (const SkinTypefaces& fonts);
    void addPopups (const SkinTypefaces& fonts);
    void addMixer (const SkinTypefaces& fonts);
    void addFxDisplay (const SkinTypefaces& fonts);
    void addEqPage();
    void addSections (const SkinTypefaces& fonts);
    void addPresets (const SkinTypefaces& fonts);
    void addSavePanel (const SkinTypefaces& fonts);
    void addBrowser (const SkinTypefaces& fonts);
    void addFxPages (const SkinTypefaces& fonts);
    void addWavetablePanel();
    void addSamplerPanel();
    void addEntries();

    /** Adds an art unless one with the same file is there already. */
    void add (SkinArt a);
    /** A switch or push button with its caption drawn in; returns its file. */
    juce::String lampSwitch (const juce::String& caption, int w, int h);
    juce::String pushButton (const juce::String& caption, int w, int h);
    /** A picture of a caption (a title a panel shows or hides); returns its file. */
    juce::String captionedImage (const juce::String& file, const juce::String& text, int w, int h);

    const SkinTypefaces& typefaces;
};
