/*
 * Holds a skin layout as plain data and turns it into the "skin" XML tree that is written as the
 * layout file. Placements refer to their parent by name only, so boundsIn and below both walk that
 * chain by linear searches over placements, each bounded by the number of placements so that a
 * loop of parents ends. toXml writes colours, fonts, folders, further elements, the background
 * entry and then the placements, in that order.
 */
#include "SkinLayout.h"

SkinPlacement& SkinLayout::place (const juce::String& name, const juce::String& parent,
                                  juce::Rectangle<int> bounds, const juce::String& source)
{
    SkinPlacement p;
    p.name = name;
    p.parent = parent;
    p.bounds = bounds;
    p.source = source;
    // The vector keeps its own copy; the returned reference is to that copy, and a later place can
    // reallocate placements and move it, so finish its settings before adding the next one.
    placements.push_back (p);
    return placements.back();
}

const SkinPlacement* SkinLayout::find (const juce::String& name, const juce::String& parent) const
{
    // With duplicate name and parent pairs, the earliest one added wins.
    for (const auto& p : placements)
        if (p.name == name && p.parent == parent)
            return &p;
    return nullptr;
}

juce::Rectangle<int> SkinLayout::boundsIn (const SkinPlacement& placement, const juce::String& ancestor) const
{
    auto bounds = placement.bounds;
    const auto* current = &placement;
    // A chain longer than the layout would be a loop of parents; stop there.
    for (size_t depth = 0; depth < placements.size() && current->parent != ancestor; ++depth)
    {
        const SkinPlacement* parent = nullptr;
        // The parent is looked up by name alone, so the first placement of that name is used,
        // whatever its own parent is.
        for (const auto& p : placements)
            if (p.name == current->parent)
            {
                parent = &p;
                break;
            }
        if (parent == nullptr)
            break;
        // Each step adds the parent's position and the offset it gives its children. For example,
        // bounds (10, 10, 20, 20) in a panel at (100, 50) with childOffset (0, 20) become (110,
        // 80, 20, 20).
        bounds += parent->bounds.getPosition() + parent->childOffset;
        current = parent;
    }
    return bounds;
}

std::vector<const SkinPlacement*> SkinLayout::below (const juce::String& ancestor, bool onSurface) const
{
    std::vector<const SkinPlacement*> result;
    for (const auto& p : placements)
    {
        const auto* current = &p;
        for (size_t depth = 0; depth <= placements.size(); ++depth)
        {
            // The check comes before the overlay test, so an overlay page that lies directly on
            // the ancestor is still listed; only what lies on it is left out.
            if (current->parent == ancestor)
            {
                result.push_back (&p);
                break;
            }
            const SkinPlacement* parent = nullptr;
            for (const auto& q : placements)
                if (q.name == current->parent)
                {
                    parent = &q;
                    break;
                }
            // An entry whose chain ends without reaching the ancestor is not listed.
            if (parent == nullptr || (onSurface && parent->overlay))
                break;
            current = parent;
        }
    }
    return result;
}

std::unique_ptr<juce::XmlElement> SkinLayout::toXml() const
{
    auto root = std::make_unique<juce::XmlElement> ("skin");

    for (const auto& [key, colour] : colours)
    {
        auto* e = root->createNewChildElement ("colour");
        e->setAttribute ("name", key);
        // Eight hex digits, alpha first, in lower case.
        e->setAttribute ("colour", colour.toDisplayString (true).toLowerCase());
    }

    for (const auto& font : fonts)
    {
        auto* e = root->createNewChildElement ("font");
        e->setAttribute ("name", font.key);
        e->setAttribute ("source", font.source);
        e->setAttribute ("height", font.height);
    }

    for (const auto& [tag, path] : folders)
        root->createNewChildElement (tag)->setAttribute ("path", path);

    for (const auto& [tag, attributes] : elements)
    {
        auto* e = root->createNewChildElement (tag);
        for (const auto& key : attributes.getAllKeys())
            e->setAttribute (key, attributes[key]);
    }

    if (background.isNotEmpty())
    {
        auto* e = root->createNewChildElement ("comp");
        e->setAttribute ("name", "background");
        e->setAttribute ("source", background);
    }

    for (const auto& p : placements)
    {
        auto* e = root->createNewChildElement ("comp");
        e->setAttribute ("name", p.name);
        if (p.parent.isNotEmpty())
            e->setAttribute ("parent", p.parent);
        if (p.source.isNotEmpty())
            e->setAttribute ("source", p.source);
        if (p.hasDisabledImages)
            e->setAttribute ("hasDisabledImages", "1");
        // An empty rectangle (zero width or height) writes no position at all.
        if (!p.bounds.isEmpty())
        {
            e->setAttribute ("x", p.bounds.getX());
            e->setAttribute ("y", p.bounds.getY());
            e->setAttribute ("w", p.bounds.getWidth());
            e->setAttribute ("h", p.bounds.getHeight());
        }
        if (p.childOffset.x != 0)
            e->setAttribute ("offsetX", p.childOffset.x);
        if (p.childOffset.y != 0)
            e->setAttribute ("offsetY", p.childOffset.y);
        if (p.textColour.isNotEmpty())
            e->setAttribute ("textcolour", p.textColour);
        // These come last, so a key that repeats one of the attributes above replaces it.
        for (const auto& key : p.attributes.getAllKeys())
            e->setAttribute (key, p.attributes[key]);
    }
    return root;
}

bool SkinLayout::write (const juce::File& file) const
{
    // The folder is created first, and the file is written only if that succeeds.
    if (!file.getParentDirectory().createDirectory())
        return false;
    return toXml()->writeTo (file);
}
