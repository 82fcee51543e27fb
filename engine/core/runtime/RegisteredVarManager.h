#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/SmartPtr.h"
#include "core/base/WeakPtr.h"
#include "core/runtime/IRegisteredVarNode.h"
#include "core/text/AsciiString.h"

#include <map>

namespace Vantle
{
// Maps names to registered variable nodes. One instance, made on first use.
class RegisteredVarManager
{
public:
    static RegisteredVarManager& GetInstance();

    // Stores the node under the name, replacing (and releasing) an earlier one.
    void Register(AsciiString const& name, SmartPtr<IRegisteredVarNode> const& node);
    // False when the name is not registered (var is left as it was);
    // otherwise points var at the node.
    bool GetValue(AsciiString const& name, WeakPtr<IRegisteredVarNode>& var) const;

private:
    RegisteredVarManager() = default;

    // Guards m_vars: registration may happen on any thread.
    mutable CriticalSection m_varsLock;
    std::map<AsciiString, SmartPtr<IRegisteredVarNode>> m_vars;
};
} // namespace Vantle
