// The robot's weapons as a player meets them in a fight: a coloured segment's gun sits on a turret
// that turns, recoils and flashes at the muzzle, the pulse drones fly out, trail behind them and
// fire at the units they harass, spore drones mend the chain, a shockwave's ring has its texture,
// and trails age by a clock that runs outside a fight too.
#include "game/app/GameStartSupport.h"

#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundProperties.h"

#include "game/entities/AnimatedSprite.h"
#include "game/entities/Drone.h"
#include "game/entities/DroneProperties.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Explosion.h"
#include "game/entities/ExplosionProperties.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GameStateMachine.h"
#include "core/runtime/Timing.h"
#include "renderer/2D/GameTextureContainer.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/entities/Projectile.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/SpriteProperties.h"
#include "game/entities/Trail.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
namespace WeaponsInPlayTestLocal
{
/// At most a minute of play for the waves to bring a unit within reach.
const int kMostFightFrames = 3600;

class WeaponsInPlayTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// The colour's weapon of the store, owned and equipped, before the fight binds the loadout.
    void Equip(SegmentColour::Colour colour, char const* weapon)
    {
        if (InventoryItem* item = m_game.GetInventory()->GetItem(Vantle::AsciiString(weapon)))
        {
            item->m_numberOwned = 1;
        }
        ASSERT_TRUE(m_game.GetGadgetControl()->SetWeaponEquipped(colour, Vantle::AsciiString(weapon), false));
    }

    /// A segment of that template put on the robot's tail once it has landed in the fight.
    SnakeSegment* AddToRobot(char const* segmentTemplate)
    {
        GameSession* session = m_game.GetCurrentSession();
        EntitySpawnInfo info;
        info.m_position = session->GetSnake()->GetPos();
        auto* segment = static_cast<SnakeSegment*>(
            m_game.GetEntityManager()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(segmentTemplate)));
        EXPECT_NE(nullptr, segment);
        if (segment != nullptr)
        {
            EXPECT_TRUE(session->GetSnake()->InsertSegmentAtTail(segment, true));
        }
        return segment;
    }

    static std::string AnimationName(AnimatedSprite* sprite)
    {
        SpriteAnimationProperties* animation = sprite != nullptr ? sprite->GetCurrentAnimation() : nullptr;
        return animation != nullptr ? animation->GetID()._GetPtr() : "";
    }
};

TEST_F(WeaponsInPlayTest, ASegmentsTurretTurnsToAUnitRecoilsAndFlashesAtTheMuzzleAsItsShotsAreHeard)
{
    Equip(SegmentColour::green, "GreenNeedle");
    Attack();
    Run(120);
    // Green mixes with no colour, so it stays on the chain as it is.
    SnakeSegment* green = AddToRobot("green");
    ASSERT_NE(nullptr, green);
    Run(2);
    Gun& gun = green->GetGun();
    ASSERT_NE(nullptr, gun.GetProperties());
    AnimatedSprite* turret = gun.GetTurretSprite();
    ASSERT_NE(nullptr, turret) << "the weapon sits on a turret";
    EXPECT_STREQ("segmentTurret", turret->GetSpriteTemplate()->GetID()._GetPtr());
    EXPECT_EQ("idle0", AnimationName(turret));

    // The fight goes on until a unit of the waves comes within reach and the turret fires at it.
    SoundCue* shot = SoundProperties::GetGameSoundProperties()->GetCue(Vantle::AsciiString("shotLaunch"));
    ASSERT_NE(nullptr, shot);
    EntityManager* manager = m_game.GetEntityManager();
    std::string firing;
    bool flashed = false;
    bool heard = false;
    for (int frame = 0; frame < kMostFightFrames && (firing.empty() || !flashed || !heard); ++frame)
    {
        if (IEntity* unit = manager->GetFirst(ENTITY_TYPE_ENEMY))
        {
            unit->SetPos(green->GetPos() + _Vector2<float>(150.0f, 60.0f));
        }
        Run(1);
        ASSERT_FALSE(green->IsSetToDestroy());
        heard = heard || shot->IsPlaying();
        firing = firing.empty() && AnimationName(turret).rfind("fire", 0) == 0 ? AnimationName(turret) : firing;
        for (int slot = 0; slot < gun.GetMuzzleSlotCount(); ++slot)
        {
            AnimatedSprite* flash = gun.GetMuzzleSlot(slot)->GetSprite();
            flashed = flashed || (flash != nullptr && flash->GetSpriteTemplate() != nullptr &&
                                  flash->GetSpriteTemplate()->GetID() == Vantle::AsciiString("muzzleFlash"));
        }
    }
    // The firing animation under the segment's damage level: whole, 0.
    EXPECT_EQ("fire0", firing);
    EXPECT_TRUE(flashed) << "a flash shows at the muzzle";
    EXPECT_TRUE(heard) << "each shot is heard leaving";
    // Drawn along the turret: the sprite's art points along its +y.
    float expected = gun.GetTurretAngle().Get() - 90.0f;
    expected += expected < 0.0f ? 360.0f : 0.0f;
    EXPECT_NEAR(expected, turret->GetAngle(), 0.5f);
}

