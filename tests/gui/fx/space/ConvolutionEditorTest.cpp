/*
 * Writes impulse WAV files under the presets IR folder and checks the convolution page's file
 * menu. Only the Factory, DLC and User folders are listed, as submenus in that order, with files
 * shown by name without extension. A pick loads the file in the unit, a load made elsewhere
 * selects its entry, and picking the loaded file again does nothing. menuOf flattens the combo
 * box's popup into submenu titles and, for each title, its item texts.
 */
#include "gui/fx/space/ConvolutionEditor.h"
#include "../FxPageFixture.h"
#include "core/DataFolders.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <map>

using ConvolutionEditorTest = FxPageFixture;

namespace
{
// Writes a 64-sample stereo buffer with a unit impulse at sample 0 on both channels, as 44.1 kHz
// 16-bit WAV. A failed ASSERT here returns only from this helper.
void writeImpulse (const juce::File& file)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    juce::AudioBuffer<float> impulse (2, 64);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    // Deleted first because the output stream appends to an existing file.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (out.get(), 44100.0, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    // Once createWriterFor succeeds, the writer owns the stream, so out lets go to avoid a double
    // delete.
    out.release();
    writer->writeFromAudioSampleBuffer (impulse, 0, impulse.getNumSamples());
}

struct Menu
{
    juce::StringArray subMenus;
    std::map<juce::String, juce::StringArray> items;
};

// Walks the top level and one submenu level only; an empty submenu adds no key to items.
Menu menuOf (juce::ComboBox& box)
{
    Menu menu;
    for (juce::PopupMenu::MenuItemIterator i (*box.getRootMenu()); i.next();)
    {
        auto& item = i.getItem();
        menu.subMenus.add (item.text);
        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator j (*item.subMenu); j.next();)
                menu.items[item.text].add (j.getItem().text);
    }
    return menu;
}

juce::File irFolder()
{
    return getPresetsFolder().getChildFile ("IR Presets");
}
} // namespace

TEST_F (ConvolutionEditorTest, WithoutImpulsesTheThreeSubMenusAreEmptyAndTheBoxSaysSo)
{
    // Creates the IR folder with no files in it, so the box must still offer the three submenus
    // but no entries.
    irFolder().getChildFile ("Loose.wav").getParentDirectory().createDirectory();
    auto page = pageFor (FxTypes::convolution);
    auto* box = child<juce::ComboBox> (*page, "convolutionFilesMenu");
    ASSERT_NE (box, nullptr);
    const auto menu = menuOf (*box);
    EXPECT_EQ (menu.subMenus.joinIntoString (","), "Factory,DLC,User");
    EXPECT_TRUE (menu.items.empty());
    EXPECT_EQ (box->getTextWhenNothingSelected(), "No Impulse Found");
    EXPECT_EQ (box->getSelectedId(), 0);
}

TEST_F (ConvolutionEditorTest, ListsTheFilesOfTheThreeFoldersAndFollowsTheUnit)
{
    // Loose.wav at the root and Other/Cave.wav in an unlisted folder must appear nowhere in the
    // menu.
    for (const char* path : {"Factory/Hall A.wav", "Factory/Plate.wav", "User/Room.wav", "DLC/Big.wav",
                             "Loose.wav", "Other/Cave.wav"})
        writeImpulse (irFolder().getChildFile (path));

    auto page = pageFor (FxTypes::convolution);
    auto& unit = dynamic_cast<ConvolutionAudioProcessor&> (*slot().unit);
    auto& editor = dynamic_cast<ConvolutionEditor&> (*page);
    const auto menu = menuOf (editor.filesMenu);
    EXPECT_EQ (menu.subMenus.joinIntoString (","), "Factory,DLC,User");
    // clang-format off
    const std::pair<const char*, const char*> listed[] = {
        { "Factory", "Hall A,Plate" }, { "DLC", "Big" }, { "User", "Room" },
    };
    // clang-format on
    for (auto [sub, names] : listed)
        EXPECT_EQ (menu.items.at (sub).joinIntoString (","), names) << sub;
    EXPECT_EQ (editor.filesMenu.getTextWhenNothingSelected(), "Select Impulse...");
    EXPECT_EQ (editor.filesMenu.getSelectedId(), 0);

    // A pick loads the file; the unit's change message selects it.
    const auto room = irFolder().getChildFile ("User/Room.wav");
    // idOf maps a file to its combo id; a positive id means the file is listed.
    const int roomId = editor.idOf (room);
    ASSERT_GT (roomId, 0);
    editor.filesMenu.setSelectedId (roomId, juce::sendNotificationSync);
    EXPECT_EQ (unit.getCurrentImpulseFile(), room);

    // A load from elsewhere (a restored state) shows in the box.
    const auto hall = irFolder().getChildFile ("Factory/Hall A.wav");
    // Loads on the unit directly; the box catches up through the unit's change message, hence the
    // wait.
    unit.loadImpulseResponse (hall);
    EXPECT_TRUE (
        runMessageLoopUntil ([&] { return editor.filesMenu.getSelectedId() == editor.idOf (hall); }));

    // Picking the loaded file again changes nothing.
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    } counter;
    // Lets pending messages from the earlier load drain before the counter attaches, so they are
    // not counted.
    runMessageLoopFor (50);
    unit.addChangeListener (&counter);
    const float ctrl3 = controls().ctrl[2]->getValue();
    // Runs the combo handler with the loaded file already selected: no change message may follow
    // and ctrl[2] must keep its value.
    editor.comboBoxChanged (&editor.filesMenu);
    runMessageLoopFor (100);
    EXPECT_EQ (counter.messages, 0);
    EXPECT_EQ (controls().ctrl[2]->getValue(), ctrl3);
    unit.removeChangeListener (&counter);
}
