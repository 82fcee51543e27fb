#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{

/// The declared parameter types of a callback: one type name per position, the last `optional`
/// of them optional.
class UICallbackParamTypes
{
public:
    UICallbackParamTypes() : m_minimum(0), m_optional(0) {}
    /// Takes the names in order up to the first empty one.
    UICallbackParamTypes(u32 optional, AsciiString const& type1, AsciiString const& type2 = AsciiString(),
                         AsciiString const& type3 = AsciiString(), AsciiString const& type4 = AsciiString(),
                         AsciiString const& type5 = AsciiString(), AsciiString const& type6 = AsciiString(),
                         AsciiString const& type7 = AsciiString());

    /// Appends a non-empty name; false for an empty one.
    bool AddParamTypeNameIfNotEmpty(AsciiString const& name);
    /// The minimum from the names and the optional count. More optional positions than names
    /// drop every name: the maximum is then the optional count.
    void InitMinParamsCount();

    u32 Count() const { return static_cast<u32>(m_names.size()); }
    /// The first name, or null.
    AsciiString const* Ptr() const { return m_names.empty() ? nullptr : m_names.data(); }
    u32 GetMinParamsCount() const { return m_minimum; }
    u32 GetMaxParamsCount() const { return m_minimum + m_optional; }

private:
    u32 m_minimum;
    u32 m_optional;
    std::vector<AsciiString> m_names;
};

} // namespace Vantle
