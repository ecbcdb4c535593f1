/*
 * Tests OnePreset, the record of one preset file. Its constructor reads the header attributes from
 * the file's opening tag and flags files that must be read whole; the bank comes from the path;
 * each setter rewrites one attribute in the file. PresetTestFiles writes presets under a temporary
 * root with given header attributes, and each record is built from a file and that root. The
 * setter tests reparse the file after every call and compare it with what was there. A change
 * listener counts the broadcasts the list setters send.
 */
#include "presets/OnePreset.h"
#include "PresetTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct ChangeCount : juce::ChangeListener
{
    // Counts callbacks, not sends, so coalesced change messages arrive as fewer counts.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

/** The file's document with one attribute taken out, to compare what a setter left alone. */
std::unique_ptr<juce::XmlElement> withoutAttribute (const juce::File& file, const juce::String& attribute)
{
    // Parses the whole file and drops one attribute, so two snapshots can be compared on
    // everything a setter must leave untouched.
    auto document = juce::parseXML (file);
    document->removeAttribute (attribute);
    return document;
}
} // namespace

TEST (OnePreset, ReadsTheHeaderFromTheOpeningTag)
{
    PresetTestFiles files;
    // clang-format off
    struct Case { const char* attribute; const char* value; const char* column; juce::StringArray list; int rating; };
    // Ratings clamp and truncate: 7 gives 5, -3 gives 0, 3.9 gives 3, " 4 stars" gives its leading
    // 4, and "many" gives 0. Lists split on ';' and keep empty items and spaces. Only the first of
    // the two categories is kept.
    const Case cases[] = {
        {"rating",     "7",          "Genres",     {},                5},
        {"rating",     "-3",         "Genres",     {},                0},
        {"rating",     "3.9",        "Genres",     {},                3},
        {"rating",     " 4 stars",   "Genres",     {},                4},
        {"rating",     "many",       "Genres",     {},                0},
        {"genres",     "",           "Genres",     {},                0},
        {"genres",     "House;Trap", "Genres",     {"House", "Trap"}, 0},
        {"genres",     "House;",     "Genres",     {"House", ""},     0},
        {"genres",     "A;;B",       "Genres",     {"A", "", "B"},    0},
        {"genres",     " Pop ",      "Genres",     {" Pop "},         0},
        {"categories", "Bass;Lead",  "Categories", {"Bass"},          0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attribute) + "=" + c.value);
        // Written with the helper's default header, which the record reads from the tag alone, so
        // needsUpdate stays false.
        const auto file = files.write ("User/User Presets/Case.SndPr", {{c.attribute, c.value}});
        const OnePreset preset (file, files.root);
        EXPECT_FALSE (preset.needsUpdate);
        EXPECT_EQ (preset.rating, c.rating);
        EXPECT_EQ (preset.listForColumn (c.column), c.list);
        // Only the opening tag was read.
        ASSERT_NE (preset.header, nullptr);
        // No child elements shows that the sound body below the tag was never parsed.
        EXPECT_EQ (preset.header->getNumChildElements(), 0);
    }

    // Even three folders below the pack, the bank is still the folder right under Factory.
    const auto file = files.write ("Factory/Pack/Deep/Deeper/Full.SndPr", {{"categories", "Bass"},
                                                                           {"subCategories", "Sub;Mono"},
                                                                           {"userTags", "mine"},
                                                                           {"author", "Someone"},
                                                                           {"rating", "2"}});
    const OnePreset full (file, files.root);
    EXPECT_EQ (full.name, "Full");
    EXPECT_EQ (full.bank, juce::StringArray ("Pack"));
    EXPECT_EQ (full.categories, juce::StringArray ("Bass"));
    EXPECT_EQ (full.subCategories, juce::StringArray ("Sub", "Mono"));
    EXPECT_EQ (full.userTags, juce::StringArray ("mine"));
    EXPECT_EQ (full.author, juce::StringArray ("Someone"));
    EXPECT_EQ (full.rating, 2);
}

