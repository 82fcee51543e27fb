// The HUD during a scripted fight: bound to a play screen made in code, it shows the session's
// score, the robot's armour and the wave, and brings them up to date every frame.
#include "SessionTestSupport.h"

#include "ui/UITestSupport.h"

#include "core/math/Random.h"
#include "game/base/GameTextUtilities.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/ui/ComponentScore.h"
#include "ui/animation/UIAnimation.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/text/ComponentText.h"

#include <algorithm>
#include <string>

using SessionTestSupport::SessionEnvironment;

namespace GameSessionHudTestLocal
{

const float kBarWidth = 280.0f;

class GameSessionHudTest : public UITestSupport::UIFixture, public SessionEnvironment
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        Start();
        Vantle::Component* screen = MakeScreen("game");
        m_root = MakeUnder<Vantle::ComponentVisual>(screen, "gameHUD");
        m_score = MakeUnder<ComponentScore>(m_root, "score");
        m_health = MakeUnder<Vantle::ComponentVisual>(m_root, "robotHealth");
        AddWidthAnimation(m_health, "life", kBarWidth);
        m_wave = MakeUnder<Vantle::ComponentText>(m_root, "wave");
    }

    void TearDown() override
    {
        Stop();
        UIFixture::TearDown();
    }

    /// "width" from 0 to the full width over one second, as the screen's bars are made.
    static void AddWidthAnimation(Vantle::Component* component, char const* name, float full)
    {
        Vantle::UIAnimation* animation =
            component->AddAnimation(Vantle::UIAnimationData::Name(Vantle::AsciiString(name)), 0, Vantle::AsciiString());
        Vantle::UIAnimationTrack<float>* track = animation->GetOrCreateTrack<float>(Vantle::AsciiString("width"));
        track->GetData()->AddKeyframe(Vantle::UIValueKeyFrame<float>(0, 0.0f));
        track->GetData()->AddKeyframe(Vantle::UIValueKeyFrame<float>(1000, full));
        animation->GetData()->KeyframeAdded(1000);
    }

    /// The robot's armour left, as a share of its full armour, counted from its segments.
    float ArmourShare() const
    {
        float health = 0.0f;
        float maximum = 0.0f;
        Snake* robot = m_session->GetSnake();
        for (SnakeSegment* segment = robot != nullptr ? robot->GetHead() : nullptr; segment != nullptr;
             segment = segment->GetNextSegment())
        {
            health += std::max(segment->GetHealth(), 0.0f);
            maximum += segment->GetMaxHealth();
        }
        return maximum > 0.0f ? health / maximum : 0.0f;
    }

    std::string ScoreText() const { return Vantle::GetNamedProperty<Vantle::AsciiString>(m_score, "text")._GetPtr(); }

    Vantle::ComponentVisual* m_root = nullptr;
    ComponentScore* m_score = nullptr;
    Vantle::ComponentVisual* m_health = nullptr;
    Vantle::ComponentText* m_wave = nullptr;
};

TEST_F(GameSessionHudTest, TheHudShowsTheFightsScoreAndArmourEveryFrame)
{
    Math::g_random = Math::Random(1234);
    m_scoring.Init();
    MakeChain({"red", "blue", "yellow", "red"});
    m_session->InitHUD(nullptr, m_root);
    m_session->Create();
    m_script = {{1, 40, 90, _Vector2<float>(200.0f, 100.0f)}, {1, 200, 260, _Vector2<float>(0.0f, -200.0f)}};

    int scoreChanges = 0;
    int armourChanges = 0;
    std::string lastScore = ScoreText();
    float lastWidth = -1.0f;
    int displayed = 0;
    for (m_frame = 0; m_frame < 600;)
    {
        if (m_frame == 30 || m_frame == 300)
        {
            for (int index = 0; index < 6; ++index)
            {
                float const side = index % 2 == 0 ? 1.0f : -1.0f;
                MakeEnemy("infantry", _Vector2<float>(side * (150.0f + 40.0f * index), 60.0f * index - 150.0f));
            }
        }
        if (m_frame == 150 && m_session->GetSnake() != nullptr)
        {
            // A hit the infantry cannot deal: half the armour of the segment behind the head.
            SnakeSegment* hit = m_session->GetSnake()->GetHead()->GetNextSegment();
            hit->SetHealth(hit->GetHealth() * 0.5f);
        }
        Frame();
        if (m_session->IsGameOver())
        {
            break;
        }
        // The score climbs towards the session's score and never past it; the text is its money form.
        int const shown = m_session->GetHud().GetDisplayedScore();
        ASSERT_GE(shown, displayed);
        ASSERT_LE(shown, static_cast<int>(m_scoring.m_score));
        displayed = shown;
        ASSERT_EQ(CreateMoneyString(static_cast<u64>(shown), true), ScoreText()) << "frame " << m_frame;
        float const width = Vantle::GetNamedProperty<float>(m_health, "width");
        ASSERT_NEAR(kBarWidth * ArmourShare(), width, 0.5f) << "frame " << m_frame;
        scoreChanges += ScoreText() != lastScore ? 1 : 0;
        armourChanges += lastWidth >= 0.0f && width != lastWidth ? 1 : 0;
        lastScore = ScoreText();
        lastWidth = width;
    }
    EXPECT_GT(m_scoring.m_score, 0u) << "the robot killed nothing: the fight proves nothing";
    EXPECT_GT(scoreChanges, 3);
    EXPECT_GE(armourChanges, 1);
    // No scenario runs in this fight: the wave line stays empty.
    EXPECT_STREQ("", Vantle::GetNamedProperty<Vantle::AsciiString>(m_wave, "text")._GetPtr());
}

TEST_F(GameSessionHudTest, TheSessionLetsGoOfTheHudWhenItEnds)
{
    MakeChain({"red", "blue"});
    m_session->InitHUD(nullptr, m_root);
    m_session->Create();
    Frame();
    ASSERT_EQ(m_root, m_session->GetHud().GetRoot());
    ASSERT_NE(nullptr, m_session->GetHud().GetFocusFireReticle());

    m_session->Destroy();
    EXPECT_EQ(nullptr, m_session->GetHud().GetRoot());
    EXPECT_EQ(nullptr, m_session->GetHud().GetFocusFireReticle());
    // The screen may go before the session does.
    Vantle::GameCore::DestroyEntity(m_root);
    Vantle::GameCore::Internal::FlushEntityDeleteQueue();
    m_session->GetHud().Update(1.0f / 30.0f);
}

} // namespace GameSessionHudTestLocal
