#pragma once

#include <chrono>
#include <thread>

namespace ConcurrencyTestUtil
{

/// Polls until the condition holds or the time is up; true when it held.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

/// Generous bound for conditions that must come true.
const std::chrono::milliseconds kMustHappen(10000);

} // namespace ConcurrencyTestUtil
