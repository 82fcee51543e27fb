// Powerups in a started fight: what the player sees of them. A rapid-fire segment's buff flows
// into its neighbours, a shield draws its ring and sparkles and shows a shock when it breaks,
// the healing head sends pulses down the chain, the magnet tail pulls loose segments in, and a
// turret that fires shows a flash at its muzzle.
#include "game/app/GameStartSupport.h"

#include "game/entities/AnimatedSprite.h"
#include "game/entities/Gun.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/SpriteProperties.h"
#include "game/robot/SegmentPowerupBuffing.h"
#include "game/robot/SegmentPowerupHeal.h"
#include "game/robot/SegmentPowerupMagnet.h"
#include "game/robot/SegmentPowerupShield.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "platform/linux/particles/MagicParticles.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "scene/particles/MagicParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
namespace GamePowerupsTestLocal
{
/// How near an emitter must sit to the segment it shows on: the segment may move after the
/// powerup placed it in the frame.
const float kNear = 40.0f;
/// Triangles of the shield's ring: a strip of 36 steps.
const int kRingTriangles = 70;

class GamePowerupsTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// Owned and equipped on the menu, before the fight binds the loadout to the robot.
    void Equip(unsigned int slot, char const* gadget)
    {
        if (InventoryItem* item = m_game.GetInventory()->GetItem(Vantle::AsciiString(gadget)))
        {
            item->m_numberOwned = 1;
        }
        ASSERT_TRUE(m_game.GetGadgetControl()->SetGadgetEquipped(slot, Vantle::AsciiString(gadget)));
    }

    /// Into the fight and past the landing.
    Snake* Fight()
    {
        Attack();
        Run(60);
        GameSession* session = m_game.GetCurrentSession();
        return session != nullptr ? session->GetSnake() : nullptr;
    }

    /// Segments of those templates inserted before the tail, in order; the last one made.
    SnakeSegment* Insert(Snake* robot, std::vector<char const*> const& templates)
    {
        SnakeSegment* last = nullptr;
        for (char const* name : templates)
        {
            EntitySpawnInfo info;
            info.m_position = robot->GetPos();
            last = static_cast<SnakeSegment*>(
                m_game.GetEntityManager()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(name)));
            EXPECT_NE(nullptr, last) << name;
            EXPECT_TRUE(last != nullptr && robot->InsertSegmentAtTail(last, true)) << name;
        }
        return last;
    }

    /// The game's emitters of that effect that are emitting particles now.
    std::vector<Vantle::MagicParticleEmitter*> Emitting(char const* effect)
    {
        std::vector<Vantle::MagicParticleEmitter*> found;
        for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter : m_game.GetParticles()->GetEmitters())
        {
            auto* magic = dynamic_cast<Vantle::MagicParticleEmitter*>(emitter.Get());
            if (magic != nullptr && Vantle::AsciiString(magic->GetName()) == Vantle::AsciiString(effect) &&
                magic->GetState() == Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING &&
                Magic_GetParticleCount(magic->GetKitHandle()) > 0)
            {
                found.push_back(magic);
            }
        }
        return found;
    }

    /// The live particles of every emitter of that effect, emitting or not.
    int LiveParticles(char const* effect)
    {
        int count = 0;
        for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter : m_game.GetParticles()->GetEmitters())
        {
            auto* magic = dynamic_cast<Vantle::MagicParticleEmitter*>(emitter.Get());
            if (magic != nullptr && Vantle::AsciiString(magic->GetName()) == Vantle::AsciiString(effect))
            {
                count += Magic_GetParticleCount(magic->GetKitHandle());
            }
        }
        return count;
    }

    /// Whether an emitter of that effect emits particles at the segment.
    bool EmitsAt(char const* effect, SnakeSegment* segment)
    {
        for (Vantle::MagicParticleEmitter* emitter : Emitting(effect))
        {
            _Vector3<float> const at = emitter->GetPosition();
            if ((_Vector2<float>(at.x, at.y) - segment->GetPos()).LengthSquared() < kNear * kNear)
            {
                return true;
            }
        }
        return false;
    }

    /// The robot's draw into a cleared effects layer: the triangles of the calls with that texture.
    int EffectTrianglesWith(Vantle::GameTextureContainer const* texture)
    {
        Vantle::VertBatchLayer* effects = m_game.GetVertBatch()->GetLayer(DRAWLAYER_EFFECTS);
        effects->Clear();
        m_game.GetEntityManager()->Draw();
        int triangles = 0;
        for (unsigned int index = 0; index < effects->GetDrawCallCount(); ++index)
        {
            Vantle::VertBatchLayer::DrawCall const* call = effects->GetDrawCall(index);
            triangles += call->m_texture == texture ? static_cast<int>(call->m_indices.size() / 3) : 0;
        }
        effects->Clear();
        return triangles;
    }
};

