/*
 * Runs the save-as panel. It holds a name editor, a category box filled from the list's category
 * values, a tag table whose choices stay in memory, and save, cancel and clear buttons laid out in
 * design coordinates times the editor's UI scale. Save turns the typed name into a file in the
 * user presets folder. When that file exists, the overwrite confirmation comes up first, and only
 * a yes, or a file that is new, reaches the listeners' savePresetConfirmed with that file.
 * currentPresetChanged seeds the name and category from the loaded preset.
 */
#include "gui/presets/RyxSavePresetComp.h"

#include "gui/RyxEditor.h"
#include "gui/presets/PresetFileNames.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinLayoutLoader.h"
#include "gui/skin/SkinPaths.h"
#include "presets/PresetColumns.h"

namespace
{
/** The smallest whole-pixel rectangle holding a design rectangle at the scale. */
juce::Rectangle<int> scaledRect (float s, float x, float y, float w, float h)
{
    return juce::Rectangle<float> (x * s, y * s, w * s, h * s).getSmallestIntegerContainer();
}
} // namespace

RyxSavePresetComp::RyxSavePresetComp (RyxEditor* owningEditor, PresetsList* presets, const juce::File& folder,
                                      const juce::String& extension,
                                      const juce::String& userPresetsFolderName)
    : ImageBasedComponent (juce::String()), editor (owningEditor), presetsList (presets), userFolder (folder),
      presetExtension (extension), userPresetsFolder (folder.getChildFile (userPresetsFolderName))
{
    // The user presets folder is created at construction; an existing folder is left as it is.
    userPresetsFolder.createDirectory();

    addAndMakeVisible (nameEditor);
    nameEditor.setFont (juce::Font (8.0f));
    nameEditor.setOpaque (false);
    nameEditor.setSelectAllWhenFocused (true);
    // Every keystroke checks again whether the name can be saved.
    nameEditor.onTextChange = [this] { updateSaveButton(); };

    addAndMakeVisible (categoryBox);
    fillCategories();
    categoryBox.addListener (this);

    for (auto* button : {&saveButton, &cancelButton, &clearTagsButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    // The choices are the new preset's: they stay here until the save writes them.
    tagEditTable = std::make_unique<PresetTagEditTableComponent> (
        juce::StringArray ({PresetColumns::genres, PresetColumns::subCategories, PresetColumns::userTags}),
        juce::StringArray(), 143, 27, PresetTagEditTableComponent::Choices::keptInMemory);
    addAndMakeVisible (*tagEditTable);
    tagEditTable->setPresetsList (presetsList);
    tagEditTable->setName ("saveAsTagEditTable");

    for (auto* label :
         {&subCategoryLabel, &genresLabel, &userTagsLabel, &titleLabel, &nameLabel, &categoryLabel})
        addAndMakeVisible (label);

    confirmation.setName ("saveAsConfirmOverwriteComponent");
    addChildComponent (confirmation);
    // The confirmation is skinned after it is named, because its name is how the layout element is
    // found.
    skinConfirmation();

    // With a null list the category box stays empty and the panel listens to nothing.
    if (presetsList != nullptr)
        presetsList->addListener (this);
    confirmation.addChangeListener (this);
    updateSaveButton();
}

RyxSavePresetComp::~RyxSavePresetComp()
{
    confirmation.removeChangeListener (this);
    if (presetsList != nullptr)
        presetsList->removeListener (this);
}

// Finds the first layout element named like the confirmation and loads the image whose path sits
// in the attribute that the "imageTag" property names, "source" by default, relative to the
// layout's folder. The layout is applied whether or not a match was found. Nothing happens without
// an editor or a parsed layout.
void RyxSavePresetComp::skinConfirmation()
{
    if (editor == nullptr)
        return;
    const auto& layoutFile = editor->skin.layoutFile;
    const bool highRes = editor->skin.useHighResolutionImages;
    const float scale = currentScale();
    const auto root = ParsedLayoutCache::get (layoutFile);
    if (root == nullptr)
        return;
    for (auto* element : root->getChildIterator())
        if (element->getStringAttribute ("name") == confirmation.getName())
        {
            const auto imageTag =
                confirmation.getProperties().getWithDefault ("imageTag", "source").toString();
            bool doubleResolution = false;
            const auto image = SkinLayoutLoader::loadImage (
                SkinPaths::resolve (layoutFile.getParentDirectory(), element->getStringAttribute (imageTag)),
                highRes, doubleResolution);
            if (image.isValid())
                SkinLayoutLoader::setComponentImage (&confirmation, image, doubleResolution,
                                                     element->getBoolAttribute ("hasDisabledImages"), scale);
            break;
        }
    SkinLayoutLoader::applyLayout (&confirmation, *root, layoutFile.getParentDirectory(), highRes, scale);
}

// Adding a listener that is already there does nothing.
void RyxSavePresetComp::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void RyxSavePresetComp::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

// The stored scale is used only when there is no editor, as currentScale shows.
void RyxSavePresetComp::setUiScale (float scale)
{
    uiScale = scale;
    resized();
}

float RyxSavePresetComp::currentScale() const
{
    return editor != nullptr ? editor->uiScale : uiScale;
}

void RyxSavePresetComp::resized()
{
    ImageBasedComponent::resized();
    const float s = currentScale();
    // At scale 1.5, the save button's design rectangle becomes (127.5, 235.5, 108, 27), and
    // scaledRect rounds it outward to (127, 235, 109, 28).
    saveButton.setBounds (scaledRect (s, 85, 157, 72, 18));
    cancelButton.setBounds (scaledRect (s, 175, 157, 72, 18));
    nameEditor.setBounds (scaledRect (s, 137, 65, 151, 22));
    confirmation.setBounds (0, 0, juce::roundToInt ((float) getWidth() * s),
                            juce::roundToInt ((float) getHeight() * s));
    // The font follows the scale, and the caret goes back to the start of the text.
    nameEditor.applyFontToAllText (juce::Font (10.0f * s));
    nameEditor.scrollEditorToPositionCaret (0, 0);
}

void RyxSavePresetComp::updateSaveButton()
{
    // An empty name, or one of only dots and blanks, would write beside or outside the folder.
    saveButton.setEnabled (PresetFileNames::isUsable (PresetFileNames::legalName (nameEditor.getText())));
}

void RyxSavePresetComp::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
    {
        // saveTarget gives an empty File when the name yields no target, and then the click does
        // nothing.
        const auto target =
            PresetFileNames::saveTarget (userPresetsFolder, nameEditor.getText(), presetExtension);
        if (target == juce::File())
            return;
        // Kept in targetFile so that the confirmation's later yes saves to this same file.
        targetFile = target;
        if (targetFile.existsAsFile())
        {
            confirmation.setVisible (true);
            confirmation.toFront (false);
            return;
        }
        callListeners();
    }
    else if (button == &cancelButton)
    {
        setVisible (false);
    }
    else if (button == &clearTagsButton)
    {
        // The panel's own choices are what the save writes: the loaded preset stays as it is.
        if (currentPreset == nullptr)
            return;
        // Each tag column is emptied, but only once some preset has been seen, since a null
        // currentPreset returns before this.
        for (auto* column : tagEditTable->columns)
            column->showValues ({});
    }
}

// The target is copied first, and the listeners are called from last to first with a bounds check,
// so a listener that removes itself or others during the call does not index past the end.
void RyxSavePresetComp::callListeners()
{
    const juce::File target (targetFile);
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners[i]->savePresetConfirmed (this, target);
}

void RyxSavePresetComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &confirmation)
        return;
    // The confirmation is hidden either way. A no leaves the save panel open with its name as it
    // was.
    confirmation.setVisible (false);
    if (confirmation.isConfirmed())
        callListeners();
}

void RyxSavePresetComp::fillCategories()
{
    // The box is refilled without a notification, with ids from 1 in the order the list gives the
    // values.
    categoryBox.clear (juce::dontSendNotification);
    if (presetsList != nullptr)
        categoryBox.addItemList (presetsList->getColumnValues (PresetColumns::categories), 1);
}

void RyxSavePresetComp::presetsListChanged (PresetsList*)
{
    fillCategories();
}

void RyxSavePresetComp::currentPresetChanged (PresetsList*, OnePreset* preset)
{
    // A null preset is ignored, so the panel keeps the last preset's name.
    if (preset == nullptr)
        return;
    currentPreset = preset;
    nameEditor.setText (preset->name, false);
    updateSaveButton();
    // Only the first category is used. When it is empty, id 0 clears the box; otherwise setText
    // puts the category's text in the box.
    const auto category = preset->categories[0];
    if (category.isEmpty())
        categoryBox.setSelectedId (0);
    else
        categoryBox.setText (category);
}
