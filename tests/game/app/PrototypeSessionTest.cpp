// The concrete game at the ends of a session: the score's pay-out and the events it reports.
#include "game/app/Prototype.h"

#include "ui/UITestSupport.h"

#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"

#include <memory>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

class PrototypeSessionTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_game.reset(new Prototype());
        // Neither test expects survivalChallengeCompleted; listening for it anyway makes a stray
        // one fail the exact comparison of m_events.
        for (char const* name : {"levelComplete", "levelFailed", "survivalChallengeCompleted", "damagePerSecond"})
        {
            EventManager::GetInstance()->AddListener(name, EventManager::ListenerDelegate(this, &PrototypeSessionTest::OnEvent));
        }
    }

    void TearDown() override
    {
        // The game is destroyed while the event manager and the UI set-up still stand, the reverse
        // of SetUp. Dropping the manager afterwards keeps delegates to this fixture from outliving
        // it.
        m_game.reset();
        EventManager::Destroy();
        UIFixture::TearDown();
    }

    void OnEvent(Event const& event) { m_events.push_back(event.GetName()); }

    std::unique_ptr<Prototype> m_game;
    // Names in order of arrival, so comparing the whole vector checks order and count as well as
    // presence.
    std::vector<std::string> m_events;
};

TEST_F(PrototypeSessionTest, ALostSessionPaysItsScoreAsMoneyAndReportsTheFailure)
{
    Scoring& scoring = m_game->GetScoring();
    scoring.Init();
    scoring.AddToScore(1234);

    m_game->FinaliseScore(Scoring::RESULT_LOST);

    // Each point pays one unit of money: 1234 points on an empty balance give 1234.
    EXPECT_EQ(1234u, m_game->GetInventory()->GetCurrentMoney());
    EXPECT_FALSE(scoring.m_scoringEnabled);
    EXPECT_EQ(Scoring::RESULT_LOST, scoring.m_result);
    std::vector<std::string> const expected = {"levelFailed", "damagePerSecond"};
    EXPECT_EQ(expected, m_events);
}

TEST_F(PrototypeSessionTest, AWonSessionReportsTheLevelComplete)
{
    m_game->GetScoring().Init();
    m_game->FinaliseScore(Scoring::RESULT_WON);

    std::vector<std::string> const expected = {"levelComplete", "damagePerSecond"};
    EXPECT_EQ(expected, m_events);
}

} // namespace
