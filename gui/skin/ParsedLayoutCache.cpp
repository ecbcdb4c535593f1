#include "gui/skin/ParsedLayoutCache.h"

#include "core/OutsideFile.h"
#include "core/XmlReader.h"

#include <atomic>
#include <map>

namespace
{
// A skin has a handful of layout files; a few skins' worth is plenty.
constexpr size_t maxEntries = 32;

struct Entry
{
    juce::int64 modified = 0;
    juce::int64 size = 0;
    juce::uint32 lastUse = 0;
    std::shared_ptr<const juce::XmlElement> root;
};

struct Store
{
    juce::CriticalSection lock;
    std::map<juce::String, Entry> entries;
    juce::uint32 useCounter = 0;
    std::atomic<int> diskAccesses{0};
};

Store& store()
{
    static Store s;
    return s;
}

void evictLeastRecentlyUsed (std::map<juce::String, Entry>& entries)
{
    auto oldest = entries.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse)
            oldest = it;
    entries.erase (oldest);
}
} // namespace

std::shared_ptr<const juce::XmlElement> ParsedLayoutCache::get (const juce::File& layoutFile)
{
    auto& s = store();
    ++s.diskAccesses;

    // A pipe or a device named "layout.xml" is no layout: it is never opened, and never kept.
    if (!OutsideFile::isRegularFile (layoutFile))
        return nullptr;

    const auto modified = layoutFile.getLastModificationTime().toMilliseconds();
    const auto size = layoutFile.getSize();
    const auto key = layoutFile.getFullPathName();

    {
        const juce::ScopedLock sl (s.lock);
        auto found = s.entries.find (key);
        if (found != s.entries.end() && found->second.modified == modified && found->second.size == size)
        {
            found->second.lastUse = ++s.useCounter;
            return found->second.root;
        }
    }

    // A layout comes with a skin from anywhere: read as every outside document is, bounded in size
    // and elements, without ever blocking, and with no entity that could pull in another file.
    std::shared_ptr<const juce::XmlElement> root (XmlReader::parse (layoutFile).release());
    const juce::ScopedLock sl (s.lock);
    if (root == nullptr)
    {
        s.entries.erase (key);
        return nullptr;
    }

    if (s.entries.find (key) == s.entries.end() && s.entries.size() >= maxEntries)
        evictLeastRecentlyUsed (s.entries);

    s.entries[key] = {modified, size, ++s.useCounter, root};
    return root;
}

void ParsedLayoutCache::clear()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    s.entries.clear();
}

int ParsedLayoutCache::getDiskAccessCount()
{
    return store().diskAccesses.load();
}
