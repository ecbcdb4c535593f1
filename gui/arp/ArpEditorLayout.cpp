// ArpEditor: the skin's arpeggiator layout ("arpSequencerlayout" with one "comp" per target).
#include "core/OutsideFile.h"
#include "core/XmlReader.h"
#include "gui/arp/ArpEditor.h"

#include "gui/skin/SkinImageReader.h"
#include "gui/skin/SkinPaths.h"
#include "gui/skin/SkinValueText.h"
#include "gui/widgets/StripImageSlider.h"

#include <cmath>
#include <map>

namespace
{
int intAttribute (const juce::XmlElement& e, const char* name)
{
    // A missing attribute reads as 0.
    return e.getStringAttribute (name).getIntValue(); // atoi-like: the leading number, else 0
}

float floatAttribute (const juce::XmlElement& e, const char* name)
{
    // NaN or infinity from the text falls back to 0, so no transparency or size built from it is
    // non-finite.
    const auto value = (float) e.getStringAttribute (name).getDoubleValue();
    return std::isfinite (value) ? value : 0.0f;
}

juce::Colour colourAttribute (const juce::XmlElement& e, const char* name, const char* fallback)
{
    // The text is read as a 32-bit hex number. The fallback is used only when the attribute is
    // missing.
    return juce::Colour ((juce::uint32) e.getStringAttribute (name, fallback).getHexValue32());
}

// Each value is clamped to the design width or height before scaling. At scale 1.5, x 100 becomes
// 150, and the rectangle is then rounded outward to whole pixels.
juce::Rectangle<int> scaledBounds (const juce::XmlElement& e, float scale)
{
    // Held to the design limits, as the placements of every layout are.
    const auto along = [&e, scale] (const char* name, int designSide) {
        return (float) SkinValueText::limitedToDesign (intAttribute (e, name), designSide) * scale;
    };
    using SkinValueText::designHeight, SkinValueText::designWidth;
    return juce::Rectangle<float> (along ("x", designWidth), along ("y", designHeight),
                                   along ("w", designWidth), along ("h", designHeight))
        .getSmallestIntegerContainer();
}

// doubled marks an image loaded from its "@2" file, which is drawn at half its pixel size.
struct LoadedImage
{
    juce::Image image;
    bool doubled = false;
};

/** The comp's "source" beside the layout file, its "@2" variant when asked for and present. */
LoadedImage loadImage (const juce::XmlElement& e, const juce::File& layoutFile, bool useDoubleSizeImages)
{
    if (!e.hasAttribute ("source"))
        return {};
    // A skin may name only its own files.
    auto file = SkinPaths::resolve (layoutFile.getParentDirectory(), e.getStringAttribute ("source"));
    // An empty File here means the path was rejected, and no image is read.
    if (file == juce::File())
        return {};
    bool doubled = false;
    if (useDoubleSizeImages)
    {
        // A pipe or a device counts as missing, as everywhere in a skin.
        const auto twice = SkinPaths::highResolutionVariant (file);
        if (OutsideFile::isRegularFile (twice))
        {
            file = twice;
            doubled = true;
        }
    }
    // The chosen file, normal or "@2", must still be a regular file before it is decoded.
    if (!OutsideFile::isRegularFile (file))
        return {};
    return {SkinImageReader::getFromFile (file), doubled};
}
} // namespace

