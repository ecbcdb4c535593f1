#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class RyxGEnv;

/** The drawable curve of one graphical envelope. Message thread. */
class GEnvFunctionComp : public juce::Component
{
public:
    explicit GEnvFunctionComp (RyxGEnv* gEnv);
    ~GEnvFunctionComp() override;

    /** The envelope it edits; null when it has none. */
    RyxGEnv* getGEnv() const noexcept { return gEnv; }

private:
    RyxGEnv* const gEnv;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GEnvFunctionComp)
};
