/*
 * Builds one wavetable oscillator's controls, binds each of them to its parameter, and keeps the
 * table name, the HD and 3D lamps and the choice between morph and phase in step with the
 * oscillator data. The loading thread announces tables through wavetableChanged, which stores them
 * in pendingTable under a spin lock. A 1 ms one-shot timer then calls updateFromWavetable on the
 * message thread; oscFileSelected also calls it directly when the chosen file is already playing.
 * Clicks on the name button and on the arrows go to the tables browser, and a file chosen there
 * shows the loading text until its table arrives. Bypass changes reach the filter-mix knob through
 * an asynchronous update.
 */
#include "gui/oscillators/RyxWavetableOscComponent.h"

#include "gui/oscillators/RyxWavetableDisplay.h"
#include "gui/widgets/RyxLookNames.h"
#include "platform/FileNameMatching.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxOscFiles.h"

namespace
{
// Hover time in milliseconds before a knob's value pop-up appears.
constexpr int popupHoverTimeoutMs = 2000;
// The look-and-feel's ids of the skin's "waveformNameOnColour" and "waveformNameOffColour".
constexpr int nameOnColourId = 0x08882234;
constexpr int nameOffColourId = 0x08882235;
// Shown from a file choice until the new table is shown; it is not converted to upper case.
constexpr const char* loadingText = "Loading...";
// Shown when the pending table is null.
constexpr const char* noTableText = "None";

void setTextIfChanged (juce::TextButton& button, const juce::String& text)
{
    // Comparing first leaves an equal text alone.
    if (button.getButtonText() != text)
        button.setButtonText (text); // repaints
}
} // namespace

