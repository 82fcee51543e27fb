/*
 * Implements value-tree nodes whose kind decides which field counts; asking a node for something
 * of another kind gives the caller's default, 0 or a null handle. Trees are built through
 * SetMember and Append, which keep children in counted pointers, and are read through
 * SmartConstValue handles.
 */
#include "properties/values/MemoryValue.h"

#include "properties/values/SmartConstValue.h"

namespace Vantle
{

MemoryValue::MemoryValue() : m_kind(KIND_NULL), m_bool(false) {}

MemoryValue::MemoryValue(bool value) : m_kind(KIND_BOOL), m_bool(value) {}

// Without this overload a string literal would convert to bool and create a boolean node.
MemoryValue::MemoryValue(char const* text) : m_kind(KIND_STRING), m_bool(false), m_text(text) {}

MemoryValue::MemoryValue(AsciiString const& text) : m_kind(KIND_STRING), m_bool(false), m_text(text) {}

SmartPtr<MemoryValue> MemoryValue::NewArray()
{
    // The default constructor makes a null node, so the kind must be set before SetMember or
    // Append will accept anything.
    SmartPtr<MemoryValue> value(new MemoryValue());
    value->m_kind = KIND_ARRAY;
    return value;
}

SmartPtr<MemoryValue> MemoryValue::NewObject()
{
    SmartPtr<MemoryValue> value(new MemoryValue());
    value->m_kind = KIND_OBJECT;
    return value;
}

void MemoryValue::SetMember(char const* name, MemoryValue* value)
{
    if (m_kind != KIND_OBJECT)
    {
        return;
    }
    AsciiString const key(name);
    for (auto& member : m_members)
    {
        if (member.first.Equals(key))
        {
            // Replacing keeps the member's position: setting "a", "b" and then "a" again leaves
            // "a" first with the new value.
            member.second = value;
            return;
        }
    }
    m_members.emplace_back(key, SmartPtr<MemoryValue>(value));
}

void MemoryValue::Append(MemoryValue* value)
{
    if (m_kind == KIND_ARRAY)
    {
        m_elements.emplace_back(value);
    }
}

bool MemoryValue::IsNull() const
{
    return m_kind == KIND_NULL;
}

bool MemoryValue::IsArray() const
{
    return m_kind == KIND_ARRAY;
}

char const* MemoryValue::AsString(char const* defaultValue) const
{
    // The pointer refers to this node's own text, so it must not be used after the node is gone.
    return m_kind == KIND_STRING ? m_text._GetPtr() : defaultValue;
}

bool MemoryValue::AsBool(bool defaultValue) const
{
    return m_kind == KIND_BOOL ? m_bool : defaultValue;
}

int MemoryValue::GetMemberCount() const
{
    if (m_kind == KIND_ARRAY)
    {
        return static_cast<int>(m_elements.size());
    }
    return m_kind == KIND_OBJECT ? static_cast<int>(m_members.size()) : 0;
}

SmartConstValue MemoryValue::GetMember(char const* name) const
{
    if (m_kind != KIND_OBJECT || name == nullptr)
    {
        return SmartConstValue();
    }
    AsciiString const key(name);
    for (auto const& member : m_members)
    {
        if (member.first.Equals(key))
        {
            return SmartConstValue(member.second.Get());
        }
    }
    return SmartConstValue();
}

SmartConstValue MemoryValue::GetElement(int index) const
{
    // Negative indexes are refused before the cast below, which would turn them into huge unsigned
    // ones.
    if (m_kind != KIND_ARRAY || index < 0 || index >= static_cast<int>(m_elements.size()))
    {
        return SmartConstValue();
    }
    return SmartConstValue(m_elements[static_cast<size_t>(index)].Get());
}

} // namespace Vantle
