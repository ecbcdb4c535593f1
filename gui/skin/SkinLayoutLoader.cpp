#include "gui/skin/SkinLayoutLoader.h"

#include "core/OutsideFile.h"
#include "gui/skin/ImageBasedComponent.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinImageReader.h"
#include "gui/skin/SkinPaths.h"
#include "gui/skin/SkinValueText.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/StripImageButton.h"
#include "gui/widgets/StripImageSlider.h"
#include "gui/widgets/VireloKeyboardComponent.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
struct StringHash
{
    size_t operator() (const juce::String& text) const noexcept { return text.hash(); }
};

using NamePair = std::pair<juce::String, juce::String>; // a parent's name, a child's name

struct PairHash
{
    size_t operator() (const NamePair& pair) const noexcept
    {
        return pair.first.hash() * 31 + pair.second.hash();
    }
};

/** The entries of a layout for the components of one tree, found in one walk over the layout: for
    each name a component of the tree bears, its first entry, and for each parent and child of the
    tree, the first entry that names both. Entries for no component of the tree are not kept, so
    that a layout of any length costs one walk and an index no larger than the tree. */
class EntryIndex
{
public:
    EntryIndex (const juce::XmlElement& layout, juce::Component& tree) : root (layout) { build (tree); }

    /** Matching: the first entry naming both the parent (when it has a name) and the child, else
        the first naming the child. A child met in the pass that was not in the tree when the index
        was built (a resized handler made it) has the layout walked again, once for each such. */
    const juce::XmlElement* find (juce::Component& parent, const juce::String& parentName,
                                  const juce::String& name)
    {
        if (names.count (name) == 0 || (parentName.isNotEmpty() && pairs.count ({parentName, name}) == 0))
            build (parent);

        if (parentName.isNotEmpty())
            if (const auto found = firstForPair.find ({parentName, name}); found != firstForPair.end())
                return found->second;
        const auto found = firstForName.find (name);
        return found != firstForName.end() ? found->second : nullptr;
    }

private:
    /** Adds the names and pairs of the tree below top, then walks the layout for them. */
    void build (juce::Component& top)
    {
        std::vector<juce::Component*> waiting{&top};
        while (!waiting.empty())
        {
            auto* component = waiting.back();
            waiting.pop_back();
            for (auto* child : component->getChildren())
            {
                if (child->getName().isNotEmpty())
                {
                    names.insert (child->getName());
                    if (component->getName().isNotEmpty())
                        pairs.insert ({component->getName(), child->getName()});
                }
                waiting.push_back (child);
            }
        }

        firstForName.clear();
        firstForPair.clear();
        for (auto* entry : root.getChildIterator())
        {
            const auto name = entry->getStringAttribute ("name");
            if (names.count (name) == 0)
                continue;
            firstForName.emplace (name, entry); // the first one stays
            const auto parentName = entry->getStringAttribute ("parent");
            if (parentName.isNotEmpty() && pairs.count ({parentName, name}) != 0)
                firstForPair.emplace (NamePair (parentName, name), entry);
        }
    }

    const juce::XmlElement& root;
    std::unordered_set<juce::String, StringHash> names;
    std::unordered_set<NamePair, PairHash> pairs;
    std::unordered_map<juce::String, const juce::XmlElement*, StringHash> firstForName;
    std::unordered_map<NamePair, const juce::XmlElement*, PairHash> firstForPair;
};

int intAttribute (const juce::XmlElement& entry, const char* attribute, int whenMissing)
{
    // A present but empty attribute reads 0, as atoi reads it.
    return entry.hasAttribute (attribute) ? SkinValueText::parseInt (entry.getStringAttribute (attribute))
                                          : whenMissing;
}

/** An attribute that places a component: its value when missing, and the design side of its axis. */
struct Placement
{
    const char* attribute;
    int whenMissing;
    int designSide;
};
constexpr Placement placements[] = {
    {"x", -1, SkinValueText::designWidth},      {"y", -1, SkinValueText::designHeight},
    {"w", 0, SkinValueText::designWidth},       {"h", 0, SkinValueText::designHeight},
    {"offsetX", 0, SkinValueText::designWidth}, {"offsetY", 0, SkinValueText::designHeight}};
enum PlacementIndex
{
    xIndex,
    yIndex,
    widthIndex,
    heightIndex,
    offsetXIndex,
    offsetYIndex
};

/** A position, size or offset of an entry at the UI scale; held to the design limits first, so that
    no layout makes a component larger than a few editors. */
int placed (const juce::XmlElement& entry, PlacementIndex index, float uiScale)
{
    const auto& placement = placements[index];
    const auto value = intAttribute (entry, placement.attribute, placement.whenMissing);
    return SkinValueText::scaled (SkinValueText::limitedToDesign (value, placement.designSide), uiScale);
}

