// The order a fight is drawn in, read back from the screen of a started game on a headless GL
// context: the play screen's HUD lies between the world's layers, under what the world draws over
// the UI (a boss's small picture in its off-screen marker), and the popups' layer over all of it.
#include "game/app/DrawnGameSupport.h"

#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/ui/HudParts.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace GameDrawOrderTestLocal
{
using DrawnGameSupport::Pixel;

/// The robot has landed by then.
const int kMostLandingFrames = 600;
/// Far beyond the screen's edge, across the robot's heading.
const float kOffScreenDistance = 2500.0f;
/// The marker's ring, made opaque here so that whatever lies over it shows plainly.
const u32 kOpaqueRing = 0xFFFF5A3Au;
char const* const kRingCorners[] = {"colourTopLeft", "colourTopRight", "colourBottomRight", "colourBottomLeft"};
/// The side of the square read at the ring's centre: well inside the ring however it turns, and
/// inside the boss's small picture, which is centred there.
const int kSample = 8;
/// From the ring's centre, between the edge of the boss's picture (half its slot, 18) and the
/// ring's own (24).
const int kRingBand = 21;
/// The pause screen's veil darkens what lies under it to less than this share.
const float kVeiledShare = 0.5f;
/// Rounding of the blend on the way to the screen.
const int kBlendTolerance = 3;

bool IsRing(Pixel const& pixel)
{
    return std::abs(pixel[0] - 0xFF) <= kBlendTolerance && std::abs(pixel[1] - 0x5A) <= kBlendTolerance &&
           std::abs(pixel[2] - 0x3A) <= kBlendTolerance;
}

/// The brightest colour channel of the pixels.
int Brightest(std::vector<Pixel> const& pixels)
{
    int brightest = 0;
    for (Pixel const& pixel : pixels)
    {
        brightest = std::max({brightest, static_cast<int>(pixel[0]), static_cast<int>(pixel[1]), static_cast<int>(pixel[2])});
    }
    return brightest;
}

class GameDrawOrderTest : public DrawnGameSupport::DrawnGameTest
{
protected:
    /// Into the city, until the robot stands in it.
    void Fight()
    {
        Attack();
        m_session = m_game.GetCurrentSession();
        ASSERT_NE(nullptr, m_session);
        for (int frame = 0; frame < kMostLandingFrames && !Landed(); ++frame)
        {
            Frames(1);
        }
        ASSERT_TRUE(Landed());
    }

    bool Landed() { return m_session->GetSnake() != nullptr && m_session->GetSnake()->FinishedLanding(); }

    /// A boss mech far off the screen, across the robot's heading, marked on the boss HUD as its
    /// scenario marks it; it takes no harm while the test looks at it.
    Enemy* MarkedBossOffScreen()
    {
        m_session->GetHud().SetScenarioHud(SCENARIO_HUD_BOSS);
        m_session->GetHud().ShowScenarioHud();
        SnakeSegment* head = m_session->GetSnake()->GetHead();
        float const radians = (head->GetAngle() + 90.0f) * 3.14159265f / 180.0f;
        EntitySpawnInfo info;
        info.m_position =
            head->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * kOffScreenDistance;
        auto* boss = static_cast<Enemy*>(
            m_game.GetEntityManager()->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("bossMech")));
        if (boss == nullptr)
        {
            return nullptr;
        }
        auto* group = new EnemyGroup(nullptr);
        group->AddMember(boss);
        group->SetLeader(boss);
        boss->SetGroup(group);
        boss->SetSpawnTargetPos(head->GetPos());
        boss->InitBehaviour();
        boss->SetMaxHealth(1.0e6f);
        boss->SetHealth(1.0e6f);
        return boss;
    }

    Vantle::ComponentVisual* Marker()
    {
        return dynamic_cast<Vantle::ComponentVisual*>(Vantle::UserInterfaceManager::GetInstance()->FindComponent(
            m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString("@targetIndicatorContainer0")));
    }

    /// The ring's centre on the screen: the corner of the slot the boss's small picture is
    /// centred on.
    bool RingCentre(Vantle::ComponentVisual* marker, int& x, int& y)
    {
        Vantle::ComponentVisual* slot = HudParts::FindVisual(marker, "@target");
        if (slot == nullptr)
        {
            return false;
        }
        _Vector3<float> const centre = slot->CalculateAbsolutePosition();
        x = static_cast<int>(std::lround(centre.x));
        y = static_cast<int>(std::lround(centre.y));
        return true;
    }

    /// The square just up and left of the ring's centre, where the boss's small picture is drawn.
    std::vector<Pixel> AtRingCentre(Vantle::ComponentVisual* marker)
    {
        int x = 0;
        int y = 0;
        return RingCentre(marker, x, y) ? PixelsOnScreen(x - kSample, y - kSample, x, y) : std::vector<Pixel>();
    }

    GameSession* m_session = nullptr;
};
} // namespace GameDrawOrderTestLocal

