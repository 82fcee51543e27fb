/*
 * Holds providers in an ordered list and a by-name map, and files their services both in one
 * aggregate per interface and under text keys built from the provider name. Initialise sets up the
 * device id and configuration first, then providers are added, and InitialiseProviders enables
 * those that start successfully so that Update can drive them each frame. The list, the map, the
 * aggregates and the key map describe the same objects, so removal has to clear all four before a
 * provider is deleted. Provider walks run on copies of the list and check each pointer against the
 * live one before using it.
 */
#include "services/ServiceManager.h"

#include "core/device/DeviceId.h"
#include "core/device/DeviceProperties.h"
#include "core/device/KeyStore.h"
#include "services/keystore/CloudKeyStore.h"
#include "services/ServiceConfiguration.h"
#include "services/ServiceProviders.h"
#include "services/interfaces/IProviderBuilder.h"
#include "services/interfaces/IUser.h"
#include "services/interfaces/IUserService.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace
{
namespace ServiceManagerLocal
{
const char* const kDeviceIdKey = "DeviceID";
const char* const kDisableProviderElement = "disableProvider";
const char* const kProviderAttribute = "provider";
const char* const kGameCenterProviderName = "Provider_GameCenter";
// Joins the parts of a service key and also ends the prefix DeleteProvider searches for, so both
// must use the same character.
const char kKeySeparator = '/';

// A function-local static, so the set is built on first use and shared by NoteMissingAggregate and
// IsWarned. Names are only ever added: an interface stays marked even if its aggregate appears
// later or the manager is destroyed.
std::set<Vantle::AsciiString>& WarnedInterfaces()
{
    static std::set<Vantle::AsciiString> s_warned;
    return s_warned;
}
} // namespace ServiceManagerLocal
} // namespace

