/*
 * Checks the Game Center provider from its XML description down to the services and users it
 * yields. A test hands provider text to Start(), then asks Provider() or Manager() what exists;
 * where the answer comes from the platform, Frames() has to run first so that it can arrive. The
 * manager is global and the platform object outlives it, which lets tests destroy the manager in
 * mid-test, either to start again with other text or to see what teardown leaves queued. The
 * player cache is also tried without a manager, and a second fixture starts from the real bundle
 * folder.
 */
#include "GameServicesTestSupport.h"

#include "services/gameservices/GameCenterAchievementService.h"
#include "services/gameservices/GameCenterDashboardService.h"
#include "services/gameservices/GameCenterFriendsService.h"
#include "services/gameservices/GameCenterLeaderboardService.h"
#include "services/gameservices/GameCenterPlayer.h"
#include "services/gameservices/GameCenterPlayerCache.h"
#include "services/gameservices/GameCenterUserService.h"
#include "services/gameservices/IGameCenterPlatform.h"
#include "services/interfaces/IAchievementService.h"
#include "services/interfaces/IDashboardService.h"
#include "services/interfaces/IFriendsService.h"
#include "services/interfaces/ILeaderboard.h"
#include "services/interfaces/ILeaderboardService.h"
#include "services/interfaces/ILoginService.h"
#include "services/interfaces/IUserService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using GameServicesTestSupport::GameServicesTest;
using Vantle::Provider_GameCenter;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ProviderGameCenterTest : public GameServicesTest
{
};

// An empty provider element is enough for four services. Achievements and leaderboards stay null
// because they need an element of their own, as the achievement tests below supply.
TEST_F(ProviderGameCenterTest, ProviderElementAloneGivesUserLoginDashboardAndFriends)
{
    Start("<provider/>");
    ASSERT_NE(Provider(), nullptr);
    EXPECT_TRUE(Provider()->IsEnabled());
    const char* name = Provider_GameCenter::kProviderName;
    EXPECT_NE(Manager()->GetService<Vantle::IUserService>(name), nullptr);
    EXPECT_NE(Manager()->GetService<Vantle::ILoginService>(name), nullptr);
    EXPECT_NE(Manager()->GetService<Vantle::IDashboardService>(name), nullptr);
    EXPECT_NE(Manager()->GetService<Vantle::IFriendsService>(name), nullptr);
    EXPECT_EQ(Manager()->GetService<Vantle::IAchievementService>(name), nullptr);
    EXPECT_EQ(Manager()->GetService<Vantle::ILeaderboardService>(name), nullptr);
    // Services are keyed by provider name, a slash and the interface name, so a rename of either
    // part changes the key.
    EXPECT_EQ(Manager()->GetServices().count(Vantle::AsciiString("Provider_GameCenter/IUserService")), 1u);
}

// Start() is bypassed here so that no provider text is supplied. The provider object is still
// registered, but it stays disabled and has no services; callers have to check IsEnabled() or the
// service pointer, not just the provider pointer.
TEST_F(ProviderGameCenterTest, WithoutProviderFileNothingIsCreated)
{
    InitialiseManager();
    Vantle::ServiceProviders::RegisterProvider_GameCenter();
    Manager()->InitialiseProviders();
    ASSERT_NE(Provider(), nullptr);
    EXPECT_FALSE(Provider()->IsEnabled());
    EXPECT_EQ(Provider()->GetUserService(), nullptr);
    EXPECT_EQ(Manager()->GetService<Vantle::IUserService>(Provider_GameCenter::kProviderName), nullptr);
}

// Unlike a provider without a file, which exists but is disabled, one named in disableProvider
// leaves Provider() null. The setting has to be written before Start(), since it is read while the
// manager comes up.
TEST_F(ProviderGameCenterTest, DisabledProviderIsNeverCreated)
{
    WriteConfig("ServiceManager.xml",
                "<serviceManager><disableProvider provider=\"Provider_GameCenter\"/></serviceManager>");
    Start();
    EXPECT_EQ(Provider(), nullptr);
}

