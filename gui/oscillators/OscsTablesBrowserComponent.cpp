/*
 * Builds and runs the oscillator file browser: six slots, each with a column view and a tree view
 * that share one low-priority scan thread, plus a folder combo per column and kind, two search
 * boxes, slot selectors and a view toggle. Column folders come from the settings file, with
 * defaults written when they are absent. A combo change writes its folder back, and a change to
 * the settings applies them again. A file picked in a view is announced to listeners and shown in
 * both views of its slot. Files the synthesiser reports are stored per slot under a lock and
 * applied on the message thread by a deferred call.
 */
#include "gui/oscillators/OscsTablesBrowserComponent.h"

#include "core/FolderWalk.h"
#include "gui/MessageThreadCall.h"
#include "gui/RyxEditor.h"
#include "gui/oscillators/BrowserMetrics.h"
#include "platform/FileNameMatching.h"
#include "synth/RyxOscFiles.h"

#include <unordered_map>
#include <vector>

namespace
{
// One factory sub-folder name per column. An empty name leaves that wavetable column without a
// default folder.
constexpr const char* wavetableDefaults[] = {"3D Wavetables", "RYX Legacy", "Analog", "Digital", "", ""};
constexpr const char* samplerDefaults[] = {"Single", "Noise", "Punch", "Vocals", "Vox Chops", "Chords"};
const juce::Colour placeholderColour{0xff808080};

// The wavetable or sampler folder under the named root inside the factory waves folder.
juce::File kindFolder (const char* root, bool sampler)
{
    return RyxOscFiles::getFactoryWavesFolder().getChildFile (root).getChildFile (
        sampler ? RyxOscFiles::samplerOscFolderName : RyxOscFiles::mainOscFolderName);
}

// Compares as files rather than as strings and returns the first match, or -1 when the folder is
// not listed.
int indexOfFolder (const juce::StringArray& folders, const juce::File& folder)
{
    for (int i = 0; i < folders.size(); ++i)
        if (juce::File (folders[i]) == folder)
            return i;
    return -1;
}
} // namespace

OscsTablesBrowserComponent::OscsTablesBrowserComponent (RyxEditor& e)
    : OscsTablesBrowserComponent (&e, e.ryxProcessor.synth, e.settingsFile)
{
}

OscsTablesBrowserComponent::OscsTablesBrowserComponent (RyxSynth& s, juce::PropertiesFile& p)
    : OscsTablesBrowserComponent (nullptr, s, p)
{
}

// Both public constructors delegate here. A null editor makes folder add and remove requests do
// nothing.
OscsTablesBrowserComponent::OscsTablesBrowserComponent (RyxEditor* e, RyxSynth& s, juce::PropertiesFile& p)
    : editor (e), synth (s), settings (p),
      pendingCall (std::make_unique<MessageThreadCall> ([this] { applyPendingFiles(); }))
{
    setOpaque (true);
    // Started before the views that share it are built in addSlotViews.
    scanThread.startThread (juce::Thread::Priority::low);
    settings.addChangeListener (this);
    // Combo item ids are an index into these copies plus one. buildFolderMenu, applyStoredColumns
    // and comboBoxChanged all map ids through these same lists.
    wavetableFolders = synth.mainOscFolders;
    samplerFolders = synth.samplerOscFolders;

    addSlotViews (false);
    addSlotViews (true);

    for (const bool sampler : {false, true})
    {
        const auto& folders = sampler ? samplerFolders : wavetableFolders;
        // Each kind's three root menus are built once and then copied into every column combo of
        // that kind, so the folders are walked once per kind and not once per combo.
        const juce::PopupMenu menus[] = {
            buildFolderMenu (kindFolder (RyxOscFiles::factoryFolderName, sampler), folders),
            buildFolderMenu (kindFolder (RyxOscFiles::userFolderName, sampler), folders),
            buildFolderMenu (kindFolder (RyxOscFiles::dlcFolderName, sampler), folders)};
        auto& combos = sampler ? samplerFolderCombos : waveFolderCombos;
        for (int k = 0; k < numColumns; ++k)
        {
            auto* combo = combos.add (new juce::ComboBox ("oscDirComboBox"));
            addChildComponent (combo);
            combo->addListener (this);
            combo->setTextWhenNothingSelected ("Select Directory");
            auto* root = combo->getRootMenu();
            root->addSubMenu ("FACTORY", menus[0]);
            root->addSubMenu ("USER", menus[1]);
            root->addSubMenu ("DLC", menus[2]);
        }
    }
    // Defaults are written before the stored folders are applied, so a first run starts with the
    // factory columns. Applying them selects each combo's item, which sets the column views'
    // folders.
    writeDefaultColumnsWhenMissing();
    applyStoredColumns();

    closeButton.setTriggeredOnMouseDown (true);
    // The skin image draws the cross under it: no fill and no text of its own (a button takes
    // its name as its text).
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setButtonText ({});
    viewToggleButton.setName ("TableBrowserViewToggleButton");
    viewToggleButton.setClickingTogglesState (true);
    for (auto* search : {&waveSearchBox, &samplerSearchBox})
    {
        search->setOpaque (false);
        search->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
        search->setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
        search->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        search->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        search->setSelectAllWhenFocused (true);
        search->setTextToShowWhenEmpty ("SEARCH...", placeholderColour);
        search->addListener (this);
    }
    for (auto* child : std::initializer_list<juce::Component*>{&closeButton, &viewToggleButton,
                                                               &waveSearchBox, &samplerSearchBox})
        addAndMakeVisible (child);
    closeButton.addListener (this);
    viewToggleButton.addListener (this);

    synth.addListener (this);
    // Each slot's current file is shown at start through the same path that later reports from the
    // synthesiser take.
    for (int slot = 0; slot < numSlots; ++slot)
        oscFileChanged (slot, synth.oscFile (slot));
}

