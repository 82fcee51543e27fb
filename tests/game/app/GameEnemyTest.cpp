// Enemies in a running fight, spawned as the wave manager spawns them (a group of their own, the
// spawn target, then the behaviour's start): what the player sees them do to the robot and what
// their deaths and missions do to the play.
#include "game/app/GameStartSupport.h"

#include "core/base/MissingNames.h"
#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundProperties.h"
#include "game/base/GameCamera.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/Booster.h"
#include "game/entities/CombatLinks.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/entities/Projectile.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/ui/HudParts.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/WayPointInstance.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace GameEnemyTestLocal
{
/// The robot has landed by then.
const int kMostLandingFrames = 600;

class GameEnemyTest : public GameStartSupport::StartedGameTest
{
protected:
    void SetUp() override
    {
        Vantle::MissingNames::Clear();
        GameStartSupport::StartedGameTest::SetUp();
    }

    /// Every move a unit made showed on its sprites: no animation it asked for was missing.
    void TearDown() override
    {
        for (Vantle::MissingNames::Record const& record : Vantle::MissingNames::Reported())
        {
            EXPECT_NE(std::string(Vantle::MissingNames::kAnimation), record.m_kind) << record.Describe();
        }
        GameStartSupport::StartedGameTest::TearDown();
    }

    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// Into the city, until the robot stands in it.
    void Fight()
    {
        Attack();
        m_session = m_game.GetCurrentSession();
        ASSERT_NE(nullptr, m_session);
        for (int frame = 0; frame < kMostLandingFrames && !Landed(); ++frame)
        {
            Run(1);
        }
        ASSERT_TRUE(Landed());
    }

    bool Landed() { return m_session->GetSnake() != nullptr && m_session->GetSnake()->FinishedLanding(); }

    _Vector2<float> Head() { return m_session->GetSnake()->GetHead()->GetPos(); }

    /// Across the robot's heading from its head, `distance` units to its left.
    _Vector2<float> BesideTheHead(float distance)
    {
        SnakeSegment* head = m_session->GetSnake()->GetHead();
        float const radians = (head->GetAngle() + 90.0f) * 3.14159265f / 180.0f;
        return head->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * distance;
    }

    /// Along the robot's heading from its head.
    _Vector2<float> AheadOfTheHead(float distance)
    {
        SnakeSegment* head = m_session->GetSnake()->GetHead();
        float const radians = head->GetAngle() * 3.14159265f / 180.0f;
        return head->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * distance;
    }

    /// A unit of the template at the point, leading a group of its own, heading for the robot and
    /// started as the waves start theirs.
    Enemy* Spawn(char const* name, _Vector2<float> const& at)
    {
        EntitySpawnInfo info;
        info.m_position = at;
        auto* enemy = static_cast<Enemy*>(
            m_game.GetEntityManager()->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString(name)));
        if (enemy == nullptr)
        {
            return nullptr;
        }
        auto* group = new EnemyGroup(nullptr);
        group->AddMember(enemy);
        group->SetLeader(enemy);
        enemy->SetGroup(group);
        enemy->SetSpawnTargetPos(Head());
        enemy->InitBehaviour();
        return enemy;
    }

    /// The robot's guns would end a test's unit before it shows what it does.
    static void Toughen(Enemy* enemy)
    {
        enemy->SetMaxHealth(1.0e6f);
        enemy->SetHealth(1.0e6f);
    }

    /// The shots in flight from guns of these properties.
    std::vector<Projectile*> ShotsOf(GunProperties const* weapon)
    {
        std::vector<Projectile*> shots;
        EntityManager* manager = m_game.GetEntityManager();
        for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_PROJECTILE); entity != nullptr; entity = entity->GetNext())
        {
            auto* shot = static_cast<Projectile*>(entity);
            if (shot->GetWeapon() == weapon && !shot->IsSetToDestroy())
            {
                shots.push_back(shot);
            }
        }
        return shots;
    }

    /// The game's cue of that name is playing.
    static bool CuePlaying(char const* name)
    {
        SoundCue* cue = SoundProperties::GetGameSoundProperties()->GetCue(Vantle::AsciiString(name));
        return cue != nullptr && cue->IsPlaying();
    }

    GameSession* m_session = nullptr;
};

