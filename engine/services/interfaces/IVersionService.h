#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

/// "IVersionService": whether the installed version may keep using online services.
class IVersionServiceAggregate : public IService
{
public:
    /// The version update states.
    enum VersionUpdate : i32
    {
        VERSIONUPDATE_NONE = 0,
        VERSIONUPDATE_OPTIONAL = 1,
        VERSIONUPDATE_OPTIONAL_OFFLINE = 2,
        VERSIONUPDATE_MANDATORY = 3,
        /// The service has no answer.
        VERSIONUPDATE_NO_ANSWER = 4,
    };

    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IVersionService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    virtual void Sync() {}
    /// One of the VersionUpdate states.
    virtual i32 GetVersionUpdate() { return VERSIONUPDATE_NO_ANSWER; }
    /// The store page of the application, or null.
    virtual const char* GetStoreUrl() { return nullptr; }
};

class IVersionService : public IVersionServiceAggregate
{
};

} // namespace Vantle