TEST_F(GamePowerupsTest, ARapidFireSegmentsBuffFlowsIntoBothOfItsNeighbours)
{
    Snake* robot = Fight();
    ASSERT_NE(nullptr, robot);
    SnakeSegment* rapid = Insert(robot, {"red", "powerupRapidFire"});
    Insert(robot, {"red"});
    ASSERT_NE(nullptr, dynamic_cast<SegmentPowerupBuffing*>(rapid->GetPowerup()));
    Run(20);

    ASSERT_NE(nullptr, rapid->GetPrevSegment());
    ASSERT_NE(nullptr, rapid->GetNextSegment());
    EXPECT_TRUE(EmitsAt("powerupRapidFire", rapid->GetPrevSegment()));
    EXPECT_TRUE(EmitsAt("powerupRapidFire", rapid->GetNextSegment()));
    EXPECT_FALSE(EmitsAt("powerupRapidFire", rapid)) << "the buffing segment never shows its own buff";
}

TEST_F(GamePowerupsTest, TheRapidFireHeadBuffsTheSegmentsBehindIt)
{
    Equip(1, "RapidFireHead");
    Snake* robot = Fight();
    ASSERT_NE(nullptr, robot);
    Insert(robot, {"red", "red"});
    Run(20);

    SnakeSegment* head = robot->GetHead();
    EXPECT_STREQ("headRapidFire", head->GetSegmentProperties()->GetName()._GetPtr());
    ASSERT_NE(nullptr, dynamic_cast<SegmentPowerupBuffing*>(head->GetPowerup()));
    EXPECT_TRUE(EmitsAt("powerupRapidFire", head->GetNextSegment()));
}

TEST_F(GamePowerupsTest, AShieldDrawsItsRingWhileUpAndShowsAShockWhenItBreaks)
{
    Snake* robot = Fight();
    ASSERT_NE(nullptr, robot);
    SnakeSegment* segment = Insert(robot, {"red", "powerupShield"});
    Insert(robot, {"red"});
    auto* shield = dynamic_cast<SegmentPowerupShield*>(segment->GetPowerup());
    ASSERT_NE(nullptr, shield);
    Run(20);

    Vantle::GameTextureContainer const* ring = shield->GetRing().GetRing().m_texture;
    ASSERT_NE(nullptr, ring) << "the ring's texture comes from the bundle";
    EXPECT_GE(EffectTrianglesWith(ring), kRingTriangles);
    EXPECT_TRUE(EmitsAt("powerupShield", segment));

    // The ring pulses with the game's clock, and a hit flashes on the side it came from.
    float lowest = 255.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        Run(1);
        lowest = std::min(lowest, shield->GetRing().GetRing().m_colour[3]);
        highest = std::max(highest, shield->GetRing().GetRing().m_colour[3]);
    }
    EXPECT_LT(lowest, highest);
    segment->TakeDamage(10.0f, robot->GetHead());
    EXPECT_GT(EffectTrianglesWith(shield->GetRing().GetHitArc(0).m_texture), 0);

    // Hits beyond its strength break it: no ring, no sparkles, and the shock on the segment.
    for (int frame = 0; frame < 60 && shield->IsUp(); ++frame)
    {
        segment->TakeDamage(1000.0f, nullptr);
        Run(1);
    }
    ASSERT_FALSE(shield->IsUp());
    EXPECT_EQ(0, EffectTrianglesWith(ring));
    EXPECT_FALSE(EmitsAt("powerupShield", segment));
    AnimatedSprite* shock = segment->GetSpriteEffect().GetSprite();
    ASSERT_NE(nullptr, shock);
    EXPECT_STREQ("shock1", shock->GetSpriteTemplate()->GetID()._GetPtr());
    EXPECT_TRUE(shock->IsVisible());
    EXPECT_LT((shock->GetPos() - segment->GetPos()).Length(), kNear);

    // Its sparkles finish their lives rather than hang where the shield broke.
    Run(90);
    ASSERT_FALSE(shield->IsUp());
    EXPECT_EQ(0, LiveParticles("powerupShield"));

    // Back after its delay, with its ring and sparkles.
    Run(150);
    ASSERT_TRUE(shield->IsUp());
    EXPECT_GE(EffectTrianglesWith(ring), kRingTriangles);
    EXPECT_TRUE(EmitsAt("powerupShield", segment));
}

