/*
 * Shows one effect slot: a type menu that switches the slot's FxModule, knobs for gain, dry/wet
 * and sends, an optional post-send switch, output meters, and the editor page of the slot's
 * current unit. The module's listener callbacks drop the page before a type change and build the
 * new one afterwards, either on the message thread or under its lock. Post-send changes that
 * arrive from other threads reach the send knobs through an async update. resized sets fallback
 * bounds; loadFxLayout then applies the skin's layout to the panel and an effect folder's layout
 * to the page, once the panel sits inside a RyxEditor and a skin name has been given.
 */
#include "gui/panels/RyxFxModuleComponent.h"

#include "fx/FxTypes.h"
#include "gui/RyxEditor.h"
#include "gui/fx/FxPageFactory.h"
#include "gui/skin/EditorSkin.h"
#include "gui/skin/ParsedLayoutCache.h"
#include "gui/skin/SkinLayoutLoader.h"
#include "gui/skin/SkinPaths.h"
#include "gui/widgets/RyxLookNames.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
// One heading of the effect menu, with the types its submenu lists in menu order.
struct TypeGroup
{
    const char* heading;
    std::initializer_list<FxType> types;
};

// clang-format off
const TypeGroup typeGroups[] = {
    { "REVERB AND DELAYS", { FxTypes::hall, FxTypes::delay, FxTypes::pingPong, FxTypes::plate, FxTypes::hallmaker,
                             FxTypes::convolution, FxTypes::dualDelay } },
    { "DISTORTION",        { 7, 8, 10, 11, 12, 13, 14 } },
    { "MODULATION",        { FxTypes::chorus, FxTypes::phaser, FxTypes::ensemble } },
    { "DYNAMIC",           { FxTypes::comp, FxTypes::expander, FxTypes::limiter, FxTypes::multiLimiter,
                             FxTypes::multiComp, FxTypes::volumeShaper } },
    { "OTHER",             { 9, 15, FxTypes::disperser } },
};
// clang-format on

constexpr int sendLabelWidth = 50, sendLabelHeight = 14;
constexpr int knobPopupHoverDelayMs = 2000;

/** Runs f on the message thread's behalf: at once there, else under the message manager's lock
    (a host may restore a project from another thread while the editor is open). */
template <typename Function>
void withMessageThread (Function&& f)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        f();
        return;
    }
    const juce::MessageManagerLock lock;
    f();
}
} // namespace

RyxFxModuleComponent::RyxFxModuleComponent (FxModule* m, const juce::Array<PluginParameter*>& sendGains,
                                            bool postSend)
    : module (m), withPostSend (postSend)
{
    setName ("FxModuleComponent");
    blankBackground.setName ("FxBlankBackground");
    // The background only paints, so clicks pass through to the controls above it. It is added at
    // the back and stays hidden until showCurrentType needs it.
    blankBackground.setInterceptsMouseClicks (false, false);
    addChildComponent (blankBackground, 0);

    // Item ids are type + 1, and a choice in the menu comes back through comboBoxChanged.
    fillTypeMenu (*typeCombo.getRootMenu());
    typeArrows.setName ("FxTypeComboBoxArrows");
    addAndMakeVisible (typeArrows);
    typeCombo.setTextWhenNothingSelected (noTypeText);
    typeCombo.addListener (this);
    typeCombo.setName ("FxTypeComboBox");
    addAndMakeVisible (typeCombo);
    indexLabel.setName ("FxIndexLabel");
    addAndMakeVisible (indexLabel);

    auto& parameters = module->parameters;
    inputGainKnob = createKnob (parameters.inputGain, "FxInputGainKnob");
    outputGainKnob = createKnob (parameters.outputGain, "FxOutputGainKnob");
    dryWetKnob = createKnob (parameters.dryWet, "FxDryWetKnob");

    for (int i = 0; i < sendGains.size(); ++i)
    {
        const auto number = juce::String (i + 1);
        // The OwnedArray takes the knob out of its unique_ptr. Knob i and label i share the number
        // i + 1 in their names.
        sendKnobs.add (createKnob (sendGains[i], "FxSendKnob" + number).release());
        auto* label = sendKnobLabels.add (new juce::Label ("FxSendKnobLabel" + number, {}));
        label->setJustificationType (juce::Justification::centred);
        label->getProperties().set (RyxLookNames::textColourId, sendsFxsTextColourId);
        addAndMakeVisible (label);
    }

    // Only slots built with withPostSend whose module has a post-send parameter get the toggle.
    // Otherwise postSendParameter stays null, followPostSend returns at once, and the destructor
    // has no listener to remove.
    if (withPostSend && parameters.postSendStatus != nullptr)
    {
        postSendParameter = parameters.postSendStatus;
        postSendToggle = std::make_unique<ParamButton> ("FxPostSendToggle", new StripImageToggle(),
                                                        postSendParameter, nullptr, false);
        addAndMakeVisible (*postSendToggle);
        postSendParameter->addListener (this);
    }

    outputMeterL = std::make_unique<PeakMeterComponent> (module->meterLeft);
    outputMeterR = std::make_unique<PeakMeterComponent> (module->meterRight);
    // The meters only display, so clicks pass through them.
    for (auto* meter : {outputMeterL.get(), outputMeterR.get()})
    {
        meter->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (meter);
    }
    outputMeterL->setName ("FxOutputMeterL");
    outputMeterR->setName ("FxOutputMeterR");

    // The page for the current type is built first; only after that does the module start
    // reporting type changes to this panel.
    showCurrentType();
    module->addListener (this);
}