void applyImage (juce::Component& component, const juce::XmlElement& entry, const juce::File& folder,
                 bool want2x, float uiScale)
{
    const auto& properties = component.getProperties();
    const auto attribute =
        properties.contains ("imageTag") ? properties["imageTag"].toString() : juce::String ("source");
    const auto path = entry.getStringAttribute (attribute);
    if (path.isEmpty())
        return;

    bool isDoubleResolution = false;
    const auto image =
        SkinLayoutLoader::loadImage (SkinPaths::resolve (folder, path), want2x, isDoubleResolution);
    if (image.isValid())
        SkinLayoutLoader::setComponentImage (
            &component, image, isDoubleResolution,
            SkinValueText::parseBool (entry.getStringAttribute ("hasDisabledImages")), uiScale);
}

/** A keyboard takes its key images from their own attributes: the black and white keys are
    replaced (a missing image clears one), the first and last keys only by an image that loads. */
void applyKeyImages (VireloKeyboardComponent& keyboard, const juce::XmlElement& entry,
                     const juce::File& folder, bool want2x, float uiScale)
{
    bool isDoubleResolution = false;
    const auto load = [&] (const char* attribute) {
        return SkinLayoutLoader::loadImage (SkinPaths::resolve (folder, entry.getStringAttribute (attribute)),
                                            want2x, isDoubleResolution);
    };

    const char* blackKeys[] = {"blackKeyLeft", "blackKeyCenter", "blackKeyRight"};
    for (size_t i = 0; i < std::size (blackKeys); ++i)
        keyboard.blackKeyImages[i] = load (blackKeys[i]);
    keyboard.blackKeyHighResolution = isDoubleResolution; // as the right black key was found
    keyboard.blackKeyScale = uiScale;
    keyboard.matchBlackNoteLengthToImages();
    keyboard.repaint();

    const char* whiteKeys[] = {"whiteKeyA", "whiteKeyB", "whiteKeyC", "whiteKeyD",
                               "whiteKeyE", "whiteKeyF", "whiteKeyG"};
    for (size_t i = 0; i < std::size (whiteKeys); ++i)
        keyboard.whiteKeyImages[i] = load (whiteKeys[i]);
    keyboard.whiteKeyHighResolution = isDoubleResolution; // as the G key was found
    keyboard.whiteKeyScale = uiScale;
    const auto keyWidth = (keyboard.whiteKeyHighResolution ? 0.5f : 1.0f) *
                          SkinValueText::validScale (uiScale) * (float) keyboard.whiteKeyImages[0].getWidth();
    if (keyWidth > 0.0f && keyWidth != keyboard.getKeyWidth())
        keyboard.setKeyWidth (keyWidth);
    keyboard.repaint();

    for (auto [attribute, image] :
         {std::pair<const char*, juce::Image*> ("firstKey", &keyboard.firstKeyImage),
          std::pair<const char*, juce::Image*> ("lastKey", &keyboard.lastKeyImage)})
    {
        if (entry.getStringAttribute (attribute).isEmpty())
            continue;
        const auto loaded = load (attribute);
        if (loaded.isValid())
        {
            *image = loaded;
            keyboard.repaint();
        }
    }
}

void applyBounds (juce::Component& component, const juce::XmlElement& entry, juce::Point<int> offset,
                  float uiScale)
{
    const auto x = placed (entry, xIndex, uiScale) + offset.x;
    const auto y = placed (entry, yIndex, uiScale) + offset.y;
    const auto w = placed (entry, widthIndex, uiScale);
    const auto h = placed (entry, heightIndex, uiScale);

    // Without a full position and size the component stays where its owner put it.
    if (x >= 0 && y >= 0 && w >= 1 && h >= 1)
        component.setBounds (x, y, w, h);
}

void applyTextColour (juce::Component& component, const juce::XmlElement& entry)
{
    const auto text = entry.getStringAttribute ("textcolour");
    if (text.isEmpty())
        return;

    const juce::Colour colour (SkinValueText::parseColour (text));
    component.setColour (juce::ComboBox::textColourId, colour);
    component.setColour (juce::Label::textColourId, colour);
    component.setColour (juce::TextEditor::textColourId, colour);
    if (auto* paramComboBox = dynamic_cast<ParamComboBox*> (&component))
    {
        paramComboBox->getComboBox()->setColour (juce::Label::textColourId, colour);
        paramComboBox->getComboBox()->setColour (juce::ComboBox::textColourId, colour);
    }
}
} // namespace

void SkinLayoutLoader::loadLayoutFile (juce::Component* target, const juce::File& layoutFile,
                                       bool highDensity, float uiScale)
{
    if (auto root = ParsedLayoutCache::get (layoutFile))
        applyLayout (target, *root, layoutFile.getParentDirectory(), highDensity, uiScale);
}

void SkinLayoutLoader::applyLayout (juce::Component* target, const juce::XmlElement& root,
                                    const juce::File& imageFolder, bool highDensity, float uiScale)
{
    if (target != nullptr)
        applyElement (target, root, imageFolder, highDensity, {}, uiScale);
}

