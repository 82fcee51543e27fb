/*
 * Drives the local player's sign-in as a small state machine. Login sets the state to logging in
 * and passes this service, the user and the force flag to the main delegate; SetLoginState then
 * records an outcome. While no sign-in is pending or cancelled, IsLoggedIn asks the platform and
 * refreshes the stored state, so that state is partly a cache of the platform's answer.
 */
#include "services/gameservices/GameCenterLoginService.h"

#include "services/ServiceManager.h"
#include "services/gameservices/GameCenterProviderDashboardManager.h"
#include "services/gameservices/IGameCenterPlatform.h"
#include "services/gameservices/ProviderGameCenterMainDelegate.h"
#include "services/gameservices/Provider_GameCenter.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
namespace GameCenterLoginServiceLocal
{
const char* const kLoginElement = "ILoginService";
const char* const kInitialLoginElement = "initialLogin";
const char* const kValueAttribute = "value";
const char* const kTrue = "true";
} // namespace GameCenterLoginServiceLocal
} // namespace

namespace Vantle
{

GameCenterLoginService::GameCenterLoginService(Provider_GameCenter* provider)
    : m_provider(provider), m_signInViewShown(false), m_loginState(LOGINSTATE_LOGGED_OUT), m_mainDelegate()
{
}

GameCenterLoginService::~GameCenterLoginService() = default;

bool GameCenterLoginService::Initialise()
{
    using namespace GameCenterLoginServiceLocal;
    if (!ILoginService::Initialise())
    {
        return false;
    }
    IUser* user = ServiceManager::GetDefaultUser(Provider_GameCenter::kProviderName);
    const TiXmlElement* provider = m_provider != nullptr ? m_provider->GetProviderConfig() : nullptr;
    const TiXmlElement* login = provider != nullptr ? provider->FirstChildElement(kLoginElement) : nullptr;
    const TiXmlElement* initial = login != nullptr ? login->FirstChildElement(kInitialLoginElement) : nullptr;
    // A missing provider, configuration or login element also ends as null here, so the start-up
    // sign-in runs by default.
    if (initial != nullptr)
    {
        // Exact comparison: "TRUE" and a missing value both keep the start-up sign-in off.
        const char* value = initial->Attribute(kValueAttribute);
        if (value == nullptr || std::strcmp(value, kTrue) != 0)
        {
            return true;
        }
    }
    Login(user, false);
    return true;
}

AsciiString GameCenterLoginService::GetProviderName() const
{
    return Provider_GameCenter::ProviderName();
}

bool GameCenterLoginService::IsLoggedIn() const
{
    // Only SetLoginState or a new Login leaves these two states. Polling the platform here would
    // turn a pending sign-in or a cancellation into plain logged out.
    if (m_loginState == LOGINSTATE_LOGGING_IN || m_loginState == LOGINSTATE_CANCELLED)
    {
        return false;
    }
    const bool authenticated = IGameCenterPlatform::GetInstance().IsAuthenticated();
    m_loginState = authenticated ? LOGINSTATE_LOGGED_IN : LOGINSTATE_LOGGED_OUT;
    return authenticated;
}

bool GameCenterLoginService::IsLoggingIn() const
{
    return m_loginState == LOGINSTATE_LOGGING_IN;
}

bool GameCenterLoginService::IsLoginCancelled() const
{
    return m_loginState == LOGINSTATE_CANCELLED;
}

void GameCenterLoginService::Login(IUser* user, bool force)
{
    // Without platform support the state stays as it was and no delegate is made.
    if (!IGameCenterPlatform::GetInstance().IsSupported())
    {
        return;
    }
    if (m_mainDelegate == nullptr)
    {
        m_mainDelegate = std::make_unique<ProviderGameCenterMainDelegate>();
    }
    // Set before the request, so that an outcome reported during the call is not overwritten by
    // logging in.
    SetLoginState(LOGINSTATE_LOGGING_IN);
    m_mainDelegate->AuthenticateLocalUser(this, user, force);
}

void GameCenterLoginService::RequestLogin(IUser* user, bool force)
{
    Login(user, force);
}

void GameCenterLoginService::SetLoginState(LoginState state)
{
    m_loginState = state;
    // The flag belongs to a pending sign-in, so every outcome clears it, while entering logging in
    // leaves it alone.
    if (state != LOGINSTATE_LOGGING_IN)
    {
        m_signInViewShown = false;
    }
}

bool GameCenterLoginService::IsShowingGameCenterView() const
{
    if (m_provider == nullptr || m_provider->GetDashboardService() == nullptr)
    {
        return false;
    }
    // The manager knows only the dashboard's own screens, so the sign-in view is tracked by the
    // separate flag.
    return GameCenterProviderDashboardManager::SharedInstance().GetCurrentViewController() != nullptr ||
           m_signInViewShown;
}

} // namespace Vantle
