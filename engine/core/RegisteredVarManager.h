#pragma once

#include "core/AsciiString.h"

#include <map>
#include <memory>
#include <mutex>

namespace Vantle
{
class IRegisteredVarNode;

// Maps names to registered variable nodes. One instance, made on first use.
class RegisteredVarManager
{
public:
    static RegisteredVarManager& GetInstance();

    // Stores the node under the name, replacing (and releasing) an earlier one.
    void Register(AsciiString const& name, std::shared_ptr<IRegisteredVarNode> node);
    // False when the name is not registered (var is left as it was);
    // otherwise points var at the node.
    bool GetValue(AsciiString const& name, std::weak_ptr<IRegisteredVarNode>& var) const;

private:
    RegisteredVarManager() = default;

    // Guards m_vars: registration may happen on any thread.
    mutable std::mutex m_varsLock;
    std::map<AsciiString, std::shared_ptr<IRegisteredVarNode>> m_vars;
};
} // namespace Vantle
