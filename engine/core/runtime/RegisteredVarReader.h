#pragma once

#include "core/base/Types.h"
#include "core/base/WeakPtr.h"
#include "core/runtime/IRegisteredVarNode.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
// Looks a registered variable up by name once, keeps a weak reference to it
// and converts its value on demand. Read only after TryGetVar returned true;
// without a live variable the readers give 0, the empty string and false.
class RegisteredVarReader
{
public:
    // Empty name, no variable.
    RegisteredVarReader() = default;
    // Takes the name and tries to find the variable.
    explicit RegisteredVarReader(AsciiString const& name);

    // True when the held variable is alive, or the name is found again.
    bool TryGetVar();
    // Drops the held variable, takes the name and tries to find it.
    void SetNewVarName(AsciiString const& name);

    i32 ToS32() const;
    AsciiString ToString() const;
    bool ToBool() const;

private:
    AsciiString m_name;
    WeakPtr<IRegisteredVarNode> m_var;
};
} // namespace Vantle
