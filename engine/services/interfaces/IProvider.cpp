/*
 * Gives providers their default behaviour: empty hooks, no connection, and two flags that together
 * decide availability.
 */
#include "services/interfaces/IProvider.h"

namespace Vantle
{

IProvider::IProvider(ServiceManager* manager) : m_enabled(false), m_available(true), m_manager(manager) {}

IProvider::~IProvider() = default;

void IProvider::PostInitialise() {}

void IProvider::OnRemoteConfigChanged() {}

void IProvider::Update() {}

void IProvider::Connect() {}

bool IProvider::IsConnecting() const
{
    return false;
}

bool IProvider::IsConnected() const
{
    return false;
}

void IProvider::OnEnabled() {}

void IProvider::OnDisabled() {}

void IProvider::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    // Stored before the hook runs, so a hook that asks IsEnabled already gets the new value.
    m_enabled = enabled;
    if (enabled)
    {
        OnEnabled();
    }
    else
    {
        OnDisabled();
    }
}

bool IProvider::IsEnabled() const
{
    return m_enabled;
}

void IProvider::SetAvailable(bool available)
{
    m_available = available;
}

bool IProvider::IsAvailable() const
{
    // Availability set while the provider is disabled is kept and takes effect once it is enabled.
    return m_enabled && m_available;
}

} // namespace Vantle
