#include "gui/oscillators/OscsTablesBrowserComponent.h"

#include "gui/RyxEditor.h"
#include "platform/FileNameMatching.h"
#include "synth/RyxOscFiles.h"

namespace
{
// One group for all six selectors: the view shows one slot.
constexpr int selectorRadioGroup = 1001;
} // namespace

OscsTablesBrowserComponent::OscsTablesBrowserComponent (RyxEditor* e) : editor (e)
{
    for (auto* family : {&oscButtons, &samplerOscButtons})
        for (int i = 0; i < numSlotsOfAKind; ++i)
        {
            auto* button = family->add (new StripImageToggle());
            button->setName (
                (family == &oscButtons ? "TablesBrowserOscButton" : "TablesBrowserSamplerOscButton") +
                juce::String (i + 1));
            button->setRadioGroupId (selectorRadioGroup);
            button->addListener (this);
            addAndMakeVisible (button);
        }
}

OscsTablesBrowserComponent::~OscsTablesBrowserComponent()
{
    for (auto* family : {&oscButtons, &samplerOscButtons})
        for (auto* button : *family)
            button->removeListener (this);
}

void OscsTablesBrowserComponent::setAdditionalFolders (const juce::StringArray& wavetableFolders,
                                                       const juce::StringArray& samplerFolders)
{
    additionalWavetableFolders = wavetableFolders;
    additionalSamplerFolders = samplerFolders;
}

void OscsTablesBrowserComponent::selectFile (int slot, const juce::File& file)
{
    listeners.call ([&] (Listener& l) { l.oscFileSelected (slot, file); });
}

juce::File OscsTablesBrowserComponent::steppedFile (const juce::File& current, int delta)
{
    auto file = current;
    // A high-resolution variant lies in an "HD" folder beside its normal table.
    if (file.getParentDirectory().getFileName().equalsIgnoreCase (RyxOscFiles::hdFolderName))
        file = file.getParentDirectory().getSiblingFile (file.getFileName());
    const auto folder = file.getParentDirectory();
    if (current.getFullPathName().isEmpty() || !folder.isDirectory())
        return {};

    auto files = folder.findChildFiles (juce::File::findFiles, false, RyxOscFiles::audioFileWildcard);
    juce::File::NaturalFileComparator order{false};
    files.sort (order);
    const int n = files.size();
    if (n == 0)
        return {};
    int i = 0;
    for (int k = 0; k < n; ++k)
        if (FileNameMatching::samePath (files[k], file))
            i = k;
    return files[((i + delta) % n + n) % n];
}

void OscsTablesBrowserComponent::stepFile (int slot, int delta)
{
    if (!juce::isPositiveAndBelow (slot, 2 * numSlotsOfAKind) || editor == nullptr)
        return;
    const auto& synth = editor->processor.synth;
    const auto& current = slot < numSlotsOfAKind ? synth.mainOscsFiles[(size_t) slot]
                                                 : synth.samplerOscsFiles[(size_t) (slot - numSlotsOfAKind)];
    const auto next =
        steppedFile (juce::File::isAbsolutePath (current) ? juce::File (current) : juce::File(), delta);
    listeners.call ([&] (Listener& l) { l.oscFileSelected (slot, next); });
}

void OscsTablesBrowserComponent::buttonClicked (juce::Button* button)
{
    if (!button->getToggleState())
        return;
    const int wavetable = oscButtons.indexOf (static_cast<StripImageToggle*> (button));
    const int sampler = samplerOscButtons.indexOf (static_cast<StripImageToggle*> (button));
    if (wavetable >= 0)
        selectedSlot = wavetable;
    else if (sampler >= 0)
        selectedSlot = numSlotsOfAKind + sampler;
    else
        return;
    sendChangeMessage();
}
