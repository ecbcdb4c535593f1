/*
 * Exercises the oscillator file helpers against redirected data roots. It covers where the waves
 * folders sit, how paths are stored and resolved, how HD and 3D variants are chosen by folder,
 * which folders the browse lists hold, and how files are copied into the user folders without
 * overwriting. The fixture's TempDataRoots redirects the system data folder, so every folder the
 * helpers compute is expected below its root. audio() writes a short sine file so that a path
 * exists and opens as audio. One test, without the fixture, builds a whole processor over looping
 * and very deep user folders under a hang guard.
 */
#include "synth/RyxOscFiles.h"
#include "TableTestSupport.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/TempDataRoots.h"
#include "synth/RyxSamplerTable.h"

#include <gtest/gtest.h>

namespace
{
// data() and waves() read the helpers' folder choices, which depend on the roots redirected by
// this fixture.
struct RyxOscFilesTest : ::testing::Test
{
    juce::File data() const { return RyxOscFiles::getSystemDataFolder(); }
    juce::File waves() const { return RyxOscFiles::getFactoryWavesFolder(); }

    // Writes a short sine file at the path, counting a failed write as a test failure, and returns
    // the file so the case can keep using it.
    static juce::File audio (const juce::File& file, int length = 64)
    {
        EXPECT_TRUE (TableTest::writeSine (file, length, 16));
        return file;
    }

    // Built together with the fixture, so the redirection is already in place before any helper
    // call in a test body.
    TempDataRoots roots;
};
} // namespace

// The folders are fixed paths under the redirected system root; asking for them creates nothing,
// as waves() not existing shows.
TEST_F (RyxOscFilesTest, FoldersSitBelowTheSharedDataFolder)
{
    EXPECT_EQ (data(), roots.systemRoot().getChildFile ("Virelo Works/RYX 2"));
    EXPECT_EQ (waves(), data().getChildFile ("Waves"));
    EXPECT_FALSE (waves().exists());
    EXPECT_EQ (RyxOscFiles::getDefaultWavetable(),
               waves().getChildFile ("Factory/Main Osc/Analog/- Saw -.wav"));
    EXPECT_EQ (RyxOscFiles::getUserMainOscFolder(), waves().getChildFile ("User/Main Osc"));
    EXPECT_EQ (RyxOscFiles::getUserSamplerOscFolder(), waves().getChildFile ("User/Sampler Osc"));
}

// Stored paths are relative to the data folder and may use either slash. Absolute, home-relative
// and empty ones pass through unchanged, and .. steps may climb above the data folder.
TEST_F (RyxOscFilesTest, StoredPathsResolveBelowTheDataFolder)
{
    // The last case climbs two levels from the data folder, which sits two levels below the system
    // root, so Other/c.wav lands directly under that root.
    const std::pair<juce::String, juce::String> cases[] = {
        {"", ""},
        {"/elsewhere/a.wav", "/elsewhere/a.wav"},
        {"~/a.wav", "~/a.wav"},
        {"Waves\\Factory\\Main Osc\\Analog\\a.wav",
         data().getFullPathName() + "/Waves/Factory/Main Osc/Analog/a.wav"},
        {"Waves/User/Sampler Osc/b_C3.wav", data().getFullPathName() + "/Waves/User/Sampler Osc/b_C3.wav"},
        {"..\\..\\Other\\c.wav", roots.systemRoot().getFullPathName() + "/Other/c.wav"},
    };
    for (const auto& [stored, resolved] : cases)
        EXPECT_EQ (RyxOscFiles::resolveStoredPath (stored), resolved) << stored;

    // What the state stores comes back as the same file, also when written with backslashes.
    for (const auto& path : {data().getChildFile ("Waves/Factory/x.wav").getFullPathName(),
                             roots.folder().getChildFile ("outside/y.wav").getFullPathName(), juce::String()})
    {
        const auto stored = RyxOscFiles::toStoredPath (path);
        EXPECT_FALSE (stored.startsWithChar ('/')) << path;
        EXPECT_EQ (RyxOscFiles::resolveStoredPath (stored), path);
        EXPECT_EQ (RyxOscFiles::resolveStoredPath (stored.replaceCharacter ('/', '\\')), path);
    }
}