// The range of the middle achievement decides how much of the list survives. With "0" or "-5"
// reading stops there, so "c" is lost too although its own range of 7 is valid. A missing range
// counts as 100, and "12abc" is read as its leading number, 12.
TEST_F(ProviderGameCenterTest, AchievementListEndsAtRangeOfZeroOrBelow)
{
    struct Case
    {
        const char* attributes;
        std::vector<std::pair<std::string, int>> expected;
    };
    const Case cases[] = {
        {"range=\"0\"", {{"a", 5}}},
        {"range=\"-5\"", {{"a", 5}}},
        {"", {{"a", 5}, {"b", 100}, {"c", 7}}},
        {"range=\"12abc\"", {{"a", 5}, {"b", 12}, {"c", 7}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.attributes);
        // Every pass needs a fresh manager, or the achievements of the previous case would still
        // be loaded.
        Vantle::ServiceManager::Destroy();
        Start(std::string("<provider><IAchievementService>"
                          "<achievement id=\"a\" providerID=\"pa\" range=\"5\"/>"
                          "<achievement id=\"b\" providerID=\"pb\" ") +
              test.attributes +
              "/>"
              "<achievement id=\"c\" providerID=\"pc\" range=\"7\"/>"
              "</IAchievementService></provider>");
        Vantle::GameCenterAchievementService* service = Provider()->GetAchievementService();
        ASSERT_NE(service, nullptr);
        // The count is asserted before the loop because GetAchievement() is dereferenced without a
        // null check for each expected index.
        ASSERT_EQ(service->GetAchievementCount(), static_cast<i32>(test.expected.size()));
        for (size_t index = 0; index < test.expected.size(); ++index)
        {
            const Vantle::IAchievement* achievement = service->GetAchievement(static_cast<i32>(index));
            EXPECT_EQ(achievement->GetId(), test.expected[index].first);
            EXPECT_EQ(achievement->GetRange(), test.expected[index].second);
        }
    }
}

// The two flags read their text differently: "yes" turns the master flag on but makes an
// achievement invisible, while "True" with a capital leaves it visible. An achievement without the
// attribute is visible.
TEST_F(ProviderGameCenterTest, AchievementVisibilityAndMasterFlagReadExactTexts)
{
    Start("<provider><isMaster value=\"yes\"/><IAchievementService>"
          "<achievement id=\"a\" providerID=\"pa\" visible=\"yes\"/>"
          "<achievement id=\"b\" providerID=\"pb\" visible=\"True\"/>"
          "<achievement id=\"c\" providerID=\"pc\"/>"
          "</IAchievementService></provider>");
    Vantle::GameCenterAchievementService* service = Provider()->GetAchievementService();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->IsMaster());
    EXPECT_FALSE(service->GetAchievement(0)->IsVisible());
    EXPECT_TRUE(service->GetAchievement(1)->IsVisible());
    EXPECT_TRUE(service->GetAchievement(2)->IsVisible());
}

// Sign-in at start-up is the default: no login element, an empty one and "true" all lead to it.
// The comparison is case-sensitive, so "TRUE" counts as false and leaves the player logged out.
TEST_F(ProviderGameCenterTest, InitialLoginValueDecidesTheStartUpSignIn)
{
    struct Case
    {
        const char* login;
        bool signsIn;
    };
    const Case cases[] = {
        {"", true},
        {"<ILoginService/>", true},
        {"<ILoginService><initialLogin value=\"true\"/></ILoginService>", true},
        {"<ILoginService><initialLogin value=\"false\"/></ILoginService>", false},
        {"<ILoginService><initialLogin value=\"TRUE\"/></ILoginService>", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.login);
        // The manager is destroyed and the platform detached before each case, so that a sign-in
        // from an earlier row cannot make a later one appear signed in.
        Vantle::ServiceManager::Destroy();
        m_platform->Detach();
        Start(std::string("<provider>") + test.login + "</provider>");
        // The sign-in result is looked at after one frame, which is when the platform's answer has
        // been handled.
        Frames(1);
        EXPECT_EQ(DefaultUser() != nullptr, test.signsIn);
        EXPECT_EQ(Provider()->GetLoginService()->GetLoginState(),
                  test.signsIn ? Vantle::LOGINSTATE_LOGGED_IN : Vantle::LOGINSTATE_LOGGED_OUT);
    }
}

