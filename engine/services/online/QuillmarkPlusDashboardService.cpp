#include "services/online/QuillmarkPlusDashboardService.h"

#include "services/interfaces/DashboardLaunchContext.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/Provider_QuillmarkPlus.h"

namespace Vantle
{

QuillmarkPlusDashboardService::QuillmarkPlusDashboardService(Provider_QuillmarkPlus* provider)
    : m_provider(provider), m_contexts(), m_launched(nullptr), m_showing(false), m_launchCount(0), m_listeningTo(nullptr)
{
}

QuillmarkPlusDashboardService::~QuillmarkPlusDashboardService()
{
    if (m_listeningTo != nullptr && m_listeningTo->GetCallback() == this)
    {
        m_listeningTo->SetCallback(nullptr);
    }
}

bool QuillmarkPlusDashboardService::Initialise()
{
    return IService::Initialise();
}

AsciiString QuillmarkPlusDashboardService::GetProviderName() const
{
    return AsciiString(Provider_QuillmarkPlus::kProviderName);
}

void QuillmarkPlusDashboardService::InitialiseAuthenticationCallback()
{
    FireCppAuthenticationService* authentication = m_provider != nullptr ? m_provider->GetAuthenticationService() : nullptr;
    if (authentication != nullptr)
    {
        authentication->SetCallback(this);
        m_listeningTo = authentication;
    }
}

void QuillmarkPlusDashboardService::OnServiceDestroyed()
{
    m_listeningTo = nullptr;
}

IDashboardLaunchContext* QuillmarkPlusDashboardService::CreateLaunchContext(const char* screenName)
{
    m_contexts.push_back(std::make_unique<DashboardLaunchContext>(screenName));
    return m_contexts.back().get();
}

bool QuillmarkPlusDashboardService::Launch(IDashboardLaunchContext* context)
{
    m_launched = context;
    m_showing = true;
    ++m_launchCount;
    m_onLaunch();
    return true;
}

void QuillmarkPlusDashboardService::Dismiss()
{
    if (!m_showing)
    {
        return;
    }
    m_showing = false;
    m_onDismiss();
}

} // namespace Vantle
