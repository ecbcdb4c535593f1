#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// A runner whose tests start it again as a process of their own defines this: it answers -1
// when the arguments are not its child's, else the child's exit status.
extern "C" int ryxTestChildMain (int argc, char** argv) __attribute__ ((weak));

// JUCE needs its message manager for timers, async updates and the message-thread checks.
int main (int argc, char** argv)
{
    if (ryxTestChildMain != nullptr)
        if (const int status = ryxTestChildMain (argc, argv); status >= 0)
            return status;
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
