/*
 * Builds the preset browser's children and routes their events. Three selector boxes choose the
 * tag column for chooser slots 1 to 3, the search editor feeds the list's filter text, and the
 * edit buttons switch between the chooser view and the tag-edit view. A user tag or author is
 * added through addUserTagComp. A removal goes through a popup menu whose pick tagToRemove holds
 * until removeUserTagComp answers. The chooser's changes are synced back into the boxes and, like
 * list changes and sorts, are re-sent as this component's own change message. Everything the
 * constructor attaches the destructor detaches, so the list must outlive the browser.
 */
#include "gui/presets/RyxPresetsBrowserComponent.h"

#include "gui/RyxEditor.h"
#include "gui/WriteFailureAlert.h"
#include "gui/widgets/PopupMenuLauncher.h"
#include "presets/PresetColumns.h"

namespace
{
constexpr const char* browserName = "PresetsBrowser";
/** The prefix that names the browser's macro strip apart from the editor's. */
constexpr const char* macroPrefix = "PresetBrowser";
// Heads the remove menu. The values themselves get ids starting at 1.
constexpr const char* removeMenuHeader = "--Remove User Tags--";
// The ids of editLastColCombobox's items. lastTagColumnName maps userTagsItemId to the user-tag
// column and every other id to the author column.
constexpr int userTagsItemId = 1, authorItemId = 2;

// clang-format off
/** The selectors' item texts in item order, and the tag column each item index stands for. */
const std::pair<const char*, const char*> selectableColumns[] = {
    { "BANK",         PresetColumns::bank },
    { "USER TAGS",    PresetColumns::userTags },
    { "GENRE",        PresetColumns::genres },
    { "SUB CATEGORY", PresetColumns::subCategories },
    { "AUTHOR",       PresetColumns::author },
};
// clang-format on
} // namespace

