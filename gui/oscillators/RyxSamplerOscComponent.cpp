/*
 * Builds the panel for one sampler oscillator: a name button, folder arrows, a clear button, the
 * waveform display, knobs and switches bound to its parameters, and an overlay for a stored sample
 * file that is missing. Sample announcements and filter-bypass changes are only recorded, under a
 * spin lock or in an atomic, and then applied in handleAsyncUpdate. That update sets the name
 * text, the overlay's visibility and whether the filter mix knob is enabled. File selection goes
 * through the tables browser, while clearing and relinking load through the synthesiser. Knobs are
 * looked up again by the names given at creation, so layout and enabling both depend on those
 * names.
 */
#include "gui/oscillators/RyxSamplerOscComponent.h"

#include "gui/oscillators/RyxSamplerDisplay.h"
#include "gui/widgets/RyxLookNames.h"
#include "gui/widgets/StripImageToggle.h"
#include "platform/FileNameMatching.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"

namespace
{
constexpr int popupHoverTimeoutMs = 2000;
// The look-and-feel's ids of the skin's "waveformNameOnColour" and "waveformNameOffColour".
constexpr int nameOnColourId = 0x08882234;
constexpr int nameOffColourId = 0x08882235;
constexpr const char* loadingText = "Loading...";
constexpr const char* noSampleText = "None";
// Space kept free below the overlay text: the text is fitted into the height minus 30.
constexpr int overlayTextMargin = 30;

// Sets the text only when it differs from the current text.
void setTextIfChanged (juce::TextButton& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}
} // namespace

void RyxSamplerOscComponent::FileMissingComp::paint (juce::Graphics& g)
{
    // The overlay dims the panel with translucent white and centres the message on one line above
    // the bottom margin. At height 20 the text area has height 0.
    g.fillAll (juce::Colour (0x33FFFFFF));
    g.setColour (juce::Colours::white);
    g.drawFittedText (missingText, 0, 0, getWidth(), juce::jmax (0, getHeight() - overlayTextMargin),
                      juce::Justification::centred, 1, 1.0f);
}

