#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

/// "ITimeService": looked up by the game; no provider here registers one.
class ITimeServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("ITimeService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class ITimeService : public ITimeServiceAggregate
{
public:
    /// The current UTC time in seconds.
    virtual u64 GetUtcTime() { return 0; }
};

} // namespace Vantle
