/*
 * A thread, started by the first watch, polls each listed child with non-blocking waitpid every
 * pollInterval. It sleeps on the condition variable while the list is empty. Ended children are
 * collected under the mutex, and their callbacks run after it is released. The destructor sets
 * quitting and joins the thread.
 */
#include "gui/update/ChildExitWatch.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>

namespace
{
// Short enough that an opener's failure reads as an answer to the click.
constexpr std::chrono::milliseconds pollInterval{50};
} // namespace

ChildExitWatch& ChildExitWatch::instance()
{
    static ChildExitWatch watch;
    return watch;
}

ChildExitWatch::~ChildExitWatch()
{
    {
        const std::lock_guard lock (mutex);
        quitting = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void ChildExitWatch::watch (pid_t child, Ended ended)
{
    {
        const std::lock_guard lock (mutex);
        children.emplace_back (child, std::move (ended));
        // The thread is started under the lock, so two first callers cannot both start it.
        if (!thread.joinable())
            thread = std::thread ([this] { run(); });
    }
    wake.notify_all();
}

void ChildExitWatch::run()
{
    std::unique_lock lock (mutex);
    while (!quitting)
    {
        if (children.empty())
        {
            wake.wait (lock, [this] { return quitting || !children.empty(); });
            continue;
        }

        std::vector<std::pair<bool, Ended>> ends;
        for (auto it = children.begin(); it != children.end();)
        {
            int status = 0;
            const auto result = waitpid (it->first, &status, WNOHANG);
            // A result of 0 means the child is still running. An interrupted call is tried again
            // on the next round.
            if (result == 0 || (result < 0 && errno == EINTR))
            {
                ++it;
                continue;
            }
            // Any other failure, such as a child reaped elsewhere, counts as success. A child
            // killed by a signal counts as a failure.
            const bool succeeded = result < 0 || (WIFEXITED (status) && WEXITSTATUS (status) == 0);
            ends.emplace_back (succeeded, std::move (it->second));
            it = children.erase (it);
        }

        // Told without the lock: an answer may watch another child.
        lock.unlock();
        for (auto& [succeeded, ended] : ends)
            if (ended != nullptr)
                ended (succeeded);
        ends.clear();
        lock.lock();

        // Only quitting ends this wait early. A child added meanwhile is first polled when the
        // interval is over.
        wake.wait_for (lock, pollInterval, [this] { return quitting; });
    }
}