RyxSamplerOscComponent::RyxSamplerOscComponent (RyxAudioProcessor* p, int s, SamplerParameters& parameterSet,
                                                RyxSamplerOscData* oscData,
                                                OscsTablesBrowserComponent* tablesBrowser)
    : processor (p), undoManager (p->undoManager), data (oscData), browser (tablesBrowser),
      parameters (parameterSet), slot (s), filterBypassParameter (parameterSet.filterBypass)
{
    setName ("RyxSamplerOscComponent");
    // The default chooser; the public member can be replaced by any function with the same
    // signature, and mouseDown always calls through it.
    chooseRelinkFile = [this] (std::function<void (const juce::File&)> answer) { launchChooser (answer); };

    // Without a browser, the name button and the arrows do nothing.
    if (browser != nullptr)
        browser->addListener (this);
    addAndMakeVisible (arrows);
    arrows.addListener (this);
    arrows.setName ("samplerOscComboBoxArrows");

    addAndMakeVisible (sampleButton);
    sampleButton.setName ("samplerOscComboBox");
    sampleButton.getProperties().set (RyxLookNames::textOnColourId, nameOnColourId);
    sampleButton.getProperties().set (RyxLookNames::textOffColourId, nameOffColourId);
    sampleButton.addListener (this);

    // The display receives the sampler index 0-2 rather than the slot, and shares this panel's
    // oscillator data.
    display = std::make_unique<RyxSamplerDisplay> (*processor, samplerIndex(), parameters, *data);
    addAndMakeVisible (*display);
    display->setName ("samplerDisplay");

    addAndMakeVisible (clearButton);
    clearButton.addListener (this);

    createKnob (parameters.hiPass, "samplerHiPassKnob");
    createKnob (parameters.start, "samplerStartKnob");
    createKnob (parameters.end, "samplerLoopEndKnob");
    createKnob (parameters.loopStart, "samplerLoopStartKnob");
    createKnob (parameters.xFade, "samplerXFadeKnob");
    createKnob (parameters.pan, "samplerPanKnob");
    createKnob (parameters.filter, "samplerFilterMixKnob");
    // The bypass switch's parameter is kept separately so it can be listened to and the filter mix
    // knob enabled to match.
    filterBypassButton = std::make_unique<ParamButton> ("samplerFilterBypassButton", new StripImageToggle(),
                                                        filterBypassParameter, &undoManager, false);
    addAndMakeVisible (*filterBypassButton);
    filterBypassParameter->addListener (this);

    createKnob (parameters.oscGain, "samplerGainKnob");
    // The velocity, key-track and pitch knobs show no value popup.
    for (auto* knob : {createKnob (parameters.velocity, "samplerVelocitySensitivityKnob"),
                       createKnob (parameters.keyTrack, "samplerKeyTrackAmountKnob")})
        knob->setPopupDisplayEnabled (false, false, nullptr, popupHoverTimeoutMs);
    for (auto* knob :
         {createKnob (parameters.octave, "samplerOctaveKnob"),
          createKnob (parameters.semi, "samplerSemiKnob"), createKnob (parameters.fine, "samplerFineKnob")})
    {
        // The pitch knobs step in whole units; every other knob keeps the 0.01 step set by
        // createKnob.
        knob->setRange (knob->getMinimum(), knob->getMaximum(), 1.0);
        knob->setPopupDisplayEnabled (false, false, nullptr, popupHoverTimeoutMs);
    }

    auto addSwitch = [this] (const char* name, PluginParameter* parameter) {
        auto button =
            std::make_unique<ParamButton> (name, new StripImageToggle(), parameter, &undoManager, false);
        addAndMakeVisible (*button);
        return button;
    };
    reverseButton = addSwitch ("samplerReverseButton", parameters.reverse);
    retrigButton = addSwitch ("samplerRetrigButton", parameters.retrig);
    loopButton = addSwitch ("samplerLoopButton", parameters.loop);

    // The overlay lies above everything; its clicks come here.
    fileMissingComp.setName ("samplerFileMissingComp");
    // Clicks on the overlay reach mouseDown with eventComponent set to the overlay.
    fileMissingComp.addMouseListener (this, false);
    addChildComponent (fileMissingComp);

    // The first refresh shows the sample the oscillator already holds.
    data->addListener (this);
    sampleChanged (data, data->getSample().get());
}

RyxSamplerOscComponent::~RyxSamplerOscComponent()
{
    arrows.removeListener (this);
    if (browser != nullptr)
        browser->removeListener (this);
    data->removeListener (this);
    filterBypassParameter->removeListener (this);
    fileMissingComp.removeMouseListener (this);
    // Listeners are removed first so no new update can be triggered. Then any update still pending
    // is cancelled, so handleAsyncUpdate never runs on a destroyed panel.
    cancelPendingUpdate();
}

ParamSlider* RyxSamplerOscComponent::createKnob (PluginParameter* parameter, const juce::String& name)
{
    // The OwnedArray owns and deletes each knob. The knob's value popup is parented to this panel.
    auto* knob = knobs.add (
        new ParamSlider (parameter, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undoManager));
    knob->setName (name);
    knob->setRange (knob->getMinimum(), knob->getMaximum(), 0.01);
    knob->setPopupDisplayEnabled (true, false, this, popupHoverTimeoutMs);
    addAndMakeVisible (knob);
    return knob;
}

ParamSlider* RyxSamplerOscComponent::findKnob (const juce::String& name) const
{
    for (auto* knob : knobs)
        if (knob->getName() == name)
            return knob;
    return nullptr;
}