void ArpEditor::loadSequencerLayout (const juce::File& layoutFile, bool useDoubleSizeImages, float scale)
{
    if (layoutFile == juce::File() || !OutsideFile::isRegularFile (layoutFile))
        return;
    const auto root = XmlReader::parse (layoutFile);
    // Any other root tag leaves the page exactly as it was.
    if (root == nullptr || !root->getTagName().equalsIgnoreCase ("arpSequencerlayout"))
        return;
    // The scale is checked before anything is changed, so a bad scale alters nothing.
    if (!std::isfinite (scale) || scale <= 0.0f)
        return;

    arpLookAndFeel.scale = scale;

    // The page's own children by name, letter case aside, the first of each: a layout of any
    // length is then walked once.
    std::map<juce::String, juce::Component::SafePointer<juce::Component>> ownChildren;
    // Names are upper-cased, so lookup ignores letter case. emplace keeps the first child for a
    // repeated name. SafePointer lets a child deleted meanwhile be seen as null.
    for (auto* own : getChildren())
        ownChildren.emplace (own->getName().toUpperCase(), own);

    // Only a "@2" picture is twice the page's size: a normal one is drawn as it is.
    const auto takePageSize = [this, scale] (const LoadedImage& loaded) {
        // An 800 by 600 page drawn from a 1600 by 1200 "@2" image at scale 1.5 gives 1200 by 900.
        // Whichever background loads last sets the size.
        const float f = loaded.doubled ? 0.5f : 1.0f;
        setSize (juce::roundToInt ((float) loaded.image.getWidth() * scale * f),
                 juce::roundToInt ((float) loaded.image.getHeight() * scale * f));
    };

    for (auto* comp : root->getChildIterator())
    {
        if (!comp->getTagName().equalsIgnoreCase ("comp"))
            continue;
        const auto name = comp->getStringAttribute ("name");
        if (name.isEmpty())
            continue;

        if (name == "background")
        {
            // Each channel is masked to 0 to 255. This colour is used for the grid notes and the
            // step-row bars only by comps that come after "background" in the file.
            backgroundColour = juce::Colour ((juce::uint8) (intAttribute (*comp, "r") & 0xff),
                                             (juce::uint8) (intAttribute (*comp, "g") & 0xff),
                                             (juce::uint8) (intAttribute (*comp, "b") & 0xff));
            if (const auto loaded = loadImage (*comp, layoutFile, useDoubleSizeImages);
                loaded.image.isValid())
            {
                backgroundImage = loaded.image;
                takePageSize (loaded);
                // Chosen by the current view, so a reload does not swap in the grid background
                // while a row view is shown.
                currentBackground = viewMode >= 3 ? &modBackgroundImage : &backgroundImage;
            }
            continue;
        }
        if (name == "backgroundMod")
        {
            if (const auto loaded = loadImage (*comp, layoutFile, useDoubleSizeImages);
                loaded.image.isValid())
            {
                modBackgroundImage = loaded.image;
                takePageSize (loaded);
            }
            continue;
        }
        if (name == "noteMatrix")
        {
            // The grid is set up by this entry rather than by child name. The notes are laid out
            // before the size is updated, and the viewport is scrolled only after it has its
            // bounds.
            auto& grid = *noteMatrixView;
            grid.padding = intAttribute (*comp, "padding");
            grid.borderThickness = intAttribute (*comp, "borderThickness");
            grid.noteTransparency = floatAttribute (*comp, "noteTransparency");
            grid.borderTransparency = floatAttribute (*comp, "borderTransparency");
            grid.inactiveTransparency = floatAttribute (*comp, "inactiveTransparency");
            grid.inactiveBorderTransparency = floatAttribute (*comp, "inactiveBorderTransparency");
            grid.noteWidth = intAttribute (*comp, "noteWidth");
            grid.noteHeight = intAttribute (*comp, "noteHeight");
            grid.verticalGap = intAttribute (*comp, "verticalGap");
            grid.horizontalGap = intAttribute (*comp, "horizontalGap");
            grid.scale = scale;
            grid.layoutNotes();
            grid.updateSize();
            noteMatrix->setBounds (scaledBounds (*comp, scale));
            grid.setColour (NoteMatrixComponent::noteColourId, backgroundColour);
            scrollGridView();
            continue;
        }

        const auto own = ownChildren.find (name.toUpperCase());
        if (own == ownChildren.end())
            continue;
        auto* child = own->second.getComponent();
        // A named child that has meanwhile been removed from this page is skipped.
        if (child == nullptr || child->getParentComponent() != this)
            continue;

        if (const auto loaded = loadImage (*comp, layoutFile, useDoubleSizeImages); loaded.image.isValid())
        {
            if (auto* picture = dynamic_cast<juce::ImageComponent*> (child))
                picture->setImage (loaded.image);
            else if (auto* button = dynamic_cast<StripImageButton*> (child))
                button->setImage (loaded.image, loaded.doubled);
            else if (auto* slider = dynamic_cast<StripImageSlider*> (child))
                // A strip without a disabled column unless the layout says it has one.
                slider->setImage (loaded.image, loaded.doubled, scale,
                                  comp->getBoolAttribute ("hasDisabledImages"));
            else if (auto* wrapper = dynamic_cast<ParamButton*> (child))
            {
                if (auto* inner = dynamic_cast<StripImageButton*> (wrapper->getButton()))
                    inner->setImage (loaded.image, loaded.doubled);
            }
            else if (auto* arrows = dynamic_cast<NavigationArrowsComp*> (child))
            {
                // Arrows: "source" is the left one, "rightSource" the right one.
                arrows->leftArrow.setImage (loaded.image, loaded.doubled);
                // A copy carries "rightSource" as its "source", so the layout's own element is
                // left unchanged.
                juce::XmlElement right (*comp);
                right.setAttribute ("source", comp->getStringAttribute ("rightSource"));
                if (const auto other = loadImage (right, layoutFile, useDoubleSizeImages);
                    other.image.isValid())
                    arrows->rightArrow.setImage (other.image, other.doubled);
            }
        }

        if (const auto text = comp->getStringAttribute ("textcolour"); text.isNotEmpty())
        {
            const juce::Colour colour ((juce::uint32) text.getHexValue32());
            for (int id : {(int) juce::ComboBox::textColourId, (int) juce::Label::textColourId,
                           (int) juce::TextEditor::textColourId})
                child->setColour (id, colour);
            // The wrapper's inner combo box takes the colour as well, because setting it on the
            // wrapper alone does not reach it.
            if (auto* combo = dynamic_cast<ParamComboBox*> (child))
            {
                combo->getComboBox()->setColour (juce::Label::textColourId, colour);
                combo->getComboBox()->setColour (juce::ComboBox::textColourId, colour);
            }
        }

        // Every named child gets its bounds, whether or not it had an image or a text colour.
        child->setBounds (scaledBounds (*comp, scale));

        if (auto* marker = dynamic_cast<CurrentStepComponent*> (child))
        {
            marker->blockTransparency = floatAttribute (*comp, "blockTransparency");
            marker->borderThickness = intAttribute (*comp, "borderThickness");
            marker->borderTransparency = floatAttribute (*comp, "borderTransparency");
            marker->colour = colourAttribute (*comp, "colour", "0xFFFFFF");
            marker->scale = scale;
            marker->repaint();
        }
        else if (auto* rows = dynamic_cast<ActiveNoteComponent*> (child))
        {
            rows->blockTransparency = floatAttribute (*comp, "blockTransparency");
            rows->borderThickness = intAttribute (*comp, "borderThickness");
            rows->borderTransparency = floatAttribute (*comp, "borderTransparency");
            rows->colour = colourAttribute (*comp, "colour", "0xFFFFFF");
            rows->repaint();
        }
        else if (auto* indicator = dynamic_cast<StepArpSequenceLengthIndicator*> (child))
        {
            indicator->setColour (StepArpSequenceLengthIndicator::fillColourId,
                                  colourAttribute (*comp, "colour", "0xFFFFFF"));
        }
        else if (auto* steps = dynamic_cast<ModSliderComponent*> (child))
        {
            steps->laf.borderThickness = intAttribute (*comp, "borderThickness");
            steps->laf.blockTransparency = floatAttribute (*comp, "blockTransparency");
            steps->laf.borderTransparency = floatAttribute (*comp, "borderTransparency");
            // The step rows get a fully transparent outline, and their bars take the background
            // colour read earlier.
            steps->laf.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
            steps->laf.setColour (ModSliderComponent::ModSliderLAF::barColourId, backgroundColour);
            steps->repaint();
        }
    }
    repaint();
}
