#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "services/interfaces/IProvider.h"
#include "services/interfaces/IService.h"

#include <map>
#include <memory>
#include <vector>

namespace Vantle
{

class IProviderBuilder;
class IUser;
class ServiceConfiguration;

/// The one entry to every platform and online service. It owns the configuration, the
/// providers (created through their builders) and one aggregate per service interface; game
/// code looks services up by interface name, optionally for one provider. Main thread only.
class ServiceManager
{
public:
    typedef std::map<AsciiString, AsciiString> FilterMap;
    typedef std::map<AsciiString, IProvider*> ProviderMap;
    typedef std::vector<IProvider*> ProviderList;
    typedef std::map<AsciiString, IService*> ServiceMap;

    /// The delta time outside an update.
    static constexpr float kNoDeltaTime = -1.0f;

    /// The one instance, made on first use.
    static ServiceManager* GetInstance();
    /// Deletes the instance (providers in reverse order of addition, then the aggregates and
    /// the configuration); a later GetInstance makes a new one.
    static void Destroy();

    /// Reads the configuration from the folder with the filter defines (may be null), keeps the
    /// application string for the providers and registers the default provider first.
    void Initialise(const char* folder, const char* applicationString, const FilterMap* filters);
    /// Takes the device id from the key store, making and storing a new one when there is none.
    void InitialiseDeviceId();
    /// Creates the builder's provider unless the manager file disables it by name.
    void RequestProvider(const IProviderBuilder& builder);
    /// Appends the provider (owned from now on); one of the same name is replaced and deleted.
    void AddProvider(IProvider* provider);
    /// Deletes the named provider after taking its services out of their aggregates, and
    /// forgets its cached configuration.
    void RemoveProvider(const char* providerName);
    /// Initialises every provider, enabling those that succeed, then runs the post-initialise
    /// hooks of the enabled providers and services.
    void InitialiseProviders();
    /// One frame: the enabled providers in order, then every aggregate.
    void Update(float frameTime);
    /// The frame time of the update in progress; kNoDeltaTime at all other times.
    float GetDeltaTime() const { return m_deltaTime; }
    /// Tells every enabled provider that the remote configuration was rebuilt.
    void OnRemoteConfigChanged();

    /// The default user of the named provider's user service, or null.
    static IUser* GetDefaultUser(const char* providerName);
    /// The display name of the game-services provider's default user; empty without one.
    static AsciiString DisplayName();

    /// Registers a service of a provider with the aggregate of its interface (TAggregate is
    /// the concrete aggregate class), under its provider name, "/", the interface name and,
    /// when it has one, "/" and its custom name. A second service under an existing key is
    /// ignored.
    template <typename TAggregate>
    void AddService(typename TAggregate::AggregateBase* service);
    /// Takes the service out of its aggregate and the service map; it is never called again.
    void RemoveService(IService* service);
    /// The interface's service of that provider, or the first one without a name; null when
    /// there is none.
    template <typename TInterface>
    TInterface* GetService(const char* providerName);
    /// The interface's aggregate (TAggregateBase names the interface), or null.
    template <typename TAggregateBase>
    TAggregateBase* GetServiceAggregate();
    /// The provider registered under that name, or null.
    IProvider* GetProvider(const char* providerName) const;
    /// The provider of that class, found under the class's kProviderName, or null.
    template <typename TProvider>
    TProvider* GetProvider() const
    {
        return dynamic_cast<TProvider*>(GetProvider(TProvider::kProviderName));
    }
    /// Set the first time a lookup of the interface finds no aggregate.
    template <typename TAggregateBase>
    static bool GetAggregateWarnFlag()
    {
        return IsWarned(TAggregateBase::GetServiceName());
    }

    /// Null before Initialise.
    ServiceConfiguration* GetConfiguration() const { return m_configuration.get(); }
    const AsciiString& GetApplicationString() const { return m_applicationString; }
    /// The file system the game names for service data; 0 until the game sets it.
    u32 GetFileSystemId() const { return m_fileSystemId; }
    void SetFileSystemId(u32 id) { m_fileSystemId = id; }
    const ProviderMap& GetProviders() const { return m_providersByName; }
    const ProviderList& GetProviderList() const { return m_providerList; }
    const ServiceMap& GetAggregates() const { return m_aggregates; }
    const ServiceMap& GetServices() const { return m_services; }

private:
    ServiceManager();
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    static ServiceManager*& Instance();
    /// The interface names whose lookup found no aggregate; each is noted once.
    static void NoteMissingAggregate(const AsciiString& interfaceName);
    static bool IsWarned(const AsciiString& interfaceName);
    /// The service's key in the service map.
    static AsciiString MakeServiceKey(const IService& service);
    /// The aggregate under the interface name, or null.
    IService* FindAggregate(const AsciiString& interfaceName) const;
    /// Appends the service to the aggregate and files it under its key, unless either holds it.
    void RegisterService(IService* aggregate, IService* service);
    /// Unregisters every service filed under the provider's name and deletes the provider.
    void DeleteProvider(IProvider* provider);
    bool HoldsProvider(const IProvider* provider) const;
    /// The configuration element of a service, for the services' own Initialise.
    const TiXmlElement* LookupServiceConfig(const AsciiString& providerName, const AsciiString& interfaceName);

    ProviderMap m_providersByName;
    /// Owned; the order of addition is the update order.
    ProviderList m_providerList;
    /// Owned, one per interface name.
    ServiceMap m_aggregates;
    /// Not owned: services belong to the providers that made them.
    ServiceMap m_services;
    std::unique_ptr<ServiceConfiguration> m_configuration;
    AsciiString m_applicationString;
    float m_deltaTime;
    u32 m_fileSystemId;
};

template <typename TAggregate>
void ServiceManager::AddService(typename TAggregate::AggregateBase* service)
{
    if (service == nullptr)
    {
        return;
    }
    const AsciiString& interfaceName = TAggregate::AggregateBase::GetServiceName();
    IService* aggregate = FindAggregate(interfaceName);
    if (aggregate == nullptr)
    {
        aggregate = new TAggregate();
        m_aggregates[interfaceName] = aggregate;
    }
    RegisterService(aggregate, service);
}

template <typename TInterface>
TInterface* ServiceManager::GetService(const char* providerName)
{
    IService* aggregate = FindAggregate(TInterface::GetServiceName());
    if (aggregate == nullptr)
    {
        NoteMissingAggregate(TInterface::GetServiceName());
        return nullptr;
    }
    for (IService* service : aggregate->GetServices())
    {
        if (providerName == nullptr || service->GetProviderName().Equals(AsciiString(providerName)))
        {
            return dynamic_cast<TInterface*>(service);
        }
    }
    return nullptr;
}

template <typename TAggregateBase>
TAggregateBase* ServiceManager::GetServiceAggregate()
{
    IService* aggregate = FindAggregate(TAggregateBase::GetServiceName());
    if (aggregate == nullptr)
    {
        NoteMissingAggregate(TAggregateBase::GetServiceName());
        return nullptr;
    }
    return dynamic_cast<TAggregateBase*>(aggregate);
}

} // namespace Vantle
