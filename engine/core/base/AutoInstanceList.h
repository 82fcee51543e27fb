#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Types.h"

namespace Vantle
{

/// A static registration object of kind T on one list shared by every object of that kind.
/// Objects link themselves in from their static initialisers, before the entry function runs,
/// and out again from their destructors at exit; `Walk` runs every object's registration step.
/// The list is made on first use, so objects of any file may register in any order.
template <typename T>
class AutoInstanceList
{
public:
    /// The state shared by every object of kind T.
    struct Shared
    {
        CriticalSection m_lock;
        AutoInstanceList* m_head = nullptr;
        bool m_walking = false;
    };

    AutoInstanceList() : m_next(nullptr), m_state(1) {}
    AutoInstanceList(AutoInstanceList const&) = delete;
    AutoInstanceList& operator=(AutoInstanceList const&) = delete;

    /// Takes the object out of the list; only an object that is in the list is touched.
    virtual void Unregister()
    {
        if (m_state != 0)
        {
            return;
        }
        Shared& shared = GetShared();
        ScopedCriticalSection lock(shared.m_lock);
        m_state = -1;
        for (AutoInstanceList** link = &shared.m_head; *link != nullptr; link = &(*link)->m_next)
        {
            if (*link == this)
            {
                *link = m_next;
                break;
            }
        }
        m_next = nullptr;
    }

    virtual ~AutoInstanceList() { Unregister(); }

    /// The registration step of kind T.
    virtual void Register() = 0;

    /// Links the object in at the head of the list; run once, right after construction.
    void Commit()
    {
        --m_state;
        if (m_state < 0)
        {
            m_state = 0;
            return;
        }
        Shared& shared = GetShared();
        ScopedCriticalSection lock(shared.m_lock);
        m_next = shared.m_head;
        shared.m_head = this;
    }

    /// Calls every object's registration step, the most recently registered first.
    static void Walk()
    {
        Shared& shared = GetShared();
        ScopedCriticalSection lock(shared.m_lock);
        shared.m_walking = true;
        for (AutoInstanceList* node = shared.m_head; node != nullptr; node = node->m_next)
        {
            node->Register();
        }
        shared.m_walking = false;
    }

    /// True while `Walk` runs.
    static bool IsWalking() { return GetShared().m_walking; }

    static Shared& GetShared()
    {
        static Shared s_shared;
        return s_shared;
    }

private:
    AutoInstanceList* m_next;
    /// 1 when constructed, 0 while in the list, -1 once unlinked.
    i32 m_state;
};

} // namespace Vantle
