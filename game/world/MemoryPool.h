#pragma once

#include "core/text/AsciiString.h"

#include <memory>
#include <vector>

/// A fixed pool of `count` objects of type T, made at once and default-constructed, handed out
/// and taken back last in, first out. Nothing is freed before the pool.
template <typename T>
class MemoryPool
{
public:
    MemoryPool(char const* name, int count) : m_name(name), m_count(count > 0 ? count : 0), m_objects(new T[m_count > 0 ? m_count : 1])
    {
        m_free.reserve(m_count);
        for (int index = 0; index < m_count; ++index)
        {
            m_free.push_back(&m_objects[index]);
        }
    }
    MemoryPool(MemoryPool const&) = delete;
    MemoryPool& operator=(MemoryPool const&) = delete;

    /// The object on top of the free stack; null when every object is out.
    T* Take()
    {
        if (m_free.empty())
        {
            return nullptr;
        }
        T* object = m_free.back();
        m_free.pop_back();
        return object;
    }
    /// Pushes the object back; ignored when the stack is already full.
    void GiveBack(T* object)
    {
        if (object != nullptr && static_cast<int>(m_free.size()) < m_count)
        {
            m_free.push_back(object);
        }
    }

    int GetCount() const { return m_count; }
    int GetFreeCount() const { return static_cast<int>(m_free.size()); }
    Vantle::AsciiString const& GetName() const { return m_name; }

private:
    Vantle::AsciiString m_name;
    int m_count;
    std::unique_ptr<T[]> m_objects;
    /// Not owning: objects of `m_objects`.
    std::vector<T*> m_free;
};
