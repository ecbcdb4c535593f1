#pragma once

#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/StripImageButton.h"
#include "plugin/RyxAudioProcessor.h"

#include <memory>

class RyxEditor;
struct MasterEq;

/** The master section: the gains of the master equaliser's four bands, its bypass (on while the
    equaliser is off) and a button that opens the equaliser page of the display. Edits are
    undoable. The skin places everything by name. Message thread. */
class RyxMasterComponent : public juce::Component, public juce::Button::Listener
{
public:
    /** The display's page tabs, and the index of the equaliser's page among them. */
    static constexpr const char* pageTabBarName = "topTabbedButtonBar";
    static constexpr int equaliserPage = 2;

    RyxMasterComponent (RyxEditor& editor, RyxAudioProcessor& processor);
    ~RyxMasterComponent() override;

    void buttonClicked (juce::Button* button) override;

    RyxEditor* const editor;
    RyxAudioProcessor* const processor;
    MasterEq* const masterEq;
    juce::UndoManager* const undoManager;
    juce::OwnedArray<ParamSlider> knobs;
    std::unique_ptr<ParamButton> bypassButton;
    StripImageButton editButton{"masterEditEQButton"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxMasterComponent)
};