OscsTablesBrowserComponent::~OscsTablesBrowserComponent()
{
    // Stopped first, waiting up to scanStopTimeoutMs, so that the views using the thread are
    // destroyed with no walk running.
    scanThread.stopThread (scanStopTimeoutMs);
    synth.removeListener (this);
    settings.removeChangeListener (this);
    // Reset only after the synthesiser stops reporting, so no new file report reaches the deferred
    // call.
    pendingCall.reset();
    for (auto* family : {&oscButtons, &samplerOscButtons})
        for (auto* button : *family)
            button->removeListener (this);
    closeButton.removeListener (this);
    viewToggleButton.removeListener (this);
    for (int i = treeViews.size(); --i >= 0;)
        treeViews.remove (i);
    for (int i = columnViews.size(); --i >= 0;)
        columnViews.remove (i);
}

// Called for wavetables and then for samples, so columnViews, treeViews and the selector arrays
// hold slots 0-2 and then 3-5 by index. Every method that maps an index to a slot relies on that
// order.
void OscsTablesBrowserComponent::addSlotViews (bool sampler)
{
    auto& selectors = sampler ? samplerOscButtons : oscButtons;
    for (int n = 1; n <= numSlotsOfAKind; ++n)
    {
        auto* selector = selectors.add (new StripImageToggle());
        selector->setName ((sampler ? "TablesBrowserSamplerOscButton" : "TablesBrowserOscButton") +
                           juce::String (n));
        // All six selectors share one radio group, so at most one slot is on at a time.
        selector->setRadioGroupId (selectorRadioGroup);
        selector->setClickingTogglesState (true);
        selector->addListener (this);
        addAndMakeVisible (selector);

        auto* columns = columnViews.add (
            new RyxOscColumnBrowser (sampler ? &samplerPresetFilter : &wavePresetFilter, scanThread));
        addChildComponent (columns);
        columns->toBack();
        columns->addChangeListener (this);

        auto* tree = treeViews.add (
            new RyxOscTreeBrowser (sampler ? &samplerTreePresetFilter : &waveTreePresetFilter, scanThread));
        addChildComponent (tree);
        tree->toBack();
        tree->addChangeListener (this);
        tree->addListener (this);
        tree->setRootFolders (kindFolder (RyxOscFiles::factoryFolderName, sampler),
                              kindFolder (RyxOscFiles::userFolderName, sampler),
                              kindFolder (RyxOscFiles::dlcFolderName, sampler));
        tree->addAndMakeVisible (tree->addFolderButton);
        tree->addFolderButton.setButtonText ("+ Add Folder");
        tree->addFolderButton.addListener (tree);
    }
    // The skin image stays behind everything.
    getInternalComponent().toBack();
}

// For example, sampler column 2 gives "samplerDirColumn2".
juce::String OscsTablesBrowserComponent::columnKey (bool sampler, int k)
{
    return (sampler ? "samplerDirColumn" : "waveDirColumn") + juce::String (k);
}