TEST (OnePreset, FilesWithoutAUsableHeaderAreReadWholeAndFlagged)
{
    PresetTestFiles files;
    // clang-format off
    struct Case { const char* outerHeaderOnly; bool flagged; };
    // "true", "yes" and "1" count as a usable header. "0" or a missing attribute flags the file
    // and reads it whole, which gives the header children.
    const Case cases[] = { {"true", false}, {"yes", false}, {"1", false}, {"0", true}, {nullptr, true} };
    // clang-format on
    for (const auto& c : cases)
    {
        // In the missing case the file carries only a genres attribute, so it has no
        // outerHeaderOnly at all.
        const auto file =
            c.outerHeaderOnly != nullptr
                ? files.write ("User/A/Flag.SndPr", {{"outerHeaderOnly", c.outerHeaderOnly}}, false)
                : files.write ("User/A/Flag.SndPr", {{"genres", "Pop"}}, false);
        const OnePreset preset (file, files.root);
        EXPECT_EQ (preset.needsUpdate, c.flagged) << (c.outerHeaderOnly ? c.outerHeaderOnly : "missing");
        EXPECT_EQ (preset.header->getNumChildElements() > 0, c.flagged);
    }

    // A header whose opening tag ends after byte 8192 cannot be read from the tag alone.
    const auto longFile =
        files.write ("User/A/Long.SndPr",
                     {{"genres", "Pop"}, {"comment", juce::String::repeatedString ("x", 9000).toRawUTF8()}});
    const OnePreset longPreset (longFile, files.root);
    EXPECT_TRUE (longPreset.needsUpdate);
    EXPECT_EQ (longPreset.genres, juce::StringArray ("Pop"));

    // Not XML at all: its name, nothing else.
    const auto broken = files.root.getChildFile ("User/A/Broken.SndPr");
    // Plain text gives a null header. The bank stays empty even though the path has a folder below
    // User.
    broken.replaceWithText ("not a preset");
    OnePreset brokenPreset (broken, files.root);
    EXPECT_EQ (brokenPreset.name, "Broken");
    EXPECT_TRUE (brokenPreset.needsUpdate);
    EXPECT_EQ (brokenPreset.header, nullptr);
    EXPECT_TRUE (brokenPreset.bank.isEmpty());
    // With no header, the setter changes only the record's list and leaves the file's text as it
    // was.
    brokenPreset.setGenres ({"Pop"}); // writes nothing
    EXPECT_EQ (broken.loadFileAsString(), "not a preset");
    EXPECT_EQ (brokenPreset.genres, juce::StringArray ("Pop"));
}