namespace Vantle
{

ServiceManager::ServiceManager()
    : m_providersByName(), m_providerList(), m_aggregates(), m_services(), m_configuration(), m_applicationString(),
      m_deltaTime(kNoDeltaTime), m_fileSystemId(0)
{
    // Services reach their configuration through this callback, which holds a pointer to this
    // manager; the destructor therefore replaces it with an empty one.
    IService::SetConfigLookup(IService::ConfigLookup(this, &ServiceManager::LookupServiceConfig));
}

// Providers go first because DeleteProvider calls into the aggregates to take services out, so the
// aggregates must still exist then. The configuration and the lookup callback outlive both.
ServiceManager::~ServiceManager()
{
    while (!m_providerList.empty())
    {
        IProvider* provider = m_providerList.back();
        // Read now because the provider cannot be asked for its name once it is deleted, and the
        // map entry is still to be found.
        const AsciiString name = provider->GetProviderName();
        DeleteProvider(provider);
        const ProviderMap::iterator found = m_providersByName.find(name);
        // The entry goes only if it still points at this provider; another provider under the same
        // name keeps its own.
        if (found != m_providersByName.end() && found->second == provider)
        {
            m_providersByName.erase(found);
        }
        m_providerList.pop_back();
    }
    m_providersByName.clear();
    for (const std::pair<const AsciiString, IService*>& entry : m_aggregates)
    {
        delete entry.second;
    }
    m_aggregates.clear();
    m_configuration.reset();
    IService::SetConfigLookup(IService::ConfigLookup());
}

// Returns a reference to the pointer so that GetInstance can fill it and Destroy can clear it.
// Only the pointer is static, so the manager is not deleted at program exit unless Destroy is
// called.
ServiceManager*& ServiceManager::Instance()
{
    static ServiceManager* s_instance = nullptr;
    return s_instance;
}

ServiceManager* ServiceManager::GetInstance()
{
    ServiceManager*& instance = Instance();
    if (instance == nullptr)
    {
        instance = new ServiceManager();
    }
    return instance;
}

void ServiceManager::Destroy()
{
    ServiceManager*& instance = Instance();
    ServiceManager* doomed = instance;
    // Cleared before the delete, so a second Destroy finds null and does nothing.
    instance = nullptr;
    delete doomed;
}

void ServiceManager::Initialise(const char* folder, const char* applicationString, const FilterMap* filters)
{
    InitialiseDeviceId();
    m_applicationString = AsciiString(applicationString);
    std::string configurationFolder(folder != nullptr ? folder : "");
    // A null or empty folder becomes "/", and "config" becomes "config/".
    if (configurationFolder.empty() || configurationFolder.back() != '/')
    {
        configurationFolder.push_back('/');
    }
    // Must exist before providers are requested: RequestProvider reads the disable entries from
    // it, and without a configuration no provider counts as disabled.
    m_configuration = std::make_unique<ServiceConfiguration>(configurationFolder.c_str(), filters);
    ServiceProviders::RegisterProvider_Default();
}

void ServiceManager::InitialiseDeviceId()
{
    std::string id;
    // A stored but empty id is treated like a missing one and replaced.
    if (!KeyStore::GetValue(ServiceManagerLocal::kDeviceIdKey, id) || id.empty())
    {
        id = DeviceId::GenerateDeviceId();
        KeyStore::SetValue(ServiceManagerLocal::kDeviceIdKey, id.c_str());
    }
    if (DeviceProperties::m_instance != nullptr)
    {
        DeviceProperties::m_instance->SetProperty(DeviceProperties::DEVICE_ID, id);
    }
}

void ServiceManager::RequestProvider(const IProviderBuilder& builder)
{
    using namespace ServiceManagerLocal;
    const TiXmlElement* manager = m_configuration != nullptr ? m_configuration->GetManagerConfig() : nullptr;
    if (manager != nullptr)
    {
        const AsciiString name = builder.GetProviderName();
        for (const TiXmlElement* disable = manager->FirstChildElement(kDisableProviderElement); disable != nullptr;
             disable = disable->NextSiblingElement(kDisableProviderElement))
        {
            const char* provider = disable->Attribute(kProviderAttribute);
            // The match is exact and case-sensitive. Returning here means a disabled provider is
            // never even created.
            if (provider != nullptr && std::string(provider) == name._GetPtr())
            {
                return;
            }
        }
    }
    AddProvider(builder.Create(this));
}

void ServiceManager::AddProvider(IProvider* provider)
{
    if (provider == nullptr)
    {
        return;
    }
    const AsciiString name = provider->GetProviderName();
    const ProviderMap::const_iterator found = m_providersByName.find(name);
    if (found != m_providersByName.end())
    {
        // Adding the same object twice must stop here, since the replacement below would delete
        // the very provider being added.
        if (found->second == provider)
        {
            return;
        }
        // The old provider leaves the list and the new one is appended, so a replacement is
        // updated last rather than in its predecessor's place.
        RemoveProvider(name._GetPtr());
    }
    m_providerList.push_back(provider);
    m_providersByName[name] = provider;
}

void ServiceManager::RemoveProvider(const char* providerName)
{
    const AsciiString name(providerName);
    const ProviderMap::iterator found = m_providersByName.find(name);
    if (found != m_providersByName.end())
    {
        IProvider* provider = found->second;
        // Both containers drop the provider before it is deleted, so lookups made during its
        // destruction no longer find it.
        m_providerList.erase(std::remove(m_providerList.begin(), m_providerList.end(), provider),
                             m_providerList.end());
        m_providersByName.erase(found);
        DeleteProvider(provider);
    }
    if (m_configuration != nullptr)
    {
        m_configuration->ForgetProviderConfig(providerName);
    }
}

void ServiceManager::DeleteProvider(IProvider* provider)
{
    // The provider's services die with it: no aggregate may call them afterwards.
    std::string prefix(provider->GetProviderName()._GetPtr());
    // The separator keeps names that merely start alike apart: "Provider_GameCenter/" is 20
    // characters long and does not match a key that begins "Provider_GameCenter2/".
    prefix.push_back(ServiceManagerLocal::kKeySeparator);
    // Collected first because RemoveService erases from m_services, which would invalidate the
    // iterator of the loop above it.
    std::vector<IService*> owned;
    for (const std::pair<const AsciiString, IService*>& entry : m_services)
    {
        if (std::string(entry.first._GetPtr()).compare(0, prefix.size(), prefix) == 0)
        {
            owned.push_back(entry.second);
        }
    }
    for (IService* service : owned)
    {
        RemoveService(service);
    }
    delete provider;
}

void ServiceManager::RemoveService(IService* service)
{
    if (service == nullptr)
    {
        return;
    }
    for (const std::pair<const AsciiString, IService*>& entry : m_aggregates)
    {
        entry.second->RemoveService(service);
    }
    // Compares pointers rather than rebuilding the key, so every entry for the service goes; erase
    // returns the next entry, which keeps the walk valid.
    for (ServiceMap::iterator entry = m_services.begin(); entry != m_services.end();)
    {
        entry = entry->second == service ? m_services.erase(entry) : std::next(entry);
    }
}

bool ServiceManager::HoldsProvider(const IProvider* provider) const
{
    // Compares addresses without touching the object, so it can be asked about a pointer whose
    // provider has already been deleted.
    return std::find(m_providerList.begin(), m_providerList.end(), provider) != m_providerList.end();
}

void ServiceManager::InitialiseProviders()
{
    // Walks go over snapshots: a provider may add or remove providers from its hooks, and a
    // removed provider is never called again.
    const ProviderList providers = m_providerList;
    // All providers finish Initialise before the first PostInitialise, so that hook can rely on
    // the others having been started. Providers added during this walk are not in the copy and are
    // not initialised by this call.
    for (IProvider* provider : providers)
    {
        if (HoldsProvider(provider))
        {
            provider->SetEnabled(provider->Initialise());
        }
    }
    for (IProvider* provider : providers)
    {
        if (HoldsProvider(provider) && provider->IsEnabled())
        {
            provider->PostInitialise();
        }
    }
    // Copied only after the provider hooks have run, so services registered by those hooks are
    // included.
    const ServiceMap services = m_services;
    for (const std::pair<const AsciiString, IService*>& entry : services)
    {
        const ServiceMap::const_iterator live = m_services.find(entry.first);
        // The key must still lead to the same object before the service is touched; one removed or
        // replaced by an earlier hook is skipped.
        if (live != m_services.end() && live->second == entry.second && entry.second->IsEnabled())
        {
            entry.second->PostInitialise();
        }
    }
}

void ServiceManager::Update(float frameTime)
{
    m_deltaTime = frameTime;
    if (m_configuration == nullptr)
    {
        return;
    }
    m_configuration->Update();
    CloudKeyStore::Update();
    const ProviderList providers = m_providerList;
    for (IProvider* provider : providers)
    {
        if (HoldsProvider(provider) && provider->IsEnabled())
        {
            provider->Update();
        }
    }
    // Aggregates run after the providers, so they see the state the providers reached in this
    // frame.
    for (const std::pair<const AsciiString, IService*>& entry : m_aggregates)
    {
        entry.second->Update();
    }
    m_deltaTime = kNoDeltaTime;
}

void ServiceManager::OnRemoteConfigChanged()
{
    // A provider added by one of these hooks is not told in this pass.
    const ProviderList providers = m_providerList;
    for (IProvider* provider : providers)
    {
        if (HoldsProvider(provider) && provider->IsEnabled())
        {
            provider->OnRemoteConfigChanged();
        }
    }
}

IUser* ServiceManager::GetDefaultUser(const char* providerName)
{
    // Needed because GetService takes a null name to mean the first service of any provider, which
    // would return some other provider's user.
    if (providerName == nullptr)
    {
        return nullptr;
    }
    IUserService* service = GetInstance()->GetService<IUserService>(providerName);
    return service != nullptr ? service->GetDefaultUser() : nullptr;
}

AsciiString ServiceManager::DisplayName()
{
    const IUser* user = GetDefaultUser(ServiceManagerLocal::kGameCenterProviderName);
    return user != nullptr ? AsciiString(user->GetDisplayName()) : AsciiString();
}

IProvider* ServiceManager::GetProvider(const char* providerName) const
{
    const ProviderMap::const_iterator found = m_providersByName.find(AsciiString(providerName));
    return found != m_providersByName.end() ? found->second : nullptr;
}

// With provider "P", interface "I" and custom name "c" the key is "P/I/c"; without a custom name
// it is "P/I". Two services of one provider and interface therefore need different custom names to
// be registered together.
AsciiString ServiceManager::MakeServiceKey(const IService& service)
{
    AsciiString key(service.GetProviderName());
    key.Append(ServiceManagerLocal::kKeySeparator);
    key.Append(service.ServiceName());
    const AsciiString custom = service.GetCustomName();
    if (!custom.IsEmpty())
    {
        key.Append(ServiceManagerLocal::kKeySeparator);
        key.Append(custom);
    }
    return key;
}

IService* ServiceManager::FindAggregate(const AsciiString& interfaceName) const
{
    // Uses find because indexing would insert a null aggregate, and the walks over m_aggregates
    // call each entry without a null check.
    const ServiceMap::const_iterator found = m_aggregates.find(interfaceName);
    return found != m_aggregates.end() ? found->second : nullptr;
}

void ServiceManager::RegisterService(IService* aggregate, IService* service)
{
    const IService::ServiceList& listed = aggregate->GetServices();
    if (std::find(listed.begin(), listed.end(), service) != listed.end())
    {
        return;
    }
    const AsciiString key = MakeServiceKey(*service);
    if (m_services.find(key) != m_services.end())
    {
        return;
    }
    // The key is filed only when the aggregate accepts the service, so a refused one appears in
    // neither place.
    if (aggregate->AppendService(service))
    {
        m_services[key] = service;
    }
}

const TiXmlElement* ServiceManager::LookupServiceConfig(const AsciiString& providerName,
                                                        const AsciiString& interfaceName)
{
    // Covers services that ask before Initialise has made the configuration.
    if (m_configuration == nullptr)
    {
        return nullptr;
    }
    return m_configuration->GetServiceConfig(providerName._GetPtr(), interfaceName._GetPtr());
}

void ServiceManager::NoteMissingAggregate(const AsciiString& interfaceName)
{
    ServiceManagerLocal::WarnedInterfaces().insert(interfaceName);
}

bool ServiceManager::IsWarned(const AsciiString& interfaceName)
{
    return ServiceManagerLocal::WarnedInterfaces().count(interfaceName) != 0;
}

} // namespace Vantle
