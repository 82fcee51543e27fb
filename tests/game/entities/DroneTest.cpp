/*
 * Runs drones through frames of an entity manager and checks how they end, move and take damage.
 * Each test registers a drone template from XML, launches it with a shared parent as its owner,
 * and then reads state, position, health or the count of live drones. The patient and the shield
 * reach a drone through function pointers in the combat links, and those functions read statics,
 * so a test steers them by setting the statics before the drone asks.
 */
#include "EntityTestSupport.h"
#include "EntityVisualsTestSupport.h"

#include "core/base/MissingNames.h"
#include "game/entities/CombatLinks.h"
#include "game/entities/Drone.h"
#include "game/entities/Gun.h"
#include "game/entities/DroneProperties.h"
#include "game/entities/EntityTypes.h"

#include "game/base/DebugEnums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
namespace DroneTestLocal
{
using EntityTestSupport::TestBuilder;
using EntityTestSupport::TestEntity;

char const* const kSprite = R"(<SpriteProperties id="bug">
  <SpriteAnimationProperties id="idle">
    <int id="frameWidth" value="32"/><int id="frameHeight" value="32"/><bool id="looping" value="true"/>
    <Texture id="Texture"><string id="File Path" value="sprites/bug"/></Texture>
  </SpriteAnimationProperties>
</SpriteProperties>)";

const float kSixty = 1.0f / 60.0f;
const float kThirty = 1.0f / 30.0f;

/// The segment a heal drone looks after.
Entity* s_patient = nullptr;

bool Playing()
{
    return true;
}

// Reads s_patient at the time of the call, so a test can choose the patient after SetUp has
// installed this function.
Entity* Patient()
{
    return s_patient;
}

/// A shield that absorbs every hit while it is up.
class Shield : public IDroneShield
{
public:
    void PreUpdate(float) override {}
    void Update(float) override {}
    void Draw() override {}
    // Returns the damage that gets past the shield: a hit of 4 gives 0 while it is up and 4 when
    // it is down. The flag is static because the drone gets its shield from MakeShield and the
    // test holds no pointer to it.
    float TakeDamage(float damage, IEntity*) override { return s_up ? 0.0f : damage; }

    static bool s_up;
};

bool Shield::s_up = true;

IDroneShield* MakeShield(Entity*)
{
    return new Shield();
}

/// Drones with sprites, a parent to launch them from and the links a heal and a shield drone use.
class DroneTest : public EntityVisualsTestSupport::EntityVisualsTest
{
protected:
    void SetUp() override
    {
        EntityVisualsTest::SetUp();
        // The id in this template is bug, the sprite name that AddDrone writes into its templates.
        AddTemplate(*m_sprites, kSprite);
        m_drones = new Drone::Builder();
        m_parents = new TestBuilder("Parent", 4);
        m_manager->AddBuilder(m_drones);
        m_manager->AddBuilder(m_parents);
        m_drones->LoadContent();
        m_parents->LoadContent();
        // The links are global, so they are reset before three of them are filled; nothing set by
        // an earlier test stays beside these.
        CombatLinks::Reset();
        CombatLinks::Get().m_robotPlaying = &Playing;
        CombatLinks::Get().m_segmentLowestHealth = &Patient;
        CombatLinks::Get().m_createMiniShield = &MakeShield;
        EntitySpawnInfo home;
        m_parent = static_cast<TestEntity*>(m_parents->Create(&home));
    }

    void TearDown() override
    {
        // The patient is an entity made during the test, so the pointer is dropped before the base
        // fixture tears down.
        s_patient = nullptr;
        CombatLinks::Reset();
        EntityVisualsTest::TearDown();
    }