TEST_F(WeaponsInPlayTest, PulseDronesFlyOutTrailingAndFireAtTheUnitsTheyHarass)
{
    Equip(SegmentColour::purple, "PurplePulse");
    Attack();
    Run(120);
    SnakeSegment* purple = AddToRobot("purple");
    ASSERT_NE(nullptr, purple);
    Run(2);
    ASSERT_NE(nullptr, purple->GetGunProperties());
    EXPECT_STREQ("PurplePulse1", purple->GetGunProperties()->GetID()._GetPtr());

    EntityManager* manager = m_game.GetEntityManager();
    // What the first drone the purple segment launches is, taken while it flies: a drone that
    // has landed or fallen goes back to its pool, its properties with it. The robot built in space
    // may carry drone segments of its own.
    bool launched = false;
    std::string droneId;
    bool trailed = false;
    bool glowing = false;
    bool shot = false;
    for (int frame = 0; frame < kMostFightFrames && !(trailed && shot); ++frame)
    {
        Run(1);
        for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_DRONE); entity != manager->GetLast(ENTITY_TYPE_DRONE);
             entity = entity->GetNext())
        {
            Drone* drone = static_cast<Drone*>(entity);
            if (drone->GetParent() != purple)
            {
                continue;
            }
            if (!launched && drone->GetDroneProperties() != nullptr)
            {
                launched = true;
                droneId = drone->GetDroneProperties()->GetID()._GetPtr();
            }
            trailed = trailed || static_cast<Drone*>(entity)->GetTrail() != nullptr;
            glowing = glowing || static_cast<Drone*>(entity)->GetEmitter() != nullptr;
        }
        for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_PROJECTILE);
             entity != manager->GetLast(ENTITY_TYPE_PROJECTILE); entity = entity->GetNext())
        {
            Projectile* projectile = static_cast<Projectile*>(entity);
            shot = shot || (projectile->GetWeapon() != nullptr &&
                            projectile->GetWeapon()->GetID() == Vantle::AsciiString("PurplePulseDrone1"));
        }
    }
    ASSERT_TRUE(launched) << "the purple segment launches drones";
    EXPECT_EQ("pulseDrone1", droneId);
    EXPECT_TRUE(trailed) << "a drone draws its trail";
    EXPECT_TRUE(glowing) << "a drone pulses with its particle effect";
    EXPECT_TRUE(shot) << "a drone fires its pulse at the unit it harasses";
}

TEST_F(WeaponsInPlayTest, SporeDronesGoToTheSegmentsAroundTheirsAndMendThem)
{
    Equip(SegmentColour::green, "GreenSpore");
    Attack();
    Run(120);
    SnakeSegment* green = AddToRobot("green");
    ASSERT_NE(nullptr, green);
    Run(1);
    ASSERT_NE(nullptr, green->GetGunProperties());
    EXPECT_TRUE(green->GetGunProperties()->IsHealing());
    float const hurt = green->GetHealth() * 0.5f;
    green->TakeDamage(green->GetHealth() - hurt, nullptr);
    ASSERT_FLOAT_EQ(hurt, green->GetHealth());

    // The first spore of this segment, read while it flies (a spore that has gone back to its
    // pool keeps nothing); the robot built in space may carry drone segments of its own.
    EntityManager* manager = m_game.GetEntityManager();
    bool launched = false;
    std::string sporeId;
    Vantle::AsciiString targetType;
    bool healed = false;
    for (int frame = 0; frame < 600 && !(launched && healed); ++frame)
    {
        Run(1);
        for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_DRONE); entity != nullptr && !launched;
             entity = entity->GetNext())
        {
            Drone* drone = static_cast<Drone*>(entity);
            if (drone->GetParent() == green && drone->GetDroneProperties() != nullptr && drone->GetTarget() != nullptr)
            {
                launched = true;
                sporeId = drone->GetDroneProperties()->GetID()._GetPtr();
                targetType = drone->GetTarget()->GetType();
            }
        }
        healed = green->GetHealth() > hurt;
    }
    ASSERT_TRUE(launched) << "the segment sends out its spores";
    EXPECT_EQ("sporeDrone1", sporeId);
    EXPECT_EQ(ENTITY_TYPE_SEGMENT, targetType) << "a spore serves a segment of the chain";
    EXPECT_TRUE(healed) << "the spores' shots mend the hurt segment";
}

