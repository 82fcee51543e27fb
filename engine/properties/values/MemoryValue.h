#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "properties/values/IValue.h"

#include <utility>
#include <vector>

namespace Vantle
{

/// A value-tree node held in memory: null, a boolean, a text, an array or an object whose
/// members keep the order in which they were set. It carries a property's content across a
/// change of the property's type, and lets tests build trees for the read-only readers.
class MemoryValue : public IValue
{
public:
    enum Kind
    {
        KIND_NULL = 0,
        KIND_BOOL = 1,
        KIND_STRING = 2,
        KIND_ARRAY = 3,
        KIND_OBJECT = 4,
    };

    MemoryValue();
    explicit MemoryValue(bool value);
    explicit MemoryValue(char const* text);
    explicit MemoryValue(AsciiString const& text);
    /// An empty array or object.
    static SmartPtr<MemoryValue> NewArray();
    static SmartPtr<MemoryValue> NewObject();

    Kind GetKind() const { return m_kind; }
    /// Sets (or replaces) a member of an object; ignored on other kinds.
    void SetMember(char const* name, MemoryValue* value);
    /// Appends an element to an array; ignored on other kinds.
    void Append(MemoryValue* value);

    bool IsNull() const override;
    bool IsArray() const override;
    char const* AsString(char const* defaultValue) const override;
    bool AsBool(bool defaultValue) const override;
    int GetMemberCount() const override;
    SmartConstValue GetMember(char const* name) const override;
    SmartConstValue GetElement(int index) const override;

private:
    Kind m_kind;
    bool m_bool;
    AsciiString m_text;
    std::vector<std::pair<AsciiString, SmartPtr<MemoryValue>>> m_members;
    std::vector<SmartPtr<MemoryValue>> m_elements;
};

} // namespace Vantle
