#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"

#include <cstddef>

namespace Vantle
{

/// Non-owning pointer to a reference-counted object: reads null once the object has died,
/// whichever thread released it. Lock gives a strong reference for the duration of a use.
template <typename T>
class WeakPtr
{
public:
    WeakPtr() : m_object(nullptr), m_record(nullptr) {}
    WeakPtr(T* object) : m_object(nullptr), m_record(nullptr) { *this = object; }
    WeakPtr(const SmartPtr<T>& object) : m_object(nullptr), m_record(nullptr) { *this = object.Get(); }
    WeakPtr(const WeakPtr& other) : m_object(other.m_object), m_record(other.m_record)
    {
        if (m_record != nullptr)
            m_record->AddRef();
    }
    ~WeakPtr() { Reset(); }

    WeakPtr& operator=(const WeakPtr& other)
    {
        if (other.m_record != nullptr)
            other.m_record->AddRef();
        Reset();
        m_object = other.m_object;
        m_record = other.m_record;
        return *this;
    }

    /// Points at the object (which must be alive), making its weak-reference record on first use.
    WeakPtr& operator=(T* object)
    {
        Reset();
        if (object == nullptr)
            return *this;
        m_object = object;
        m_record = static_cast<ReferenceCounter*>(object)->AcquireWeakRecord();
        return *this;
    }

    WeakPtr& operator=(const SmartPtr<T>& object) { return *this = object.Get(); }

    /// True while the object lives.
    bool IsAlive() const { return m_record != nullptr && m_record->IsAlive(); }

    /// A strong reference to the object, or null when it is gone.
    SmartPtr<T> Lock() const
    {
        SmartPtr<T> strong;
        if (m_record == nullptr || !m_record->TryAddRefToObject())
            return strong;
        strong = m_object;
        // Drop the reference the lock took: the smart pointer holds its own.
        static_cast<ReferenceCounter*>(m_object)->Release();
        return strong;
    }

    /// The object while it lives, else null. Without a strong reference another thread may end
    /// the object at any time: use it only where the object's owner runs on the calling thread.
    T* Get() const { return IsAlive() ? m_object : nullptr; }

    /// Releases the record and forgets the object.
    void Reset()
    {
        WeakReferenceRecord* record = m_record;
        m_record = nullptr;
        m_object = nullptr;
        if (record != nullptr)
            record->Release();
    }

    bool operator==(const WeakPtr& other) const { return m_record == other.m_record && m_object == other.m_object; }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

private:
    T* m_object;
    /// Counted reference to the object's weak-reference record.
    WeakReferenceRecord* m_record;
};

} // namespace Vantle
