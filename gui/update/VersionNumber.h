#pragma once

#include <juce_core/juce_core.h>

/** A version text such as "2.0.99" or "2.0.99b3", read for comparison: major, minor and patch,
    then whether it is a beta and its number. The text after the first "b" (either case) is the
    beta number; the rest splits at "." into at most three numbers, missing ones 0. Numbers are
    read as leading digits (0 without any). A release is newer than any of its betas. */
struct VersionNumber
{
    int major = 0, minor = 0, patch = 0;
    bool isBeta = false;
    int betaNumber = 0;

    static VersionNumber parse (const juce::String& text);

    /** True when a is an older version than b. */
    static bool isOlder (const juce::String& a, const juce::String& b);

    bool operator<(const VersionNumber& other) const;
};
