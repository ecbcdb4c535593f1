/*
 * Builds the about box on its image base, with an overlay covering it and the version label placed
 * by fractions of its size.
 */
#include "gui/RyxAboutComp.h"

RyxAboutComp::RyxAboutComp() : ImageBasedComponent ("AboutComponent")
{
    addAndMakeVisible (overlay);
    versionLabel.setColour (juce::Label::textColourId, juce::Colours::lightgrey);
    addAndMakeVisible (versionLabel);
}

RyxAboutComp::~RyxAboutComp() = default;

void RyxAboutComp::resized()
{
    ImageBasedComponent::resized();
    const auto w = (float) getWidth(), h = (float) getHeight();
    overlay.setBounds (getLocalBounds());

    // Over the "@2" picture the caption before the label ends further right.
    const bool highRes = isHighResolutionImage();
    // Example at width 400: standard picture puts the label at x 260, 140 wide; high-res at x 296,
    // 104 wide.
    const float x = highRes ? 0.74f : 0.65f, width = highRes ? 0.26f : 0.35f;
    versionLabel.setBounds ((int) (x * w), (int) (0.23f * h), (int) (width * w), (int) (0.08f * h));
}

juce::String RyxAboutComp::versionLine (const juce::String& versionText)
{
    juce::String line ("v" + versionText);
#if defined(__aarch64__) || defined(_M_ARM64)
    line << " (arm)";
#endif
    // __DATE__ is fixed when this file is compiled.
    return line + " - (" + __DATE__ + ")";
}