// withHdVariant switches to an HD subfolder of the file's own folder when that subfolder exists,
// without checking the HD file itself. withoutHdVariant removes an HD folder step only when it is
// spelled exactly HD.
TEST_F (RyxOscFilesTest, HdVariantIsChosenByItsFolderAndLeftByItsName)
{
    const auto analog = waves().getChildFile ("Factory/Main Osc/Analog");
    const auto saw = audio (analog.getChildFile ("Saw.wav"));
    const auto plain = audio (waves().getChildFile ("Factory/Main Osc/Plain/Saw.wav"));
    // Only the HD folder is created; HD/Saw.wav never exists.
    ASSERT_TRUE (analog.getChildFile ("HD").createDirectory());
    const auto hdSaw = analog.getChildFile ("HD/Saw.wav").getFullPathName();

    EXPECT_EQ (RyxOscFiles::withHdVariant (saw.getFullPathName(), true), hdSaw)
        << "only the folder is tested";
    EXPECT_EQ (RyxOscFiles::withHdVariant (saw.getFullPathName(), false), saw.getFullPathName());
    // Plain has no HD folder, so the path comes back unchanged.
    EXPECT_EQ (RyxOscFiles::withHdVariant (plain.getFullPathName(), true), plain.getFullPathName());
    // A missing source keeps its path even though Analog/HD exists, so the source file itself must
    // exist for the switch.
    EXPECT_EQ (RyxOscFiles::withHdVariant (analog.getChildFile ("Gone.wav").getFullPathName(), true),
               analog.getChildFile ("Gone.wav").getFullPathName());
    EXPECT_EQ (RyxOscFiles::withHdVariant ({}, true), juce::String());

    EXPECT_EQ (RyxOscFiles::withoutHdVariant (hdSaw), saw.getFullPathName());
    EXPECT_EQ (RyxOscFiles::withoutHdVariant (saw.getFullPathName()), saw.getFullPathName());
    // Lowercase hd is not recognised as the variant folder.
    EXPECT_EQ (RyxOscFiles::withoutHdVariant (analog.getChildFile ("hd/Saw.wav").getFullPathName()),
               analog.getChildFile ("hd/Saw.wav").getFullPathName());
}

// A table counts as 3D when a folder on its path has 3D in its name, in that exact case, at any
// level. 3D in the file name alone does not count.
TEST_F (RyxOscFilesTest, ThreeDIsDecidedByTheFolderPath)
{
    const auto mainOsc = waves().getChildFile ("Factory/Main Osc");
    const std::pair<juce::String, bool> cases[] = {
        {mainOsc.getChildFile ("3D Morph/a.wav").getFullPathName(), true},
        {mainOsc.getChildFile ("Tables 3D/Sub/a.wav").getFullPathName(), true},
        {mainOsc.getChildFile ("3d Morph/a.wav").getFullPathName(), false},
        {mainOsc.getChildFile ("Analog/Wide 3D.wav").getFullPathName(), false},
        {"", false},
    };
    for (const auto& [path, is3D] : cases)
        EXPECT_EQ (RyxOscFiles::isWavetable3D (path), is3D) << path;
}

// Loadable means an existing file given by a full path. A folder, a missing file, a bare name and
// an empty string all fail.
TEST_F (RyxOscFilesTest, OnlyExistingFilesAreLoadable)
{
    const auto file = audio (roots.folder().getChildFile ("a.wav"));
    EXPECT_TRUE (RyxOscFiles::isLoadableFile (file.getFullPathName()));
    EXPECT_FALSE (RyxOscFiles::isLoadableFile (roots.folder().getFullPathName()));
    EXPECT_FALSE (RyxOscFiles::isLoadableFile (roots.folder().getChildFile ("b.wav").getFullPathName()));
    EXPECT_FALSE (RyxOscFiles::isLoadableFile ("a.wav"));
    EXPECT_FALSE (RyxOscFiles::isLoadableFile ({}));
}