// The id alone identifies a player. A second record with "G:7" returns the same pointer and its
// new name is ignored, so the display name stays "Seven". A null record or an empty id yields no
// player.
TEST_F(ProviderGameCenterTest, PlayerCacheKeepsOnePlayerPerId)
{
    Vantle::GameCenterPlayerCache cache;
    Vantle::GameCenterPlayerRecord first{"G:7", "Seven"};
    Vantle::GameCenterPlayerRecord again{"G:7", "Renamed"};
    Vantle::GameCenterPlayerRecord empty{"", "Nobody"};
    Vantle::GameCenterPlayer* player = cache.GetPlayer(&first);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(cache.GetPlayer(&again), player);
    EXPECT_STREQ(player->GetDisplayName(), "Seven");
    EXPECT_EQ(cache.GetPlayer(&empty), nullptr);
    EXPECT_EQ(cache.GetPlayer(nullptr), nullptr);
    // An unknown property name gives null, whereas a null name falls back to the player id, the
    // same text that "gameCenterId" returns.
    EXPECT_EQ(player->GetProperty("email"), nullptr);
    EXPECT_STREQ(player->GetProperty(nullptr), "G:7");
    EXPECT_STREQ(player->GetProperty("gameCenterId"), "G:7");
    EXPECT_STREQ(player->GetProviderKey(), "gameCenter");
}

TEST_F(ProviderGameCenterTest, PlayerPhotoArrivesAtTheNextUpdate)
{
    StartSignedIn();
    Vantle::GameCenterPlayerRecord record{GameServicesTestSupport::kPlayerId, "Player"};
    Vantle::GameCenterPlayer* player = Provider()->GetPlayerCache()->GetPlayer(&record);
    int calls = 0;
    // Starts as a non-null text so that the null check further down proves the delegate ran and
    // reported no error.
    const char* lastError = "unset";
    player->LoadPhoto(Vantle::GameCenterPlayer::PhotoDelegate(
                          [&](Vantle::GameCenterPlayer*, const char* error)
                          {
                              ++calls;
                              lastError = error;
                          }),
                      false);
    // LoadPhoto() returns before the picture is there: the player is loading but not loaded, and
    // the delegate has not run. One frame delivers the bitmap and calls the delegate exactly once.
    EXPECT_TRUE(player->IsPhotoLoading());
    EXPECT_FALSE(player->IsPhotoLoaded());
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastError, nullptr);
    EXPECT_TRUE(player->IsPhotoLoaded());
    ASSERT_NE(player->GetPhotoBitmap(), nullptr);
    EXPECT_GT(player->GetPhotoWidth(), 0u);
}

// An answer that arrives after teardown would reach a delegate whose service is gone. The score
// delegate therefore fails the test if it is ever called, and the last Update() gives a leftover
// answer the chance to do so.
TEST_F(ProviderGameCenterTest, TeardownDropsAnswersStillQueued)
{
    StartSignedIn();
    Provider()->GetLeaderboardService()->SetLeaderboardScore(
        nullptr, "survival", 5, Vantle::ILeaderboard::ScoreDelegate([](Vantle::LeaderboardErrorType) { FAIL(); }));
    // Guards the test itself: without a queued answer the zero after Destroy() would prove
    // nothing.
    EXPECT_GT(m_platform->GetPendingAnswerCount(), 0u);
    Vantle::ServiceManager::Destroy();
    EXPECT_EQ(m_platform->GetPendingAnswerCount(), 0u);
    m_platform->Update();
}

} // namespace

namespace
{
using GameServicesTestSupport::GameServicesTest;

// The provider file the bundle carries, read as the game reads it.
class BundleGameServicesFileTest : public GameServicesTest
{
};

TEST_F(BundleGameServicesFileTest, TheBundleConfiguresEveryServiceAndSignsIn)
{
    // The folder has to be in place before the manager and provider are initialised, because that
    // is when the files are read. The steps that follow are written out since Start() is not given
    // any text here.
    std::filesystem::copy(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/Services", m_bundle / "Services",
                          std::filesystem::copy_options::recursive);
    InitialiseManager();
    Vantle::ServiceProviders::RegisterProvider_GameCenter();
    Manager()->InitialiseProviders();
    Frames(1);
    ASSERT_NE(Provider(), nullptr);
    ASSERT_NE(Provider()->GetAchievementService(), nullptr);
    ASSERT_NE(Provider()->GetLeaderboardService(), nullptr);
    EXPECT_TRUE(Provider()->GetAchievementService()->IsMaster());
    EXPECT_NE(Provider()->GetAchievementService()->FindAchievement("Destroyed1"), nullptr);
    // The boards are named by the capitals' "leaderboardId" values, which the game submits to.
    for (char const* board : {"lbFrostgate", "lbSunspire", "lbMossgrove", "lbEmberhold"})
    {
        // The board name is streamed so that a failure tells which of the four is missing from the
        // bundle.
        EXPECT_NE(Provider()->GetLeaderboardService()->FindLeaderboard(board), nullptr) << board;
    }
    EXPECT_NE(DefaultUser(), nullptr);
}

} // namespace