TEST_F(GameEnemyTest, ATurretStandsAndFiresShotsAtTheRobot)
{
    Fight();
    Enemy* turret = Spawn("flakTurret", BesideTheHead(300.0f));
    ASSERT_NE(nullptr, turret);
    Toughen(turret);
    // A turret does not drive to its spawn target: it stands idle, its gun looking for the robot.
    EXPECT_EQ(Enemy::STATE_IDLE, turret->GetState());
    _Vector2<float> const stand = turret->GetPos();
    GunProperties const* flak = turret->GetGun(0)->GetProperties();
    ASSERT_NE(nullptr, flak);

    bool shotAtTheRobot = false;
    for (int frame = 0; frame < 360 && !shotAtTheRobot; ++frame)
    {
        Run(1);
        for (Projectile* shot : ShotsOf(flak))
        {
            _Vector2<float> const toRobot = Head() - shot->GetPos();
            _Vector2<float> const velocity = shot->GetVelocity();
            shotAtTheRobot = shotAtTheRobot || velocity.x * toRobot.x + velocity.y * toRobot.y > 0.0f;
        }
    }
    EXPECT_TRUE(shotAtTheRobot) << "the turret never fired at the robot";
    EXPECT_EQ(stand.x, turret->GetPos().x);
    EXPECT_EQ(stand.y, turret->GetPos().y);
}

TEST_F(GameEnemyTest, ATurretTheRobotsHeadComesUpToClosesAndTakesLessDamage)
{
    Fight();
    Enemy* turret = Spawn("flakTurret", BesideTheHead(20.0f));
    ASSERT_NE(nullptr, turret);
    Toughen(turret);
    Run(1);
    ASSERT_EQ(Enemy::STATE_HIDDEN, turret->GetState());
    EXPECT_FLOAT_EQ(30.0f, turret->TakeDamage(100.0f, nullptr));
}

// Aircraft are heard while one of their kind is on screen, and fall silent once the last of
// them has gone.
TEST_F(GameEnemyTest, AircraftOnScreenAreHeardUntilTheLastOfTheirKindIsGone)
{
    struct Aircraft
    {
        char const* m_template;
        char const* m_loop;
    };
    Fight();
    for (Aircraft const& kind : {Aircraft{"helicopter", "enemyRotorLoop"}, Aircraft{"bomber", "enemyBomberLoop"}})
    {
        EXPECT_FALSE(CuePlaying(kind.m_loop)) << kind.m_template;
        Enemy* first = Spawn(kind.m_template, BesideTheHead(150.0f));
        Enemy* second = Spawn(kind.m_template, BesideTheHead(-150.0f));
        ASSERT_TRUE(first != nullptr && second != nullptr) << kind.m_template;
        Run(2);
        ASSERT_TRUE(first->IsInCollisionList() && second->IsInCollisionList()) << kind.m_template << " off screen";
        EXPECT_TRUE(CuePlaying(kind.m_loop)) << kind.m_template;
        first->SetToDestroy();
        Run(2);
        EXPECT_TRUE(CuePlaying(kind.m_loop)) << kind.m_template << " fell silent while one still flies";
        second->SetToDestroy();
        Run(2);
        EXPECT_FALSE(CuePlaying(kind.m_loop)) << kind.m_template << " still heard with none on screen";
    }
}

