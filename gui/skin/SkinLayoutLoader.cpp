#include "gui/skin/SkinLayoutLoader.h"

#include "gui/skin/ImageBasedComponent.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinPaths.h"
#include "gui/skin/SkinValueText.h"

#include <vector>

namespace
{
const juce::XmlElement* findEntry (const juce::XmlElement& root, const juce::String& parentName,
                                   const juce::String& name)
{
    if (parentName.isNotEmpty())
        for (auto* entry : root.getChildIterator())
            if (entry->getStringAttribute ("parent") == parentName &&
                entry->getStringAttribute ("name") == name)
                return entry;

    for (auto* entry : root.getChildIterator())
        if (entry->getStringAttribute ("name") == name)
            return entry;

    return nullptr;
}

int intAttribute (const juce::XmlElement& entry, const char* attribute, int whenMissing)
{
    // A present but empty attribute reads 0, as atoi reads it.
    return entry.hasAttribute (attribute) ? SkinValueText::parseInt (entry.getStringAttribute (attribute))
                                          : whenMissing;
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

void applyBounds (juce::Component& component, const juce::XmlElement& entry, juce::Point<int> offset,
                  float uiScale)
{
    const auto x = SkinValueText::scaled (intAttribute (entry, "x", -1), uiScale) + offset.x;
    const auto y = SkinValueText::scaled (intAttribute (entry, "y", -1), uiScale) + offset.y;
    const auto w = SkinValueText::scaled (intAttribute (entry, "w", 0), uiScale);
    const auto h = SkinValueText::scaled (intAttribute (entry, "h", 0), uiScale);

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
    if (component == nullptr || component->getNumChildComponents() == 0)
        return;

    if (auto* viewport = dynamic_cast<juce::Viewport*> (component))
    {
        if (auto* viewed = viewport->getViewedComponent())
        {
            applyElement (viewed, root, imageFolder, highDensity, {}, uiScale);
            return;
        }
    }

    const auto want2x = highDensity || uiScale > 1.0f;
    const auto parentName = component->getName();

    // Resized handlers run by this pass may add, remove or delete children: walk the children as
    // they were, and skip any that has gone or moved elsewhere meanwhile.
    std::vector<juce::Component::SafePointer<juce::Component>> children;
    children.reserve ((size_t) component->getNumChildComponents());
    for (auto* child : component->getChildren())
        children.emplace_back (child);

    for (auto& safeChild : children)
    {
        auto* child = safeChild.getComponent();
        if (child == nullptr || child->getParentComponent() != component || child->getName().isEmpty())
            continue;

        const auto* entry = findEntry (root, parentName, child->getName());
        juce::Point<int> childOffset;
        if (entry != nullptr)
        {
            applyImage (*child, *entry, imageFolder, want2x, uiScale);
            if (safeChild == nullptr)
                continue;
            applyBounds (*child, *entry, offset, uiScale);
            if (safeChild == nullptr)
                continue;
            applyTextColour (*child, *entry);
            childOffset = {SkinValueText::scaled (intAttribute (*entry, "offsetX", 0), uiScale),
                           SkinValueText::scaled (intAttribute (*entry, "offsetY", 0), uiScale)};
        }

        applyElement (child, root, imageFolder, highDensity, childOffset, uiScale);
    }
}

juce::Image SkinLayoutLoader::loadImage (const juce::File& file, bool wantHighResolution,
                                         bool& isDoubleResolution)
{
    isDoubleResolution = false;
    if (file == juce::File())
        return {};

    if (wantHighResolution)
    {
        const auto variant = SkinPaths::highResolutionVariant (file);
        if (variant.existsAsFile())
        {
            isDoubleResolution = true;
            return juce::ImageCache::getFromFile (variant);
        }
    }

    return file.existsAsFile() ? juce::ImageCache::getFromFile (file) : juce::Image();
}

void SkinLayoutLoader::setComponentImage (juce::Component* component, const juce::Image& image,
                                          bool isDoubleResolution, bool hasDisabledImages, float uiScale)
{
    juce::ignoreUnused (hasDisabledImages);

    if (auto* panel = dynamic_cast<ImageBasedComponent*> (component))
    {
        panel->setImage (image, isDoubleResolution, uiScale);
    }
    else if (auto* imageComponent = dynamic_cast<juce::ImageComponent*> (component))
    {
        if (imageComponent->getImage() != image)
        {
            imageComponent->setImage (image);
            imageComponent->repaint();
        }
    }
}
