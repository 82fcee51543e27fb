#pragma once

#include "core/base/Interlocked.h"
#include "core/base/ReferenceCounter.h"

#include <atomic>
#include <cstddef>

namespace Vantle
{

/// Owning pointer to an object counted by its ReferenceCounter base. The new reference is taken
/// before the old one is released, so assigning an object to the pointer that already holds it
/// keeps it alive. Counting and the exchange of the stored pointer are atomic; reading a pointer
/// that another thread is assigning is not protected. A pointer being made or destroyed is
/// touched by one thread only, so those store and read its word without a locked exchange, and
/// an empty pointer has nothing to exchange: handles made and dropped by the thousand (a loaded
/// file's properties) pay for their counts alone.
template <typename T>
class SmartPtr
{
public:
    SmartPtr() : m_pointer(nullptr) {}
    SmartPtr(std::nullptr_t) : m_pointer(nullptr) {}
    SmartPtr(T* object) : m_pointer(Acquire(object)) {}
    SmartPtr(const SmartPtr& other) : m_pointer(Acquire(other.Get())) {}
    template <typename U>
    SmartPtr(const SmartPtr<U>& other) : m_pointer(Acquire(other.Get()))
    {
    }
    /// Takes over the other pointer's reference, leaving it null: no count changes.
    SmartPtr(SmartPtr&& other) noexcept : m_pointer(other.Detach()) {}
    /// The first owner of an object just made, which no other thread can reach yet (see
    /// ReferenceCounter::AddFirstReference): objects made by the thousand, such as the values of
    /// a loaded file, take their first reference without a locked operation.
    static SmartPtr FirstOwner(T* object)
    {
        // Returned as a new pointer, never moved: a move would empty its source by exchange.
        if (object != nullptr)
        {
            static_cast<ReferenceCounter*>(object)->AddFirstReference();
        }
        return SmartPtr(object, HeldReference{});
    }
    template <typename U>
    SmartPtr(SmartPtr<U>&& other) noexcept : m_pointer(other.Detach())
    {
    }
    ~SmartPtr()
    {
        // Emptied before the release, as Reset does: whatever the object's destruction reads
        // through this pointer finds null, not the dying object.
        T* const object = m_pointer.load(std::memory_order_relaxed);
        m_pointer.store(nullptr, std::memory_order_relaxed);
        if (object != nullptr)
            static_cast<ReferenceCounter*>(object)->Release();
    }

    SmartPtr& operator=(const SmartPtr& other)
    {
        Set(other.Get());
        return *this;
    }
    template <typename U>
    SmartPtr& operator=(const SmartPtr<U>& other)
    {
        Set(other.Get());
        return *this;
    }
    /// Takes over the other pointer's reference and releases the previous one; moving a
    /// pointer onto itself keeps its object.
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (&other != this)
        {
            Adopt(other.Detach());
        }
        return *this;
    }
    template <typename U>
    SmartPtr& operator=(SmartPtr<U>&& other) noexcept
    {
        Adopt(other.Detach());
        return *this;
    }
    SmartPtr& operator=(T* object)
    {
        Set(object);
        return *this;
    }

    /// Takes a reference on the object (when not null), stores it and releases the previous one.
    void Set(T* object)
    {
        if (object != nullptr)
            static_cast<ReferenceCounter*>(object)->AddRef();
        T* previous = Interlocked::Swap(&m_pointer, object);
        if (previous != nullptr)
            static_cast<ReferenceCounter*>(previous)->Release();
    }

    /// Stores null and releases the previous object.
    void Reset()
    {
        if (m_pointer.load() == nullptr)
            return;
        T* previous = Interlocked::Swap(&m_pointer, nullptr);
        if (previous != nullptr)
            static_cast<ReferenceCounter*>(previous)->Release();
    }

    T* Get() const { return m_pointer.load(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    template <typename U>
    bool operator==(const SmartPtr<U>& other) const
    {
        return Get() == other.Get();
    }
    bool operator==(const T* object) const { return Get() == object; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <typename U>
    friend class SmartPtr;
    /// Marks the constructor that stores an object whose reference is already taken.
    struct HeldReference
    {
    };
    SmartPtr(T* object, HeldReference) : m_pointer(object) {}

    /// Stores null and hands the reference this pointer held (the object or null) to the caller.
    T* Detach() { return m_pointer.load() != nullptr ? Interlocked::Swap(&m_pointer, nullptr) : nullptr; }

    /// Takes a reference on the object (when not null) for a pointer being made, and returns it.
    static T* Acquire(T* object)
    {
        if (object != nullptr)
            static_cast<ReferenceCounter*>(object)->AddRef();
        return object;
    }

    /// Stores an object whose reference the caller hands over and releases the previous one.
    void Adopt(T* object)
    {
        T* previous = Interlocked::Swap(&m_pointer, object);
        if (previous != nullptr)
            static_cast<ReferenceCounter*>(previous)->Release();
    }

    std::atomic<T*> m_pointer;
};

} // namespace Vantle