juce::PopupMenu OscsTablesBrowserComponent::buildFolderMenu (const juce::File& folder,
                                                             const juce::StringArray& folderList)
{
    // Item ids by path, the first of equal paths winning, looked up once a folder.
    std::unordered_map<juce::String, int> idOfFolder;
    // Walked from the end down, so that for equal paths the lowest index is written last and wins.
    // For example, ["A", "B", "A"] gives A the id 1. Ids are the index plus one, which leaves 0
    // free for "no item". Relative paths are left out.
    for (int i = folderList.size(); --i >= 0;)
        if (juce::File::isAbsolutePath (folderList[i]))
            idOfFolder[juce::File (folderList[i]).getFullPathName()] = i + 1;

    // One open menu on the stack: its sorted sub-folders, the next one to visit, how many items it
    // shows so far, and, for a sub-menu, the caption and item id it is added under.
    struct Level
    {
        juce::Array<juce::File> subFolders; // natural order
        int next = 0, shown = 0;
        juce::String text;
        int itemId = 0;
        juce::PopupMenu menu;
    };
    // The folder's direct sub-folders, each folder listed once, whatever the depth of the menus.
    auto levelOf = [] (const juce::File& parent) {
        // Sub-folders of one folder share its path: compared from the separator before their
        // names they sort as their full paths do, naturally, ignoring case.
        std::vector<std::pair<juce::String, juce::File>> found;
        FolderWalk::walk (parent, false, FolderWalk::Find::folders, [&] (const FolderWalk::Entry& entry) {
            found.emplace_back ("/" + entry.file.getFileName(), entry.file);
            return true;
        });
        // A stable sort keeps walk order for names that compare equal.
        std::stable_sort (found.begin(), found.end(), [] (const auto& a, const auto& b) {
            return a.first.compareNatural (b.first, false) < 0;
        });
        Level level;
        level.subFolders.ensureStorageAllocated ((int) found.size());
        for (const auto& sub : found)
            level.subFolders.add (sub.second);
        return level;
    };

    // Depth first, without recursion: a sub-menu is finished, then added to its parent's menu.
    // A menu takes the first folders up to the bound.
    std::vector<Level> levels;
    levels.push_back (levelOf (folder));
    for (;;)
    {
        // A level ends when its folders run out or it already shows maxItemsPerMenu items. The
        // root is returned; any other level is added to its parent as a sub-menu that can itself
        // be chosen through its itemId.
        if (levels.back().next == levels.back().subFolders.size() || levels.back().shown == maxItemsPerMenu)
        {
            if (levels.size() == 1)
                return std::move (levels.back().menu);
            auto finished = std::move (levels.back());
            levels.pop_back();
            levels.back().menu.addSubMenu (finished.text, finished.menu, true, nullptr, false,
                                           finished.itemId);
            continue;
        }

        const auto sub = levels.back().subFolders[levels.back().next++];
        const auto id = idOfFolder.find (sub.getFullPathName());
        // Unlisted folders and "HD" folders are skipped without counting toward the bound, and
        // their sub-folders are never visited.
        if (id == idOfFolder.end() || sub.getFileName() == RyxOscFiles::hdFolderName)
            continue;
        const auto text = sub.getFileNameWithoutExtension().toUpperCase();
        ++levels.back().shown;
        // A listed folder with no sub-folders becomes a plain item. Otherwise its level is pushed
        // and visited next. For example, a listed X holding a listed Y gives the item Y inside a
        // sub-menu X, which is added to the root with X's id once Y is done.
        auto inner = levelOf (sub);
        if (inner.subFolders.isEmpty())
        {
            levels.back().menu.addItem (id->second, text);
            continue;
        }
        inner.text = text;
        inner.itemId = id->second;
        levels.push_back (std::move (inner));
    }
}

void OscsTablesBrowserComponent::writeDefaultColumnsWhenMissing()
{
    // Only the first wavetable key is checked. If it holds a value, every stored column is kept as
    // it is.
    if (settings.getValue (columnKey (false, 0)).isNotEmpty())
        return;
    for (int k = 0; k < numColumns; ++k)
    {
        // An empty default name stores an empty path, which leaves that column's combo with
        // nothing selected.
        const auto wave = juce::String (wavetableDefaults[k]);
        settings.setValue (
            columnKey (false, k),
            wave.isEmpty()
                ? juce::String()
                : kindFolder (RyxOscFiles::factoryFolderName, false).getChildFile (wave).getFullPathName());
        settings.setValue (columnKey (true, k), kindFolder (RyxOscFiles::factoryFolderName, true)
                                                    .getChildFile (samplerDefaults[k])
                                                    .getFullPathName());
    }
}

