#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "services/interfaces/ProviderServiceDelegate.h"

#include <vector>

class TiXmlElement;

namespace Vantle
{

/// The base of every service and of every service aggregate. A new service starts disabled and
/// available; only enabled services receive calls through aggregates.
class IService : public ProviderServiceDelegate
{
public:
    typedef std::vector<IService*> ServiceList;
    /// Finds the configuration element of a service (provider name, interface name), or null.
    typedef Delegate<const TiXmlElement*(const AsciiString&, const AsciiString&)> ConfigLookup;

    IService();
    ~IService() override;

    /// False when the service's configuration element says enabled="false" (any case).
    virtual bool Initialise();
    /// Called once after every provider initialised, for enabled services.
    virtual void PostInitialise();
    virtual void Update();
    /// The owning provider's name; empty for aggregates.
    virtual AsciiString GetProviderName() const = 0;
    /// A non-empty custom name becomes the third part of the service's registration key.
    virtual AsciiString GetCustomName() const;
    /// The interface name, such as "IAchievementService".
    virtual AsciiString ServiceName() const = 0;
    virtual void OnEnabled();
    virtual void OnDisabled();
    /// Stores the flag and calls OnEnabled or OnDisabled, only when it changes.
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    virtual void SetAvailable(bool available);
    /// Enabled and available.
    virtual bool IsAvailable() const;
    /// Aggregates: the number of services in their list; 0 otherwise.
    virtual i32 GetServiceCount() const;
    /// Aggregates: the service at the index, null outside the list; null otherwise.
    virtual IService* GetServiceAt(i32 index) const;
    /// Aggregates: their list; otherwise an empty list.
    virtual const ServiceList& GetServices() const;
    virtual AsciiString GetLogData() const;
    /// Aggregates: appends a service of their interface (false for any other kind); plain
    /// services refuse.
    virtual bool AppendService(IService* service);
    /// Aggregates: takes the service out of their list so it is never called again; false when
    /// it was not listed.
    virtual bool RemoveService(IService* service);

    /// The service manager installs the lookup the base Initialise reads; empty: no element.
    static void SetConfigLookup(const ConfigLookup& lookup);

private:
    static ConfigLookup& GetConfigLookup();

    bool m_enabled;
    bool m_available;
};

} // namespace Vantle