TEST (OnePreset, TheHeaderReadEndsWithTheFileAndKeepsCharactersWhole)
{
    PresetTestFiles files;
    // Cut inside a four-byte character: the framework's tokeniser read past the end of its
    // buffer for the missing bytes. The bytes read as Windows-1252, as any broken UTF-8 does.
    const auto cut = files.root.getChildFile ("User/A/Cut.SndPr");
    // The file stops after one lead byte inside an unclosed attribute. Parsing must end at the
    // file's end, give a null header and leave author empty.
    const char bytes[] = "<RYX2 outerHeaderOnly=\"1\"   author=\"\xf1";
    ASSERT_TRUE (cut.getParentDirectory().createDirectory());
    ASSERT_TRUE (cut.replaceWithData (bytes, std::strlen (bytes)));
    const OnePreset cutPreset (cut, files.root);
    EXPECT_EQ (cutPreset.name, "Cut");
    EXPECT_EQ (cutPreset.header, nullptr);
    EXPECT_TRUE (cutPreset.author.isEmpty());

    // A file longer than the first read, which ends inside a three-byte character of the sound:
    // the header before it still reads as UTF-8.
    const auto author = juce::String (juce::CharPointer_UTF8 ("Zo\xc3\xab"));
    juce::XmlElement document ("RYX2");
    document.setAttribute ("author", author);
    document.setAttribute ("outerHeaderOnly", 1);
    document.createNewChildElement ("pluginParameters")
        ->setAttribute ("comment",
                        juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x80\x94"), 4000));
    const auto longFile = files.root.getChildFile ("User/A/Long.SndPr");
    ASSERT_TRUE (document.writeTo (longFile));
    // Genres of zero, one and two characters shift the body by one byte each, so each of a
    // character's three bytes in turn lands at the read's end.
    for (int shift = 0; shift < 3; ++shift)
    {
        // Three shifts of the sound put each byte of a character at the read's end.
        SCOPED_TRACE (shift);
        document.setAttribute ("genres", juce::String::repeatedString ("x", shift));
        ASSERT_TRUE (document.writeTo (longFile));
        const OnePreset preset (longFile, files.root);
        // Both checks together show that the header read from the tag alone still decodes its
        // multi-byte author as UTF-8.
        EXPECT_FALSE (preset.needsUpdate);
        EXPECT_EQ (preset.author, juce::StringArray (author));
    }
}

TEST (OnePreset, TheBankIsTheFolderBelowFactoryUserOrDlc)
{
    PresetTestFiles files;
    // clang-format off
    struct Case { const char* path; const char* bank; };
    // The bank is the first folder under Factory, User or DLC. Any other top folder, a file at the
    // root, or a file directly in Factory gives an empty bank.
    const Case cases[] = {
        {"Factory/RYX 2 Factory/Leads/A.SndPr", "RYX 2 Factory"},
        {"Factory/Pack/One/Two/Three/A.SndPr",  "Pack"},
        {"User/User Presets/A.SndPr",           "User Presets"},
        {"DLC/Dark Pack/A.SndPr",               "Dark Pack"},
        {"Elsewhere/Pack/A.SndPr",              ""},
        {"A.SndPr",                             ""},
        {"Factory/A.SndPr",                     ""},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const OnePreset preset (files.write (c.path), files.root);
        EXPECT_EQ (preset.bank, juce::StringArray (c.bank)) << c.path;
    }

    // Outside the presets folder, up to the root of the file system.
    EXPECT_EQ (OnePreset::findBank (juce::File ("/A.SndPr"), files.root), "");
    // With "/" as the presets root, the search stops at the top and returns empty.
    EXPECT_EQ (OnePreset::findBank (juce::File ("/tmp/A.SndPr"), juce::File ("/")), "");
}

TEST (OnePreset, SettersWriteTheirAttributeAndNothingElse)
{
    PresetTestFiles files;
    const auto file =
        files.write ("User/User Presets/Tagged.SndPr", {{"categories", "Bass;Lead"}, {"genres", "Pop"}});
    OnePreset preset (file, files.root);
    ChangeCount changes;
    preset.addChangeListener (&changes);

    struct Step
    {
        std::function<void()> set;
        const char* attribute;
        const char* written;
    };
    // Each step names its setter, the attribute it writes and the exact text expected in the file.
    const Step steps[] = {
        {[&] { preset.setCategory ("Pad"); }, "categories", "Pad"}, // the second value is gone
        {[&] {
             // The empty middle item is kept and joined as "Warm;;Wide".
             preset.setSubCategories ({"Warm", "", "Wide"});
         },
         "subCategories", "Warm;;Wide"},
        {[&] { preset.setGenres ({"Pop"}); }, "genres", "Pop"}, // the same list: still rewritten
        {[&] {
             preset.setUserTags ({"mine", "live"});
         },
         "userTags", "mine;live"},
        {[&] { preset.setAuthor ("Me"); }, "author", "Me"},
        {[&] { preset.setRating (4); }, "rating", "4"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.attribute);
        // The snapshot is taken before the setter runs, minus the attribute that may change, so
        // any other edit fails the equivalence check.
        const auto before = withoutAttribute (file, step.attribute);
        step.set();
        const auto after = juce::parseXML (file);
        ASSERT_NE (after, nullptr);
        EXPECT_EQ (after->getStringAttribute (step.attribute), step.written);
        EXPECT_TRUE (withoutAttribute (file, step.attribute)->isEquivalentTo (before.get(), false));
        // Each rewrite must use CRLF line ends.
        EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));
    }
    EXPECT_EQ (preset.categories, juce::StringArray ("Pad"));

    // Five list setters, five change messages; the rating sends none.
    runMessageLoopUntil ([&] { return changes.count > 0; });
    runMessageLoopFor (20);
    EXPECT_GE (changes.count, 1); // change messages coalesce

    // An equal rating writes nothing.
    const auto modified = file.getLastModificationTime();
    const auto text = file.loadFileAsString();
    // Backdating the file by 10 s means any rewrite would show as a newer modification time.
    file.setLastModificationTime (modified - juce::RelativeTime::seconds (10));
    preset.setRating (4);
    EXPECT_EQ (file.getLastModificationTime(), modified - juce::RelativeTime::seconds (10));
    EXPECT_EQ (file.loadFileAsString(), text);

    // A fresh record read from disk confirms that the rating and the empty subcategory item
    // survived.
    const OnePreset reread (file, files.root);
    EXPECT_EQ (reread.rating, 4);
    EXPECT_EQ (reread.subCategories, juce::StringArray ({"Warm", "", "Wide"}));
    preset.removeChangeListener (&changes);
}

