/*
 * Builds, registers and tears down the services of one provider. RegisterProvider_GameCenter hands
 * a builder to the service manager, and Initialise then creates the services in order of
 * dependence, passing each through Register, which leaves its slot empty if the service fails.
 * Update gives the platform layer its turn, and answers reach the services from there. The
 * destructor first detaches the platform and then runs Unregister on each slot. Some services hold
 * raw pointers to the player cache or the login service, so the order of creation and of deletion
 * matters.
 */
#include "services/gameservices/Provider_GameCenter.h"

#include "services/ServiceConfiguration.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/aggregates/AchievementServiceAggregate.h"
#include "services/aggregates/DashboardServiceAggregate.h"
#include "services/aggregates/FriendsServiceAggregate.h"
#include "services/aggregates/LeaderboardServiceAggregate.h"
#include "services/aggregates/LoginServiceAggregate.h"
#include "services/aggregates/UserServiceAggregate.h"
#include "services/gameservices/GameCenterAchievementService.h"
#include "services/gameservices/GameCenterDashboardService.h"
#include "services/gameservices/GameCenterFriendsService.h"
#include "services/gameservices/GameCenterLeaderboardService.h"
#include "services/gameservices/GameCenterLoginService.h"
#include "services/gameservices/GameCenterPlayerCache.h"
#include "services/gameservices/GameCenterUserService.h"
#include "services/gameservices/IGameCenterPlatform.h"
#include "services/interfaces/IProviderBuilder.h"

#include <tinyxml.h>

namespace
{
namespace ProviderGameCenterLocal
{
// Only the presence of these child elements is tested in Initialise; it decides whether the
// service is created at all.
const char* const kAchievementElement = "IAchievementService";
const char* const kLeaderboardElement = "ILeaderboardService";

class Builder : public Vantle::IProviderBuilder
{
public:
    Vantle::IProvider* Create(Vantle::ServiceManager* manager) const override
    {
        return new Vantle::Provider_GameCenter(manager);
    }
    Vantle::AsciiString GetProviderName() const override { return Vantle::Provider_GameCenter::ProviderName(); }
};
} // namespace ProviderGameCenterLocal
} // namespace

namespace Vantle
{

const char* const Provider_GameCenter::kProviderName = "Provider_GameCenter";

void ServiceProviders::RegisterProvider_GameCenter()
{
    // The builder is passed by reference, and being static it stays valid for the rest of the run.
    static const ProviderGameCenterLocal::Builder s_builder;
    ServiceManager::GetInstance()->RequestProvider(s_builder);
}

const AsciiString& Provider_GameCenter::ProviderName()
{
    static const AsciiString s_name(kProviderName);
    return s_name;
}

Provider_GameCenter::Provider_GameCenter(ServiceManager* manager)
    : IProvider(manager), m_achievementService(), m_leaderboardService(), m_dashboardService(), m_loginService(),
      m_friendsService(), m_playerCache(), m_userService()
{
}

Provider_GameCenter::~Provider_GameCenter()
{
    // Answers still queued by the platform would call services that are about to go.
    IGameCenterPlatform::GetInstance().Detach();
    // Services go before what they were given: the leaderboard and friends services before the
    // player cache, and the dashboard service before the login service. Keep this when adding a
    // slot.
    Unregister(m_achievementService);
    Unregister(m_leaderboardService);
    Unregister(m_dashboardService);
    Unregister(m_loginService);
    Unregister(m_friendsService);
    Unregister(m_userService);
    m_playerCache.reset();
}

template <typename TService>
void Provider_GameCenter::Unregister(std::unique_ptr<TService>& slot)
{
    // Register empties the slot of a service that fails to initialise, so with a manager present a
    // filled slot is one that was added. The manager must let go of the service before the reset
    // deletes it.
    if (slot != nullptr && GetServiceManager() != nullptr)
    {
        GetServiceManager()->RemoveService(slot.get());
    }
    slot.reset();
}

template <typename TAggregate, typename TService>
void Provider_GameCenter::Register(std::unique_ptr<TService>& slot)
{
    // Initialise runs before the service is added, so the manager is never handed one that failed.
    // The emptied slot makes the matching getter return null.
    if (!slot->Initialise())
    {
        slot.reset();
        return;
    }
    if (GetServiceManager() != nullptr)
    {
        GetServiceManager()->AddService<TAggregate>(slot.get());
    }
    // Enabling comes last, after registration, and also happens when there is no manager to
    // register with.
    slot->SetEnabled(true);
}

const TiXmlElement* Provider_GameCenter::GetProviderConfig() const
{
    ServiceConfiguration* configuration =
        GetServiceManager() != nullptr ? GetServiceManager()->GetConfiguration() : nullptr;
    return configuration != nullptr ? configuration->GetProviderConfig(kProviderName) : nullptr;
}

bool Provider_GameCenter::Initialise()
{
    using namespace ProviderGameCenterLocal;
    const TiXmlElement* element = GetProviderConfig();
    if (element == nullptr)
    {
        return false;
    }
    // The cache comes first because the leaderboard and friends services receive its raw pointer.
    m_playerCache = std::make_unique<GameCenterPlayerCache>();
    // The user service must exist before the login service: a sign-in that completes at once
    // records the player through GetUserService, and with an empty slot that player would not be
    // recorded.
    m_userService = std::make_unique<GameCenterUserService>(this);
    Register<UserServiceAggregate>(m_userService);
    // The login service may start signing in from its Initialise, before the later services exist.
    m_loginService = std::make_unique<GameCenterLoginService>(this);
    Register<LoginServiceAggregate>(m_loginService);
    if (element->FirstChildElement(kAchievementElement) != nullptr)
    {
        m_achievementService = std::make_unique<GameCenterAchievementService>(this);
        Register<AchievementServiceAggregate>(m_achievementService);
    }
    if (element->FirstChildElement(kLeaderboardElement) != nullptr)
    {
        // The pointer is borrowed; the provider keeps ownership of the cache and frees it after
        // this service.
        m_leaderboardService = std::make_unique<GameCenterLeaderboardService>(this, m_playerCache.get());
        Register<LeaderboardServiceAggregate>(m_leaderboardService);
    }
    // The login pointer is null here if the login service failed to initialise, because Register
    // has then emptied its slot.
    m_dashboardService = std::make_unique<GameCenterDashboardService>(this, m_loginService.get());
    Register<DashboardServiceAggregate>(m_dashboardService);
    m_friendsService = std::make_unique<GameCenterFriendsService>(this, m_playerCache.get());
    Register<FriendsServiceAggregate>(m_friendsService);
    // True means that the configuration was found, not that every service came up. Callers of the
    // getters have to check for null.
    return true;
}

AsciiString Provider_GameCenter::GetProviderName() const
{
    return ProviderName();
}

void Provider_GameCenter::Update()
{
    // Delegates such as the sign-in handler run inside this call, so login states can change
    // during it. The platform is looked up each time, so a newly installed layer is used from the
    // next update.
    IGameCenterPlatform::GetInstance().Update();
}

} // namespace Vantle