    /// A drone template with the settings given as XML children.
    void AddDrone(char const* name, std::string const& children)
    {
        // The children are pasted in as they are and must be well-formed XML. Sprite and Gun are
        // already written here, so a test that needs a named gun adds its whole template itself.
        std::string const xml = std::string("<DroneProperties id=\"") + name + "\">" +
                                "<string id=\"Sprite\" value=\"bug\"/><string id=\"Gun\" value=\"\"/>" + children +
                                "</DroneProperties>";
        AddTemplate(*m_drones, xml.c_str());
    }

    Drone* Launch(char const* name, _Vector2<float> const& at, _Vector2<float> const& velocity = _Vector2<float>())
    {
        EntitySpawnInfo info;
        info.m_position = at;
        info.m_velocity = velocity;
        info.m_owner = m_parent;
        return static_cast<Drone*>(m_manager->Create(ENTITY_TYPE_DRONE, &info, Vantle::AsciiString(name)));
    }

    void RunFor(float seconds, float dt)
    {
        // Rounds to the nearest whole number of frames: 6 s at 1/30 s gives 180. Without the added
        // half, a quotient just under 180 would be cut to 179.
        int const frames = static_cast<int>(seconds / dt + 0.5f);
        for (int frame = 0; frame < frames; ++frame)
        {
            Frame(dt);
        }
    }

    Drone::Builder* m_drones = nullptr;
    TestBuilder* m_parents = nullptr;
    TestEntity* m_parent = nullptr;
};

TEST_F(DroneTest, OnlyADroneWithHealthCanBeHitAsThePlayers)
{
    AddDrone("frail", R"(<float id="health" value="0"/>)");
    AddDrone("sturdy", R"(<float id="health" value="5"/>)");
    Drone* frail = Launch("frail", _Vector2<float>());
    Drone* sturdy = Launch("sturdy", _Vector2<float>());
    ASSERT_NE(nullptr, frail);
    ASSERT_NE(nullptr, sturdy);
    // The templates differ only in health, so the flag must come from it: 0 gives CF_NONE and 5
    // gives CF_PLAYER.
    EXPECT_EQ(static_cast<u32>(Collision::CF_NONE), frail->GetCollisionType());
    EXPECT_EQ(static_cast<u32>(Collision::CF_PLAYER), sturdy->GetCollisionType());
}

// A drone whose template names a weapon the game does not have flies unarmed, and the name is
// reported among the bundle's missing names; a drone that names none asks for nothing.
TEST_F(DroneTest, ADroneNamingNoKnownWeaponFliesUnarmedAndIsReported)
{
    AddTemplate(*m_drones, R"(<DroneProperties id="unarmed"><string id="Sprite" value="bug"/>
        <string id="Gun" value="noSuchGun"/></DroneProperties>)");
    AddDrone("plain", "");
    // The list of missing names is shared, so it is emptied first; names reported earlier would
    // break the empty check and the count of one.
    Vantle::MissingNames::Clear();
    Drone* plain = Launch("plain", _Vector2<float>());
    ASSERT_NE(nullptr, plain);
    EXPECT_TRUE(Vantle::MissingNames::Reported().empty());
    Drone* unarmed = Launch("unarmed", _Vector2<float>());
    ASSERT_NE(nullptr, unarmed);
    // An unarmed drone still has a gun to ask; what it lacks is the gun's properties.
    EXPECT_EQ(nullptr, unarmed->GetGun().GetProperties());
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ(std::string(Vantle::MissingNames::kTemplate), missing[0].m_kind);
    // The record joins the container's name and the name asked for with a dot.
    EXPECT_EQ("Guns.noSuchGun", missing[0].m_name);
    Vantle::MissingNames::Clear();
}

