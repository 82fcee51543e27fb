#pragma once

#include "core/base/Delegate.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

/// "IPushService": looked up by the game; no provider here registers one.
class IPushServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IPushService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class IPushService : public IPushServiceAggregate
{
public:
    /// Called once on the first push service after the providers initialised.
    virtual void OnServicesReady() {}
    virtual void SetMarker(const AsciiString&, const AsciiString&) {}
    virtual void AddTag(const char*, const char*) {}
    /// The type name is "string" or "numeric".
    virtual void SetTag(const char*, const char*, const char*) {}
    /// Reads a tag; the delegate receives the key and the value.
    virtual void GetTag(const char*, const Delegate2<void, const char*, const char*>&) {}
};

} // namespace Vantle
