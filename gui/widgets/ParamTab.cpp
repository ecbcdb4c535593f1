#include "gui/widgets/ParamTab.h"

#include "gui/widgets/ParameterEdit.h"

#include <cmath>

ParamTab::ParamTab (const juce::Array<juce::Button*>& tabButtons, PluginParameter* p, int radioGroupId,
                    juce::UndoManager* um)
    : parameter (p), undoManager (um)
{
    if (parameter->getNumSteps() < 2)
        return; // no step can be written without dividing by zero

    for (int i = 0; i < parameter->getNumSteps() && i < tabButtons.size(); ++i)
    {
        auto* b = tabButtons.getUnchecked (i);
        if (b == nullptr)
            continue;
        b->setRadioGroupId (radioGroupId);
        b->addListener (this);
        b->setTriggeredOnMouseDown (true);
        buttons.add (b);
    }
    startTimer (40);
}

ParamTab::~ParamTab()
{
    for (auto& ref : buttons)
        if (auto* b = dynamic_cast<juce::Button*> (ref.get()))
            b->removeListener (this);
    stopTimer();
}

void ParamTab::buttonClicked (juce::Button* clicked)
{
    // The tab a radio group turns off reports a click too; only the one turned on writes.
    if (!clicked->getToggleState())
        return;

    int index = -1;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.getReference (i).get() == clicked)
        {
            index = i;
            break;
        }
    if (index < 0)
        return;

    const float v = (float) index / (float) (parameter->getNumSteps() - 1);
    ParameterEdit::apply (*parameter, v, undoManager);
}

void ParamTab::timerCallback()
{
    const float plain = parameter->convertFrom0to1 (parameter->getValue());
    if (!std::isfinite (plain) || plain <= -1.0f || plain >= (float) buttons.size())
        return;

    // Truncated toward zero, as the value maps onto a tab; an index without a live button is skipped.
    auto* b = dynamic_cast<juce::Button*> (buttons[(int) plain].get());
    if (b != nullptr && !b->getToggleState())
        b->setToggleState (true, juce::dontSendNotification);
}
