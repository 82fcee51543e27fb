#pragma once

#include "core/text/AsciiString.h"
#include "services/interfaces/ProviderServiceDelegate.h"

namespace Vantle
{

class ServiceManager;

/// The base of providers: a provider creates, initialises and registers the services it offers.
/// Created disabled and available by its builder; the service manager enables it when its
/// Initialise succeeds.
class IProvider : public ProviderServiceDelegate
{
public:
    /// The manager is not owned: it owns the provider and outlives it.
    explicit IProvider(ServiceManager* manager);
    ~IProvider() override;

    /// Creates the provider's services, initialises them and registers those that succeed;
    /// the result becomes the provider's enabled flag.
    virtual bool Initialise() = 0;
    /// Called after every provider initialised, for enabled providers.
    virtual void PostInitialise();
    virtual AsciiString GetProviderName() const = 0;
    /// Called on enabled providers after the remote configuration was rebuilt.
    virtual void OnRemoteConfigChanged();
    /// Called once per frame for enabled providers.
    virtual void Update();
    virtual void Connect();
    virtual bool IsConnecting() const;
    virtual bool IsConnected() const;
    virtual void OnEnabled();
    virtual void OnDisabled();
    /// Stores the flag and calls OnEnabled or OnDisabled, only when it changes.
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    virtual void SetAvailable(bool available);
    /// Enabled and available.
    virtual bool IsAvailable() const;

    ServiceManager* GetServiceManager() const { return m_manager; }

private:
    bool m_enabled;
    bool m_available;
    ServiceManager* m_manager;
};

} // namespace Vantle
