/*
 * Keeps a process-wide table of named variable nodes, with one mutex guarding both registration
 * and lookup. The table shares ownership of the nodes, while lookups hand out weak pointers.
 */
#include "core/RegisteredVarManager.h"

#include "core/IRegisteredVarNode.h"

#include <utility>

namespace Vantle
{
RegisteredVarManager& RegisteredVarManager::GetInstance()
{
    static RegisteredVarManager s_instance;
    return s_instance;
}

void RegisteredVarManager::Register(AsciiString const& name, std::shared_ptr<IRegisteredVarNode> node)
{
    std::shared_ptr<IRegisteredVarNode> replaced;
    {
        std::lock_guard<std::mutex> const guard(m_varsLock);
        // A new name gets an empty slot here, so there is nothing to replace.
        std::shared_ptr<IRegisteredVarNode>& slot = m_vars[name];
        replaced = std::move(slot);
        slot = std::move(node);
    }
    // The replaced node is released outside the lock: its destructor may be anything.
}

bool RegisteredVarManager::GetValue(AsciiString const& name, std::weak_ptr<IRegisteredVarNode>& var) const
{
    std::lock_guard<std::mutex> const guard(m_varsLock);
    auto const found = m_vars.find(name);
    // A name registered with a null node counts as not found.
    if (found == m_vars.end() || !found->second)
        return false;
    var = found->second;
    return true;
}
} // namespace Vantle