void RyxSamplerOscComponent::buttonClicked (juce::Button* button)
{
    if (button == &clearButton)
    {
        // Loading an empty path through the synthesiser clears this oscillator's sample.
        processor->synth.loadSamplerSample (samplerIndex(), {});
    }
    else if (button == &sampleButton && browser != nullptr)
    {
        // Slots below numSlotsOfAKind use the first selector row and the rest use the sampler row.
        // With numSlotsOfAKind = 3, slot 4 clicks samplerOscButtons[1]. The browser is then shown
        // and brought to the front.
        auto& selectors = slot < OscsTablesBrowserComponent::numSlotsOfAKind ? browser->oscButtons
                                                                             : browser->samplerOscButtons;
        if (auto* selector = selectors[slot % OscsTablesBrowserComponent::numSlotsOfAKind])
            selector->triggerClick();
        browser->setVisible (true);
        browser->toFront (true);
    }
}

void RyxSamplerOscComponent::navigationArrowClicked (NavigationArrowsComp*, bool leftArrow)
{
    // The left arrow steps one file back and the right arrow one file forward, for this slot.
    if (browser != nullptr)
        browser->stepFile (slot, leftArrow ? -1 : 1);
}

void RyxSamplerOscComponent::oscFileSelected (int selectedSlot, const juce::File& file)
{
    // Selections for other slots, or for files that no longer exist, are ignored. Otherwise the
    // name reads the loading text until the sample arrives.
    if (selectedSlot != slot || !file.existsAsFile())
        return;
    setTextIfChanged (sampleButton, loadingText);

    // The synthesiser ignores the sample it already plays: no announcement follows, show it now.
    const auto current = data->getSample();
    if (current != nullptr && FileNameMatching::samePath (juce::File (current->getPath()), file))
        sampleChanged (data, current.get());
}

void RyxSamplerOscComponent::sampleChanged (RyxSamplerOscData*, RyxSamplerTable* sample)
{
    // The loading thread: keep the sample alive for the refresh on the message thread.
    const juce::SpinLock::ScopedLockType sl (pendingLock);
    // The Ptr keeps its own reference to the table. An announcement arriving before the update
    // runs overwrites the earlier one, so only the newest sample is shown.
    pendingSample = sample;
    samplePending = true;
    triggerAsyncUpdate();
}

void RyxSamplerOscComponent::parameterChanged (PluginParameter* parameter, double, double)
{
    if (parameter != filterBypassParameter)
        return;
    // The atomic records the change from any thread; the knob itself is updated on the message
    // thread.
    bypassPending = true;
    triggerAsyncUpdate();
}

void RyxSamplerOscComponent::handleAsyncUpdate()
{
    // The filter mix knob is disabled while the bypass is on.
    if (bypassPending.exchange (false))
        if (auto* knob = findKnob ("samplerFilterMixKnob"))
            knob->setEnabled (!filterBypassParameter->isOn());

    RyxSamplerTable::Ptr sample;
    {
        const juce::SpinLock::ScopedLockType sl (pendingLock);
        // Taking the sample under the lock means one announced meanwhile is either taken now or
        // left pending with its flag set. Without a pending sample, only the bypass is applied.
        if (!samplePending)
            return;
        samplePending = false;
        sample = pendingSample;
    }

    juce::String text (noSampleText);
    fileMissing = false;
    if (sample == nullptr)
    {
        // With no sample, a non-empty stored path that is not a directory counts as missing: the
        // overlay is shown and the name is that file's name with its extension. An empty stored
        // path shows the text for no sample.
        const auto stored = processor->synth.oscFile (RyxSynth::numOscillators + samplerIndex());
        if (stored.isNotEmpty() && !juce::File::createFileWithoutCheckingPath (stored).isDirectory())
        {
            fileMissing = true;
            text = juce::File::createFileWithoutCheckingPath (stored).getFileName();
        }
    }
    else
    {
        // An undecodable file has no loaded path: an empty name.
        text =
            juce::File::createFileWithoutCheckingPath (sample->getLoadedPath()).getFileNameWithoutExtension();
    }
    fileMissingComp.setVisible (fileMissing);
    setTextIfChanged (sampleButton, text);
}

