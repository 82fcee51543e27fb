#pragma once

#include <chrono>
#include <thread>

namespace VantleTestSupport
{

/// The bound for a condition that must come true: far longer than it ever takes, so only a real
/// hang reaches it, and a hang still fails the test instead of stalling the run.
const std::chrono::milliseconds kMustHappen(20000);

/// How long a condition that must not come true is watched: ample time for a thread that was
/// free to go to get there, short enough to keep the suite quick.
const std::chrono::milliseconds kMustNotHappen(100);

/// Checks condition again and again, yielding in between, until it holds or limit has passed;
/// true when it held. A condition may also do the work it waits for (pump a client, run a frame).
/// For "this must not happen", pass kMustNotHappen and expect false.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = kMustHappen)
{
    auto const deadline = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace VantleTestSupport