RyxFxModuleComponent::~RyxFxModuleComponent()
{
    // Listeners are removed first so no callback reaches a panel being torn down.
    // cancelPendingUpdate then drops any queued post-send update, and the page goes before the
    // knobs and meters are destroyed with the members.
    module->removeListener (this);
    if (postSendParameter != nullptr)
        postSendParameter->removeListener (this);
    cancelPendingUpdate();
    effectPage.reset();
}

void RyxFxModuleComponent::fillTypeMenu (juce::PopupMenu& menu)
{
    menu.addItem (FxTypes::none + 1, getFxTypeName (FxTypes::none).toUpperCase());
    for (const auto& group : typeGroups)
    {
        juce::PopupMenu sub;
        // Types without a name are left out of their group's submenu.
        for (auto type : group.types)
            if (getFxTypeName (type).isNotEmpty())
                sub.addItem (type + 1, getFxTypeName (type).toUpperCase());
        menu.addSubMenu (group.heading, sub);
    }
}

juce::String RyxFxModuleComponent::layoutKey (const juce::String& effectName)
{
    // Example: "Ping-Pong Delay" becomes "PingPongDelay".
    return effectName.removeCharacters (" -_.");
}

std::unique_ptr<ParamSlider> RyxFxModuleComponent::createKnob (PluginParameter* parameter,
                                                               const juce::String& name)
{
    auto knob = std::make_unique<ParamSlider> (parameter, juce::Slider::RotaryVerticalDrag,
                                               juce::Slider::NoTextBox, nullptr);
    knob->setName (name);
    // The value popup shows while dragging and is drawn inside this panel.
    knob->setPopupDisplayEnabled (true, false, this, knobPopupHoverDelayMs);
    addAndMakeVisible (*knob);
    return knob;
}

void RyxFxModuleComponent::comboBoxChanged (juce::ComboBox* box)
{
    // Id 0 (nothing selected) is read as 1, so both give type 0; id 5 gives type 4.
    if (box == &typeCombo)
        module->setFxType (juce::jmax (typeCombo.getSelectedId(), 1) - 1);
}

void RyxFxModuleComponent::fxTypeAboutToChange (FxModule*)
{
    // The page goes before the unit it edits.
    withMessageThread ([this] { effectPage.reset(); });
}

void RyxFxModuleComponent::fxTypeChanged (FxModule*, int)
{
    withMessageThread ([this] { showCurrentType(); });
}

void RyxFxModuleComponent::showCurrentType()
{
    const int type = module->getFxType();
    // dontSendNotification keeps comboBoxChanged from firing and pushing the same type back to the
    // module.
    typeCombo.setSelectedId (type + 1, juce::dontSendNotification);
    if (typeCombo.getSelectedId() != type + 1) // a type without an item
        typeCombo.setSelectedId (0, juce::dontSendNotification);

    auto* unit = module->unit.get();
    // The three knobs are enabled only while the slot has a unit.
    for (auto* knob : {inputGainKnob.get(), outputGainKnob.get(), dryWetKnob.get()})
        knob->setEnabled (unit != nullptr);

    // Any old page is released before a new one is made, even though fxTypeAboutToChange normally
    // released it already.
    effectPage.reset();
    if (unit == nullptr)
    {
        blankBackground.setVisible (true);
        return;
    }
    effectPage = createFxPage (*unit, type);
    // A unit without a page of its own still shows the slot's blank face and its captions.
    blankBackground.setVisible (effectPage == nullptr);
    if (effectPage == nullptr)
        return;
    // Index 0 puts the page behind the slot's own controls, and it draws with the panel's look and
    // feel.
    effectPage->setLookAndFeel (&getLookAndFeel());
    addAndMakeVisible (*effectPage, 0);
    blankBackground.setVisible (false);
    // resized sizes the page to the panel and reapplies the skin, which gives the page its
    // effect's layout.
    resized();
}