TEST_F(GamePowerupsTest, TheHealingHeadSendsPulsesThatHealTheSegmentsBehindIt)
{
    Equip(1, "HealingHead");
    Snake* robot = Fight();
    ASSERT_NE(nullptr, robot);
    // Secondary colours, none three alike: nothing merges or mixes.
    Insert(robot, {"orange", "green", "purple"});
    Run(10);
    SnakeSegment* head = robot->GetHead();
    EXPECT_STREQ("headHealing", head->GetSegmentProperties()->GetName()._GetPtr());
    ASSERT_NE(nullptr, dynamic_cast<SegmentPowerupHeal*>(head->GetPowerup()));

    SnakeSegment* first = head->GetNextSegment();
    SnakeSegment* second = first->GetNextSegment();
    for (SnakeSegment* segment : {first, second})
    {
        segment->TakeDamage(segment->GetMaxHealth() * 0.6f, nullptr);
    }
    float const wounded[] = {first->GetHealth(), second->GetHealth()};
    bool pulseSeen[] = {false, false};
    bool centreSeen = false;
    for (int frame = 0; frame < 240; ++frame)
    {
        Run(1);
        pulseSeen[0] = pulseSeen[0] || EmitsAt("heal", first);
        pulseSeen[1] = pulseSeen[1] || EmitsAt("heal", second);
        centreSeen = centreSeen || EmitsAt("healCenter", head);
    }
    EXPECT_TRUE(centreSeen);
    EXPECT_TRUE(pulseSeen[0]);
    EXPECT_TRUE(pulseSeen[1]);
    EXPECT_GT(first->GetHealth(), wounded[0]);
    EXPECT_GT(second->GetHealth(), wounded[1]);
}

TEST_F(GamePowerupsTest, TheMagnetTailPullsALooseSegmentTowardIt)
{
    Equip(2, "MagnetTail");
    Snake* robot = Fight();
    ASSERT_NE(nullptr, robot);
    SnakeSegment* tail = robot->GetTail();
    EXPECT_STREQ("tailMagnet", tail->GetSegmentProperties()->GetName()._GetPtr());
    ASSERT_NE(nullptr, dynamic_cast<SegmentPowerupMagnet*>(tail->GetPowerup()));

    SnakeSegment* loose =
        m_game.GetCurrentSession()->SpawnSegmentOnScreenAt(Vantle::AsciiString("red"), tail->GetPos() + _Vector2<float>(0.0f, 360.0f));
    ASSERT_NE(nullptr, loose);
    Run(2);
    ASSERT_TRUE(loose->IsGrabbable());
    loose->SetVelocity(_Vector2<float>());
    _Vector2<float> const toTail = tail->GetPos() - loose->GetPos();
    Run(1);
    float const along = loose->GetVelocity().Dot(toTail) / toTail.Length();
    EXPECT_GT(along, 10.0f);
}
TEST_F(GamePowerupsTest, ATurretThatFiresFlashesAtItsMuzzle)
{
    Snake* robot = Fight();
    ASSERT_NE(nullptr, robot);
    Insert(robot, {"orange"});
    // A tank close by gives the turrets something to shoot at.
    EntitySpawnInfo info;
    info.m_position = robot->GetPos() + _Vector2<float>(150.0f, 0.0f);
    ASSERT_NE(nullptr, m_game.GetEntityManager()->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("tank")));
    // The flash turns with the turret, just beyond where its shots leave.
    AnimatedSprite* flash = nullptr;
    SnakeSegment* firing = nullptr;
    for (int frame = 0; frame < 900 && flash == nullptr; ++frame)
    {
        Run(1);
        for (SnakeSegment* segment = robot->GetHead(); segment != nullptr && flash == nullptr; segment = segment->GetNextSegment())
        {
            Gun& gun = segment->GetGun();
            for (int slot = 0; slot < gun.GetMuzzleSlotCount() && flash == nullptr; ++slot)
            {
                flash = gun.GetMuzzleSlot(slot)->GetSprite();
                firing = segment;
            }
        }
    }
    ASSERT_NE(nullptr, flash) << "no turret fired";
    EXPECT_STREQ("muzzleFlash", flash->GetSpriteTemplate()->GetID()._GetPtr());
    EXPECT_TRUE(flash->IsVisible());
    EXPECT_EQ(DRAWLAYER_EFFECTS, flash->GetDrawLayer());
    EXPECT_LT((flash->GetPos() - firing->GetPos()).Length(), 2.0f * kNear);
    // Played once, it lets go of the sprite.
    Run(30);
    for (int slot = 0; slot < firing->GetGun().GetMuzzleSlotCount(); ++slot)
    {
        EXPECT_NE(flash, firing->GetGun().GetMuzzleSlot(slot)->GetSprite());
    }
}
} // namespace GamePowerupsTestLocal
} // namespace