RyxWavetableOscComponent::RyxWavetableOscComponent (RyxAudioProcessor* p, int s, OscParameters& parameterSet,
                                                    RyxWavetableOscData* oscData,
                                                    OscsTablesBrowserComponent* tablesBrowser)
    : processor (p), undoManager (p->undoManager), data (oscData), browser (tablesBrowser),
      parameters (parameterSet), slot (s), bypassParameter (parameterSet.filterBypass)
{
    setName ("RyxWavetableOscComponent");

    // The browser may be null; every use of it below checks for that.
    if (browser != nullptr)
        browser->addListener (this);
    addAndMakeVisible (arrows);
    arrows.addListener (this);
    arrows.setName ("oscWavetableComboBoxArrows");

    addAndMakeVisible (tableButton);
    tableButton.setName ("oscWavetableComboBox");
    // The look reads these properties to pick the name button's on and off text colours.
    tableButton.getProperties().set (RyxLookNames::textOnColourId, nameOnColourId);
    tableButton.getProperties().set (RyxLookNames::textOffColourId, nameOffColourId);
    tableButton.addListener (this);

    // The display polls the same data and parameters, and takes the slot as its oscillator index.
    display = std::make_unique<RyxWavetableDisplay> (*processor, slot, parameters, *data);
    addAndMakeVisible (*display);
    display->setName ("wavetableDisplay");
    const auto current = data->getMainTable();
    // Empty until a table is shown: the constructor's last step queues that refresh.
    setTextIfChanged (tableButton,
                      current != nullptr ? current->getFile().getFileNameWithoutExtension() : "");

    // Tab i stands for source i; a slot shows only the sources it may take FM from.
    const auto prefix = "osc" + juce::String (slot + 1) + "FMSource";
    const char* sources[] = {"Osc2Button", "Osc3Button", "SubButton"};
    // The row is the slot, clamped to 0 to 2, and the column is the source. Slot 0 offers Osc2 and
    // Osc3, slot 1 offers Osc3 and Sub, and slot 2 offers only Sub.
    const bool shownOnSlot[3][3] = {{true, true, false}, {false, true, true}, {false, false, true}};
    juce::Array<juce::Button*> fmTabs;
    for (int i = 0; i < 3; ++i)
    {
        // All three buttons join the tab, hidden ones too, so tab index i stays source i.
        auto* button = fmSourceButtons.add (new StripImageToggle());
        button->setName (prefix + sources[i]);
        addChildComponent (button);
        button->setTriggeredOnMouseDown (true);
        button->setVisible (shownOnSlot[juce::jlimit (0, 2, slot)][i]);
        fmTabs.add (button);
    }
    // Ties the buttons to the FM source parameter within one radio group and records their changes
    // in the undo manager.
    fmSourceTab = std::make_unique<ParamTab> (fmTabs, parameters.FMsource, fmSourceRadioGroup, &undoManager);

    subSquareButton.setName ("subSquareButton");
    subTriangleButton.setName ("subTriangleButton");
    subSineButton.setName ("subSineButton");
    juce::Array<juce::Button*> subTabs;
    for (auto* button : {&subSquareButton, &subTriangleButton, &subSineButton})
    {
        addAndMakeVisible (button);
        button->setTriggeredOnMouseDown (true);
        subTabs.add (button);
    }
    subTypeTab = std::make_unique<ParamTab> (subTabs, parameters.subType, subTypeRadioGroup, &undoManager);
    firstTab = fmSourceTab.get();
    secondTab = subTypeTab.get();

    hdLamp.setName ("hdButton");
    threeDLamp.setName ("3DButton");
    for (auto* lamp : {&hdLamp, &threeDLamp})
    {
        addAndMakeVisible (lamp);
        // The lamps only show state: clicks pass through them.
        lamp->setInterceptsMouseClicks (false, false);
    }

    // Morph starts hidden and phase shown; updateFromWavetable swaps the two for 3D tables.
    createKnob (0.001, parameters.morph, "morphKnob")->setVisible (false);
    addChildComponent (morphKnobTitle);
    createKnob (0.001, parameters.phase, "phaseKnob");
    addAndMakeVisible (phaseKnobTitle);
    createKnob (0.001, parameters.pulseWidth, "pulseWidthKnob");
    createKnob (0.001, parameters.sync, "syncKnob");
    createKnob (0.01, parameters.FMamount, "fmKnob");
    // Whole steps for the voice count and the pitch offsets.
    createKnob (1.0, parameters.numVoices, "numVoicesKnob");
    createKnob (0.01, parameters.detune, "detuneKnob");
    createKnob (0.01, parameters.shape, "shapeKnob");
    createKnob (0.01, parameters.sub, "subKnob");
    createKnob (0.01, parameters.width, "widthKnob");
    createKnob (0.01, parameters.pan, "panKnob");
    createKnob (0.01, parameters.filter, "filterMixKnob");

    filterBypassButton = std::make_unique<ParamButton> ("filterBypassButton", new StripImageToggle(),
                                                        bypassParameter, &undoManager, false);
    addAndMakeVisible (*filterBypassButton);
    // After this, only a change of bypass updates the filter-mix knob's enabled state.
    bypassParameter->addListener (this);

    createKnob (0.01, parameters.oscGain, "oscGainKnob");
    // Numbers a musician reads off the knob's position: no value pop-up.
    for (auto* knob :
         {createKnob (0.01, parameters.velocity, "velocitySensitivityKnob"),
          createKnob (0.01, parameters.morphVelocity, "morphVelocitySensitivityKnob"),
          createKnob (0.01, parameters.keyTrack, "keyTrackAmountKnob"),
          createKnob (1.0, parameters.octave, "octaveKnob"), createKnob (1.0, parameters.semi, "semiKnob"),
          createKnob (1.0, parameters.fine, "fineKnob")})
        knob->setPopupDisplayEnabled (false, false, nullptr);

    retrigButton = std::make_unique<ParamButton> ("oscRetrigButton", new StripImageToggle(),
                                                  parameters.retrig, &undoManager, false);
    addAndMakeVisible (*retrigButton);

    // The first refresh shows the table the oscillator already holds.
    data->addListener (this);
    // wavetableChanged only stores the table and starts the timer, so the name appears on the
    // first timer callback.
    wavetableChanged (data, data->getMainTable().get());
}

RyxWavetableOscComponent::~RyxWavetableOscComponent()
{
    // Unregisters from every source it listens to, then cancels the queued update and the timer,
    // so no callback reaches a destroyed component.
    if (browser != nullptr)
        browser->removeListener (this);
    arrows.removeListener (this);
    data->removeListener (this);
    bypassParameter->removeListener (this);
    cancelPendingUpdate();
    stopTimer();
}

ParamSlider* RyxWavetableOscComponent::createKnob (double step, PluginParameter* parameter,
                                                   const juce::String& name)
{
    // knobs owns every knob, and findKnob searches them by name.
    auto* knob = knobs.add (
        new ParamSlider (parameter, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undoManager));
    knob->setName (name);
    // Keeps the slider's range from its parameter and sets only the step.
    knob->setRange (knob->getMinimum(), knob->getMaximum(), step);
    // The value pop-up appears over this component after hovering for popupHoverTimeoutMs.
    knob->setPopupDisplayEnabled (true, false, this, popupHoverTimeoutMs);
    addAndMakeVisible (knob);
    return knob;
}

ParamSlider* RyxWavetableOscComponent::findKnob (const juce::String& name) const
{
    // A linear search by component name: the first match is returned, and null when there is none.
    for (auto* knob : knobs)
        if (knob->getName() == name)
            return knob;
    return nullptr;
}

