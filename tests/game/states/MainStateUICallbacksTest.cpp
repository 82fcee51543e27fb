/*
 * Drives main-state UI callbacks with text parameters and checks what reaches the main state. The
 * fixture registers a recording state without entering it, so a test can first call a callback
 * outside the main state and expect nothing recorded, then call EnterMain and compare the recorded
 * lists with the expected arguments.
 */
#include "game/states/MainStateUICallbacks.h"

#include "game/base/GameStateMachine.h"
#include "game/states/IMainStateCallbacks.h"
#include "game/ui/CallbackHostTestSupport.h"

#include <gtest/gtest.h>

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
    // World map calls are kept as text with their argument, so one comparison checks both values
    // and order.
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

class MainStateUICallbacksTest : public CallbackHostTestSupport::CallbackFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the state is added to the host's machine.
        CallbackFixture::SetUp();
        m_main = new RecordingMainState();
        m_host.m_machine.AddState(m_main);
    }

    void EnterMain() { m_host.m_machine.SetStateInstant(GAME_STATE_MAIN, true); }

    // Owned by the state machine.
    RecordingMainState* m_main = nullptr;
};

TEST_F(MainStateUICallbacksTest, ThreatLevelMiniMapIsHeldWithinTheCampaign)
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
    // The first parameter is the inverse of animate. The second is added to the threat level 3: -5
    // would give -2 and is held at 0, while 2 gives 5. The optional third shifts capital 1: -10 is
    // held at 0, 10 at the number of capitals, and without it the capital stays 1.
    for (Case const& c : cases)
    {
        // Each case must see only its own entry, since the recorder lives through the whole loop.
        m_main->m_miniMaps.clear();
        EXPECT_EQ(callback.Call(nullptr, Params(c.m_params)), Vantle::UIMessageResponse::Continue);
        // Ends the test here if nothing was recorded, before element 0 of an empty list is read.
        ASSERT_EQ(m_main->m_miniMaps.size(), 1u);
        EXPECT_EQ(m_main->m_miniMaps[0].m_capital, c.m_capital);
        EXPECT_EQ(m_main->m_miniMaps[0].m_threat, c.m_threat);
        EXPECT_EQ(m_main->m_miniMaps[0].m_animate, c.m_animate);
    }
}

TEST_F(MainStateUICallbacksTest, WorldMapStepsReachTheMainStateOnlyInMain)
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
    // An unknown name is not dropped: it still reaches the state, as layer 0.
    layer.Call(nullptr, Params({"NoSuchLayer"}));
    EXPECT_EQ(m_main->m_layers, (std::vector<int>{1, 0}));
}
} // namespace
