#pragma once

#include "services/interfaces/IService.h"

#include <string>

namespace Vantle
{

/// "IRemoteConfigService": string values of the backend's remote configuration, fetched and
/// activated per project.
class IFirebaseRemoteConfigServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IRemoteConfigService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    /// Starts a fetch (followed by an activation when it succeeds); always 0.
    virtual int FetchConfig() = 0;
    /// Starts an activation of the fetched values.
    virtual void ActivateFetchedConfig() = 0;
    /// The active value of the key; false, with the output untouched, when there is none yet.
    virtual bool GetStringValue(const char* key, std::string& out) = 0;
};

/// One project's remote configuration.
class IFirebaseRemoteConfigService : public IFirebaseRemoteConfigServiceAggregate
{
};

} // namespace Vantle
