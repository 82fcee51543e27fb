#pragma once

#include "services/interfaces/IDashboardService.h"
#include "services/online/FireCppAuthenticationServiceCallback.h"

#include <memory>
#include <vector>

namespace Vantle
{

class DashboardLaunchContext;
class FireCppAuthenticationService;
class Provider_QuillmarkPlus;

/// The account dashboard as far as its provider needs it: launch contexts, launching and
/// dismissing with the game's delegates, and the listener of the account project's
/// authentication. The account screens hang below it.
class QuillmarkPlusDashboardService : public IDashboardService, public FireCppAuthenticationServiceCallback
{
public:
    /// The provider is not owned: it owns this service.
    explicit QuillmarkPlusDashboardService(Provider_QuillmarkPlus* provider);
    ~QuillmarkPlusDashboardService() override;

    bool Initialise() override;
    AsciiString GetProviderName() const override;
    /// Becomes the listener of the account project's authentication service.
    void InitialiseAuthenticationCallback();

    void SetLaunchDelegate(const Delegate0<void>& launch) override { m_onLaunch = launch; }
    void SetDismissDelegate(const Delegate0<void>& dismiss) override { m_onDismiss = dismiss; }
    /// A context for the named screen (null: the first screen), kept by the service.
    IDashboardLaunchContext* CreateLaunchContext(const char* screenName) override;
    /// Shows the dashboard with the context and tells the launch delegate.
    bool Launch(IDashboardLaunchContext* context) override;
    void Dismiss() override;
    bool IsShowing() const override { return m_showing; }
    bool IsDashboardShowing() const { return m_showing; }
    /// The context of the last launch, or null.
    IDashboardLaunchContext* GetLaunchedContext() const { return m_launched; }
    u32 GetLaunchCount() const { return m_launchCount; }
    Provider_QuillmarkPlus* GetProvider() const { return m_provider; }

    void OnServiceDestroyed() override;

private:
    Provider_QuillmarkPlus* m_provider;
    std::vector<std::unique_ptr<DashboardLaunchContext>> m_contexts;
    /// One of m_contexts, or null.
    IDashboardLaunchContext* m_launched;
    bool m_showing;
    u32 m_launchCount;
    /// The authentication service this dashboard listens to (not owned), or null; forgotten
    /// when that service is destroyed.
    FireCppAuthenticationService* m_listeningTo;
    Delegate0<void> m_onLaunch;
    Delegate0<void> m_onDismiss;
};

} // namespace Vantle
