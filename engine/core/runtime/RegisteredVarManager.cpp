/*
 * Holds a locked map from names to shared nodes; the map keeps each node alive, while lookups hand
 * out only weak references.
 */
#include "core/runtime/RegisteredVarManager.h"

namespace Vantle
{
RegisteredVarManager& RegisteredVarManager::GetInstance()
{
    static RegisteredVarManager s_instance;
    return s_instance;
}

void RegisteredVarManager::Register(AsciiString const& name, SmartPtr<IRegisteredVarNode> const& node)
{
    // Declared before the guarded block so that it outlives the guard; for a new name it stays
    // null.
    SmartPtr<IRegisteredVarNode> replaced;
    {
        ScopedCriticalSection const guard(m_varsLock);
        SmartPtr<IRegisteredVarNode>& slot = m_vars[name];
        replaced = slot;
        slot = node;
    }
    // The replaced node is released outside the lock: its destructor may be anything.
}

bool RegisteredVarManager::GetValue(AsciiString const& name, WeakPtr<IRegisteredVarNode>& var) const
{
    ScopedCriticalSection const guard(m_varsLock);
    auto const found = m_vars.find(name);
    // A name stored with a null node counts as not registered.
    if (found == m_vars.end() || !found->second)
        return false;
    var = found->second.Get();
    return true;
}
} // namespace Vantle