TEST_F(DroneTest, ALifeTimeEndsTheDroneThroughOneDyingUpdate)
{
    AddDrone("brief", R"(<float id="lifeTime" value="0.5"/><DroneTravel id="travelType" value="DRONETRAVEL_STRAIGHT"/>)");
    Drone* drone = Launch("brief", _Vector2<float>(), _Vector2<float>(10.0f, 0.0f));
    // This is 27 frames, short of the 0.5 s life. At 10 units a second the drone has then moved
    // 4.5 units.
    RunFor(0.45f, kSixty);
    EXPECT_EQ(Drone::STATE_IDLE, drone->GetState());
    EXPECT_NEAR(4.5f, drone->GetPos().x, 0.2f);
    int frames = 0;
    // The counter ends as the number of frames run here. The life of 0.5 s is 30 frames and 27
    // have passed, so about 3 are due and the limit below leaves one to spare. The bound of 10
    // ends the loop if the drone never dies.
    while (drone->GetState() == Drone::STATE_IDLE && frames++ < 10)
    {
        Frame(kSixty);
    }
    EXPECT_EQ(Drone::STATE_DYING, drone->GetState());
    // Killed on the first update past half a second.
    EXPECT_LE(frames, 4);
    // A dying drone still counts as live until one more frame has run.
    EXPECT_EQ(1, m_drones->GetCount());
    Frame(kSixty);
    EXPECT_EQ(0, m_drones->GetCount());
}

TEST_F(DroneTest, AnArcingShadowLiesFarthestHalfwayThroughTheLife)
{
    AddDrone("lobbed", R"(<float id="lifeTime" value="2"/><float id="arcingShadowPeriod" value="180"/>
      <float id="shadowDistance" value="40"/><DroneTravel id="travelType" value="DRONETRAVEL_STRAIGHT"/>)");
    Drone* drone = Launch("lobbed", _Vector2<float>());
    auto gap = [&]() { return (drone->GetShadow()->GetPos() - drone->GetPos()).Length(); };
    Frame(kSixty);
    // The limits in this test fit half a sine wave of 180 degrees over the 2 s life: one frame is
    // 1.5 degrees, about 1 of the 40 units, and 1.95 s is 175.5 degrees, about 3.1 units.
    EXPECT_LT(gap(), 2.0f);
    // The frame already run is taken off, so the drone is now 60 frames old, exactly half its
    // life.
    RunFor(1.0f - kSixty, kSixty);
    EXPECT_NEAR(40.0f, gap(), 0.5f);
    RunFor(0.95f, kSixty);
    EXPECT_LT(gap(), 4.0f);
    RunFor(0.1f, kSixty);
    EXPECT_NE(Drone::STATE_IDLE, drone->GetState());
}

TEST_F(DroneTest, ADroneLaunchedAtAPointWithinReachExplodesOnItsFirstUpdate)
{
    AddDrone("bomb", R"(<bool id="explodeOnReachTarget" value="true"/><DroneTravel id="travelType" value="DRONETRAVEL_STRAIGHT"/>)");
    Drone* drone = Launch("bomb", _Vector2<float>());
    // The target is 60 away on each axis, about 85 in a straight line, and the drone starts at
    // rest, so it is the reach and not the flight that sets it off. The point is given before the
    // first frame because that frame decides.
    drone->SetTargetPoint(_Vector2<float>(60.0f, 60.0f));
    Frame(kSixty);
    EXPECT_EQ(Drone::STATE_DYING, drone->GetState());
}

TEST_F(DroneTest, AReturningDroneComesHomeWithoutDying)
{
    AddDrone("boomerang", R"(<DroneTravel id="travelType" value="DRONETRAVEL_RETURN"/><float id="relocateWaitTime" value="0.5"/>
      <float id="speed" value="40"/><float id="accel" value="10"/><float id="stopFactor" value="0.0005"/>)");
    Drone* drone = Launch("boomerang", _Vector2<float>(200.0f, 0.0f));
    drone->SetTargetPoint(_Vector2<float>(300.0f, 100.0f));
    bool dying = false;
    // Allows 600 frames, ten seconds, for the way out and back, and stops as soon as the drone is
    // gone. The state is read before each frame, while the count still shows a live drone.
    for (int frame = 0; frame < 600 && m_drones->GetCount() > 0; ++frame)
    {
        dying = dying || drone->GetState() == Drone::STATE_DYING;
        Frame(kSixty);
    }
    EXPECT_EQ(0, m_drones->GetCount());
    EXPECT_FALSE(dying);
}