// A folder is listed when audio lies in it or anywhere below it. The main list folds Analog/HD
// into Analog, while the sampler list keeps Keys/HD as its own entry. Folders holding only text,
// or nothing at all, are left out.
TEST_F (RyxOscFilesTest, BrowseListsHoldFoldersWithAudioBelowThem)
{
    const auto factoryMain = waves().getChildFile ("Factory/Main Osc");
    audio (factoryMain.getChildFile ("Analog/HD/a.wav"));
    audio (factoryMain.getChildFile ("Pad 10/a.aif"));
    audio (factoryMain.getChildFile ("Pad 2/a.wav"));
    factoryMain.getChildFile ("Docs/readme.txt").create();
    factoryMain.getChildFile ("Empty/Deeper").createDirectory();
    audio (waves().getChildFile ("User/Main Osc/Mine/b.wav"));
    audio (waves().getChildFile ("Factory/Sampler Osc/Keys/HD/c_C3.wav"));
    audio (waves().getChildFile ("DLC/Sampler Osc/Pack/d_A1.wav"));

    // Factory comes before User, and Pad 2 before Pad 10, because names compare by their numbers
    // rather than character by character.
    const juce::StringArray expectedMain{factoryMain.getChildFile ("Analog").getFullPathName(),
                                         factoryMain.getChildFile ("Pad 2").getFullPathName(),
                                         factoryMain.getChildFile ("Pad 10").getFullPathName(),
                                         waves().getChildFile ("User/Main Osc/Mine").getFullPathName()};
    EXPECT_EQ (RyxOscFiles::buildMainOscFolders(), expectedMain);

    // The DLC sampler folder is also scanned and follows the factory one.
    const juce::StringArray expectedSampler{
        waves().getChildFile ("Factory/Sampler Osc/Keys").getFullPathName(),
        waves().getChildFile ("Factory/Sampler Osc/Keys/HD").getFullPathName(),
        waves().getChildFile ("DLC/Sampler Osc/Pack").getFullPathName()};
    EXPECT_EQ (RyxOscFiles::buildSamplerOscFolders(), expectedSampler);
    // A missing root gives an empty list rather than an error.
    EXPECT_TRUE (RyxOscFiles::buildOscFileList (roots.folder().getChildFile ("none"), "*.wav").isEmpty());
}

TEST_F (RyxOscFilesTest, TheBrowseListKeepsEveryFolderOfARealLibraryInNaturalOrder)
{
    const auto main = waves().getChildFile ("Factory/Main Osc");
    const auto outside = roots.folder().getChildFile ("outside library");
    // Paths ending in a slash make folders only; the others make an empty file inside a newly
    // created folder.
    for (const auto* path : {"Analog/a.wav", "Pad 10/a.aif", "Pad 2/a.wav", "Upper/Only/deep.wave",
                             ".hidden/x.wav", "Case/A.WAV", "Docs/readme.txt", "Empty/Deeper/"})
    {
        const auto file = main.getChildFile (path);
        if (juce::String (path).endsWithChar ('/'))
            ASSERT_TRUE (file.createDirectory());
        else
            ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.create());
    }
    ASSERT_TRUE (outside.getChildFile ("Sub").createDirectory());
    ASSERT_TRUE (outside.getChildFile ("l.aiff").create() && outside.getChildFile ("Sub/s.wav").create());
    // Linked points at a folder outside the waves tree; its contents are expected under the link's
    // own path.
    ASSERT_TRUE (outside.createSymbolicLink (main.getChildFile ("Linked"), true));

    // Folders holding audio at any depth, by the wildcard's letter case, hidden ones too; a
    // linked library under the link's name.
    juce::StringArray expected;
    // .hidden sorts first and Linked/Sub comes right after Linked. Case is absent because A.WAV
    // does not match the wildcard's case, and Docs and Empty hold no audio.
    for (const auto* folder :
         {".hidden", "Analog", "Linked", "Linked/Sub", "Pad 2", "Pad 10", "Upper", "Upper/Only"})
        expected.add (main.getChildFile (folder).getFullPathName());
    EXPECT_EQ (RyxOscFiles::buildOscFileList (main, RyxOscFiles::audioFileWildcard), expected);
}

