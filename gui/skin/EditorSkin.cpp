#include "gui/skin/EditorSkin.h"

#include "gui/skin/EditorSkinTables.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinFontData.h"
#include "gui/skin/SkinLayoutLoader.h"
#include "gui/skin/SkinPaths.h"
#include "gui/skin/SkinValueText.h"

#include <cmath>

namespace
{
constexpr float minFontHeight = 0.1f;
constexpr float maxFontHeight = 10000.0f;
constexpr float defaultFontHeight = 10.0f;

float limitedHeight (float height)
{
    return std::isfinite (height) ? juce::jlimit (minFontHeight, maxFontHeight, height) : defaultFontHeight;
}

const juce::XmlElement* firstChildNamed (const juce::XmlElement& root, const juce::String& name)
{
    for (auto* child : root.getChildIterator())
        if (child->getStringAttribute ("name") == name)
            return child;
    return nullptr;
}
} // namespace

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

    const auto highRes = density || scale > 1.0f;
    const auto background = findBackground (*root, file, highRes);
    if (background.named && !background.image.isValid())
        return false;

    readColours (*root);
    readFonts (*root, file, highRes);
    useHighResolutionImages = highRes ? 1 : 0;
    readFolders (*root, file.getParentDirectory());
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

void EditorSkin::readColours (const juce::XmlElement& root)
{
    for (const auto& entry : EditorSkinTables::colourKeys)
    {
        this->*entry.field = juce::Colour (entry.defaultArgb);
        if (const auto* child = firstChildNamed (root, entry.key))
            if (child->hasAttribute ("colour"))
                this->*entry.field =
                    juce::Colour (SkinValueText::parseColour (child->getStringAttribute ("colour")));
    }

    macrosKnobsTextColour = knobsTextColour;
    if (const auto* child = firstChildNamed (root, EditorSkinTables::macrosKnobsTextColourKey))
        if (child->hasAttribute ("colour"))
            macrosKnobsTextColour =
                juce::Colour (SkinValueText::parseColour (child->getStringAttribute ("colour")));
}

void EditorSkin::readFonts (const juce::XmlElement& root, const juce::File& file, bool highRes)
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
        const auto* child = highRes ? firstChildNamed (root, key + "@2") : nullptr;
        if (child == nullptr)
            child = firstChildNamed (root, key);
        if (child != nullptr)
            this->*entry.field = loadFont (file, child->getStringAttribute ("source"),
                                           (float) child->getDoubleAttribute ("height", defaultFontHeight));
    }
}

void EditorSkin::readFolders (const juce::XmlElement& root, const juce::File& skinFolder)
{
    juce::String* const folders[] = {&cmdFolder, &fxFolder, &arpFolder, &oscMixerFolder};
    const char* const defaults[] = {"CMD", "FX", "Arp", "OscMixer"};

    for (size_t i = 0; i < std::size (folders); ++i)
    {
        *folders[i] = defaults[i];
        for (auto* child : root.getChildIterator())
        {
            if (!child->getTagName().equalsIgnoreCase (EditorSkinTables::folderTags[i]))
                continue;
            const auto path = child->getStringAttribute ("path");
            // A folder entry leading out of the skin is ignored like an empty one.
            if (path.isNotEmpty() && SkinPaths::resolve (skinFolder, path) != juce::File())
                *folders[i] = path;
            break;
        }
    }
}

EditorSkin::Background EditorSkin::findBackground (const juce::XmlElement& root, const juce::File& file,
                                                   bool highRes)
{
    Background found;
    for (auto* child : root.getChildIterator())
    {
        if (!child->getTagName().equalsIgnoreCase ("comp"))
            continue;

        const auto name = child->getStringAttribute ("name");
        if (name.isEmpty())
            break;
        if (name != "background")
            continue;

        found.named = true;
        bool isDoubleResolution = false;
        const auto source =
            SkinPaths::resolve (file.getParentDirectory(), child->getStringAttribute ("source"));
        const auto image = SkinLayoutLoader::loadImage (source, highRes, isDoubleResolution);

        // At 100 % the editor takes the background's size: at least a pixel, at most the limits.
        const auto factor = isDoubleResolution ? 0.5 : 1.0;
        const auto width = image.getWidth() * factor, height = image.getHeight() * factor;
        if (width < 1.0 || height < 1.0 ||
            width > SkinValueText::maxDesignFactor * SkinValueText::designWidth ||
            height > SkinValueText::maxDesignFactor * SkinValueText::designHeight)
            continue;

        // The last one that can be used wins.
        found.image = image;
        found.isDoubleResolution = isDoubleResolution;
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
    if (file.hasFileExtension ("ttf;otf") && file.existsAsFile() && file.loadFileAsData (data) &&
        SkinFontData::isUsable (data.getData(), data.getSize()))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
            if (typeface->getName().isNotEmpty()) // data that is no font gives a typeface without a name
                return juce::Font (typeface).withHeight (limited);

    return juce::Font (limited);
}
