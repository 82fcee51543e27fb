/*
 * Resolves a variable name to a weakly held node and converts that node's value to an integer,
 * text or a truth value. The name lookup goes through RegisteredVarManager and is repeated only
 * when the held node is gone. Each conversion first locks the weak reference, then switches on the
 * node's type, so the result follows the node's current value and nothing is cached here. A dead
 * node or an unlisted type gives the neutral result.
 */
#include "core/runtime/RegisteredVarReader.h"
#include "core/text/StringFunctions.h"

#include "core/base/SmartPtr.h"
#include "core/runtime/RegisteredVarManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
namespace RegisteredVarReaderLocal
{
const char kTrue[] = "true";

// Truncates toward zero; NaN gives 0 and values beyond the range saturate.
i32 TruncateFloat(f32 value)
{
    if (std::isnan(value))
        return 0;
    double const truncated = std::trunc(static_cast<double>(value));
    // The clamp is done in double because both int limits are exact there, while INT_MAX is not in
    // float. Examples: -2.9 gives -2, and 3e9 gives 2147483647.
    return static_cast<i32>(std::clamp<double>(truncated, INT_MIN, INT_MAX));
}

// Decimal as atoi reads it, saturating instead of overflowing.
i32 DecimalOf(Vantle::AsciiString const& text)
{
    return Vantle::StringFunctions::ToIntSaturated(text._GetPtr(), 10);
}
} // namespace RegisteredVarReaderLocal
} // namespace

namespace Vantle
{
RegisteredVarReader::RegisteredVarReader(AsciiString const& name) : m_name(name)
{
    TryGetVar();
}

bool RegisteredVarReader::TryGetVar()
{
    // While the old node lives it is kept, even if another node has since been registered under
    // the name.
    if (m_var.IsAlive())
        return true;
    return RegisteredVarManager::GetInstance().GetValue(m_name, m_var);
}

void RegisteredVarReader::SetNewVarName(AsciiString const& name)
{
    // Needed before the lookup: TryGetVar would otherwise keep a live variable of the old name.
    m_var.Reset();
    m_name = name;
    TryGetVar();
}

i32 RegisteredVarReader::ToS32() const
{
    // The strong reference keeps the node alive from the type check to the value read.
    SmartPtr<IRegisteredVarNode> const var = m_var.Lock();
    if (!var)
        return 0;
    switch (var->GetType())
    {
    case IRegisteredVarNode::REGISTEREDVARTYPE_S32:
        return var->GetS32();
    case IRegisteredVarNode::REGISTEREDVARTYPE_U32:
        // Values above the signed range wrap to negative ones: 4294967295 gives -1.
        return static_cast<i32>(var->GetU32());
    case IRegisteredVarNode::REGISTEREDVARTYPE_FLOAT:
        return RegisteredVarReaderLocal::TruncateFloat(var->GetFloat());
    case IRegisteredVarNode::REGISTEREDVARTYPE_STRING:
        return RegisteredVarReaderLocal::DecimalOf(var->GetString());
    case IRegisteredVarNode::REGISTEREDVARTYPE_BOOL:
        return var->GetBool() ? 1 : 0;
    default:
        return 0;
    }
}

AsciiString RegisteredVarReader::ToString() const
{
    SmartPtr<IRegisteredVarNode> const var = m_var.Lock();
    if (!var)
        return AsciiString::EmptyString;
    AsciiString text;
    switch (var->GetType())
    {
    case IRegisteredVarNode::REGISTEREDVARTYPE_S32:
        text.Append(static_cast<int>(var->GetS32()));
        return text;
    case IRegisteredVarNode::REGISTEREDVARTYPE_U32:
        text.Append(static_cast<unsigned int>(var->GetU32()));
        return text;
    case IRegisteredVarNode::REGISTEREDVARTYPE_FLOAT:
        text.Append(var->GetFloat());
        return text;
    case IRegisteredVarNode::REGISTEREDVARTYPE_STRING:
        return var->GetString();
    case IRegisteredVarNode::REGISTEREDVARTYPE_BOOL:
        text.Append(var->GetBool());
        return text;
    default:
        return AsciiString::EmptyString;
    }
}

bool RegisteredVarReader::ToBool() const
{
    SmartPtr<IRegisteredVarNode> const var = m_var.Lock();
    if (!var)
        return false;
    switch (var->GetType())
    {
    case IRegisteredVarNode::REGISTEREDVARTYPE_S32:
        return var->GetS32() != 0;
    case IRegisteredVarNode::REGISTEREDVARTYPE_U32:
        return var->GetU32() != 0;
    case IRegisteredVarNode::REGISTEREDVARTYPE_FLOAT:
        return var->GetFloat() != 0.0f;
    case IRegisteredVarNode::REGISTEREDVARTYPE_STRING:
    {
        AsciiString const text = var->GetString();
        // Only the exact lower-case text counts, so "TRUE" and "1" give false. The length must be
        // 4 (5 bytes less the terminator), because strcmp stops at the first null character.
        return std::strcmp(text._GetPtr(), RegisteredVarReaderLocal::kTrue) == 0 &&
               text.GetLength() == sizeof(RegisteredVarReaderLocal::kTrue) - 1;
    }
    case IRegisteredVarNode::REGISTEREDVARTYPE_BOOL:
        return var->GetBool();
    default:
        return false;
    }
}
} // namespace Vantle
