#pragma once

#include "core/CriticalSection.h"

namespace Vantle
{

/// One process-wide, lock-guarded, singly linked list of every listed instance of T, newest
/// first. The links live in the instances: T gives access to its `m_nextInstance` pointer.
template <typename T>
class AutoInstanceList
{
public:
    /// The shared list, made on first use and destroyed at process exit.
    static AutoInstanceList& GetInstance()
    {
        static AutoInstanceList s_list;
        return s_list;
    }

    /// Links an instance at the head.
    void Link(T* item)
    {
        ScopedCriticalSection guard(m_lock);
        item->m_nextInstance = m_head;
        m_head = item;
    }

    /// Unlinks an instance; nothing happens when it is not in the list.
    void Unlink(T* item)
    {
        ScopedCriticalSection guard(m_lock);
        for (T** link = &m_head; *link != nullptr; link = &(*link)->m_nextInstance)
        {
            if (*link == item)
            {
                *link = item->m_nextInstance;
                item->m_nextInstance = nullptr;
                return;
            }
        }
    }

    /// True when the instance is in the list.
    bool Contains(const T* item)
    {
        ScopedCriticalSection guard(m_lock);
        for (const T* current = m_head; current != nullptr; current = current->m_nextInstance)
        {
            if (current == item)
            {
                return true;
            }
        }
        return false;
    }

private:
    AutoInstanceList() : m_lock(), m_head(nullptr) {}

    /// Guards the links of every listed instance.
    CriticalSection m_lock;
    T* m_head;
};

} // namespace Vantle
