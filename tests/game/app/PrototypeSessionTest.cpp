// The concrete game at the ends of a session: the score's pay-out and the events it reports, and
// the screen flashes, which never outlive the screen that holds their quad.
#include "game/app/Prototype.h"

#include "ui/UITestSupport.h"

#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "ui/animation/UIAnimation.h"
#include "ui/widgets/quad/ComponentQuad.h"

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
        for (char const* name : {"levelComplete", "levelFailed", "survivalChallengeCompleted", "damagePerSecond"})
        {
            EventManager::GetInstance()->AddListener(name, EventManager::ListenerDelegate(this, &PrototypeSessionTest::OnEvent));
        }
    }

    void TearDown() override
    {
        m_game.reset();
        EventManager::Destroy();
        UIFixture::TearDown();
    }

    void OnEvent(Event const& event) { m_events.push_back(event.GetName()); }

    static void AddAnimation(Component* component, char const* name)
    {
        UIPropertyMapEntry<float>* alpha = nullptr;
        component->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("alpha"), 0.0f, alpha);
        UIAnimation* animation = component->AddAnimation(UIAnimation::Name(name), 0, AsciiString());
        UIAnimationTrack<float>* track = animation->GetOrCreateTrack<float>(AsciiString("alpha"));
        track->GetData()->AddKeyframe(UIValueKeyFrame<float>(0, 0.0f));
        track->GetData()->AddKeyframe(UIValueKeyFrame<float>(500, 1.0f));
        animation->GetData()->KeyframeAdded(500);
    }

    /// A play screen whose flash quad knows the quick and the death flashes.
    ComponentQuad* MakeFlashScreen()
    {
        m_screen = MakeScreen("game");
        ComponentQuad* quad = MakeUnder<ComponentQuad>(m_screen, "screenFlash");
        AddAnimation(quad, "quickFlash");
        AddAnimation(quad, "deathExplosion");
        return quad;
    }

    std::unique_ptr<Prototype> m_game;
    Component* m_screen = nullptr;
    std::vector<std::string> m_events;
};

TEST_F(PrototypeSessionTest, ALostSessionPaysItsScoreAsMoneyAndReportsTheFailure)
{
    Scoring& scoring = m_game->GetScoring();
    scoring.Init();
    scoring.AddToScore(1234);

    m_game->FinaliseScore(Scoring::RESULT_LOST);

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

TEST_F(PrototypeSessionTest, AFlashPlaysOnTheScreensQuadButNeverCutsTheDeathFlashShort)
{
    ComponentQuad* quad = MakeFlashScreen();
    m_game->InitScreenFlash(m_screen);
    EXPECT_FALSE(quad->IsEnabled());

    m_game->DoScreenFlash(SCREENFLASH_QUICK);
    EXPECT_TRUE(quad->IsEnabled());
    EXPECT_TRUE(quad->IsAnimationPlaying(AsciiString("quickFlash"), true));

    m_game->DoScreenFlash(SCREENFLASH_DEATH_EXPLOSION);
    m_game->DoScreenFlash(SCREENFLASH_SELF_DESTRUCT);
    m_game->DoScreenFlash(SCREENFLASH_DEATH_EXPLOSION);
    EXPECT_TRUE(quad->IsAnimationPlaying(AsciiString("deathExplosion"), true));
    EXPECT_FALSE(quad->IsAnimationPlaying(AsciiString("quickFlash"), true));
}

TEST_F(PrototypeSessionTest, TheFlashQuadIsForgottenWithItsScreen)
{
    MakeFlashScreen();
    m_game->InitScreenFlash(m_screen);
    ASSERT_NE(nullptr, m_game->GetScreenFlashQuad());

    GameCore::DestroyEntity(m_screen);
    GameCore::Internal::FlushEntityDeleteQueue();

    EXPECT_EQ(nullptr, m_game->GetScreenFlashQuad());
    // A flash asked for afterwards reaches nothing.
    m_game->DoScreenFlash(SCREENFLASH_BONUS);
}

TEST_F(PrototypeSessionTest, AScreenWithoutAFlashQuadStopsTheFlashes)
{
    MakeFlashScreen();
    m_game->InitScreenFlash(m_screen);
    Component* other = MakeScreen("intro");
    Make("screenFlash", other);

    m_game->InitScreenFlash(other);

    EXPECT_EQ(nullptr, m_game->GetScreenFlashQuad());
}

} // namespace