// Order matters. The chooser exists before the selector boxes, the syncing call and the list
// listener need it, and the browser registers with the list last, once every child is built.
RyxPresetsBrowserComponent::RyxPresetsBrowserComponent (PresetsList* database, RyxEditor* editor)
    : macrosComponent (editor->ryxProcessor), presetsList (database)
{
    addAndMakeVisible (presetsBackground);
    setName (browserName);

    presetListComponent = std::make_unique<PresetListComponent> (*presetsList);
    addAndMakeVisible (*presetListComponent);
    presetListComponent->setName ("presetListComponent");

    addAndMakeVisible (presetsBrowserCloseButton);
    presetsBrowserCloseButton.setName ("presetsBrowserCloseButton");
    // The close button acts as soon as it is pressed, not on release.
    presetsBrowserCloseButton.setTriggeredOnMouseDown (true);
    presetsBrowserCloseButton.addListener (this);

    presetChooser = std::make_unique<PresetChooserTableComponent> (*presetsList);
    addChildComponent (*presetChooser);
    presetChooser->setName ("presetChooser");
    presetChooser->addChangeListener (this);
    // The chooser hears the list's change broadcasts directly. This is separate from the browser's
    // own PresetsList::Listener registration made at the end.
    presetsList->addChangeListener (presetChooser.get());

    for (const auto& column : selectableColumns)
        selectableColumnNames.add (column.first);
    // Box k, counted from 0, drives chooser slot k + 1 in comboBoxChanged. The backgrounds start
    // hidden until setTagEditMode(false) shows them.
    for (int i = 1; i <= 3; ++i)
    {
        auto* background =
            comboboxBackgrounds.add (new juce::ImageComponent ("comboboxBackground" + juce::String (i)));
        addChildComponent (background);
        auto* box = selectableColumnComboBoxes.add (
            new juce::ComboBox ("selectableColumnComboBox" + juce::String (i)));
        addAndMakeVisible (box);
        // Item ids start at 1, so each box's selected item index equals the selectableColumns
        // index that columnOfType takes. For example, "GENRE" has id 3 and index 2.
        box->addItemList (selectableColumnNames, 1);
        box->addListener (this);
        box->setJustificationType (juce::Justification::centredLeft);
    }

    categoryListLabel = makeLabel ("categoryListLabel", "CATEGORY");
    addAndMakeVisible (*categoryListLabel);
    subCategoryListLabel = makeLabel ("subCategoryListLabel", "SUB CATEGORY");
    // In the chooser view only the category label shows. The other two labels appear only in the
    // tag-edit view.
    addChildComponent (*subCategoryListLabel);
    genreListLabel = makeLabel ("genreListLabel", "GENRE");
    addChildComponent (*genreListLabel);

    addChildComponent (editLastColCombobox);
    editLastColCombobox.addItem ("Users Tags", userTagsItemId);
    editLastColCombobox.addItem ("Author", authorItemId);
    editLastColCombobox.addListener (this);
    editLastColCombobox.setJustificationType (juce::Justification::centredLeft);
    // The user-tag column joins the tag-edit table when this notification arrives.
    editLastColCombobox.setSelectedId (userTagsItemId, juce::sendNotificationAsync);

    // The tag editor has three fixed columns. The second list holds the choices for its last
    // column, which editLastColCombobox switches through setLastColumn.
    tagEditor = std::make_unique<PresetTagEditTableComponent> (
        juce::StringArray{PresetColumns::categories, PresetColumns::subCategories, PresetColumns::genres},
        juce::StringArray{PresetColumns::userTags, PresetColumns::author}, tagColumnWidth, tagColumnGap);
    addChildComponent (*tagEditor);
    tagEditor->setPresetsList (presetsList);
    tagEditor->setName ("tagEditor");

    // refreshButton stays out of the next loop because it is always visible, while those four
    // start hidden and setTagEditMode shows them.
    for (auto* button :
         {&userTagPlusButton, &userTagMinusButton, &editOpenButton, &editCloseButton, &refreshButton})
        button->hasOverFrames = true;
    for (auto* button : {&editOpenButton, &editCloseButton, &userTagPlusButton, &userTagMinusButton})
    {
        addChildComponent (button);
        button->addListener (this);
    }
    addAndMakeVisible (refreshButton);
    refreshButton.addListener (this);

    addAndMakeVisible (searchTextEditor);
    // A password character of 0 shows typed text as it is.
    searchTextEditor.setPasswordCharacter (0);
    searchTextEditor.addListener (this);
    // The editor is seeded with the list's current filter text after the listener is attached.
    // When that change arrives, textEditorTextChanged finds the text equal to the filter's and
    // leaves the filter alone.
    searchTextEditor.setText (presetsList->getFilter().searchText, true);
    searchTextEditor.setJustification (juce::Justification::centredLeft);

    for (auto* dialog : std::initializer_list<juce::Component*>{&addUserTagComp, &removeUserTagComp})
        addChildComponent (dialog);
    addUserTagComp.setName ("addUserTagComp");
    removeUserTagComp.setName ("removeUserTagComp");
    addUserTagComp.addChangeListener (this);
    removeUserTagComp.addChangeListener (this);

    // Named apart from the editor's own macro panel, so that the skin places them here.
    addAndMakeVisible (macrosComponent);
    macrosComponent.setName (juce::String (macroPrefix) + "MacrosComp");
    // The names count from 1. For example, knob index 0 becomes "PresetBrowserMacroKnob1" and its
    // label "PresetBrowserMacroNameLabel1".
    for (int k = 0; k < macrosComponent.knobs.size(); ++k)
    {
        macrosComponent.knobs[k]->setName (juce::String (macroPrefix) + "MacroKnob" + juce::String (k + 1));
        macrosComponent.labels[(size_t) k].setName (juce::String (macroPrefix) + "MacroNameLabel" +
                                                    juce::String (k + 1));
    }

    // The browser starts in the chooser view.
    setTagEditMode (false);
    // Syncs the boxes to the chooser's current slots and sends one change message.
    changeListenerCallback (presetChooser.get());
    presetsList->addListener (this);
}

