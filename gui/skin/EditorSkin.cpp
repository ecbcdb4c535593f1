#include "gui/skin/EditorSkin.h"

#include "core/OutsideFile.h"
#include "gui/skin/EditorSkinTables.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinFontData.h"
#include "gui/skin/SkinImageBudget.h"
#include "gui/skin/SkinLayoutLoader.h"
#include "gui/skin/SkinPaths.h"
#include "gui/skin/SkinValueText.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
constexpr float minFontHeight = 0.1f;
constexpr float maxFontHeight = 10000.0f;
constexpr float defaultFontHeight = 10.0f;
/** Our two fonts are 55 kB and 14 kB; a typeface keeps its own copy of a font file's bytes. */
constexpr size_t maxFontFileBytes = size_t (8) << 20;

float limitedHeight (float height)
{
    return std::isfinite (height) ? juce::jlimit (minFontHeight, maxFontHeight, height) : defaultFontHeight;
}

struct StringHash
{
    size_t operator() (const juce::String& text) const noexcept { return text.hash(); }
};
} // namespace

/** The entries a skin's colours, fonts, folders and background are read from, found in one walk
    over the layout however many entries it holds: the first entry of each name read, the first of
    each folder tag, and the background entries in document order. */
struct EditorSkin::Entries
{
    explicit Entries (const juce::XmlElement& root)
    {
        for (const auto& entry : EditorSkinTables::colourKeys)
            firstByName.emplace (entry.key, nullptr);
        firstByName.emplace (EditorSkinTables::macrosKnobsTextColourKey, nullptr);
        for (const auto& entry : EditorSkinTables::fontKeys)
        {
            firstByName.emplace (entry.key, nullptr);
            firstByName.emplace (juce::String (entry.key) + "@2", nullptr);
        }

        bool backgroundsEnded = false;
        for (auto* child : root.getChildIterator())
        {
            const auto name = child->getStringAttribute ("name");
            if (const auto known = firstByName.find (name);
                known != firstByName.end() && known->second == nullptr)
                known->second = child;

            for (size_t i = 0; i < std::size (EditorSkinTables::folderTags); ++i)
                if (folders[i] == nullptr &&
                    child->getTagName().equalsIgnoreCase (EditorSkinTables::folderTags[i]))
                    folders[i] = child;

            // The background entries end at the first "comp" without a name.
            if (!backgroundsEnded && child->getTagName().equalsIgnoreCase ("comp"))
            {
                if (name.isEmpty())
                    backgroundsEnded = true;
                else if (name == "background")
                    backgrounds.push_back (child);
            }
        }
    }

    /** The first entry of a name read; null for one the layout lacks. */
    const juce::XmlElement* named (const juce::String& name) const
    {
        const auto found = firstByName.find (name);
        return found != firstByName.end() ? found->second : nullptr;
    }

    std::unordered_map<juce::String, const juce::XmlElement*, StringHash> firstByName;
    const juce::XmlElement* folders[std::size (EditorSkinTables::folderTags)] = {};
    std::vector<const juce::XmlElement*> backgrounds;
};

EditorSkin::EditorSkin (juce::Component* ownerComponent) : owner (ownerComponent)
{
}

EditorSkin::~EditorSkin() = default;

bool EditorSkin::loadFromLayout (const juce::String& name, bool density, float scale)
{
    if (hasLoaded && name == skinName && density == highDensity && scale == uiScale)
        return true;

    if (!isInstalled (name))
        return false;

    const auto file = getLayoutFile (name);
    const auto root = ParsedLayoutCache::get (file);
    // Placements beyond the design limits would push the controls out of the window.
    if (root == nullptr || !SkinLayoutLoader::placesWithinDesign (*root))
        return false;

    // Every image the skin holds counts, whenever a panel decodes it: a skin past the budget is
    // refused before any of its images is decoded.
    if (!SkinImageBudget::fits (file.getParentDirectory()))
        return false;

    const Entries entries (*root);
    const auto highRes = density || scale > 1.0f;
    const auto background = findBackground (entries, file, highRes);
    if (background.named && !background.image.isValid())
        return false;

    readColours (entries);
    readFonts (entries, file, highRes);
    useHighResolutionImages = highRes ? 1 : 0;
    readFolders (entries, file.getParentDirectory());
    if (background.image.isValid())
        applyBackground (background, scale);

    if (owner != nullptr)
        SkinLayoutLoader::applyLayout (owner, *root, file.getParentDirectory(), density, scale);

    layoutFile = file;
    skinName = name;
    highDensity = density;
    uiScale = scale;
    hasLoaded = true;
    return true;
}

bool EditorSkin::isInstalled (const juce::String& name)
{
    // A skin named by a preset or a state must be one of the skins folder's own sub-folders.
    return SkinPaths::isSkinName (name) && getSkinsFolder().getChildFile (name).isDirectory();
}

void EditorSkin::readColours (const Entries& entries)
{
    for (const auto& entry : EditorSkinTables::colourKeys)
    {
        this->*entry.field = juce::Colour (entry.defaultArgb);
        if (const auto* child = entries.named (entry.key))
            if (child->hasAttribute ("colour"))
                this->*entry.field =
                    juce::Colour (SkinValueText::parseColour (child->getStringAttribute ("colour")));
    }

    macrosKnobsTextColour = knobsTextColour;
    if (const auto* child = entries.named (EditorSkinTables::macrosKnobsTextColourKey))
        if (child->hasAttribute ("colour"))
            macrosKnobsTextColour =
                juce::Colour (SkinValueText::parseColour (child->getStringAttribute ("colour")));
}

