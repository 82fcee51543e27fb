#pragma once

#include "services/ServicesTestSupport.h"

#include "platform/linux/gameservices/LocalGameCenter.h"
#include "platform/linux/web/UrlOpener.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/gameservices/GameCenterLoginService.h"
#include "services/gameservices/Provider_GameCenter.h"
#include "services/interfaces/IUser.h"

#include <cstdlib>
#include <memory>
#include <string>

// A game-services provider over a local stand-in of its own, in the save folder of the test,
// with a clock the test moves.
namespace GameServicesTestSupport
{
const char kPlayerId[] = "G:1000000001";
const char kPlayerName[] = "Player";

/// A provider file with two achievements and two leaderboards.
inline std::string FullConfig(const std::string& login = "")
{
    return "<provider>" + login +
           "<IAchievementService>"
           "<achievement id=\"ten\" name=\"Ten\" providerID=\"grp.ten\" range=\"10\"/>"
           "<achievement id=\"hundred\" name=\"Hundred\" providerID=\"grp.hundred\"/>"
           "</IAchievementService>"
           "<ILeaderboardService>"
           "<leaderboard id=\"survival\" providerID=\"grp.survival\" displayText=\"Survival\"/>"
           "<leaderboard id=\"other\" providerID=\"grp.other\" displayText=\"Other\"/>"
           "</ILeaderboardService>"
           "</provider>";
}

class GameServicesTest : public ServicesTestSupport::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Links are recorded, not opened, without a desktop session.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        Vantle::UrlOpener::GetInstance().ClearRecordedUrls();
        Vantle::LocalGameCenter::Settings settings;
        settings.m_playerId = kPlayerId;
        settings.m_displayName = kPlayerName;
        m_platform = std::make_unique<Vantle::LocalGameCenter>(settings);
        m_platform->SetClock(Vantle::Delegate0<u64>([this]() { return m_now; }));
        Vantle::IGameCenterPlatform::SetInstance(m_platform.get());
    }

    void TearDown() override
    {
        // The provider goes before the stand-in it talks to.
        Vantle::ServiceManager::Destroy();
        m_platform.reset();
        Vantle::IGameCenterPlatform::SetInstance(&Vantle::LocalGameCenter::GetInstance());
        ServicesTest::TearDown();
    }

    /// Writes the provider file, starts the manager and the provider.
    void Start(const std::string& config = FullConfig())
    {
        WriteConfig("Provider_GameCenter.xml", config);
        InitialiseManager();
        Vantle::ServiceProviders::RegisterProvider_GameCenter();
        Manager()->InitialiseProviders();
    }

    /// Starts and lets the start-up sign-in finish.
    void StartSignedIn(const std::string& config = FullConfig())
    {
        Start(config);
        Frames(1);
        ASSERT_NE(Provider()->GetUserService(), nullptr);
        ASSERT_NE(DefaultUser(), nullptr);
    }

    /// Runs service updates, one a frame.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            Manager()->Update(1.0f / 60.0f);
        }
    }

    Vantle::Provider_GameCenter* Provider() const { return Manager()->GetProvider<Vantle::Provider_GameCenter>(); }
    Vantle::IUser* DefaultUser() const
    {
        return Vantle::ServiceManager::GetDefaultUser(Vantle::Provider_GameCenter::kProviderName);
    }

    std::unique_ptr<Vantle::LocalGameCenter> m_platform;
    u64 m_now = 1765700000;
};
} // namespace GameServicesTestSupport
