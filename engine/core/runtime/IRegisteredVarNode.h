#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
// A live value of the running program published under a name. The manager
// owns nodes by reference count; readers refer to them weakly.
class IRegisteredVarNode : public ReferenceCounter
{
public:
    // Value types as GetType reports them.
    enum Type
    {
        REGISTEREDVARTYPE_S32 = 1,
        REGISTEREDVARTYPE_U32 = 2,
        REGISTEREDVARTYPE_FLOAT = 3,
        REGISTEREDVARTYPE_STRING = 4,
        REGISTEREDVARTYPE_BOOL = 5,
    };

    ~IRegisteredVarNode() override = default;

    // One of Type; readers treat any other value as no value.
    virtual int GetType() const = 0;
    // Typed getters; a reader calls only the one that GetType names.
    virtual i32 GetS32() const { return 0; }
    virtual u32 GetU32() const { return 0; }
    virtual f32 GetFloat() const { return 0.0f; }
    virtual AsciiString GetString() const { return AsciiString::EmptyString; }
    virtual bool GetBool() const { return false; }
};
} // namespace Vantle
