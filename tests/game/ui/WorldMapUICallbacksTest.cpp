#include "game/ui/IMainStateCallbacks.h"
#include "game/ui/WorldMapUICallbacks.h"

#include "game/base/GameStateMachine.h"
#include "game/base/StateMachine.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldTestSupport.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
/// A main state that records what the callbacks ask of it.
class RecordingMainState : public StateMachine::State, public IMainStateCallbacks
{
public:
    RecordingMainState() : State(GAME_STATE_MAIN) {}
    void LoadScreen() override {}
    void UnloadScreen() override {}

    Vantle::Component* GetMainScreen() override { return nullptr; }
    void SetUpMiniMap(int capital, int threatLevel, bool animate) override
    {
        m_miniMaps.push_back({capital, threatLevel, animate});
    }
    void WorldMapSetCapital(bool select) override { m_calls.push_back(select ? "set true" : "set false"); }
    void WorldMapReturnToPrevCapital() override { m_calls.push_back("prev"); }
    void WorldMapSequence(Vantle::AsciiString const& name) override
    {
        m_calls.push_back(std::string("sequence ") + name._GetPtr());
    }
    void SetWorldLayer(int layer) override { m_layers.push_back(layer); }
    void SetUpLeaderboardInfo() override { m_calls.push_back("leaderboard"); }
    void SetUpPrestigeUI() override { m_calls.push_back("prestige"); }
    void QNUIUpdateTokens() override { m_calls.push_back("tokens"); }

    struct MiniMap
    {
        int m_capital;
        int m_threat;
        bool m_animate;
    };
    std::vector<MiniMap> m_miniMaps;
    std::vector<std::string> m_calls;
    std::vector<int> m_layers;
};

/// The game as the callbacks see it: a state machine, a campaign of four capitals and a save.
class CallbackHost : public IGameHost
{
public:
    StateMachine* GetStateMachine() override { return &m_machine; }
    WorldManager* GetWorldManager() const override { return m_world; }
    bool SaveGame() override
    {
        ++m_saves;
        return true;
    }
    void ResetToMainMenu() override { ++m_resets; }

    StateMachine m_machine;
    WorldManager* m_world = nullptr;
    GameSave m_save;
    Scoring m_scoring;
    /// Refers to the save and the scoring above, as the game hands its own down.
    GameParts m_parts{m_save, m_scoring};
    int m_saves = 0;
    int m_resets = 0;
};

class WorldMapUICallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_world = std::make_unique<WorldManager>();
        ASSERT_TRUE(m_world->InitWithWorld(WorldTestSupport::ParseWorld(WorldTestSupport::SmallWorld())));
        m_host.m_world = m_world.get();
        m_main = new RecordingMainState();
        m_host.m_machine.AddState(m_main);
    }

    void TearDown() override
    {
        m_world.reset();
        GamePropertyManager::Destroy();
    }

    void EnterMain() { m_host.m_machine.SetStateInstant(GAME_STATE_MAIN, true); }

    static std::vector<Vantle::UICallback::Parameter> Params(std::vector<char const*> const& texts)
    {
        std::vector<Vantle::UICallback::Parameter> parameters;
        for (char const* text : texts)
        {
            parameters.push_back(Vantle::UICallback::Parameter(Vantle::AsciiString(text)));
        }
        return parameters;
    }

    CallbackHost m_host;
    std::unique_ptr<WorldManager> m_world;
    // Owned by the state machine.
    RecordingMainState* m_main = nullptr;
};

TEST(WorldMapTipsTest, OneOrTwoTipsNeverKeepTheDrawGoing)
{
    for (u32 count : {1u, 2u, 3u, 7u})
    {
        for (i32 counter : {0, 1, 5, 1234567})
        {
            u32 indices[3];
            WorldMapUICallbacks::DrawTipIndices(counter, count, indices);
            std::set<u32> distinct(indices, indices + 3);
            EXPECT_EQ(distinct.size(), std::min(count, 3u)) << count << " tips, counter " << counter;
            for (u32 index : indices)
            {
                EXPECT_LT(index, count);
            }
        }
    }
}

TEST(WorldMapTipsTest, TheSameCounterShowsTheSameTips)
{
    u32 first[3];
    u32 again[3];
    WorldMapUICallbacks::DrawTipIndices(41, 20, first);
    WorldMapUICallbacks::DrawTipIndices(41, 20, again);
    EXPECT_EQ(std::vector<u32>(first, first + 3), std::vector<u32>(again, again + 3));
}