// For each case a processor is built over user folders that loop back on themselves or nest 1000
// deep. It must finish within the guard's 60 seconds and list exactly the expected folders.
TEST (RyxOscFilesHostile, AnInstanceIsMadeWhateverLinksOrDepthTheUserFoldersHold)
{
    // clang-format off
    const struct { const char* what; const char* kind; int depth; } cases[] = {
        {"links back up in the wavetables", RyxOscFiles::mainOscFolderName, 0},
        {"links back up in the samples", RyxOscFiles::samplerOscFolderName, 0},
        {"a chain of 1000 folders", RyxOscFiles::mainOscFolderName, 1000},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempDataRoots roots;
        // The User folder for this case's kind, under the redirected waves folder; only that kind
        // is populated.
        const auto user = RyxOscFiles::getFactoryWavesFolder().getChildFile ("User").getChildFile (c.kind);
        juce::StringArray expected;
        if (c.depth == 0)
        {
            const auto pack = user.getChildFile ("pack");
            // Per the case description, pack is given links back up the tree. Only pack itself,
            // which holds t.wav, may be listed.
            ASSERT_TRUE (HostileFiles::linksBackUp (pack));
            ASSERT_TRUE (pack.getChildFile ("t.wav").create());
            expected.add (pack.getFullPathName());
        }
        else
        {
            // A default File means the deep chain could not be built.
            ASSERT_NE (HostileFiles::deepChain (user, c.depth), juce::File());
            // A table ten folders down lists the ten folders on its way.
            auto folder = user;
            // folder moves one d level down on each pass, so expected gets user/d, user/d/d and so
            // on for ten entries, with the deepest last.
            for (int level = 0; level < 10; ++level)
                expected.add ((folder = folder.getChildFile ("d")).getFullPathName());
            ASSERT_TRUE (folder.getChildFile ("t.wav").create());
        }

        // The guard names the case in its message and bounds the processor construction below it
        // to 60 seconds.
        const HangGuard guard (std::string ("a new instance with ") + c.what, std::chrono::seconds (60));
        RyxAudioProcessor processor;
        const auto sampler = juce::String (c.kind) == RyxOscFiles::samplerOscFolderName;
        // Compares the folder list the processor built during construction, taking the sampler
        // list for sampler cases.
        const auto& listed = sampler ? processor.synth.samplerOscFolders : processor.synth.mainOscFolders;
        EXPECT_EQ (listed, expected);
    }
}

// findSubWaveFiles lists the files in Factory/Subs that the registered formats can open, so a text
// file named .wav is skipped.
TEST_F (RyxOscFilesTest, SubWavesListOnlyFilesThatOpen)
{
    const auto subs = waves().getChildFile ("Factory/Subs");
    ASSERT_TRUE (subs.createDirectory());
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // An existing but empty Subs folder gives an empty list.
    EXPECT_TRUE (RyxOscFiles::findSubWaveFiles (formats).isEmpty());

    subs.getChildFile ("Square.wav").replaceWithText ("not audio");
    const auto triangle = audio (subs.getChildFile ("Triangle.wav"));
    const auto sine = audio (subs.getChildFile ("Sine.aif"));
    const juce::StringArray expected{triangle.getFullPathName(), sine.getFullPathName()};
    EXPECT_EQ (RyxOscFiles::findSubWaveFiles (formats), expected);
}

