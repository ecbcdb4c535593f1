#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Tells a VST3 host that the names of the program list changed. Hosts read the list once when
    they load the plug-in, before the preset database has finished its first scan; without this
    they would show the placeholder names for good. The VST3 wrapper hands the host's component
    handler over through VST3ClientExtensions; other wrappers never do, and then nothing is sent.
    Message thread. */
class HostProgramListNotifier
{
public:
    HostProgramListNotifier() = default;
    ~HostProgramListNotifier();

    /** Keeps the host's unit handler, when the handler has one (none releases the old one). */
    void setComponentHandler (Steinberg::FUnknown* handler);
    /** Asks the host to read every program name again. */
    void programNamesChanged();

private:
    void release();

    /** The host's IUnitHandler, referenced; kept opaque so the SDK stays out of this header. */
    void* unitHandler = nullptr;

    JUCE_DECLARE_NON_COPYABLE (HostProgramListNotifier)
};
