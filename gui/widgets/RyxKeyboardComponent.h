#pragma once

#include "gui/widgets/VireloKeyboardComponent.h"

/** The editor's playing keyboard: a white background under the key images and whole-pixel key
    positions, so that keys and images line up exactly. */
class RyxKeyboardComponent : public VireloKeyboardComponent
{
public:
    using VireloKeyboardComponent::VireloKeyboardComponent;
    ~RyxKeyboardComponent() override;

    void paint (juce::Graphics& g) override;
    juce::Range<float> getKeyPosition (int note, float keyWidth) const override;
};
