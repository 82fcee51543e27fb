#pragma once

#include "core/base/ReferenceCounter.h"

namespace Vantle
{

class SmartConstValue;

/// A node of a read-only value tree (objects, arrays, strings, booleans) owned by whoever built
/// it. Readers reach nodes through `SmartConstValue`, which keeps them alive by their count.
class IValue : public virtual ReferenceCounter
{
public:
    virtual ~IValue() {}

    virtual bool IsNull() const = 0;
    virtual bool IsArray() const = 0;
    /// The node's text, or `defaultValue` when the node holds no text.
    virtual char const* AsString(char const* defaultValue) const = 0;
    /// The node's boolean, or `defaultValue` when it holds none.
    virtual bool AsBool(bool defaultValue) const = 0;
    /// Number of members of an object or elements of an array.
    virtual int GetMemberCount() const = 0;
    /// The member of that name; a null handle when there is none.
    virtual SmartConstValue GetMember(char const* name) const = 0;
    /// The element at that index; a null handle when there is none.
    virtual SmartConstValue GetElement(int index) const = 0;
};

} // namespace Vantle
