#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/ReferenceCounter.h"

namespace Vantle
{
namespace QuoinUI
{

/// Carries one bound argument across the hand-over from a worker thread to the main thread: the
/// invoke-later queue keeps it alive until it has called its target with the stored value.
template <typename A, typename S>
class InvokeTarget1 : public virtual ReferenceCounter
{
public:
    InvokeTarget1(Delegate<void(A)> const& target, S const& value) : m_target(target), m_value(value) {}

    /// Calls the target with the stored value, one call at a time.
    void Invoke()
    {
        ScopedCriticalSection lock(m_lock);
        m_target(m_value);
    }

private:
    CriticalSection m_lock;
    Delegate<void(A)> m_target;
    S m_value;
};

} // namespace QuoinUI
} // namespace Vantle