// A fight that ends while a helicopter hovers on screen takes its sound with it: the menu is quiet.
TEST_F(GameEnemyTest, AnAircraftsLoopEndsWithTheFight)
{
    Fight();
    ASSERT_NE(nullptr, Spawn("helicopter", BesideTheHead(150.0f)));
    Run(2);
    ASSERT_TRUE(CuePlaying("enemyRotorLoop"));
    m_game.ChangeState(Vantle::AsciiString("main"));
    Run(3);
    ASSERT_TRUE(IsIn("main"));
    EXPECT_FALSE(CuePlaying("enemyRotorLoop")) << "the rotor is still heard in the menu";
}

TEST_F(GameEnemyTest, ACrawlerRunsAtTheRobotGripsASegmentAndStrikesIt)
{
    Fight();
    Enemy* crawler = Spawn("crawler", AheadOfTheHead(350.0f));
    ASSERT_NE(nullptr, crawler);
    Toughen(crawler);
    // Its claw is its melee weapon, not a turret that fires on its own.
    ASSERT_EQ(1, crawler->GetGunCount());
    Gun* claw = crawler->GetGun(0);
    EXPECT_FALSE(claw->IsAutomatic());

    bool meleed = false;
    bool dashHeard = false;
    bool struck = false;
    Entity* gripped = nullptr;
    float healthAtGrip = 0.0f;
    for (int frame = 0; frame < 900 && !struck; ++frame)
    {
        Run(1);
        if (crawler->GetState() != Enemy::STATE_MELEEING)
        {
            continue;
        }
        if (!meleed)
        {
            // The dash at the segment is heard as it starts, unless every voice is busy (the
            // robot's guns sound in real time while the test's frames run faster): the game then
            // rightly drops a sound of the same priority.
            SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
            dashHeard = CuePlaying("meleeDash") || sounds->GetActiveCount() >= sounds->m_instanceLimit;
        }
        meleed = true;
        Entity* target = crawler->GetGroup()->m_attackTarget;
        if (target != gripped)
        {
            gripped = target;
            healthAtGrip = target != nullptr ? target->GetHealth() : 0.0f;
        }
        struck = gripped != nullptr && gripped->GetHealth() < healthAtGrip;
    }
    EXPECT_TRUE(meleed) << "the crawler never reached the robot";
    EXPECT_TRUE(dashHeard) << "the crawler's dash was silent";
    EXPECT_TRUE(struck) << "the crawler never struck with its claw";
}

TEST_F(GameEnemyTest, ABossMechIsMarkedOnTheHudWaitsForThePanThenDashesAtTheRobotWithACameraJolt)
{
    Fight();
    // The boss scenario's HUD, as the scenario sets it when it starts executing.
    m_session->GetHud().SetScenarioHud(SCENARIO_HUD_BOSS);
    Enemy* mech = Spawn("bossMech", BesideTheHead(130.0f));
    ASSERT_NE(nullptr, mech);
    Toughen(mech);
    // A mission target: it waits for the camera's pan as a boss, marked on the HUD.
    EXPECT_EQ(Enemy::STATE_BOSS_WAIT, mech->GetState());
    std::vector<Entity*>* targets = m_session->GetHud().GetTargets();
    ASSERT_NE(nullptr, targets);
    EXPECT_NE(targets->end(), std::find(targets->begin(), targets->end(), mech));
    ASSERT_NE(nullptr, mech->GetBooster());
    EXPECT_NE(nullptr, mech->GetBooster()->GetEmitter()) << "no jets for the mech";

    // The pan has reached it.
    mech->ReturnToNormalAfterPanWait();
    EXPECT_EQ(Enemy::STATE_IDLE, mech->GetState());
    GameCamera::CameraNudgeInfo const& nudge = m_game.GetGameCamera()->GetNudge();
    bool dashed = false;
    bool burned = false;
    bool jolted = false;
    for (int frame = 0; frame < 900 && !jolted; ++frame)
    {
        if (mech->GetState() == Enemy::STATE_IDLE)
        {
            // It stands beside the robot, within its claw's reach, as the robot moves on.
            Entity* segment = CombatLinks::ClosestAttackable(mech->GetPos());
            ASSERT_NE(nullptr, segment);
            _Vector2<float> away = mech->GetPos() - segment->GetPos();
            float const length = away.Length();
            away = length > 0.0f ? away * (1.0f / length) : _Vector2<float>(1.0f, 0.0f);
            mech->SetPos(segment->GetPos() + away * 130.0f);
        }
        Run(1);
        if (mech->GetState() == Enemy::STATE_MELEEING)
        {
            dashed = true;
            burned = burned || mech->GetBooster()->GetBurnTime() > 0.0f;
            jolted = nudge.m_duration == 0.6f && nudge.m_amplitude == 25.0f && nudge.m_elapsed < nudge.m_duration;
        }
    }
    EXPECT_TRUE(dashed) << "the mech never dashed at the robot";
    EXPECT_TRUE(burned) << "the mech's jets did not burn in its dash";
    ASSERT_TRUE(jolted) << "the mech's grip did not jolt the camera";
    Run(6);
    _Vector3<float> const offset = nudge.GetNudgeOffset();
    EXPECT_GT(offset.Length(), 0.0f);
}