TEST (OnePreset, ASemicolonInsideAValueStaysOneValue)
{
    PresetTestFiles files;
    const auto file = files.write ("User/User Presets/Semi.SndPr");
    OnePreset preset (file, files.root);
    // A semicolon inside a value is stored as a comma, so the list can still split on ';'. The
    // in-memory list already holds the converted text, since it equals the reread one.
    preset.setUserTags ({"rock;roll", "live"});
    preset.setAuthor ("Smith; Jones");

    const OnePreset reread (file, files.root);
    EXPECT_EQ (reread.userTags, juce::StringArray ("rock,roll", "live"));
    EXPECT_EQ (reread.author, juce::StringArray ("Smith, Jones"));
    EXPECT_EQ (preset.userTags, reread.userTags);
}

TEST (OnePreset, ASetterNeverWritesAnOlderSoundOverANewerFile)
{
    PresetTestFiles files;
    const auto file = files.write ("User/User Presets/Saved.SndPr", {{"genres", "Pop"}});
    OnePreset preset (file, files.root);
    // Per its own comment, the record now holds the whole document, so the next setter must not
    // write it back over the newer file.
    preset.setRating (2); // the record now holds the whole document

    // The sound is saved again over the same file (the save flow, or another instance).
    auto newer = juce::parseXML (file);
    newer->getChildByName ("pluginParameters")->setAttribute ("freqFilter0", 440.0);
    newer->setAttribute ("genres", "Techno");
    ASSERT_TRUE (newer->writeTo (file));

    // The setter must merge its one attribute into the file as it now stands: the newer body value
    // and genres stay, userTags is written, and rating keeps 2.
    preset.setUserTags ({"kept"});
    const auto after = juce::parseXML (file);
    EXPECT_DOUBLE_EQ (after->getChildByName ("pluginParameters")->getDoubleAttribute ("freqFilter0"), 440.0);
    EXPECT_EQ (after->getStringAttribute ("genres"), "Techno");
    EXPECT_EQ (after->getStringAttribute ("userTags"), "kept");
    EXPECT_EQ (after->getIntAttribute ("rating"), 2);

    // A file deleted meanwhile is not brought back.
    file.deleteFile();
    // With the file gone, the setter writes nothing and creates no new file.
    preset.setRating (5);
    EXPECT_FALSE (file.exists());
}

TEST (OnePreset, LoadFullXmlReadsTheSoundOnce)
{
    PresetTestFiles files;
    OnePreset preset (files.write ("User/A/Full.SndPr"), files.root);
    // The constructor's header lacks pluginParameters; loadFullXml adds the body.
    EXPECT_EQ (preset.header->getChildByName ("pluginParameters"), nullptr);
    preset.loadFullXml();
    ASSERT_NE (preset.header->getChildByName ("pluginParameters"), nullptr);
    auto* held = preset.header.get();
    preset.loadFullXml();
    // The second call keeps the same element, so the file is not parsed again.
    EXPECT_EQ (preset.header.get(), held);
}