void SkinLayoutLoader::applyElement (juce::Component* component, const juce::XmlElement& root,
                                     const juce::File& imageFolder, bool highDensity, juce::Point<int> offset,
                                     float uiScale)
{
    if (component == nullptr)
        return;

    const auto want2x = highDensity || uiScale > 1.0f;
    EntryIndex index (root, *component);

    /** A component whose children are being laid out: its children as they were when it was
        reached (resized handlers run by this pass may add, remove or delete children; any that has
        gone or moved elsewhere meanwhile is skipped) and the offset their entries are placed at. */
    struct Level
    {
        juce::Component* component;
        juce::String name; // as it was when reached
        std::vector<juce::Component::SafePointer<juce::Component>> children;
        size_t next;
        juce::Point<int> offset;
    };
    // Levels wait on a list, never on the stack: children come in child order, each followed by
    // its own subtree, as a recursive pass would take them.
    std::vector<Level> levels;
    const auto enter = [&levels] (juce::Component* c, juce::Point<int> childOffset) {
        if (c->getNumChildComponents() == 0)
            return;
        // A viewport is passed through to what it shows, whose children take no offset.
        while (auto* viewport = dynamic_cast<juce::Viewport*> (c))
        {
            auto* viewed = viewport->getViewedComponent();
            if (viewed == nullptr)
                break;
            c = viewed;
            childOffset = {};
            if (c->getNumChildComponents() == 0)
                return;
        }
        Level level{c, c->getName(), {}, 0, childOffset};
        level.children.reserve ((size_t) c->getNumChildComponents());
        for (auto* child : c->getChildren())
            level.children.emplace_back (child);
        levels.push_back (std::move (level));
    };

    enter (component, offset);
    while (!levels.empty())
    {
        auto& level = levels.back();
        if (level.next == level.children.size())
        {
            levels.pop_back();
            continue;
        }
        auto* parent = level.component;
        const auto parentName = level.name;
        const auto parentOffset = level.offset;
        auto safeChild = level.children[level.next++];

        auto* child = safeChild.getComponent();
        if (child == nullptr || child->getParentComponent() != parent || child->getName().isEmpty())
            continue;

        const auto* entry = index.find (*parent, parentName, child->getName());
        juce::Point<int> childOffset;
        if (entry != nullptr)
        {
            if (auto* keyboard = dynamic_cast<VireloKeyboardComponent*> (child))
                applyKeyImages (*keyboard, *entry, imageFolder, want2x, uiScale);
            else
                applyImage (*child, *entry, imageFolder, want2x, uiScale);
            if (safeChild == nullptr)
                continue;
            applyBounds (*child, *entry, parentOffset, uiScale);
            if (safeChild == nullptr)
                continue;
            applyTextColour (*child, *entry);
            childOffset = {placed (*entry, offsetXIndex, uiScale), placed (*entry, offsetYIndex, uiScale)};
        }

        if (safeChild != nullptr)
            enter (child, childOffset);
    }
}

juce::Image SkinLayoutLoader::loadImage (const juce::File& file, bool wantHighResolution,
                                         bool& isDoubleResolution)
{
    isDoubleResolution = false;
    if (file == juce::File())
        return {};

    // A pipe or a device is no image file: it counts as missing, and is never opened.
    if (wantHighResolution)
    {
        const auto variant = SkinPaths::highResolutionVariant (file);
        if (OutsideFile::isRegularFile (variant))
        {
            isDoubleResolution = true;
            return SkinImageReader::getFromFile (variant);
        }
    }

    return OutsideFile::isRegularFile (file) ? SkinImageReader::getFromFile (file) : juce::Image();
}

bool SkinLayoutLoader::placesWithinDesign (const juce::XmlElement& root)
{
    for (auto* entry : root.getChildIterator())
        for (const auto& placement : placements)
            if (entry->hasAttribute (placement.attribute) &&
                !SkinValueText::fitsDesign (intAttribute (*entry, placement.attribute, 0),
                                            placement.designSide))
                return false;
    return true;
}

void SkinLayoutLoader::setComponentImage (juce::Component* component, const juce::Image& image,
                                          bool isDoubleResolution, bool hasDisabledImages, float uiScale)
{
    if (auto* panel = dynamic_cast<ImageBasedComponent*> (component))
    {
        panel->setImage (image, isDoubleResolution, uiScale);
    }
    else if (auto* button = dynamic_cast<StripImageButton*> (component))
    {
        button->setImage (image, isDoubleResolution);
    }
    else if (auto* paramButton = dynamic_cast<ParamButton*> (component))
    {
        if (auto* inner = dynamic_cast<StripImageButton*> (paramButton->getButton()))
            inner->setImage (image, isDoubleResolution);
    }
    else if (auto* imageComponent = dynamic_cast<juce::ImageComponent*> (component))
    {
        if (imageComponent->getImage() != image)
        {
            imageComponent->setImage (image);
            imageComponent->repaint();
        }
    }
    else if (auto* slider = dynamic_cast<StripImageSlider*> (component))
    {
        slider->setImage (image, isDoubleResolution, uiScale, hasDisabledImages);
    }
}