TEST_F(DroneTest, AStickingDroneWhoseTargetIsGoneIsKilledOnItsNextUpdate)
{
    AddDrone("leech", R"(<DroneTravel id="travelType" value="DRONETRAVEL_STICK_ON_TARGET"/>)");
    EntitySpawnInfo at;
    at.m_position = _Vector2<float>(50.0f, 0.0f);
    auto* victim = static_cast<TestEntity*>(m_parents->Create(&at));
    Drone* drone = Launch("leech", _Vector2<float>());
    drone->SetTarget(victim);
    Frame(kSixty);
    EXPECT_EQ(Drone::STATE_IDLE, drone->GetState());
    // One frame carries the drone from x 0 to the victim's x 50.
    EXPECT_FLOAT_EQ(50.0f, drone->GetPos().x);
    victim->SetToDestroy();
    Frame(kSixty);
    Frame(kSixty);
    EXPECT_EQ(Drone::STATE_DYING, drone->GetState());
}

TEST_F(DroneTest, AShieldDronesShieldTakesTheHitsItAbsorbs)
{
    AddDrone("guard", R"(<DroneTravel id="travelType" value="DRONETRAVEL_SHIELD_SEGMENTS"/><float id="health" value="10"/>)");
    Drone* drone = Launch("guard", _Vector2<float>());
    ASSERT_NE(nullptr, drone->GetPowerup());
    Shield::s_up = true;
    // TakeDamage reports the full 4 whether the shield absorbs the hit or not; only the health
    // tells the cases apart, staying at 10 and then falling to 6.
    EXPECT_FLOAT_EQ(4.0f, drone->TakeDamage(4.0f, nullptr));
    EXPECT_FLOAT_EQ(10.0f, drone->GetHealth());
    Shield::s_up = false;
    EXPECT_FLOAT_EQ(4.0f, drone->TakeDamage(4.0f, nullptr));
    EXPECT_FLOAT_EQ(6.0f, drone->GetHealth());
    // The flag outlives this test, so it is put back for the drones of later ones.
    Shield::s_up = true;
}

TEST_F(DroneTest, AHealDroneOrbitsItsPatientAlikeAtThirtyAndSixtyFramesPerSecond)
{
    AddDrone("medic", R"(<DroneTravel id="travelType" value="DRONETRAVEL_HEAL_SEGMENTS"/>)");
    EntitySpawnInfo at;
    at.m_position = _Vector2<float>(400.0f, 300.0f);
    s_patient = static_cast<TestEntity*>(m_parents->Create(&at));
    _Vector2<float> ends[2];
    float const steps[2] = {kSixty, kThirty};
    // Both runs start at the origin and last 6 s, as 360 frames of 1/60 s and then 180 of 1/30 s,
    // so any difference between the ends comes from the frame length.
    for (int run = 0; run < 2; ++run)
    {
        Drone* drone = Launch("medic", _Vector2<float>());
        RunFor(6.0f, steps[run]);
        ends[run] = drone->GetPos();
        EXPECT_TRUE(std::isfinite(ends[run].x) && std::isfinite(ends[run].y));
        // The patient is 500 units from the launch point, so ending within 260 shows that the
        // drone has flown to it.
        EXPECT_LT((ends[run] - s_patient->GetPos()).Length(), 260.0f) << run;
        drone->SetToDestroy();
        // A frame of zero length lets the destroyed drone be cleared away without time passing,
        // before the next run launches its own.
        Frame(0.0f);
    }
    EXPECT_LT((ends[0] - ends[1]).Length(), 25.0f);
}

} // namespace DroneTestLocal
} // namespace