void RyxSamplerOscComponent::mouseDown (const juce::MouseEvent& e)
{
    // Only clicks on the overlay open the chooser, and only while a chooser function is set.
    if (e.eventComponent != &fileMissingComp || !chooseRelinkFile)
        return;
    // The SafePointer turns an answer arriving after the panel is gone into a no-op. Cancelled
    // choices and files that don't exist are ignored.
    chooseRelinkFile ([safe = SafePointer<RyxSamplerOscComponent> (this)] (const juce::File& file) {
        if (safe != nullptr && file.existsAsFile())
            safe->processor->synth.loadSamplerSample (safe->samplerIndex(), file.getFullPathName());
    });
}

void RyxSamplerOscComponent::launchChooser (std::function<void (const juce::File&)> answer)
{
    // The chooser is held as a member so it lives until its asynchronous answer arrives. A new
    // launch replaces the previous one. It starts in the factory waves folder.
    chooser = std::make_unique<juce::FileChooser> (relinkTitle, RyxOscFiles::getFactoryWavesFolder(),
                                                   samplePatterns);
    // Only a single file can be chosen. When the user cancels, getResult gives an empty file.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [answer] (const juce::FileChooser& c) { answer (c.getResult()); });
}

void RyxSamplerOscComponent::resized()
{
    // A default arrangement; the skin's layout places every child afterwards. Sizes never go
    // below 0, however small the panel.
    const int w = juce::jmax (getWidth() - 8, 0), h = juce::jmax (getHeight() - 8, 0);
    const int h1 = juce::jmin (h, 15);
    const int a = juce::jmin (w, 50);
    if (retrigButton != nullptr)
        retrigButton->setBounds (4 + w - a, 4, a, h1);
    sampleButton.setBounds (8, 4, juce::jmax (w - a, 8) - 8, h1);

    const int g1 = juce::jmin (h - h1, 4);
    const int r = h - h1 - g1;
    const int y2 = 4 + h1 + g1;
    // After a gap of up to 4 below the top row, the remaining height r holds two knob rows, and
    // the first gets half of r minus 4. For a 208 by 108 panel: w = 200, h = 100, h1 = 15, g1 = 4,
    // r = 81, y2 = 23 and h2 = min(81, 36) = 36.
    const int h2 = juce::jmax (0, juce::jmin (r, r / 2 - 4));
    // Columns are eighths of w. With w = 200, u = 25, so pan, filter mix and gain are each 25
    // wide.
    const int u = w / 8;
    const int c1 = juce::jmin (w, u), c2 = juce::jmin (w - c1, u);
    auto place = [this] (const char* name, int x, int y, int width, int height) {
        if (auto* knob = findKnob (name))
            knob->setBounds (x, y, juce::jmax (0, width), juce::jmax (0, height));
    };
    place ("samplerPanKnob", 4, y2, c1, h2);
    place ("samplerFilterMixKnob", 4 + c1, y2, c2, h2);
    place ("samplerGainKnob", 4 + c1 + c2, y2, juce::jmin (w - c1 - c2, u), h2);

    const int g2 = juce::jmin (r - h2, 4);
    // The second row gets what is left after a gap of up to 4. With r = 81 and h2 = 36: g2 = 4, y3
    // = 63 and h3 = 41.
    const int y3 = y2 + h2 + g2, h3 = juce::jmax (0, r - h2 - g2);
    place ("samplerKeyTrackAmountKnob", 4, y3, c1, h3);
    place ("samplerVelocitySensitivityKnob", 4 + c1, y3, c2, h3);
    // Octave, semi and fine split the width left after two columns into thirds. With w = 200, v =
    // 150 and t = 50 each.
    const int v = w - c1 - c2, t = v / 3;
    const int d1 = juce::jmin (v, t), d2 = juce::jmin (v - d1, t);
    place ("samplerOctaveKnob", 4 + c1 + c2, y3, d1, h3);
    place ("samplerSemiKnob", 4 + c1 + c2 + d1, y3, d2, h3);
    place ("samplerFineKnob", 4 + c1 + c2 + d1 + d2, y3, juce::jmin (v - d1 - d2, t), h3);
}
