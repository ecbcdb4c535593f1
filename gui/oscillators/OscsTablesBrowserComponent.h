#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RyxEditor;

/** The wavetable and sample browser: three wavetable and three sampler selectors that switch its
    view to an oscillator slot, and the list it picks files from. It tells its listeners which
    file was picked for which slot, and its change listeners when its selection changed. Message
    thread. */
class OscsTablesBrowserComponent : public ImageBasedComponent,
                                   public juce::ChangeBroadcaster,
                                   public juce::Button::Listener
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

    explicit OscsTablesBrowserComponent (RyxEditor* editor);
    ~OscsTablesBrowserComponent() override;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    /** The user's own folders, shown after the factory ones. */
    void setAdditionalFolders (const juce::StringArray& wavetableFolders,
                               const juce::StringArray& samplerFolders);
    /** Tells the listeners that file was picked for slot. */
    void selectFile (int slot, const juce::File& file);
    /** Picks the audio file delta places from the slot's current file among the files of its
        folder (wrapping), a high-resolution variant standing for its normal table, and tells the
        listeners. A slot outside 0-5 does nothing. */
    void stepFile (int slot, int delta);
    /** The file stepFile would pick, or an empty file when there is none. */
    static juce::File steppedFile (const juce::File& current, int delta);

    void buttonClicked (juce::Button* button) override;

    RyxEditor* const editor;
    juce::OwnedArray<StripImageToggle> oscButtons, samplerOscButtons;
    /** The slot the view shows: 0-2 a wavetable oscillator, 3-5 a sampler. */
    int selectedSlot = 0;
    juce::StringArray additionalWavetableFolders, additionalSamplerFolders;

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscsTablesBrowserComponent)
};