TEST_F(GameEnemyTest, ABossIsDrawnSmallWhereItsHudMarkerStands)
{
    Fight();
    m_session->GetHud().SetScenarioHud(SCENARIO_HUD_BOSS);
    m_session->GetHud().ShowScenarioHud();
    Enemy* mech = Spawn("bossMech", BesideTheHead(2500.0f));
    ASSERT_NE(nullptr, mech);
    Toughen(mech);
    Run(2);
    Vantle::Component* marker = Vantle::UserInterfaceManager::GetInstance()->FindComponent(
        m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString("@targetIndicatorContainer0"));
    auto* visual = dynamic_cast<Vantle::ComponentVisual*>(marker);
    ASSERT_NE(nullptr, visual);
    // The marker stands over the robot's head.
    _Vector2<float> const head = Head();
    ASSERT_TRUE(HudParts::SetPosition(visual, HudParts::WorldToUI(m_game.GetGameCamera(), _Vector3<float>(head.x, head.y, 0.0f))));
    _Vector2<float> slot;
    float height = 0.0f;
    ASSERT_TRUE(static_cast<bool>(CombatLinks::Get().m_miniTargetSlot));
    ASSERT_TRUE(CombatLinks::Get().m_miniTargetSlot(visual, slot, height));
    EXPECT_GT(height, 0.0f);
    // The small copy of the boss is drawn there, over the head.
    EXPECT_LT((slot - head).Length(), 40.0f);
    // Drawing the copy leaves the boss itself as it was.
    float const scale = mech->GetBodySprite()->GetScale().x;
    _Vector2<float> const at = mech->GetBodySprite()->GetPos();
    int const layer = mech->GetBodySprite()->GetDrawLayer();
    mech->DrawInMiniTarget(visual);
    EXPECT_EQ(scale, mech->GetBodySprite()->GetScale().x);
    EXPECT_EQ(at.x, mech->GetBodySprite()->GetPos().x);
    EXPECT_EQ(layer, mech->GetBodySprite()->GetDrawLayer());
}

