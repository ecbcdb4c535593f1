/*
 * Writes four preset files in two packs under a temporary root, then builds a PresetsList over
 * that root and waits on the message loop until its scan is done. visibleNames and presetNamed
 * read the list that makeList stores in the list member without checking it, so a test must call
 * makeList before either of them.
 */
#pragma once

#include "presets/PresetTestFiles.h"
#include "presets/PresetsList.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

/** A small preset tree in a temporary data root and its database, scanned. */
class PresetUiFixture : public ::testing::Test
{
protected:
    // The four presets differ in category, genre, rating and tags, so filters and sorts have
    // values to tell apart; two of them carry no author and only the last has no rating.
    PresetUiFixture()
    {
        // clang-format off
        files.write ("Factory/Pack A/Warm Pad.SndPr",  {{"categories", "Pads"},  {"genres", "Ambient"}, {"rating", "3"}, {"author", "Ann"}});
        files.write ("Factory/Pack A/PADS 2.SndPr",    {{"categories", "Pads"},  {"genres", "Pop"},     {"rating", "5"}});
        files.write ("Factory/Pack B/Bright Lead.SndPr", {{"categories", "Leads"}, {"genres", "Pop"},   {"rating", "1"}, {"author", "Bo"}});
        files.write ("Factory/Pack B/Sub Bass.SndPr",  {{"categories", "Bass"},  {"genres", "Techno"}, {"userTags", "dark"}});
        // clang-format on
    }

    PresetsList& makeList()
    {
        // The third argument is an empty juce::File; each call replaces the list member, so the
        // earlier list is destroyed.
        list = std::make_unique<PresetsList> (files.root, ".SndPr", juce::File());
        // Waits up to 10000 ms for the scan to have finished and stopped; a timeout only fails the
        // expectation, and the unfinished list is still returned.
        EXPECT_TRUE (
            runMessageLoopUntil ([&] { return list->hasFinishedScan() && !list->isScanning(); }, 10000));
        return *list;
    }

    juce::StringArray visibleNames() const
    {
        juce::StringArray names;
        // The list's lock is held for the whole loop, so the visible count and the rows read
        // cannot change between reads.
        const juce::ScopedLock lock (list->listLock);
        for (int i = 0; i < list->getNumVisiblePresets(); ++i)
            names.add (list->getVisiblePreset (i)->name);
        return names;
    }

    // Searches all presets, not only the visible ones, and returns the first case-sensitive exact
    // match, or nullptr if none matches.
    OnePreset::Ptr presetNamed (const juce::String& name) const
    {
        for (int i = 0; i < list->getNumPresets(); ++i)
            if (list->getPreset (i)->name == name)
                return list->getPreset (i);
        return nullptr;
    }

    PresetTestFiles files;
    std::unique_ptr<PresetsList> list;
};