using namespace GameDrawOrderTestLocal;

// Each step of the fight's drawing that the player sees at the marker of a boss beyond the screen's
// edge: the boss's small picture over its marker's ring, which stands whole around it, then the
// pause screen's veil over both.
TEST_F(GameDrawOrderTest, ABossPictureLiesOverItsMarkersRingAndThePauseVeilOverBoth)
{
    ASSERT_NO_FATAL_FAILURE(Fight());
    Enemy* boss = MarkedBossOffScreen();
    ASSERT_NE(nullptr, boss);
    Frames(2);
    Vantle::ComponentVisual* marker = Marker();
    ASSERT_NE(nullptr, marker);
    ASSERT_TRUE(marker->IsEnabled()) << "the off-screen boss is not marked";
    Vantle::Component* ring = HudParts::Find(marker, "@ring");
    ASSERT_NE(nullptr, ring);
    // Off the screen the marker shows its ring.
    ASSERT_TRUE(ring->IsVisible()) << "the boss is on the screen";
    for (char const* corner : kRingCorners)
    {
        Vantle::SetNamedProperty<Colour>(ring, corner, Colour(kOpaqueRing));
    }
    // The marker fades in.
    Frames(30);

    std::vector<Pixel> const fight = AtRingCentre(marker);
    ASSERT_FALSE(fight.empty());
    long const pictured = std::count_if(fight.begin(), fight.end(), [](Pixel const& pixel) { return !IsRing(pixel); });
    EXPECT_GT(pictured, static_cast<long>(fight.size() / 2)) << "the ring covers the boss's small picture";
    // The ring stands whole around the picture: beyond the picture's edge on every side of its
    // centre, however the marker turns.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(RingCentre(marker, x, y));
    for (_Vector2<int> const& side : {_Vector2<int>(1, 0), _Vector2<int>(0, 1), _Vector2<int>(-1, 0), _Vector2<int>(0, -1)})
    {
        int const atX = x + side.x * kRingBand;
        int const atY = y + side.y * kRingBand;
        EXPECT_TRUE(IsRing(PixelsOnScreen(atX, atY, atX + 1, atY + 1).front()))
            << "no ring at (" << atX << ", " << atY << "), around (" << x << ", " << y << ")";
    }

    // The pause screen comes up over the frozen fight: its veil darkens the picture and the ring
    // alike, nothing of the world lies over it.
    m_game.Paused();
    Frames(2);
    std::vector<Pixel> const paused = AtRingCentre(marker);
    ASSERT_EQ(fight.size(), paused.size());
    int const brightest = Brightest(fight);
    for (size_t at = 0; at < paused.size(); ++at)
    {
        EXPECT_LT(Brightest({paused[at]}), static_cast<int>(static_cast<float>(brightest) * kVeiledShare))
            << "pixel " << at << " lies over the pause veil";
    }
}