// The marker of a boss beyond the screen's edge turns its arrow towards the boss, whichever side
// of the robot the boss stands on.
TEST_F(GameEnemyTest, AnOffScreenBossMarkersArrowPointsAtTheBoss)
{
    Fight();
    m_session->GetHud().SetScenarioHud(SCENARIO_HUD_BOSS);
    m_session->GetHud().ShowScenarioHud();
    Enemy* mech = Spawn("bossMech", BesideTheHead(2500.0f));
    ASSERT_NE(nullptr, mech);
    Toughen(mech);
    Run(2);
    auto* marker = dynamic_cast<Vantle::ComponentVisual*>(Vantle::UserInterfaceManager::GetInstance()->FindComponent(
        m_game.GetCurrentGameState()->GetScreen(), Vantle::AsciiString("@targetIndicatorContainer0")));
    ASSERT_NE(nullptr, marker);
    Vantle::Component* arrow = HudParts::Find(marker, "@arrow");
    Vantle::ComponentVisual* slot = HudParts::FindVisual(marker, "@target");
    ASSERT_NE(nullptr, arrow);
    ASSERT_NE(nullptr, slot);
    // The arrow's tip: the middle of its far end, in its own frame.
    _Vector3<float> const tip(Vantle::GetNamedProperty<float>(arrow, "width") * 0.5f,
                              Vantle::GetNamedProperty<float>(arrow, "height"), 0.0f);
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f})
    {
        float const radians = degrees * 3.14159265f / 180.0f;
        _Vector2<float> const at = Head() + _Vector2<float>(std::cos(radians), std::sin(radians)) * 2500.0f;
        mech->SetPos(at);
        Run(2);
        // All on the screen's axes from the ring's centre (the slot's corner): the arrow's tip and
        // the boss.
        _Vector3<float> const centre = slot->CalculateAbsolutePosition();
        _Vector3<float> const pointed = arrow->ClientToScreen(tip) - centre;
        _Vector3<float> const boss =
            marker->GetParent()->ClientToScreen(HudParts::WorldToUI(m_game.GetGameCamera(), _Vector3<float>(at.x, at.y, 0.0f))) - centre;
        float const cosine = (pointed.x * boss.x + pointed.y * boss.y) /
                             (std::hypot(pointed.x, pointed.y) * std::hypot(boss.x, boss.y));
        // Within about ten degrees of the boss.
        EXPECT_GT(cosine, 0.985f) << "boss at " << degrees << " degrees: the arrow points ("
                                  << pointed.x << ", " << pointed.y << "), the boss lies (" << boss.x << ", "
                                  << boss.y << ")";
    }
}

TEST_F(GameEnemyTest, ABossMechsDeathSlowsPlayToAFifthAndItRecoversWithinASecond)
{
    Fight();
    Enemy* mech = Spawn("bossMech", BesideTheHead(600.0f));
    ASSERT_NE(nullptr, mech);
    ASSERT_TRUE(mech->GetEnemyProperties()->m_slowDownOnDeath);
    mech->TakeDamage(mech->GetHealth() + 1.0f, nullptr);
    ASSERT_EQ(Enemy::STATE_DYING, mech->GetState());
    for (int frame = 0; frame < 600 && mech->GetState() == Enemy::STATE_DYING; ++frame)
    {
        Run(1);
    }
    ASSERT_NE(Enemy::STATE_DYING, mech->GetState());
    // The frame after its death runs at a fifth of the speed, or little more.
    float const before = m_session->GetSessionTime();
    Run(1);
    float const step = m_session->GetSessionTime() - before;
    EXPECT_LT(step, 0.25f * GameStartSupport::kFrameTime);
    EXPECT_GT(step, 0.0f);
    // A second later play runs at full speed again.
    Run(62);
    EXPECT_FLOAT_EQ(1.0f, m_session->GetSlowMotionFactor());
}

TEST_F(GameEnemyTest, TheDropshipsLandingPlaceIsAnOnScreenWaypointOfTheFightsSection)
{
    Fight();
    CombatLinks const& links = CombatLinks::Get();
    ASSERT_TRUE(links.m_dropshipWaypoint);
    ASSERT_NE(nullptr, links.m_linkedGroupsNeighbouring);
    // The robot travels into the city, among its waypoints.
    WayPointInstance* landing = links.m_dropshipWaypoint();
    for (int second = 0; second < 30 && landing == nullptr; ++second)
    {
        Run(60);
        landing = links.m_dropshipWaypoint();
    }
    ASSERT_NE(nullptr, landing);
    EXPECT_GE(links.m_linkedGroupsNeighbouring(landing), 0);
    EXPECT_TRUE(m_game.GetGameCamera()->InBoundsRotatedOrtho(EnemyGroup::WaypointPosition(landing), 1.0f));
}
} // namespace GameEnemyTestLocal