TEST_F(WorldMapUICallbacksTest, ThreatLevelMiniMapIsHeldWithinTheCampaign)
{
    struct Case
    {
        std::vector<char const*> m_params;
        int m_capital;
        int m_threat;
        bool m_animate;
    };
    m_world->GetProgress().m_threatLevel = 3;
    m_world->GetProgress().m_capitalProgression = 1;
    // The campaign has two capitals: a shift is held between 0 and 2.
    Case const cases[] = {
        {{"true", "0"}, 1, 3, false},
        {{"false", "-5"}, 1, 0, true},
        {{"true", "2", "-10"}, 0, 5, false},
        {{"true", "0", "10"}, m_world->GetNumCapitals(), 3, false},
    };
    UICallback_UpdateThreatLevel callback(m_host);
    callback.Call(nullptr, Params({"true", "0"}));
    EXPECT_TRUE(m_main->m_miniMaps.empty());

    EnterMain();
    for (Case const& c : cases)
    {
        m_main->m_miniMaps.clear();
        EXPECT_EQ(callback.Call(nullptr, Params(c.m_params)), Vantle::UIMessageResponse::Continue);
        ASSERT_EQ(m_main->m_miniMaps.size(), 1u);
        EXPECT_EQ(m_main->m_miniMaps[0].m_capital, c.m_capital);
        EXPECT_EQ(m_main->m_miniMaps[0].m_threat, c.m_threat);
        EXPECT_EQ(m_main->m_miniMaps[0].m_animate, c.m_animate);
    }
}

TEST_F(WorldMapUICallbacksTest, WorldMapStepsReachTheMainStateOnlyInMain)
{
    UICallback_WorldMapSetCapital setCapital(m_host);
    UICallback_WorldMapSequence sequence(m_host);
    UICallback_SetWorldLayer layer(m_host);
    setCapital.Call(nullptr, Params({"true"}));
    EXPECT_TRUE(m_main->m_calls.empty());

    EnterMain();
    setCapital.Call(nullptr, Params({"true"}));
    sequence.Call(nullptr, Params({"unlock"}));
    UICallback_WorldMapReturnToPrevCapital(m_host).Call(nullptr, Params({}));
    EXPECT_EQ(m_main->m_calls, (std::vector<std::string>{"set true", "sequence unlock", "prev"}));

    layer.Call(nullptr, Params({"DRAWLAYER_GROUND_UNITS"}));
    layer.Call(nullptr, Params({"NoSuchLayer"}));
    EXPECT_EQ(m_main->m_layers, (std::vector<int>{1, 0}));
}

TEST_F(WorldMapUICallbacksTest, SeeingANewContinentCatchesThePreviousProgressionUp)
{
    m_world->GetProgress().m_capitalProgression = 2;
    m_world->GetProgress().m_previousCapitalProgression = 1;
    UICallback_SetSeenNewContinent(m_host).Call(nullptr, Params({}));
    EXPECT_EQ(m_world->GetProgress().m_previousCapitalProgression, 2);
    EXPECT_TRUE(m_world->GetProgress().m_changed);
}

TEST_F(WorldMapUICallbacksTest, PrestigeWithoutItBeingAvailableChangesNothing)
{
    m_world->GetProgress().m_capitalProgression = 1;
    UICallback_PrestigeIncreaseLevel(m_host).Call(nullptr, Params({}));
    EXPECT_EQ(m_world->GetProgress().GetPrestigeLevel(), 0);
    EXPECT_EQ(m_host.m_resets, 0);

    UICallback_PrestigeDecline(m_host).Call(nullptr, Params({}));
    EXPECT_EQ(m_host.m_resets, 1);
}

TEST_F(WorldMapUICallbacksTest, HintsAndTipsAreMarkedForTheNextSave)
{
    PlayerSaveData& player = m_host.m_save.GetPlayerSaveData();
    EXPECT_FALSE(player.IsHintDisplayed("spaceTutorial2"));
    UICallback_HintsSetDisplayed(m_host, m_host.m_parts).Call(nullptr, Params({"spaceTutorial2"}));
    EXPECT_TRUE(player.IsHintDisplayed("spaceTutorial2"));
    i32 const tips = player.m_tipCount;
    UICallback_TipsIncrementProgress(m_host, m_host.m_parts).Call(nullptr, Params({}));
    EXPECT_EQ(player.m_tipCount, tips + 1);
    EXPECT_EQ(m_host.m_saves, 0);
}
} // namespace
