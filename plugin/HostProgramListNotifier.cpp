#include "plugin/HostProgramListNotifier.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant",
                                     "-Wextra-semi", "-Wunused-parameter")
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
// The ID of the program list the VST3 wrapper publishes: its program-change parameter, 'prst'.
constexpr Steinberg::Vst::ProgramListID wrapperProgramListId = 0x70727374;
// Every program of the list.
constexpr Steinberg::int32 allPrograms = -1;

Steinberg::Vst::IUnitHandler* handlerOf (void* p)
{
    return static_cast<Steinberg::Vst::IUnitHandler*> (p);
}
} // namespace

HostProgramListNotifier::~HostProgramListNotifier()
{
    release();
}

void HostProgramListNotifier::release()
{
    if (auto* handler = handlerOf (unitHandler))
        handler->release();
    unitHandler = nullptr;
}

void HostProgramListNotifier::setComponentHandler (Steinberg::FUnknown* handler)
{
    release();
    void* found = nullptr;
    // The interface ID from the SDK header, without the symbol the wrapper alone defines.
    if (handler != nullptr &&
        handler->queryInterface (Steinberg::Vst::IUnitHandler_iid, &found) == Steinberg::kResultOk)
        unitHandler = found;
}

void HostProgramListNotifier::programNamesChanged()
{
    if (auto* handler = handlerOf (unitHandler))
        handler->notifyProgramListChange (wrapperProgramListId, allPrograms);
}