// A sampler file is copied under User/Sampler Osc/Imported, and that folder is created on the way.
// Copying identical content again reuses the earlier copy. A different file with the same name
// gets a number inserted before its root-note suffix.
TEST_F (RyxOscFilesTest, CopyToUserFolderCreatesImportedAndKeepsOtherFiles)
{
    const auto source = audio (roots.folder().getChildFile ("outside/Piano_C3.wav"), 100);
    const auto imported = RyxOscFiles::getUserSamplerOscFolder().getChildFile ("Imported");
    ASSERT_FALSE (imported.exists());

    const auto first = RyxOscFiles::copyToUserFolder (source.getFullPathName(), true);
    // The first copy keeps the source's own name.
    EXPECT_EQ (first, imported.getChildFile ("Piano_C3.wav"));
    EXPECT_TRUE (first.hasIdenticalContentTo (source));

    // Copying the same file again, or the copy itself, reuses the copy.
    EXPECT_EQ (RyxOscFiles::copyToUserFolder (source.getFullPathName(), true), first);
    EXPECT_EQ (RyxOscFiles::copyToUserFolder (first.getFullPathName(), true), first);

    // A different file of the same name never replaces the user's file.
    const auto other = audio (roots.folder().getChildFile ("elsewhere/Piano_C3.wav"), 200);
    const auto second = RyxOscFiles::copyToUserFolder (other.getFullPathName(), true);
    // The number goes before _C3, so Piano (2)_C3.wav still reads as root note 60.
    EXPECT_EQ (second, imported.getChildFile ("Piano (2)_C3.wav"));
    EXPECT_TRUE (second.hasIdenticalContentTo (other));
    EXPECT_TRUE (first.hasIdenticalContentTo (source));
    EXPECT_EQ (RyxSamplerTable::rootNoteFromFileName (second.getFileName()), 60);

    // A third distinct file takes the next free number, 3.
    const auto third = audio (roots.folder().getChildFile ("third/Piano_C3.wav"), 300);
    EXPECT_EQ (RyxOscFiles::copyToUserFolder (third.getFullPathName(), true),
               imported.getChildFile ("Piano (3)_C3.wav"));
}

// A renamed copy must read as the same root note as its source, whatever form the name takes.
TEST_F (RyxOscFilesTest, CollidingNamesKeepTheirRootNote)
{
    const auto mainImported = RyxOscFiles::getUserMainOscFolder().getChildFile ("Imported");
    const auto samplerImported = RyxOscFiles::getUserSamplerOscFolder().getChildFile ("Imported");
    // Table.wav has no root note and just gains the number. A1.wav reads its root note from the
    // whole stem, so the new name repeats it as _A1 after the number. Pad.loop.aif gets the number
    // before its first dot.
    const struct
    {
        const char* name;
        bool sampler;
        juce::File folder;
        const char* renamed;
    } cases[] = {{"Table.wav", false, mainImported, "Table (2).wav"},
                 {"A1.wav", true, samplerImported, "A1 (2)_A1.wav"},
                 {"Pad.loop.aif", true, samplerImported, "Pad (2).loop.aif"}};

    for (const auto& c : cases)
    {
        // A 50-sample file of the same name already sits in the target folder; the 60-sample
        // source differs from it, so a rename is forced.
        audio (c.folder.getChildFile (c.name), 50);
        const auto source = audio (roots.folder().getChildFile ("src").getChildFile (c.name), 60);
        const auto copy = RyxOscFiles::copyToUserFolder (source.getFullPathName(), c.sampler);
        EXPECT_EQ (copy, c.folder.getChildFile (c.renamed)) << c.name;
        EXPECT_EQ (RyxSamplerTable::rootNoteFromFileName (copy.getFileName()),
                   RyxSamplerTable::rootNoteFromFileName (c.name));
    }
}

// A missing source or an empty path returns a default File.
TEST_F (RyxOscFilesTest, CopyOfAMissingFileFailsAndCreatesNothing)
{
    EXPECT_EQ (
        RyxOscFiles::copyToUserFolder (roots.folder().getChildFile ("gone.wav").getFullPathName(), false),
        juce::File());
    EXPECT_EQ (RyxOscFiles::copyToUserFolder ({}, true), juce::File());
    // The first call asked for a main-oscillator copy, yet the main user folder must not have been
    // created.
    EXPECT_FALSE (RyxOscFiles::getUserMainOscFolder().exists());
}
