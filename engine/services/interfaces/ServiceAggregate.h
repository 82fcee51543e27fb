#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "services/interfaces/IService.h"

#include <algorithm>
#include <vector>

namespace Vantle
{

/// What every aggregate shares: the list of registered services of one interface (not owned,
/// in registration order), the IService operations that read it, and the forwarding walks.
/// TBase is the interface's aggregate base (IUserServiceAggregate, ...).
template <typename TBase>
class ServiceAggregate : public TBase
{
public:
    typedef TBase AggregateBase;

    ServiceAggregate() : m_services() {}
    ~ServiceAggregate() override = default;

    bool Initialise() override { return true; }
    void PostInitialise() override {}
    /// Updates every enabled service in list order.
    void Update() override
    {
        ForEachEnabled([](TBase& service) { service.Update(); });
    }
    AsciiString GetProviderName() const override { return AsciiString(); }
    AsciiString GetCustomName() const override { return AsciiString(); }
    AsciiString GetLogData() const override { return AsciiString(); }
    i32 GetServiceCount() const override { return static_cast<i32>(m_services.size()); }
    IService* GetServiceAt(i32 index) const override
    {
        if (index < 0 || index >= GetServiceCount())
        {
            return nullptr;
        }
        return m_services[static_cast<size_t>(index)];
    }
    const IService::ServiceList& GetServices() const override { return m_services; }

    bool AppendService(IService* service) override
    {
        // Only services of this interface may be listed: the forwarding walks call them as such.
        if (dynamic_cast<TBase*>(service) == nullptr || service == this)
        {
            return false;
        }
        m_services.push_back(service);
        return true;
    }

    bool RemoveService(IService* service) override
    {
        const IService::ServiceList::iterator found = std::find(m_services.begin(), m_services.end(), service);
        if (found == m_services.end())
        {
            return false;
        }
        m_services.erase(found);
        return true;
    }

protected:
    /// Calls the function on every listed service that is enabled when its turn comes. The walk
    /// goes over a snapshot, and a service that left the list meanwhile (its provider was
    /// removed by an earlier call) is skipped, so it is never called again.
    template <typename TFunction>
    void ForEachEnabled(TFunction function)
    {
        const IService::ServiceList snapshot = m_services;
        for (IService* service : snapshot)
        {
            if (IsListed(service) && service->IsEnabled())
            {
                function(*static_cast<TBase*>(service));
            }
        }
    }

    /// As ForEachEnabled, enabled or not, until the function answers true; true when one did.
    template <typename TFunction>
    bool FirstTrue(TFunction function)
    {
        const IService::ServiceList snapshot = m_services;
        for (IService* service : snapshot)
        {
            if (IsListed(service) && function(*static_cast<TBase*>(service)))
            {
                return true;
            }
        }
        return false;
    }

    bool IsListed(const IService* service) const
    {
        return std::find(m_services.begin(), m_services.end(), service) != m_services.end();
    }

    IService::ServiceList m_services;
};

} // namespace Vantle