TEST_F(WeaponsInPlayTest, TheNukesShockwaveRingIsDrawnWithItsOwnTexture)
{
    Attack();
    Run(30);
    EntitySpawnInfo info;
    info.m_position = m_game.GetCurrentSession()->GetSnake()->GetPos();
    auto* shockwave = static_cast<Explosion*>(m_game.GetEntityManager()->Create(
        ENTITY_TYPE_EXPLOSION, &info, Vantle::AsciiString(Explosion::kNukeShockwave)));
    ASSERT_NE(nullptr, shockwave);
    ExplosionProperties* properties = shockwave->GetExplosionProperties();
    ASSERT_NE(nullptr, properties);
    ASSERT_TRUE(properties->m_shockwaveTexture);
    Vantle::GameTextureContainer const* ring = properties->m_shockwaveTexture->GetTextureContainer();
    ASSERT_NE(nullptr, ring) << "the ring is not a flat white band";
    EXPECT_GT(ring->GetWidth(), 0u);
    Run(10);
    EXPECT_GT(shockwave->GetShockwaveRadius(), 20.0f);
}

TEST_F(WeaponsInPlayTest, ATrailFadesBehindWhatFeedsItOutsideAFightToo)
{
    // In space the entities run, but no play session does: the trail ages by the game's own clock.
    Press("@toGame");
    Run(3);
    ASSERT_TRUE(IsIn("Intro"));
    EntitySpawnInfo info;
    auto* trail = static_cast<Trail*>(
        m_game.GetEntityManager()->Create(Vantle::AsciiString("Trail"), &info, Vantle::AsciiString("pulseDrone")));
    ASSERT_NE(nullptr, trail);
    float const start = EntityGameLinks::GetGameTime();
    for (int frame = 0; frame < 180; ++frame)
    {
        trail->AddPos(_Vector2<float>(4.0f * static_cast<float>(frame), 0.0f), EntityGameLinks::GetGameTime());
        Run(1);
    }
    EXPECT_NEAR(3.0f, EntityGameLinks::GetGameTime() - start, 0.05f);
    // Three seconds of points 4 apart make 60 points of path; what is older than the fade end
    // (half a second) has gone.
    EXPECT_LT(trail->GetPath().GetNodeCount(), 15u);
    EXPECT_GT(trail->GetPath().GetNodeCount(), 2u);
}

TEST_F(WeaponsInPlayTest, ADayOfNewLoansBuildsTheSegmentSpritesAgainForTheNextFight)
{
    // A fight built the segment sprites with the weapons of the day.
    Press("@toGame");
    Run(3);
    ASSERT_TRUE(IsIn("Intro"));
    auto* segments = dynamic_cast<SnakeSegment::Builder*>(m_game.GetEntityManager()->GetBuilder(ENTITY_TYPE_SEGMENT));
    ASSERT_NE(nullptr, segments);
    ASSERT_FALSE(segments->IsAtlasRebuildRequired());
    m_game.ChangeState(GAME_STATE_MAIN);
    Run(3);

    // The menu stays up past the daily change: the next day lends red another weapon, which the
    // notification equips. The next fight's segments must carry its sprites, not the old ones.
    Vantle::AsciiString const before = m_game.GetGadgetControl()->GetWeaponEquipped(SegmentColour::red);
    u64 day = kTestCalendarStart;
    do
    {
        day += 86400u;
        Vantle::Timing::SetCalendarStart(day);
    } while (m_game.GetLoanWeapon(SegmentColour::red)->GetPropertyID().Equals(before) && day < kTestCalendarStart + 30u * 86400u);
    m_game.ShowWeaponNotification();
    ASSERT_FALSE(m_game.GetGadgetControl()->GetWeaponEquipped(SegmentColour::red).Equals(before));
    EXPECT_TRUE(segments->IsAtlasRebuildRequired());
}
} // namespace WeaponsInPlayTestLocal
} // namespace