void RyxWavetableOscComponent::buttonClicked (juce::Button* button)
{
    // Only the name button opens the browser, and only when there is one.
    if (button != &tableButton || browser == nullptr)
        return;
    // Slots below numSlotsOfAKind use the wavetable selectors and the others use the sampler ones,
    // both indexed by slot modulo numSlotsOfAKind. A null selector is skipped.
    auto& selectors =
        slot < OscsTablesBrowserComponent::numSlotsOfAKind ? browser->oscButtons : browser->samplerOscButtons;
    if (auto* selector = selectors[slot % OscsTablesBrowserComponent::numSlotsOfAKind])
        selector->triggerClick(); // posted: arrives after this click
    browser->setVisible (true);
    // Brought to the front and given keyboard focus.
    browser->toFront (true);
}

void RyxWavetableOscComponent::navigationArrowClicked (NavigationArrowsComp*, bool leftArrow)
{
    // −1 for the left arrow and +1 for the right; the browser steps within the folder.
    if (browser != nullptr)
        browser->stepFile (slot, leftArrow ? -1 : 1);
}

void RyxWavetableOscComponent::oscFileSelected (int selectedSlot, const juce::File& file)
{
    // Choices for other slots, and paths that are not existing files, are ignored.
    if (selectedSlot != slot || !file.existsAsFile())
        return;
    setTextIfChanged (tableButton, loadingText);

    // The synthesiser ignores a file it already plays: no table will be announced, show it now.
    const auto current = data->getMainTable();
    // The path as withHdVariant gives it for the synth's hdMode, which is then compared with the
    // playing table's file.
    const auto wanted = RyxOscFiles::withHdVariant (file.getFullPathName(), processor->synth.hdMode);
    if (current != nullptr && FileNameMatching::samePath (current->getFile(), juce::File (wanted)))
    {
        {
            const juce::SpinLock::ScopedLockType sl (pendingLock);
            // Written under the same lock as the loading thread's writes.
            pendingTable = current;
        }
        // Called directly, so the loading text is replaced by the current name at once.
        updateFromWavetable();
    }
}

void RyxWavetableOscComponent::wavetableChanged (RyxWavetableOscData*, RyxWavetable* table)
{
    // The loading thread: record the table (counted, so it outlives a later replacement) and let
    // the message thread show it; several changes within the millisecond show only the last.
    {
        const juce::SpinLock::ScopedLockType sl (pendingLock);
        pendingTable = table;
    }
    startTimer (1);
}

// The body is empty: sub-wave announcements change nothing on this page.
void RyxWavetableOscComponent::subWaveChanged (RyxWavetableOscData*, RyxWavetable*)
{
}

void RyxWavetableOscComponent::parameterChanged (PluginParameter* parameter, double, double)
{
    if (parameter == bypassParameter)
        triggerAsyncUpdate(); // any thread; the knob changes on the message thread
}

void RyxWavetableOscComponent::handleAsyncUpdate()
{
    // Looked up by name each time; a bypassed filter disables the mix knob.
    if (auto* knob = findKnob ("filterMixKnob"))
        knob->setEnabled (!bypassParameter->isOn());
}

void RyxWavetableOscComponent::timerCallback()
{
    // Stopped first, so each burst of announcements leads to a single refresh.
    stopTimer();
    updateFromWavetable();
}

void RyxWavetableOscComponent::updateFromWavetable()
{
    RyxWavetable::Ptr table;
    {
        const juce::SpinLock::ScopedLockType sl (pendingLock);
        // Copies the counted pointer under the lock, then works on the copy, so the loading thread
        // is held only for the copy.
        table = pendingTable;
    }

    // When the pending table is null, only the text changes; the knobs and lamps keep their last
    // state.
    juce::String text (noTableText);
    if (table != nullptr)
    {
        const bool is3D = table->is3D();
        // 3D tables show morph and all others phase. Both knobs are found because the constructor
        // created them.
        for (auto* c : std::initializer_list<juce::Component*>{findKnob ("morphKnob"), &morphKnobTitle})
            c->setVisible (is3D);
        for (auto* c : std::initializer_list<juce::Component*>{findKnob ("phaseKnob"), &phaseKnobTitle})
            c->setVisible (!is3D);

        const auto file = table->getFile();
        text = file.getFileNameWithoutExtension();
        // HD lights only in HD mode and only when the file's parent folder is named hdFolderName,
        // compared without regard to case.
        const bool hd = processor->synth.hdMode &&
                        file.getParentDirectory().getFileName().equalsIgnoreCase (RyxOscFiles::hdFolderName);
        hdLamp.setToggleState (hd, juce::dontSendNotification);
        threeDLamp.setToggleState (is3D, juce::dontSendNotification);
    }
    // Shown in upper case, so the null case reads NONE.
    setTextIfChanged (tableButton, text.toUpperCase());
}
