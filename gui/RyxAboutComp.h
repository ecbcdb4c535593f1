#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/RyxLookAndFeel.h"

/** The about box: a built-in backdrop with an overlay (logo, credits, the caption of the version
    line) and the version line as a label. The editor shows it over everything from its corner
    buttons and hides it on the next click; the skin reload gives both pictures and centres it.
    Message thread. */
class RyxAboutComp : public ImageBasedComponent, public RyxLookAndFeel::AboutPanel
{
public:
    RyxAboutComp();
    ~RyxAboutComp() override;

    void resized() override;
    bool hasHighResolutionImage() const override { return isHighResolutionImage(); }

    /** "v2.0.99 - (Sep 27 2021)": the version text, " (arm)" in arm64 builds, the build date. */
    static juce::String versionLine (const juce::String& versionText);

    juce::Label versionLabel;
    ImageBasedComponent overlay;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxAboutComp)
};