void OscsTablesBrowserComponent::applyStoredColumns()
{
    for (int k = 0; k < numColumns; ++k)
        for (const bool sampler : {false, true})
        {
            const auto& folders = sampler ? samplerFolders : wavetableFolders;
            // The stored path, or the kind's folder at the same index when no path is stored,
            // picks the combo item. A missing or relative path gives index -1, which is id 0, so
            // nothing is selected.
            const auto path = settings.getValue (columnKey (sampler, k), folders[k]);
            const int index =
                juce::File::isAbsolutePath (path) ? indexOfFolder (folders, juce::File (path)) : -1;
            (sampler ? samplerFolderCombos : waveFolderCombos)[k]->setSelectedId (index + 1,
                                                                                  juce::sendNotificationSync);
        }
}

void OscsTablesBrowserComponent::resized()
{
    ImageBasedComponent::resized();
    const float s = BrowserMetrics::scaleOf (*this);
    const int W = getWidth(), H = getHeight();
    // The header band and the combo row scale with the editor. The views fill the rest, and both
    // heights are clamped so they never go below zero on a short component.
    const int top = (int) std::ceil (46.0f * s);
    const int avail = juce::jmax (H - top, 0);
    const int comboH = juce::jmin ((int) std::ceil (25.0f * s) + 10, avail);
    for (auto* view : columnViews)
        view->setBounds (0, top + comboH, W, avail - comboH);
    for (auto* view : treeViews)
        view->setBounds (0, top + comboH, W, avail - comboH);
    // The combos split the width into numColumns parts. For example, width 605 gives colW 100, six
    // combos of 100, and the last 5 pixels left uncovered.
    const int colW = W / numColumns;
    int x = 0;
    for (int k = 0; k < numColumns; ++k)
    {
        const int w = juce::jmax (0, juce::jmin (colW, W - x));
        waveFolderCombos[k]->setBounds (x, top, w, comboH);
        samplerFolderCombos[k]->setBounds (x, top, w, comboH);
        x += w;
    }
    // The font height is kept within a positive range before it is used.
    const juce::Font font (juce::jlimit (0.1f, 10000.0f, 12.0f * s));
    for (auto* search : {&waveSearchBox, &samplerSearchBox})
    {
        search->setFont (font);
        search->applyFontToAllText (font);
    }
}

void OscsTablesBrowserComponent::visibilityChanged()
{
    if (isVisible())
        return;
    // Cleared with notification, so textEditorTextChanged also drops the search text from all four
    // filters.
    waveSearchBox.setText ({}, true);
    samplerSearchBox.setText ({}, true);
}

int OscsTablesBrowserComponent::getSelectedSlot() const
{
    // Checks the wavetable and sampler selector of each index in turn. Sampler selector i maps to
    // slot i + 3.
    for (int i = 0; i < numSlotsOfAKind; ++i)
    {
        if (oscButtons[i]->getToggleState())
            return i;
        if (samplerOscButtons[i]->getToggleState())
            return i + numSlotsOfAKind;
    }
    return -1;
}

void OscsTablesBrowserComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        setVisible (false);
    else if (button == &viewToggleButton || oscButtons.contains (static_cast<StripImageToggle*> (button)) ||
             samplerOscButtons.contains (static_cast<StripImageToggle*> (button)))
        updateViewVisibility();
}

void OscsTablesBrowserComponent::updateViewVisibility()
{
    const bool tree = viewToggleButton.getToggleState();
    const int slot = getSelectedSlot();
    // With no slot on (-1), main is false: the sampler search box shows and, in column mode, the
    // sampler combos, but no view. Change listeners are told every time.
    const bool main = juce::isPositiveAndBelow (slot, numSlotsOfAKind);
    waveSearchBox.setVisible (main);
    samplerSearchBox.setVisible (!main);
    for (auto* combo : waveFolderCombos)
        combo->setVisible (main && !tree);
    for (auto* combo : samplerFolderCombos)
        combo->setVisible (!main && !tree);
    for (int i = 0; i < numSlots; ++i)
    {
        columnViews[i]->setVisible (i == slot && !tree);
        treeViews[i]->setVisible (i == slot && tree);
    }
    sendChangeMessage();
}

