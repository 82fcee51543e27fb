/*
 * Forwards reads to a value-tree node and answers with the default, 0 or another null handle when
 * it holds none. Lookups can therefore be chained without checks: value["a"][2].AsString("x")
 * gives "x" if "a" is missing.
 */
#include "properties/values/SmartConstValue.h"

namespace Vantle
{

// The const is cast away only to store the pointer; the methods below call nothing but const
// members of the node.
SmartConstValue::SmartConstValue(IValue const* value) : m_value(const_cast<IValue*>(value)) {}

SmartConstValue::SmartConstValue(SmartConstValue const& other) : m_value(other.m_value) {}

SmartConstValue& SmartConstValue::operator=(SmartConstValue const& other)
{
    m_value = other.m_value;
    return *this;
}

SmartConstValue::~SmartConstValue() {}

bool SmartConstValue::IsNull() const
{
    // True both for a handle without a node and for a node that is itself null.
    return m_value.Get() == nullptr || m_value->IsNull();
}

bool SmartConstValue::IsArray() const
{
    return m_value.Get() != nullptr && m_value->IsArray();
}

char const* SmartConstValue::AsString(char const* defaultValue) const
{
    return m_value.Get() != nullptr ? m_value->AsString(defaultValue) : defaultValue;
}

bool SmartConstValue::AsBool(bool defaultValue) const
{
    return m_value.Get() != nullptr ? m_value->AsBool(defaultValue) : defaultValue;
}

int SmartConstValue::GetMemberCount() const
{
    return m_value.Get() != nullptr ? m_value->GetMemberCount() : 0;
}

SmartConstValue SmartConstValue::operator[](char const* name) const
{
    return m_value.Get() != nullptr ? m_value->GetMember(name) : SmartConstValue();
}

SmartConstValue SmartConstValue::operator[](int index) const
{
    return m_value.Get() != nullptr ? m_value->GetElement(index) : SmartConstValue();
}

} // namespace Vantle
