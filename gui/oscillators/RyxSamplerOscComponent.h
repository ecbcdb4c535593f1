#pragma once

#include "core/BoolParameter.h"
#include "gui/oscillators/OscsTablesBrowserComponent.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/StripImageButton.h"
#include "synth/RyxSamplerOscData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

class RyxAudioProcessor;
class RyxSamplerDisplay;
struct SamplerParameters;

/** The page of one sampler oscillator, slots 3-5: the sample's name on a button that opens the
    tables browser, arrows that step through its folder, a button that removes the sample, the
    waveform with its markers, and the oscillator's knobs and switches. When a stored sample file
    is missing, an overlay says so and a click on it picks a replacement. The skin places every
    child by its name; resized() only gives a default arrangement.

    Message thread. A new sample is announced on its loading thread and the bypass parameter may
    change on the host's thread: both are recorded and applied through an asynchronous update. */
class RyxSamplerOscComponent : public juce::Component,
                               public RyxSamplerOscData::Listener,
                               public juce::Button::Listener,
                               public NavigationArrowsComp::Listener,
                               public OscsTablesBrowserComponent::Listener,
                               public juce::AsyncUpdater,
                               public PluginParameter::Listener
{
public:
    /** The overlay over a panel whose sample file is missing. */
    class FileMissingComp : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    /** Asks for one audio file and answers with it (an empty file when cancelled). */
    using FileChooserSeam = std::function<void (std::function<void (const juce::File&)> answer)>;

    /** The audio files a chooser offers, in both letter cases: Linux choosers match patterns with case. */
    static constexpr const char* samplePatterns = "*.wav;*.aif;*.aiff;*.WAV;*.AIF;*.AIFF";
    static constexpr const char* relinkTitle = "Please choose sample file to load...";
    static constexpr const char* missingText = "File Missing. Click to relink.";

    RyxSamplerOscComponent (RyxAudioProcessor* processor, int slot, SamplerParameters& parameters,
                            RyxSamplerOscData* data, OscsTablesBrowserComponent* browser);
    ~RyxSamplerOscComponent() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void navigationArrowClicked (NavigationArrowsComp* arrows, bool leftArrow) override;
    void oscFileSelected (int slot, const juce::File& file) override;
    void sampleChanged (RyxSamplerOscData* data, RyxSamplerTable* sample) override;
    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;
    void handleAsyncUpdate() override;

    ParamSlider* createKnob (PluginParameter* parameter, const juce::String& name);
    ParamSlider* findKnob (const juce::String& name) const;
    /** The sampler index of the synthesiser, 0-2. */
    int samplerIndex() const noexcept { return slot - OscsTablesBrowserComponent::numSlotsOfAKind; }

    RyxAudioProcessor* const processor;
    juce::UndoManager& undoManager;
    RyxSamplerOscData* const data;
    OscsTablesBrowserComponent* const browser;
    SamplerParameters& parameters;
    NavigationArrowsComp arrows{nullptr};
    juce::TextButton sampleButton;
    const int slot;
    bool fileMissing = false;
    FileMissingComp fileMissingComp;
    std::unique_ptr<RyxSamplerDisplay> display;
    StripImageButton clearButton{"samplerClear"};
    juce::OwnedArray<ParamSlider> knobs;
    std::unique_ptr<ParamButton> filterBypassButton, reverseButton, retrigButton, loopButton;

    /** How the relink overlay asks for a file; by default the system's chooser, asynchronously. */
    FileChooserSeam chooseRelinkFile;

private:
    void launchChooser (std::function<void (const juce::File&)> answer);
    /** Applies what the notifications recorded: the sample's name and the overlay, the bypass. */
    void refresh();

    juce::SpinLock pendingLock;
    RyxSamplerTable::Ptr pendingSample;
    bool samplePending = false;
    std::atomic<bool> bypassPending{false};
    BoolParameter* const filterBypassParameter;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSamplerOscComponent)
};