void OscsTablesBrowserComponent::textEditorTextChanged (juce::TextEditor& box)
{
    // Each search box feeds both the column and the tree filter of its kind, so the search holds
    // across the view toggle.
    if (&box == &waveSearchBox)
    {
        wavePresetFilter.setSearchText (box.getText());
        waveTreePresetFilter.setSearchText (box.getText());
    }
    else if (&box == &samplerSearchBox)
    {
        samplerPresetFilter.setSearchText (box.getText());
        samplerTreePresetFilter.setSearchText (box.getText());
    }
}

void OscsTablesBrowserComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < numSlots; ++i)
    {
        // A pick in either view of a slot is announced first, then shown in both views of that
        // slot.
        if (source == columnViews[i] || source == treeViews[i])
        {
            const auto file =
                source == columnViews[i] ? columnViews[i]->currentFile : treeViews[i]->currentFile;
            announce (i, file);
            selectFile (i, file);
            return;
        }
    }
    if (source == &settings)
        applyStoredColumns();
}

void OscsTablesBrowserComponent::comboBoxChanged (juce::ComboBox* combo)
{
    bool sampler = false;
    int k = waveFolderCombos.indexOf (combo);
    if (k < 0)
    {
        k = samplerFolderCombos.indexOf (combo);
        sampler = true;
    }
    if (k < 0)
        return;
    const auto& folders = sampler ? samplerFolders : wavetableFolders;
    const int id = combo->getSelectedId();
    // An id of 0 or an out-of-range id stores an empty path and gives the column an empty folder.
    // For example, id 3 picks folders[2].
    const auto path = juce::isPositiveAndBelow (id - 1, folders.size()) ? folders[id - 1] : juce::String();
    const auto folder = path.isEmpty() ? juce::File() : juce::File (path);
    const int first = sampler ? numSlotsOfAKind : 0;
    // A column of a kind shows the same folder in all three slot views of that kind.
    for (int i = first; i < first + numSlotsOfAKind; ++i)
        columnViews[i]->setColumnFolder (k, folder);
    settings.setValue (columnKey (sampler, k), path);
}

void OscsTablesBrowserComponent::selectFile (int slot, const juce::File& file)
{
    if (!juce::isPositiveAndBelow (slot, numSlots))
        return;
    // Only a file whose own folder is "HD" is a high-resolution variant.
    const auto shown =
        file == juce::File() ? file : juce::File (RyxOscFiles::withoutHdVariant (file.getFullPathName()));
    treeViews[slot]->selectFile (shown);
    columnViews[slot]->selectFile (shown, true);
}

void OscsTablesBrowserComponent::oscFileChanged (int slot, const juce::String& path)
{
    if (!juce::isPositiveAndBelow (slot, numSlots))
        return;
    {
        // Only the latest path per slot is kept. The flag marks the slots that have news, and one
        // deferred call applies all of them.
        const juce::ScopedLock sl (pendingLock);
        pendingFiles[(size_t) slot] = path;
        pendingSet[(size_t) slot] = true;
    }
    pendingCall->run();
}

void OscsTablesBrowserComponent::applyPendingFiles()
{
    for (int slot = 0; slot < numSlots; ++slot)
    {
        juce::String path;
        {
            // The flag and path are taken under the lock, but selectFile runs outside it, so a
            // report arriving meanwhile is kept for the next call.
            const juce::ScopedLock sl (pendingLock);
            if (!pendingSet[(size_t) slot])
                continue;
            pendingSet[(size_t) slot] = false;
            path = pendingFiles[(size_t) slot];
        }
        // A relative or empty path is shown as the empty file.
        selectFile (slot, juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());
    }
}

void OscsTablesBrowserComponent::addFolderRequested (RyxOscTreeBrowser* treeView)
{
    const int i = treeViews.indexOf (treeView);
    // Tree views from index 3 on belong to sampler slots.
    if (i >= 0 && editor != nullptr)
        editor->chooseAdditionalFolder (i >= numSlotsOfAKind);
}

void OscsTablesBrowserComponent::removeFolderRequested (RyxOscTreeBrowser* treeView, int row)
{
    const int i = treeViews.indexOf (treeView);
    if (i < 0 || editor == nullptr)
        return;
    const bool sampler = i >= numSlotsOfAKind;
    auto folders = editor->getAdditionalFolders (sampler);
    // An out-of-range row removes nothing, but the editor's list is still written back.
    if (juce::isPositiveAndBelow (row, folders.size()))
        folders.remove (row);
    editor->setAdditionalFolders (folders, sampler);
}

void OscsTablesBrowserComponent::announce (int slot, const juce::File& file)
{
    listeners.call ([&] (Listener& l) { l.oscFileSelected (slot, file); });
}
