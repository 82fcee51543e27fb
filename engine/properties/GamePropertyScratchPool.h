#pragma once

#include <cstddef>
#include <utility>
#include <vector>

/// Large working buffers of finished property loads, kept per thread for the next load. A load
/// of a big container needs tables of a few hundred kilobytes; fresh ones are fresh pages from
/// the system each time, and touching those costs more than the rest of the load's bookkeeping.
/// Small buffers are not kept: the heap reuses them anyway.
template <typename T>
class GamePropertyScratchPool
{
public:
    /// Buffers of fewer elements are not worth keeping.
    static constexpr size_t kMinKeptCapacity = 1024;
    /// Loads nest (a container's file loads the files of its children), one buffer per level.
    static constexpr size_t kMaxKept = 8;

    /// An empty buffer with room for `capacity` elements: a kept one when one is large enough.
    static std::vector<T> Take(size_t capacity)
    {
        std::vector<T> buffer;
        std::vector<std::vector<T>>& spares = Spares();
        if (capacity >= kMinKeptCapacity)
        {
            for (size_t index = 0; index < spares.size(); ++index)
            {
                if (spares[index].capacity() >= capacity)
                {
                    buffer.swap(spares[index]);
                    spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(index));
                    break;
                }
            }
        }
        buffer.reserve(capacity);
        return buffer;
    }

    /// Empties the buffer and keeps its storage for a later Take.
    static void Give(std::vector<T>& buffer)
    {
        buffer.clear();
        std::vector<std::vector<T>>& spares = Spares();
        if (buffer.capacity() < kMinKeptCapacity || spares.size() >= kMaxKept)
        {
            std::vector<T>().swap(buffer);
            return;
        }
        spares.emplace_back();
        spares.back().swap(buffer);
    }

private:
    static std::vector<std::vector<T>>& Spares()
    {
        thread_local std::vector<std::vector<T>> s_spares;
        return s_spares;
    }
};