void RyxFxModuleComponent::parameterChanged (PluginParameter* parameter, double, double)
{
    // Other parameters this panel may listen to are ignored; only the post-send switch changes
    // anything here.
    if (parameter != postSendParameter)
        return;
    // Automation arrives on the host's threads: widgets change on the message thread only.
    if (juce::MessageManager::existsAndIsCurrentThread())
        followPostSend();
    else
        triggerAsyncUpdate();
}

void RyxFxModuleComponent::handleAsyncUpdate()
{
    // Runs on the message thread after a change reported from another thread.
    followPostSend();
}

void RyxFxModuleComponent::followPostSend()
{
    if (postSendParameter == nullptr)
        return;
    // A value below 0.5 leaves the sends usable. At 0.5 or above, every send knob and its label is
    // disabled.
    const bool sendsOn = postSendParameter->getValue() < 0.5f;
    for (auto* knob : sendKnobs)
        knob->setEnabled (sendsOn);
    for (auto* label : sendKnobLabels)
        label->setEnabled (sendsOn);
}

void RyxFxModuleComponent::resized()
{
    // These are fixed fallback bounds, and every send knob gets the same spot. The loadFxLayout
    // call at the end lets the skin move the children by name.
    typeCombo.setBounds (10, 10, 100, 20);
    indexLabel.setBounds (0, 10, 10, 20);
    inputGainKnob->setBounds (10, 40, 40, 40);
    outputGainKnob->setBounds (60, 40, 40, 40);
    dryWetKnob->setBounds (110, 40, 40, 40);
    for (auto* knob : sendKnobs)
        knob->setBounds (110, 140, 40, 40);
    blankBackground.setBounds (getLocalBounds());
    if (effectPage != nullptr)
        effectPage->setBounds (getLocalBounds());
    // This uses the stored name, so it does nothing until loadFxLayout has once been given a
    // non-empty name.
    loadFxLayout (skinName);
}

void RyxFxModuleComponent::parentHierarchyChanged()
{
    // Before the panel is inside an editor, findParentComponentOfClass finds none and no layout is
    // applied. This call applies it once the panel has been placed.
    loadFxLayout (skinName);
}

void RyxFxModuleComponent::loadFxLayout (const juce::String& newSkinName)
{
    auto* editor = findParentComponentOfClass<RyxEditor>();
    if (editor == nullptr || newSkinName.isEmpty())
        return;
    skinName = newSkinName;

    const auto layoutFile = EditorSkin::getLayoutFile (skinName);
    // If the cached parse yields no layout, the panel and its page keep their current bounds.
    const auto root = ParsedLayoutCache::get (layoutFile);
    if (root == nullptr)
        return;
    const bool highDensity = editor->highDensityDisplay;
    // A scale of zero or less counts as 1.
    const float scale = editor->uiScale > 0.0f ? editor->uiScale : 1.0f;
    SkinLayoutLoader::applyLayout (this, *root, layoutFile.getParentDirectory(), highDensity, scale);

    if (effectPage != nullptr)
    {
        const auto pageLayout =
            pageLayoutFile (*root, layoutFile, editor->skin.fxFolder, getFxTypeName (module->getFxType()));
        if (pageLayout != juce::File())
            SkinLayoutLoader::loadLayoutFile (effectPage.get(), pageLayout, highDensity, scale);
    }

    // The labels are placed after the skin has moved the knobs, using each knob's new bounds. jmin
    // pairs knobs and labels by index.
    for (int i = 0; i < juce::jmin (sendKnobs.size(), sendKnobLabels.size()); ++i)
        sendKnobLabels[i]->setBounds (sendLabelBounds (sendKnobs[i]->getBounds()));
}

juce::Rectangle<int> RyxFxModuleComponent::sendLabelBounds (juce::Rectangle<int> knob)
{
    // Centred under the knob, the division truncating toward zero.
    return {knob.getX() + (knob.getWidth() - sendLabelWidth) / 2 + 5, knob.getBottom(), sendLabelWidth,
            sendLabelHeight};
}

juce::File RyxFxModuleComponent::pageLayoutFile (const juce::XmlElement& skinLayout,
                                                 const juce::File& layoutFile,
                                                 const juce::String& fxFolderPath,
                                                 const juce::String& effectName)
{
    const auto fxFolder = SkinPaths::resolve (layoutFile.getParentDirectory(), fxFolderPath);
    if (fxFolder == juce::File())
        return {};
    juce::String folder;
    // The attribute is looked up by layoutKey, so "Ping-Pong" and "PingPong" read the same entry.
    // A missing element or attribute leaves folder empty.
    if (auto* folders = skinLayout.getChildByName ("FxLayoutFolders"))
        folder = folders->getStringAttribute (layoutKey (effectName));
    // The value comes with the skin: only one plain folder name inside the effect folder counts.
    if (SkinPaths::isSkinName (folder))
        return fxFolder.getChildFile (folder).getChildFile ("layout.xml");
    return fxFolder.getChildFile ("layout.xml");
}
