#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class IUser;

/// "IBankService": looked up by the game; no provider here registers one.
class IBankServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IBankService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class IBankService : public IBankServiceAggregate
{
public:
    virtual i32 GetBalance(IUser*, const char*) { return 0; }
};

} // namespace Vantle
