#pragma once

#include "core/base/Types.h"

#include <atomic>

namespace Vantle
{

class WeakReferenceRecord;

/// Virtual base of every reference-counted engine object. The count lives in the object, so a raw
/// pointer can become a further owner at any time. The last release destroys the object on the
/// releasing thread.
class ReferenceCounter
{
public:
    ReferenceCounter();
    /// A copy is a new object: it starts unowned and without weak references.
    ReferenceCounter(const ReferenceCounter&);
    ReferenceCounter& operator=(const ReferenceCounter&) { return *this; }
    /// Marks the weak-reference record dead, so weak pointers read null even when the object was
    /// destroyed without going through its count.
    virtual ~ReferenceCounter();

    /// Takes a reference; the first one ever taken calls OnFirstAddRef.
    void AddRef();
    /// AddRef for the thread that has just made the object, before any other thread can reach
    /// it: the first reference is taken without a locked operation (which would also wait for
    /// every store of the object's construction). The count must be 0.
    void AddFirstReference();
    /// Drops a reference; the last one destroys the object unless a weak pointer is taking a
    /// strong reference at that moment (that taker then owns the destruction).
    void Release();

    /// References currently held (for diagnostics and tests: another thread may change it at once).
    u32 GetReferenceCount() const;

    /// The object's weak-reference record with one reference taken for the caller; made and
    /// installed by compare-and-swap on first use.
    WeakReferenceRecord* AcquireWeakRecord();

protected:
    /// Called when the first reference is taken (objects may finish their construction here).
    virtual void OnFirstAddRef() {}
    /// Called at the last release; deletes the object. Pooled objects return themselves instead.
    virtual void DeleteSelf() { delete this; }

private:
    friend class WeakReferenceRecord;

    void DestroyAfterLastRelease();

    std::atomic<u32> m_referenceCount;
    /// Set by the first reference ever taken: a count of 0 after it means the object is dying.
    std::atomic<u32> m_firstReferenceTaken;
    /// Null until the first weak pointer to the object is made; the object holds one reference on it.
    std::atomic<WeakReferenceRecord*> m_weakRecord;
};

/// Shared between an object and its weak pointers. The alive count is 1 while the object lives,
/// 0 once it died, and above 1 while weak pointers are taking strong references.
class WeakReferenceRecord : public ReferenceCounter
{
public:
    explicit WeakReferenceRecord(ReferenceCounter* object) : m_aliveCount(1), m_object(object) {}

    /// True while the object lives.
    bool IsAlive() const { return m_aliveCount.load() != 0; }

    /// Takes a strong reference on the object (the caller holds a reference on this record).
    /// False, without a reference, when the object is gone or going.
    bool TryAddRefToObject();

private:
    friend class ReferenceCounter;

    std::atomic<u32> m_aliveCount;
    /// The object this record speaks for; only touched while the alive count guards it.
    ReferenceCounter* m_object;
};

} // namespace Vantle
