#pragma once

#include "gui/oscillators/RyxOscColumnBrowser.h"
#include "gui/oscillators/RyxOscTreeBrowser.h"
#include "gui/oscillators/SimpleFileFilter.h"
#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageToggle.h"
#include "synth/RyxSynth.h"

#include <array>
#include <memory>

class MessageThreadCall;
class RyxEditor;

/** The wavetable and sample browser over the editor: per oscillator slot (0-2 wavetables, 3-5
    samples) a column view and a tree view, the folder combos of the columns (stored in the
    settings), two search boxes, the slot selectors and a view toggle. It follows the file each
    oscillator plays, tells its listeners which file was picked for which slot, steps to the
    previous or next file, and tells its change listeners when the selected slot changed.
    Message thread; the synthesiser may report a file from another thread, which is carried
    over. */
class OscsTablesBrowserComponent : public ImageBasedComponent,
                                   public juce::Button::Listener,
                                   public juce::TextEditor::Listener,
                                   public juce::ChangeListener,
                                   public juce::ComboBox::Listener,
                                   public juce::ChangeBroadcaster,
                                   public RyxOscTreeBrowser::Listener,
                                   public RyxSynth::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A table (slot 0-2) or a sample (slot 3-5) was picked. */
        virtual void oscFileSelected (int slot, const juce::File& file) = 0;
    };

    static constexpr int numSlotsOfAKind = 3;
    static constexpr int numSlots = 2 * numSlotsOfAKind;
    static constexpr int selectorRadioGroup = 1234;
    static constexpr int numColumns = 6;
    static constexpr int scanStopTimeoutMs = 10000;

    /** The editor's browser: its synthesiser, settings and added-folder operations. */
    explicit OscsTablesBrowserComponent (RyxEditor& editor);
    /** A browser without an editor (adding or removing folders then does nothing). */
    OscsTablesBrowserComponent (RyxSynth& synth, juce::PropertiesFile& settings);
    ~OscsTablesBrowserComponent() override;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    /** Shows file as the slot's current file in both its views; a high-resolution variant
        shows as its normal table. */
    void selectFile (int slot, const juce::File& file);
    /** Moves the slot's shown view to the previous (-1) or next (+1) file and tells the
        listeners; a slot outside 0-5 does nothing. */
    void stepFile (int slot, int delta);
    void updateViewVisibility();
    /** The slot whose selector is on, or -1. */
    int getSelectedSlot() const;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void comboBoxChanged (juce::ComboBox* combo) override;
    void addFolderRequested (RyxOscTreeBrowser* treeView) override;
    void removeFolderRequested (RyxOscTreeBrowser* treeView, int row) override;
    /** Any thread: applied at once on the message thread, else carried over to it. */
    void oscFileChanged (int slot, const juce::String& path) override;

    /** The settings key of column k of a kind. */
    static juce::String columnKey (bool sampler, int k);
    /** The combo menu of the listed folders below folder, "HD" folders left out; each menu
        holds the first maxItemsPerMenu of its folders. Each folder is listed once. */
    static juce::PopupMenu buildFolderMenu (const juce::File& folder, const juce::StringArray& folderList);
    /** Folders one menu shows: far above any real library, and few enough that it opens at once. */
    static constexpr int maxItemsPerMenu = 1000;

    RyxEditor* const editor;
    RyxSynth& synth;
    juce::PropertiesFile& settings;
    const juce::String extensions{".wav;.aif;.wave;.aiff"};
    juce::TimeSliceThread scanThread{"OscTablesBrowser"};
    SimpleFileFilter wavePresetFilter{"wavePresetFilter", extensions, false};
    SimpleFileFilter samplerPresetFilter{"samplerPresetFilter", extensions, false};
    SimpleFileFilter waveTreePresetFilter{"waveTreePresetFilter", extensions, true};
    SimpleFileFilter samplerTreePresetFilter{"samplerTreePresetFilter", extensions, true};
    juce::TextButton closeButton{"TablesBrowserCloseButton"};
    StripImageToggle viewToggleButton;
    juce::TextEditor waveSearchBox{"TablesBrowserSearchBox"}, samplerSearchBox{"TablesBrowserSearchBox"};
    juce::OwnedArray<juce::ComboBox> waveFolderCombos, samplerFolderCombos;
    juce::StringArray wavetableFolders, samplerFolders;
    juce::OwnedArray<StripImageToggle> oscButtons, samplerOscButtons;
    juce::OwnedArray<RyxOscColumnBrowser> columnViews;
    juce::OwnedArray<RyxOscTreeBrowser> treeViews;
    juce::StringArray addedWaveFolders, addedSamplerFolders;

private:
    OscsTablesBrowserComponent (RyxEditor* editor, RyxSynth& synth, juce::PropertiesFile& settings);
    void addSlotViews (bool sampler);
    void writeDefaultColumnsWhenMissing();
    void applyStoredColumns();
    void applyPendingFiles();
    void announce (int slot, const juce::File& file);
    void stepTreeView (RyxOscTreeBrowser& view, int delta);
    void stepColumnView (RyxOscColumnBrowser& view, int delta);

    juce::ListenerList<Listener> listeners;
    // Files reported off the message thread, applied there.
    juce::CriticalSection pendingLock;
    std::array<juce::String, numSlots> pendingFiles;
    std::array<bool, numSlots> pendingSet{};
    std::unique_ptr<MessageThreadCall> pendingCall;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscsTablesBrowserComponent)
};