void EditorSkin::readFonts (const Entries& entries, const juce::File& file, bool highRes)
{
    auto base = loadFont (file, EditorSkinTables::futureFontFile, 12.0f);
    oscSamplerTitleFont = base.withHeight (13.0f);
    if (highRes)
    {
        presetButtonFont = base.withHeight (10.0f);
        sendsFxsTextFont = base.withHeight (8.0f);
    }
    else
    {
        base = loadFont (file, EditorSkinTables::tempestaFontFile, 10.0f);
        presetButtonFont = base.withHeight (10.0f);
        sendsFxsTextFont = base.withHeight (10.0f);
    }
    eqFont = base;
    arpFont = base;

    for (const auto& entry : EditorSkinTables::fontKeys)
    {
        const juce::String key (entry.key);
        const auto* child = highRes ? entries.named (key + "@2") : nullptr;
        if (child == nullptr)
            child = entries.named (key);
        if (child != nullptr)
            this->*entry.field = loadFont (file, child->getStringAttribute ("source"),
                                           (float) child->getDoubleAttribute ("height", defaultFontHeight));
    }
}

void EditorSkin::readFolders (const Entries& entries, const juce::File& skinFolder)
{
    juce::String* const folders[] = {&cmdFolder, &fxFolder, &arpFolder, &oscMixerFolder};
    const char* const defaults[] = {"CMD", "FX", "Arp", "OscMixer"};

    for (size_t i = 0; i < std::size (folders); ++i)
    {
        *folders[i] = defaults[i];
        if (const auto* child = entries.folders[i])
        {
            const auto path = child->getStringAttribute ("path");
            // A folder entry leading out of the skin is ignored like an empty one.
            if (path.isNotEmpty() && SkinPaths::resolve (skinFolder, path) != juce::File())
                *folders[i] = path;
        }
    }
}

EditorSkin::Background EditorSkin::findBackground (const Entries& entries, const juce::File& file,
                                                   bool highRes)
{
    Background found;
    found.named = !entries.backgrounds.empty();

    // The last one that can be used wins: looked for from the end, each file tried once.
    std::unordered_set<juce::String, StringHash> tried;
    for (auto it = entries.backgrounds.rbegin(); it != entries.backgrounds.rend(); ++it)
    {
        const auto source =
            SkinPaths::resolve (file.getParentDirectory(), (*it)->getStringAttribute ("source"));
        if (!tried.insert (source.getFullPathName()).second)
            continue;

        bool isDoubleResolution = false;
        const auto image = SkinLayoutLoader::loadImage (source, highRes, isDoubleResolution);

        // At 100 % the editor takes the background's size: at least a pixel, at most the limits.
        const auto factor = isDoubleResolution ? 0.5 : 1.0;
        const auto width = image.getWidth() * factor, height = image.getHeight() * factor;
        if (width < 1.0 || height < 1.0 ||
            width > SkinValueText::maxDesignFactor * SkinValueText::designWidth ||
            height > SkinValueText::maxDesignFactor * SkinValueText::designHeight)
            continue;

        found.image = image;
        found.isDoubleResolution = isDoubleResolution;
        break;
    }
    return found;
}

void EditorSkin::applyBackground (const Background& background, float scale)
{
    backgroundImage = background.image;
    if (owner == nullptr)
        return;
    const auto factor = SkinValueText::validScale (scale) * (background.isDoubleResolution ? 0.5f : 1.0f);
    owner->setBounds (owner->getX(), owner->getY(),
                      juce::roundToInt ((float) background.image.getWidth() * factor),
                      juce::roundToInt ((float) background.image.getHeight() * factor));
}

void EditorSkin::applyColours (juce::LookAndFeel& lookAndFeel) const
{
    for (const auto& entry : EditorSkinTables::colourIds)
        lookAndFeel.setColour (entry.colourId, this->*entry.field);
}

juce::File EditorSkin::getSkinsFolder()
{
    const auto folder = SkinPaths::skinsFolder();
    folder.createDirectory(); // a failure shows later as a folder without skins
    return folder;
}

juce::File EditorSkin::getLayoutFile (const juce::String& name)
{
    if (!SkinPaths::isSkinName (name))
        return {};
    return getSkinsFolder().getChildFile (name).getChildFile ("layout.xml");
}

juce::File EditorSkin::getCmdLayoutFile (const juce::String& name) const
{
    const auto file = getLayoutFile (name);
    if (file == juce::File())
        return {};
    const auto folder = SkinPaths::resolve (file.getParentDirectory(), cmdFolder);
    return folder == juce::File() ? juce::File() : folder.getChildFile ("layout.xml");
}

juce::Font EditorSkin::loadFont (const juce::File& layoutFile, const juce::String& relativePath, float height)
{
    const auto limited = limitedHeight (height);
    const auto file = SkinPaths::resolve (layoutFile.getParentDirectory(), relativePath);

    juce::MemoryBlock data;
    if (file.hasFileExtension ("ttf;otf") && OutsideFile::read (file, maxFontFileBytes, data) &&
        SkinFontData::isUsable (data.getData(), data.getSize()))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
            if (typeface->getName().isNotEmpty()) // data that is no font gives a typeface without a name
                return juce::Font (typeface).withHeight (limited);

    return juce::Font (limited);
}
