#include "WorldMapTestSupport.h"

#include "game/world/WorldMapScreen.h"

#include <gtest/gtest.h>

namespace
{
/// The controller over the bundle's globe, without a screen: every component is missing, so
/// only the globe, the campaign and the leaderboard requests act.
class WorldMapScreenTest : public WorldMapTestSupport::WorldMapFixture
{
protected:
    void Show(int current)
    {
        m_world->GetProgress().m_capitalProgression = current;
        m_world->GetProgress().m_previousCapitalProgression = current;
        m_screen = std::make_unique<WorldMapScreen>(&m_host, nullptr, m_world.get());
        m_screen->Init(nullptr);
        m_screen->GetWorldMap().Init(_Vector3<float>(0.0f, 0.0f, 0.0f));
    }

    void TearDown() override
    {
        m_screen.reset();
        WorldMapFixture::TearDown();
    }

    std::unique_ptr<WorldMapScreen> m_screen;
};

TEST_F(WorldMapScreenTest, ALockedCapitalCannotBeChosenBeforeTheFirstPrestige)
{
    Show(1);
    WorldMap& globe = m_screen->GetWorldMap();
    globe.SetSelected(3, true);
    m_screen->MapSetSelectedCapital(true);
    EXPECT_EQ(globe.GetSelectedIndex(), 1);
    EXPECT_EQ(m_world->GetSelectedCapital(), nullptr);

    m_world->GetProgress().m_prestigeLevel = 1;
    globe.SetSelected(3, true);
    m_screen->MapSetSelectedCapital(true);
    EXPECT_EQ(m_world->GetSelectedCapital(), m_world->GetCapital(3));
    m_screen->MapSetSelectedCapital(false);
    EXPECT_EQ(m_world->GetSelectedCapital(), nullptr);

    // A destroyed capital can be chosen for a survival challenge at any time.
    m_world->GetProgress().m_prestigeLevel = 0;
    globe.SetSelected(0, true);
    m_screen->MapSetSelectedCapital(true);
    EXPECT_EQ(m_world->GetSelectedCapital(), m_world->GetCapital(0));
}

TEST_F(WorldMapScreenTest, OneLeaderboardRequestIsMadePerSelection)
{
    Show(2);
    m_screen->UpdateLeaderboards();
    EXPECT_TRUE(m_screen->IsLeaderboardRequested());
    EXPECT_EQ(m_screen->GetLeaderboardIndex(), 2);

    m_screen->GetWorldMap().SetSelected(0, true);
    EXPECT_FALSE(m_screen->IsLeaderboardRequested());
    m_screen->UpdateLeaderboards();
    EXPECT_EQ(m_screen->GetLeaderboardIndex(), 0);

    // Answers for a forgotten request, or a page already on its way, change nothing.
    m_screen->LoadedPageCallback(Vantle::LEADERBOARDERROR_BUSY, nullptr, Vantle::LEADERBOARDDOWNLOAD_NONE);
    EXPECT_EQ(m_screen->GetLeaderboardIndex(), 0);
    m_screen->Destroy();
    EXPECT_EQ(m_screen->GetLeaderboardIndex(), -1);
}

TEST_F(WorldMapScreenTest, WithoutInternetNoPageIsAskedFor)
{
    m_host.m_reachable = false;
    Show(0);
    m_screen->UpdateLeaderboards();
    EXPECT_TRUE(m_screen->IsLeaderboardRequested());
    EXPECT_EQ(m_screen->GetLeaderboardIndex(), -1);
}
} // namespace
