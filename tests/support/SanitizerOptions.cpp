// The sanitized runners' defaults, read by the sanitizer runtimes before main. The framework keeps
// some objects for the life of the process, which a leak check would report.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:abort_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
