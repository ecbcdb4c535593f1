#include "EditorHostFixture.h"
#include "SkinClicker.h"

namespace
{
/** The arpeggiator and chord pages of the built bundle's editor, edited with the mouse through
    the X server and heard through the host's render. */
class ArpChordPagesHostTest : public EditorHostFixtureWithContent
{
protected:
    static constexpr int arpTab = 0, chordTab = 1, numTabs = 6;
    // A page of the stack shown alone fills its lower background; the page's own layouts place
    // its children from there.
    static constexpr const char* singlePage = "ArpCmdComboBackgroundSmall";

    void setSwitch (const juce::String& name, bool on)
    {
        auto* p = parameterNamed (name);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (on ? 1.0f : 0.0f);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return (p->getValue() > 0.5f) == on; })) << name;
    }

    void clickTab (SkinClicker& clicker, int index)
    {
        const auto bar = clicker.skinBoundsOf ("topTabbedButtonBar").toFloat();
        ASSERT_FALSE (bar.isEmpty());
        const float tabWidth = bar.getWidth() / (float) numTabs;
        clicker.click (clicker.toScreen ({bar.getX() + tabWidth * ((float) index + 0.5f), bar.getCentreY()}));
    }

    /** A point of the page shown alone, in 1x page pixels, on the screen. */
    juce::Point<int> onPage (SkinClicker& clicker, float x, float y)
    {
        const auto page = clicker.skinBoundsOf (singlePage).toFloat();
        EXPECT_FALSE (page.isEmpty());
        return clicker.toScreen (page.getPosition() + juce::Point<float> (x, y));
    }

    /** The first element named name anywhere in the plug-in's state, with the attribute given. */
    static const juce::XmlElement* findIn (const juce::XmlElement& e, const juce::String& name)
    {
        if (e.hasTagName (name))
            return &e;
        for (auto* child : e.getChildIterator())
            if (auto* found = findIn (*child, name))
                return found;
        return nullptr;
    }

    /** A key held from the first sample, rendered for numSamples. */
    juce::AudioBuffer<float> renderHeldKey (int note, int numSamples)
    {
        return HostedPlugin::render (*plugin, notesOn ({note}), numSamples, blockSize);
    }
};
} // namespace

TEST_F (ArpChordPagesHostTest, ANoteDrawnOnTheArpGridsOctaveUpBlockSoundsAtItsStep)
{
    setSwitch ("Arp On Off", true);
    setSwitch ("Arp Host Sync", false); // its own 120 BPM in sixteenths: 6000 samples a step
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    clickTab (clicker, arpTab);
    clicker.click (onPage (clicker, 44.0f, 31.0f)); // the octave +1 block
    // Step 5 of the shown bar, its lowest row: the grid starts at (24, 62), cells 41 + 1 wide,
    // the block's six rows 17 high.
    const int step = 5;
    clicker.click (onPage (clicker, 24.0f + step * 42.0f + 20.0f, 62.0f + 5 * 17.0f + 8.0f));

    const auto hasTheNote = [&] {
        const auto state = stateOf (*plugin);
        const auto* entries = state != nullptr ? findIn (*state, "NoteEntries") : nullptr;
        if (entries == nullptr)
            return false;
        for (auto* note : entries->getChildIterator())
            if (note->getIntAttribute ("step", -1) == step && note->getIntAttribute ("pitch", -1) == 0 &&
                note->getIntAttribute ("octave", -9) == 1)
                return true;
        return false;
    };
    ASSERT_TRUE (runMessageLoopUntil (hasTheNote, 5000));
    closeEditor();

    // The first sound's second oscillator plays an octave down and the first has a sub
    // oscillator: both sound below the played note. Oscillator 1 alone, without its sub, has
    // nothing below it, so the octave can be heard.
    const auto alone = oscillatorOneAlone();
    ASSERT_NE (alone, nullptr);
    setState (*plugin, *alone);

    // Silent until the step, sounding from it on, an octave above the held key.
    const int stepSamples = 6000;
    const auto audio = renderHeldKey (60, (step + 2) * stepSamples);
    EXPECT_LT (audio.getRMSLevel (0, 0, step * stepSamples), 1.0e-4) << "a note before the step";
    EXPECT_GT (audio.getRMSLevel (0, step * stepSamples, stepSamples), 1.0e-3) << "no note at the step";
    const auto level = [&] (int note) {
        return levelAt (audio, frequencyOf (note), step * stepSamples, stepSamples);
    };
    EXPECT_GT (level (72), 1.0e-3);
    for (int absent : {60, 71, 73})
        EXPECT_GT (level (72), 10.0 * level (absent)) << "72 against " << absent;
}

TEST_F (ArpChordPagesHostTest, AChordClickedInSingleModeFollowsThePlayedKey)
{
    setSwitch ("CMD Active", true);
    setSwitch ("CMD Multimode On", false);
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    SkinClicker clicker (*editor);
    ASSERT_TRUE (clicker.isAvailable());

    clickTab (clicker, chordTab);
    // The chord keyboard as the page lays it out: at (24, 50), 640 x 72, 16 px white keys from
    // its first visible key, the range's lowest (21); clicked low on the white keys.
    const auto whiteKeyCentre = [] (int note) {
        int whites = 0;
        for (int n = 21; n < note; ++n)
            whites += juce::MidiMessage::isMidiNoteBlack (n) ? 0 : 1;
        return 24.0f + 16.0f * (float) whites + 8.0f;
    };
    for (int note : {60, 64, 67})
        clicker.click (onPage (clicker, whiteKeyCentre (note), 50.0f + 66.0f));

    const auto chordIsStored = [&] {
        const auto document = stateOf (*plugin);
        const auto* single = document != nullptr ? findIn (*document, "SingleMode") : nullptr;
        if (single == nullptr)
            return false;
        juce::Array<int> notes;
        for (auto* n : single->getChildWithTagNameIterator ("OutputNote"))
            notes.add (n->getIntAttribute ("Value"));
        return notes == juce::Array<int> ({60, 64, 67});
    };
    EXPECT_TRUE (runMessageLoopUntil (chordIsStored, 5000));
    closeEditor();
    const auto alone = oscillatorOneAlone();
    ASSERT_NE (alone, nullptr);
    setState (*plugin, *alone);

    const int length = (int) sampleRate / 2;
    const auto audio = renderHeldKey (62, length);
    const int start = length / 4, span = length / 2;
    for (int note : {62, 66, 69})
        for (int absent : {60, 64, 67, 63, 65})
            EXPECT_GT (levelAt (audio, frequencyOf (note), start, span),
                       10.0 * levelAt (audio, frequencyOf (absent), start, span))
                << note << " against " << absent;
}