// Every listener attached in the constructor is removed, including the chooser's own registration
// with the list.
RyxPresetsBrowserComponent::~RyxPresetsBrowserComponent()
{
    presetsBrowserCloseButton.removeListener (this);
    presetChooser->removeChangeListener (this);
    for (auto* button :
         {&editOpenButton, &editCloseButton, &userTagPlusButton, &userTagMinusButton, &refreshButton})
        button->removeListener (this);
    presetsList->removeChangeListener (presetChooser.get());
    presetsList->removeListener (this);
    for (auto* box : selectableColumnComboBoxes)
        box->removeListener (this);
    editLastColCombobox.removeListener (this);
    searchTextEditor.removeListener (this);
    addUserTagComp.removeChangeListener (this);
    removeUserTagComp.removeChangeListener (this);
}

std::unique_ptr<juce::Label> RyxPresetsBrowserComponent::makeLabel (const juce::String& name,
                                                                    const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setJustificationType (juce::Justification::centredLeft);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    return label;
}

// Any type outside 0 to 4, including -1, gives an empty string.
juce::String RyxPresetsBrowserComponent::columnOfType (int type)
{
    return juce::isPositiveAndBelow (type, (int) std::size (selectableColumns))
               ? selectableColumns[type].second
               : "";
}

// Returns the index of the first entry whose column matches, or -1 for none. In
// changeListenerCallback, -1 becomes id 0, which clears the box.
int RyxPresetsBrowserComponent::typeOfColumn (const juce::String& columnName)
{
    for (int i = 0; i < (int) std::size (selectableColumns); ++i)
        if (columnName == selectableColumns[i].second)
            return i;
    return -1;
}

// Any id other than userTagsItemId gives the author column. That includes no selection at all,
// which is id 0.
juce::String RyxPresetsBrowserComponent::lastTagColumnName() const
{
    return editLastColCombobox.getSelectedId() == userTagsItemId ? PresetColumns::userTags
                                                                 : PresetColumns::author;
}

// The two sets of children are switched in opposite directions. That is why isTagEditMode can read
// the tag editor's visibility to tell which view is showing.
void RyxPresetsBrowserComponent::setTagEditMode (bool editing)
{
    presetChooser->setVisible (!editing);
    for (auto* box : selectableColumnComboBoxes)
        box->setVisible (!editing);
    for (auto* background : comboboxBackgrounds)
        background->setVisible (!editing);
    editOpenButton.setVisible (!editing);

    for (auto* c : std::initializer_list<juce::Component*>{
             tagEditor.get(), &userTagPlusButton, &userTagMinusButton, &editCloseButton,
             subCategoryListLabel.get(), genreListLabel.get(), &editLastColCombobox})
        c->setVisible (editing);
}

void RyxPresetsBrowserComponent::resized()
{
    presetsBackground.setBounds (getLocalBounds());
}

void RyxPresetsBrowserComponent::buttonClicked (juce::Button* button)
{
    if (button == &presetsBrowserCloseButton)
    {
        // Closing also returns the browser to the chooser view, so the next open starts there.
        setVisible (false);
        setTagEditMode (false);
    }
    else if (button == &editOpenButton || button == &editCloseButton)
    {
        setTagEditMode (button == &editOpenButton);
    }
    else if (button == &userTagPlusButton)
    {
        // Each time it opens, the add dialog starts with an empty name and its OK button disabled.
        addUserTagComp.nameEditor.setText ({}, false);
        addUserTagComp.okButton.setEnabled (false);
        addUserTagComp.setVisible (true);
        addUserTagComp.toFront (true);
    }
    else if (button == &userTagMinusButton)
    {
        // The menu's column and values are kept with it: its answer acts on exactly that pair.
        const auto column = lastTagColumnName();
        // Menu item i + 1 stands for values[i]; for example, item 1 is the first value.
        // tagToRemove keeps this exact list to map the menu's result back to a value.
        const auto values = presetsList->getColumnValues (column);
        tagToRemove.menuShown (column, values);
        juce::PopupMenu menu;
        menu.addSectionHeader (removeMenuHeader);
        for (int i = 0; i < values.size(); ++i)
            menu.addItem (i + 1, values[i]);
        // The menu hangs from the last-column selector, keeps its first value in view, and uses
        // the selector's height for its items.
        PopupMenuLauncher::show (
            menu,
            juce::PopupMenu::Options()
                .withTargetComponent (&editLastColCombobox)
                .withItemThatMustBeVisible (1)
                .withMinimumWidth (0)
                .withMaximumNumColumns (1)
                .withStandardItemHeight (editLastColCombobox.getHeight()),
            *button, juce::ModalCallbackFunction::forComponent (removeUserTagMenuItemChosen, this));
    }
    else if (button == &refreshButton)
    {
        // Asks the list to rescan, passing an empty argument.
        presetsList->rescan ({});
    }
}

