#include "core/base/ReferenceCounter.h"

#include "core/base/Interlocked.h"

namespace Vantle
{

namespace
{
namespace ReferenceCounterLocal
{
/// Alive count of a living object that nobody is locking.
const u32 kAliveIdle = 1;
/// Alive count while exactly one weak pointer holds the object for locking.
const u32 kAliveOneLocker = 2;
} // namespace ReferenceCounterLocal
} // namespace

ReferenceCounter::ReferenceCounter() : m_referenceCount(0), m_firstReferenceTaken(0), m_weakRecord(nullptr)
{
}

ReferenceCounter::ReferenceCounter(const ReferenceCounter&)
    : m_referenceCount(0), m_firstReferenceTaken(0), m_weakRecord(nullptr)
{
}

ReferenceCounter::~ReferenceCounter()
{
    // No weak pointer was ever made (most objects): none can be made while the object dies.
    if (m_weakRecord.load() == nullptr)
        return;
    WeakReferenceRecord* record = Interlocked::Swap(&m_weakRecord, nullptr);
    if (record == nullptr)
        return;
    Interlocked::Swap(&record->m_aliveCount, 0);
    record->Release();
}

void ReferenceCounter::AddFirstReference()
{
    // No other thread knows the object yet: whatever later hands it to one publishes the count.
    m_referenceCount.store(1, std::memory_order_relaxed);
    if (m_firstReferenceTaken.load(std::memory_order_relaxed) == 0)
    {
        m_firstReferenceTaken.store(1, std::memory_order_relaxed);
        OnFirstAddRef();
    }
}

void ReferenceCounter::AddRef()
{
    if (Interlocked::Increment(&m_referenceCount) != 1)
        return;
    // Only the thread that raised the count from 0 gets here, and the count falls back to 0 only
    // when the object dies: no other thread writes the flag now, so a plain store will do (the
    // count's later release operations publish it). A pooled object that returns keeps its flag.
    if (m_firstReferenceTaken.load(std::memory_order_relaxed) == 0)
    {
        m_firstReferenceTaken.store(1, std::memory_order_release);
        OnFirstAddRef();
    }
}

void ReferenceCounter::Release()
{
    using namespace ReferenceCounterLocal;
    // The last reference of an object without weak pointers: no other thread holds a reference
    // or can take one (a weak pointer needs the record, a raw pointer made owner needs this
    // reference to keep the object alive until it is counted, and a count taken before this
    // release is seen by this acquiring load), so the count goes to 0 without a locked
    // operation. Trees of objects freed by the thousand each have one owner left at the end.
    if (m_referenceCount.load(std::memory_order_acquire) == 1 &&
        m_weakRecord.load(std::memory_order_acquire) == nullptr)
    {
        m_referenceCount.store(0, std::memory_order_relaxed);
        DestroyAfterLastRelease();
        return;
    }
    WeakReferenceRecord* pinnedRecord = nullptr;
    for (;;)
    {
        const u32 count = m_referenceCount.load();
        if (count == 0)
        {
            // Released more often than referenced: destroying again would corrupt the heap.
            if (pinnedRecord != nullptr)
                pinnedRecord->Release();
            return;
        }
        if (count > 1)
        {
            if (Interlocked::CAS(&m_referenceCount, count - 1, count) != count)
                continue;
            if (pinnedRecord != nullptr)
                pinnedRecord->Release();
            return;
        }
        // About to drop the last reference. Once the count is 0 a weak locker may destroy the
        // object at any moment, so pin the record first: it is all this thread touches afterwards.
        if (pinnedRecord == nullptr)
        {
            pinnedRecord = m_weakRecord.load();
            if (pinnedRecord != nullptr)
                pinnedRecord->AddRef();
        }
        if (Interlocked::CAS(&m_referenceCount, count - 1, count) == count)
            break;
    }

    if (pinnedRecord == nullptr)
    {
        DestroyAfterLastRelease();
        return;
    }
    // A weak pointer raising the alive count at this moment makes the swap fail; that locker sees
    // the count at 0 and finishes the destruction itself.
    const bool won = Interlocked::CAS(&pinnedRecord->m_aliveCount, 0, kAliveIdle) == kAliveIdle;
    if (won)
        DestroyAfterLastRelease();
    pinnedRecord->Release();
}

u32 ReferenceCounter::GetReferenceCount() const
{
    return m_referenceCount.load();
}

WeakReferenceRecord* ReferenceCounter::AcquireWeakRecord()
{
    WeakReferenceRecord* record = m_weakRecord.load();
    if (record == nullptr)
    {
        WeakReferenceRecord* created = new WeakReferenceRecord(this);
        created->AddRef(); // the object's own reference
        record = Interlocked::CAS(&m_weakRecord, created, nullptr);
        if (record == nullptr)
            record = created;
        else
            created->Release(); // lost the race: another thread installed its record first
    }
    record->AddRef();
    return record;
}

bool WeakReferenceRecord::TryAddRefToObject()
{
    using namespace ReferenceCounterLocal;
    WeakReferenceRecord* record = this;
    // Raise the alive count unless the object already died; while it stays above 1 nobody can
    // destroy the object, so its count may be read.
    for (;;)
    {
        const u32 alive = record->m_aliveCount.load();
        if (alive == 0)
            return false;
        if (Interlocked::CAS(&record->m_aliveCount, alive + 1, alive) == alive)
            break;
    }

    for (;;)
    {
        const u32 count = m_object->m_referenceCount.load();
        // The count read may predate the first strong reference, taken since by another thread
        // (which then set the flag): only a count still 0 after the flag was seen means dying.
        if (count == 0 && m_object->m_firstReferenceTaken.load() != 0)
        {
            if (m_object->m_referenceCount.load() != 0)
                continue;
            break; // its last owner has let go: the object is dying
        }
        if (Interlocked::CAS(&m_object->m_referenceCount, count + 1, count) != count)
            continue;
        if (count == 0 && Interlocked::Swap(&m_object->m_firstReferenceTaken, 1) == 0)
            m_object->OnFirstAddRef();
        // Holding a strong reference now, so dropping the pin cannot leave a dying object behind.
        Interlocked::Decrement(&record->m_aliveCount);
        return true;
    }

    // The last owner released while this pin was up. Whoever drops the alive count to 0 destroys:
    // the releaser (1 -> 0) when it gets there first, else the last locker (2 -> 0).
    for (;;)
    {
        const u32 alive = record->m_aliveCount.load();
        if (alive == kAliveOneLocker)
        {
            if (Interlocked::CAS(&record->m_aliveCount, 0, kAliveOneLocker) != kAliveOneLocker)
                continue;
            m_object->DestroyAfterLastRelease();
            return false;
        }
        if (Interlocked::CAS(&record->m_aliveCount, alive - 1, alive) == alive)
            return false;
    }
}

void ReferenceCounter::DestroyAfterLastRelease()
{
    DeleteSelf();
}

} // namespace Vantle
