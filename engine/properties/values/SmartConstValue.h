#pragma once

#include "core/base/SmartPtr.h"
#include "properties/values/IValue.h"

namespace Vantle
{

/// A copyable read-only handle on one node of a value tree. Every question asked of a null
/// handle has a fixed answer, so readers can walk into missing members without checks.
class SmartConstValue
{
public:
    /// Takes a reference on the node; null is allowed.
    SmartConstValue(IValue const* value = nullptr);
    SmartConstValue(SmartConstValue const& other);
    SmartConstValue& operator=(SmartConstValue const& other);
    virtual ~SmartConstValue();

    /// True for a null handle.
    bool IsNull() const;
    /// False for a null handle.
    bool IsArray() const;
    /// The node's text; `defaultValue` itself for a null handle.
    char const* AsString(char const* defaultValue) const;
    bool AsBool(bool defaultValue) const;
    /// Members or elements; 0 for a null handle.
    int GetMemberCount() const;
    SmartConstValue operator[](char const* name) const;
    SmartConstValue operator[](int index) const;

private:
    // The node is only read; the count that keeps it alive is changed through a cast-away
    // const because the engine's smart pointer counts through a non-const base.
    SmartPtr<IValue> m_value;
};

} // namespace Vantle