// The confirmation is shown only when tagToRemove accepts the result. The removal itself waits for
// removeUserTagComp's answer in changeListenerCallback.
void RyxPresetsBrowserComponent::removeUserTagMenuItemChosen (int result, RyxPresetsBrowserComponent* browser)
{
    if (browser == nullptr || !browser->tagToRemove.itemChosen (result))
        return;
    browser->removeUserTagComp.setVisible (true);
    browser->removeUserTagComp.toFront (true);
}

void RyxPresetsBrowserComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &editLastColCombobox)
    {
        tagEditor->setLastColumn (lastTagColumnName());
        return;
    }
    // Only the three selector boxes are found here; any other box gives -1 and is ignored.
    const int k = selectableColumnComboBoxes.indexOf (box);
    if (k >= 0)
        presetChooser->chooseSlotColumn (k + 1, box->getSelectedItemIndex());
}

void RyxPresetsBrowserComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == presetChooser.get())
    {
        // Pushes the slots' columns back into the boxes. For example, slot 2 showing the genre
        // column gives type 2, so box 1 gets id 3. There is no notification, so comboBoxChanged
        // does not fire and re-set the slot, and only boxes that differ are touched.
        for (int k = 0; k < selectableColumnComboBoxes.size(); ++k)
        {
            const auto* slot = presetChooser->getSlot (k + 1);
            const int type = slot != nullptr ? typeOfColumn (slot->columnName) : -1;
            auto* box = selectableColumnComboBoxes[k];
            if (box->getSelectedItemIndex() != type)
                box->setSelectedId (type + 1, juce::dontSendNotification);
        }
        // The browser's listeners hear of it because the chooser's columns or sort may have
        // changed.
        sendChangeMessage();
    }
    else if (source == &addUserTagComp)
    {
        // The dialog is hidden whatever it returned. An empty name adds nothing, and a non-empty
        // one goes to whichever column the last-column selector shows at that moment.
        addUserTagComp.setVisible (false);
        const auto text = addUserTagComp.nameEditor.getText();
        if (text.isNotEmpty())
            presetsList->addColumnValue (lastTagColumnName(), text);
    }
    else if (source == &removeUserTagComp)
    {
        removeUserTagComp.setVisible (false);
        // The pending removal is applied or dropped according to the confirmation. The result of
        // answer then goes to WriteFailureAlert::tell with the tagsNotSaved kind.
        WriteFailureAlert::tell (*this, WriteFailureAlert::tagsNotSaved,
                                 tagToRemove.answer (removeUserTagComp.isConfirmed(), *presetsList));
    }
}

void RyxPresetsBrowserComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != &searchTextEditor)
        return;
    // The text is compared first so that identical text does not set the filter again.
    const auto text = searchTextEditor.getText();
    if (text != presetsList->getFilter().searchText)
        presetsList->getFilter().setSearchText (text);
}

// Re-sent as a browser change so that its listeners can refresh what depends on the list.
void RyxPresetsBrowserComponent::presetsListChanged (PresetsList*)
{
    sendChangeMessage();
}

void RyxPresetsBrowserComponent::presetsListSorted (PresetsList*)
{
    sendChangeMessage();
}
