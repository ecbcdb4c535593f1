#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

/** Ends the test runner with a message when the work done in its lifetime takes longer than it
    may: a reader that never returns fails its test instead of hanging the suite. */
class HangGuard
{
public:
    HangGuard (std::string what, std::chrono::seconds limit)
        : watchdog ([this, what = std::move (what), limit] {
              std::unique_lock<std::mutex> lock (mutex);
              if (!done.wait_for (lock, limit, [this] { return finished; }))
              {
                  std::fprintf (stderr, "hung: %s did not return within %d s\n", what.c_str(),
                                (int) limit.count());
                  std::fflush (stderr);
                  std::_Exit (1);
              }
          })
    {
    }

    ~HangGuard()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        done.notify_one();
        watchdog.join();
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog; // last: starts once the rest exists
};
