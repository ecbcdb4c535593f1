#include "AudioThreadAllocations.h"

#include "AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <dlfcn.h>
#include <execinfo.h>
#include <ostream>

namespace
{
constexpr int maxTraces = 32, framesPerTrace = 24;

struct Trace
{
    std::array<void*, framesPerTrace> frames;
    int depth = 0;
    long count = 0;
};

// Written by the one armed thread, read after it stopped.
std::array<Trace, maxTraces> traces;
std::atomic<int> tracesKept{0};
std::atomic<long> untraced{0};

void keepTrace() noexcept
{
    Trace current;
    current.depth = backtrace (current.frames.data(), framesPerTrace);
    const int kept = tracesKept.load();
    for (int t = 0; t < kept; ++t)
    {
        auto& trace = traces[(size_t) t];
        if (trace.depth == current.depth &&
            std::equal (current.frames.begin(), current.frames.begin() + current.depth, trace.frames.begin()))
        {
            ++trace.count;
            return;
        }
    }
    if (kept == maxTraces)
    {
        ++untraced;
        return;
    }
    current.count = 1;
    traces[(size_t) kept] = current;
    tracesKept = kept + 1;
}

struct Frame
{
    juce::String object, where, function;
};

Frame describe (void* address)
{
    Dl_info info{};
    if (dladdr (address, &info) == 0 || info.dli_fname == nullptr)
        return {{}, juce::String::toHexString ((juce::pointer_sized_int) address), {}};
    // A return address points past its call: look up the call itself.
    const auto offset = (juce::pointer_sized_int) address - (juce::pointer_sized_int) info.dli_fbase - 1;
    Frame frame{juce::String::fromUTF8 (info.dli_fname), {}, {}};
    frame.where = juce::File (frame.object).getFileName() + "+0x" + juce::String::toHexString (offset);
    juce::ChildProcess addr2line;
    if (addr2line.start (juce::StringArray{"addr2line", "-C", "-f", "-e", frame.object,
                                           "0x" + juce::String::toHexString (offset)}))
    {
        const auto name = addr2line.readAllProcessOutput().upToFirstOccurrenceOf ("\n", false, false).trim();
        if (name.isNotEmpty() && !name.startsWith ("??"))
            frame.function = name;
    }
    return frame;
}

/** Code in the bundle that is not ours: the framework's (its wrapper) and the standard
    library's templates instantiated there, for which the frame above says whose call it is. The
    function's own qualified name decides, after a template's return type or a thunk's prefix
    ("float*& std::vector<float*>::emplace_back", "non-virtual thunk to juce::..."). */
bool isOthersFunction (const juce::String& function)
{
    const auto bracket = function.indexOfAnyOf ("<(");
    const auto head = bracket < 0 ? function : function.substring (0, bracket);
    const auto name = function.substring (head.lastIndexOfChar (' ') + 1);
    for (const auto* owner : {"juce::", "Steinberg::", "std::", "__gnu_cxx::"})
        if (name.startsWith (owner))
            return true;
    return false;
}
} // namespace

void AudioThreadAllocations::start()
{
    // The unwinder loads its library on first use: not on the audio thread.
    std::array<void*, 4> warm{};
    backtrace (warm.data(), (int) warm.size());
    AllocationCounter::reset();
    tracesKept = 0;
    untraced = 0;
    AllocationCounter::setObserver (keepTrace);
}

long AudioThreadAllocations::count()
{
    return AllocationCounter::count();
}

bool AudioThreadAllocations::isReachedFrom (const std::string& objectName)
{
    for (int t = 0; t < tracesKept.load(); ++t)
        for (int f = 0; f < traces[(size_t) t].depth; ++f)
        {
            Dl_info info{};
            if (dladdr (traces[(size_t) t].frames[(size_t) f], &info) != 0 && info.dli_fname != nullptr &&
                std::string (info.dli_fname).find (objectName) != std::string::npos)
                return true;
        }
    return false;
}

AudioThreadAllocations::Summary AudioThreadAllocations::report (const std::string& objectName,
                                                                std::ostream& out)
{
    Summary summary;
    summary.ours = untraced.load();
    if (summary.ours > 0)
        out << summary.ours << " allocations with backtraces beyond the first " << maxTraces << "\n";
    for (int t = 0; t < tracesKept.load(); ++t)
    {
        const auto& trace = traces[(size_t) t];
        juce::StringArray lines;
        bool resolved = true, ours = false, loader = false;
        // Frame 0 is the observer's own.
        for (int f = 1; f < trace.depth; ++f)
        {
            const auto frame = describe (trace.frames[(size_t) f]);
            lines.add ("  " + frame.where + "  " + frame.function);
            // The first thread-local touched in a loaded module on a thread: its block, once.
            loader = loader || frame.function.startsWith ("__tls_get_addr");
            if (frame.object.contains (juce::String (objectName)))
            {
                resolved = resolved && frame.function.isNotEmpty();
                ours = ours || !isOthersFunction (frame.function);
            }
        }
        ours = !loader && (ours || !resolved);
        (loader ? summary.loader : ours ? summary.ours : summary.framework) += trace.count;
        out << trace.count << " x "
            << (loader ? "by the loader"
                : ours ? "in our code"
                       : "in the framework's code alone")
            << ":\n"
            << lines.joinIntoString ("\n") << "\n";
    }
    return summary;
}
