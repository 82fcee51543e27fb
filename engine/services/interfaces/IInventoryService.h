#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class IUser;

/// "IInventoryService": looked up by the game; no provider here registers one.
class IInventoryServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IInventoryService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class IInventoryService : public IInventoryServiceAggregate
{
public:
    virtual i32 GetItemQuantity(IUser*, const char*) { return 0; }
};

} // namespace Vantle
