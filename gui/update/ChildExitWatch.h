#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/** Waits for child processes to end on a thread of its own, started with the first child, so
    that no caller waits and no child is left a zombie. Each end is told on that thread: whether
    the child exited with status 0. A child that someone else reaped (a host that ignores
    SIGCHLD has them all reaped) counts as a success, for nothing is known of it. The one
    instance lives as long as the library. Any thread. */
class ChildExitWatch
{
public:
    using Ended = std::function<void (bool succeeded)>;

    static ChildExitWatch& instance();
    ~ChildExitWatch();

    void watch (pid_t child, Ended ended);

private:
    ChildExitWatch() = default;
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::pair<pid_t, Ended>> children;
    bool quitting = false;
    std::thread thread;
};
