// Loose segments in the started game: two dragged into each other mix in space (and the tutorial
// pointer lets go of the one that went) and in a city (where the explosive-combos gadget sets the
// combination off); a trail lets go of a segment the player picks up; the turrets show the
// equipped weapon from the rebuilt segment atlas; no turret fires while the focus input charges.
#include "game/app/GameStartSupport.h"
#include "game/base/GameCamera.h"
#include "game/base/GameScreen.h"
#include "game/base/TouchTable.h"
#include "game/world/IGameHost.h"
#include "game/world/ScenarioManager.h"
#include "ui/input/TouchInputDevice.h"
#include "game/base/LinkCheck.h"

#include "game/base/DebugEnums.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameTextureLoading.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Explosion.h"
#include "game/entities/GunProperties.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/SpriteProperties.h"
#include "game/entities/Trail.h"
#include "game/robot/FocusInput.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/GameSession.h"
#include "game/states/IntroState.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/GameSave.h"
#include "game/world/PlayerSaveData.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/atlas/DynamicTextureAtlas.h"
#include "renderer/atlas/TextureAtlasRecRequest.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace LooseSegmentGameTestLocal
{
/// Seconds of idling after which the space tutorial points at a loose segment, and some more.
constexpr int kTutorialFrames = 6 * 60;
/// Well inside the reach in which a held segment mixes with a loose one.
constexpr float kDragOverlap = 30.0f;

class LooseSegmentGameTest : public GameStartSupport::StartedGameTest
{
protected:
    void RunFrames(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    /// A segment of the template at the offset from the camera, set loose as the play session's
    /// spawners do, or placed in space as the space state does.
    SnakeSegment* Spawn(char const* name, _Vector2<float> const& offset, bool space)
    {
        EntitySpawnInfo info;
        info.m_position = SnakeWorld::GetInstance().m_camera.m_lookAt + offset;
        info.m_velocity = _Vector2<float>(1.0f, 0.0f);
        IEntity* created = EntityManager::GetInstance()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(name));
        EXPECT_NE(nullptr, created) << name;
        SnakeSegment* segment = static_cast<SnakeSegment*>(created);
        if (segment != nullptr && space)
        {
            segment->SpawnInIntro(true);
        }
        else if (segment != nullptr)
        {
            segment->ToUnattached(true, true);
        }
        return segment;
    }

    /// The live segments in the state.
    static std::vector<SnakeSegment*> InState(int state)
    {
        std::vector<SnakeSegment*> found;
        EntityManager* manager = EntityManager::GetInstance();
        for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_SEGMENT); entity != nullptr; entity = entity->GetNext())
        {
            SnakeSegment* segment = static_cast<SnakeSegment*>(entity);
            if (!segment->IsSetToDestroy() && segment->GetState() == state)
            {
                found.push_back(segment);
            }
        }
        return found;
    }

    static Vantle::AsciiString TemplateOf(SnakeSegment* segment)
    {
        return segment->GetSegmentProperties() != nullptr ? segment->GetSegmentProperties()->GetID() : Vantle::AsciiString();
    }

    PlayerSaveData& Player() { return m_game.GetGameSave().GetPlayerSaveData(); }

    /// The robot's shots in flight that were not in flight before; `inFlight` becomes the new set.
    static int NewPlayerShots(std::set<IEntity*>& inFlight)
    {
        std::set<IEntity*> now;
        int fresh = 0;
        EntityManager* manager = EntityManager::GetInstance();
        for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_PROJECTILE); entity != nullptr; entity = entity->GetNext())
        {
            if (entity->IsSetToDestroy() || (entity->GetCollisionTarget() & Collision::CF_ENEMY) == 0)
            {
                continue;
            }
            now.insert(entity);
            fresh += inFlight.count(entity) == 0 ? 1 : 0;
        }
        inFlight.swap(now);
        return fresh;
    }
};

TEST_F(LooseSegmentGameTest, TwoLooseSegmentsDraggedTogetherInSpaceMixAndThePointerLetsGoOfTheOneThatWent)
{
    Press("@toGame");
    RunFrames(3);
    ASSERT_TRUE(IsIn("Intro"));
    IntroState* space = dynamic_cast<IntroState*>(m_game.GetCurrentGameState());
    ASSERT_NE(nullptr, space);
    // A new player's first visit floats in the tutorial's red core; a blue one floats beside it.
    ASSERT_EQ(1u, InState(SnakeSegment::STATE_INTRO).size());
    EXPECT_EQ(Vantle::AsciiString("red"), TemplateOf(InState(SnakeSegment::STATE_INTRO)[0]));
    ASSERT_NE(nullptr, Spawn("blue", _Vector2<float>(220.0f, 0.0f), true));

    // Left alone, the tutorial points at one of the two.
    for (int frame = 0; frame < kTutorialFrames && space->GetTutorialSegment() == nullptr; ++frame)
    {
        RunFrames(1);
    }
    SnakeSegment* pointed = space->GetTutorialSegment();
    ASSERT_NE(nullptr, pointed);
    std::vector<SnakeSegment*> loose = InState(SnakeSegment::STATE_INTRO);
    ASSERT_EQ(2u, loose.size());
    SnakeSegment* dragged = loose[0] == pointed ? loose[1] : loose[0];
    ASSERT_FALSE(Player().IsAnalyticSent(PlayerSaveData::FIRST_CORE_COLOUR_COMBINE));
    // Space lends the robot's world its handler of a mix, which ends the tutorial.
    EXPECT_TRUE(static_cast<bool>(SnakeWorld::GetInstance().m_onSegmentCombined));
    LinkCheck::ClearSkipped();

    // The player drags the other one onto it.
    dragged->SetHeld(true);
    dragged->IntroSetPos(pointed->GetPos() + _Vector2<float>(kDragOverlap, 0.0f), true);
    RunFrames(1);

    loose = InState(SnakeSegment::STATE_INTRO);
    ASSERT_EQ(1u, loose.size());
    EXPECT_EQ(dragged, loose[0]);
    EXPECT_EQ(Vantle::AsciiString("purple"), TemplateOf(dragged));
    EXPECT_TRUE(dragged->IsHeld());
    EXPECT_NE(pointed, space->GetTutorialSegment());
    EXPECT_TRUE(Player().IsAnalyticSent(PlayerSaveData::FIRST_CORE_COLOUR_COMBINE));
    EXPECT_TRUE(LinkCheck::SkippedLinks().empty()) << LinkCheck::SkippedLinks().front();
}

TEST_F(LooseSegmentGameTest, TwoLooseSegmentsDraggedTogetherInACityMixAndSetTheComboExplosionOff)
{
    Attack();
    SnakeWorld& world = SnakeWorld::GetInstance();
    world.SetGadgetEquipped(GadgetType::GADGET_EXPLOSIVE_COMBOS, true);
    SnakeSegment* red = Spawn("red", _Vector2<float>(-200.0f, 150.0f), false);
    SnakeSegment* yellow = Spawn("yellow", _Vector2<float>(200.0f, 150.0f), false);
    ASSERT_TRUE(red != nullptr && yellow != nullptr);
    RunFrames(1);

    red->SetHeld(true);
    red->SetPos(yellow->GetPos() + _Vector2<float>(0.0f, kDragOverlap));
    RunFrames(1);

    EXPECT_EQ(Vantle::AsciiString("orange"), TemplateOf(red));
    EXPECT_EQ(SnakeSegment::STATE_LOOSE, red->GetState());
    EXPECT_TRUE(red->IsHeld());
    std::vector<SnakeSegment*> loose = InState(SnakeSegment::STATE_LOOSE);
    EXPECT_TRUE(std::find(loose.begin(), loose.end(), yellow) == loose.end());
    Explosion* combo = nullptr;
    EntityManager* manager = EntityManager::GetInstance();
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_EXPLOSION); entity != nullptr; entity = entity->GetNext())
    {
        Explosion* explosion = static_cast<Explosion*>(entity);
        combo = explosion->GetTag() == &EXPLOSION_TAG_COMBO ? explosion : combo;
    }
    ASSERT_NE(nullptr, combo);
    EXPECT_LT((combo->GetPos() - red->GetPos()).Length(), 10.0f);
    EXPECT_EQ(world.m_snake->GetHead(), combo->GetOwner());
}

TEST_F(LooseSegmentGameTest, ATrailLetsGoOfTheLooseSegmentThePlayerPicksUp)
{
    Attack();
    SnakeSegment* blue = Spawn("blue", _Vector2<float>(0.0f, 200.0f), false);
    ASSERT_NE(nullptr, blue);
    RunFrames(2);
    Trail* trail = blue->GetTrail();
    ASSERT_NE(nullptr, trail);
    EXPECT_EQ(blue, trail->GetSource());

    blue->SetHeld(true);
    RunFrames(1);
    EXPECT_EQ(nullptr, trail->GetSource());
    EXPECT_EQ(nullptr, blue->GetTrail());
}

TEST_F(LooseSegmentGameTest, ALooseSegmentShowsItsWeaponsIconUntilItsTurretTakesOverInTheChain)
{
    Attack();
    SnakeWorld& world = SnakeWorld::GetInstance();
    Snake* robot = world.m_snake;
    for (int frame = 0; frame < 600 && !robot->FinishedLanding(); ++frame)
    {
        RunFrames(1);
    }
    Vantle::AsciiString const weapon = world.GetWeaponEquipped(SegmentColour::red);
    ASSERT_FALSE(weapon.IsEmpty());
    SnakeSegment* red = Spawn("red", _Vector2<float>(0.0f, 250.0f), false);
    SnakeSegment* nuke = Spawn("powerupNuke", _Vector2<float>(0.0f, -250.0f), false);
    ASSERT_TRUE(red != nullptr && nuke != nullptr);
    RunFrames(1);
    ASSERT_NE(nullptr, red->GetIconSprite());
    EXPECT_TRUE(red->GetIconSprite()->IsVisible());
    EXPECT_EQ(Vantle::AsciiString((std::string(weapon._GetPtr()) + "Icon").c_str()),
              red->GetIconSprite()->GetSpriteTemplate()->GetID());
    ASSERT_NE(nullptr, nuke->GetIconSprite());
    EXPECT_EQ(Vantle::AsciiString("powerupNukeIcon"), nuke->GetIconSprite()->GetSpriteTemplate()->GetID());

    // Dropped into the chain: the red one's turret shows its weapon, the nuke keeps its icon and
    // lies on its shadow.
    ASSERT_TRUE(robot->InsertSegmentAtTail(red, true));
    ASSERT_TRUE(robot->InsertSegmentAtTail(nuke, true));
    RunFrames(1);
    EXPECT_EQ(nullptr, red->GetIconSprite());
    ASSERT_NE(nullptr, red->GetGun().GetTurretSprite());
    EXPECT_EQ(Vantle::AsciiString("segmentTurret"), red->GetGun().GetTurretSprite()->GetSpriteTemplate()->GetID());
    EXPECT_NE(nullptr, nuke->GetIconSprite());
    ASSERT_NE(nullptr, nuke->GetNukeShadowSprite());
    // It follows the segment once the chain has drawn it into place.
    RunFrames(60);
    ASSERT_NE(nullptr, nuke->GetNukeShadowSprite());
    EXPECT_LT((nuke->GetPos() - nuke->GetNukeShadowSprite()->GetPos()).Length(), 40.0f);
}

TEST_F(LooseSegmentGameTest, AfterALoadoutChangeTheTurretsShowTheNewWeaponFromTheRebuiltAtlas)
{
    Press("@toGame");
    RunFrames(3);
    ASSERT_TRUE(IsIn("Intro"));
    GadgetControl* loadout = m_game.GetGadgetControl();
    ASSERT_NE(nullptr, loadout);
    Vantle::AsciiString const before = loadout->GetWeaponEquipped(SegmentColour::red);
    Vantle::AsciiString const after(before == Vantle::AsciiString("RedScatter") ? "RedBlaster" : "RedScatter");
    // The player has bought the other red weapon in the armoury and equips it.
    for (auto const& entry : m_game.GetInventory()->m_items)
    {
        if (entry.second->m_propertyId == after)
        {
            entry.second->m_numberOwned = 1;
        }
    }
    ASSERT_TRUE(loadout->SetWeaponEquipped(SegmentColour::red, after, false));

    // Leaving the armoury asks for a new atlas; the space scene builds it with its robot.
    auto* segments = dynamic_cast<SnakeSegment::Builder*>(EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_SEGMENT));
    ASSERT_NE(nullptr, segments);
    segments->SetAtlasRebuildRequired();
    m_game.ChangeState(Vantle::AsciiString("main"));
    RunFrames(3);
    Press("@toGame");
    RunFrames(3);
    ASSERT_TRUE(IsIn("Intro"));
    EXPECT_FALSE(segments->IsAtlasRebuildRequired());
    EXPECT_EQ(after, SnakeWorld::GetInstance().GetWeaponEquipped(SegmentColour::red));

    GamePropertyContainer* atlases = GameTextureLoading::GetAtlasContainer();
    ASSERT_NE(nullptr, atlases);
    auto* atlas = dynamic_cast<GamePropertyTextureAtlas*>(atlases->GetChild("snakeAtlas").Get());
    ASSERT_TRUE(atlas != nullptr && atlas->GetAtlas() != nullptr);
    for (int level = 1; level <= 3; ++level)
    {
        std::string const gunName = std::string(after._GetPtr()) + std::to_string(level);
        GunProperties* gun = GunProperties::FindGun(Vantle::AsciiString(gunName.c_str()));
        ASSERT_NE(nullptr, gun) << gunName;
        GamePropertyContainer* sprite = GunProperties::Resolve(gun->m_turretSprite);
        ASSERT_NE(nullptr, sprite) << gunName;
        int textures = 0;
        for (int index = 0; index < sprite->GetSize(); ++index)
        {
            auto* animation = dynamic_cast<SpriteAnimationProperties*>(sprite->GetChild(index).Get());
            if (animation == nullptr || !animation->m_texture)
            {
                continue;
            }
            ++textures;
            GamePropertyTexture* texture = animation->m_texture.Get();
            Vantle::SmartPtr<Vantle::TextureAtlasRecRequest> placed =
                atlas->GetAtlas()->FindAtlasRec(texture->GetTextureFileName()._GetPtr());
            ASSERT_TRUE(placed && placed->GetRect() != nullptr) << gunName;
            EXPECT_EQ(placed->GetRect(), texture->GetBatchTexture()->GetAtlasRec()) << gunName;
        }
        EXPECT_GT(textures, 0) << gunName;
    }
}

TEST_F(LooseSegmentGameTest, TheCombinationIndicatorOfASegmentMovesWithItAlongThePath)
{
    Attack();
    Snake* robot = SnakeWorld::GetInstance().m_snake;
    ASSERT_NE(nullptr, robot);
    for (int frame = 0; frame < 600 && !robot->FinishedLanding(); ++frame)
    {
        RunFrames(1);
    }
    SnakeSegment* body = robot->GetHead()->GetNextSegment();
    ASSERT_TRUE(body != nullptr && body != robot->GetTail());
    SegmentColour::Colour const colour = body->GetSegmentProperties()->m_baseColour;
    std::set<Vantle::IVantleParticleEmitter*> before;
    for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter : m_game.GetParticles()->GetEmitters())
    {
        before.insert(emitter.Get());
    }
    // The indicator the robot shows on a segment that would combine with its neighbours.
    body->SetComboIndicator(1, colour);
    Vantle::IVantleParticleEmitter* indicator = nullptr;
    for (Vantle::SmartPtr<Vantle::IVantleParticleEmitter> const& emitter : m_game.GetParticles()->GetEmitters())
    {
        indicator = before.count(emitter.Get()) == 0 ? emitter.Get() : indicator;
    }
    ASSERT_NE(nullptr, indicator);
    _Vector2<float> const start = body->GetPos();
    for (int frame = 0; frame < 300 && (body->GetPos() - start).Length() < 40.0f; ++frame)
    {
        RunFrames(1);
    }
    ASSERT_GE((body->GetPos() - start).Length(), 40.0f) << "the robot walks on";
    // Placed with the segment's sprites, it trails the segment by at most the last frame's step.
    _Vector2<float> const placed(indicator->GetPosition().x, indicator->GetPosition().y);
    EXPECT_LT((body->GetPos() - placed).Length(), 8.0f);
    EXPECT_EQ(0.0f, indicator->GetPosition().z);
}

TEST_F(LooseSegmentGameTest, NoTurretFiresWhileTheFocusInputCharges)
{
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_TRUE(session != nullptr && session->IsLinkedToGame());
    SnakeWorld& world = SnakeWorld::GetInstance();
    Snake* robot = world.m_snake;
    ASSERT_NE(nullptr, robot);
    for (int frame = 0; frame < 600 && !robot->FinishedLanding(); ++frame)
    {
        RunFrames(1);
    }
    SnakeSegment* body = robot->GetHead()->GetNextSegment();
    ASSERT_TRUE(body != nullptr && body != robot->GetTail());
    ASSERT_NE(nullptr, body->GetGunProperties());

    // An enemy right beside the robot: every turret in reach wants to shoot it.
    EntitySpawnInfo info;
    info.m_position = body->GetPos() + _Vector2<float>(120.0f, 0.0f);
    ASSERT_NE(nullptr, EntityManager::GetInstance()->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString("tank")));

    FocusInput& focus = session->GetFocusInput();
    focus.SetFocusFunction(FocusInput::FOCUSFUNCTION_FIRE);
    int const chargeFrames = static_cast<int>(focus.GetChargeTimeTotal() * 60.0f) - 2;
    ASSERT_GT(chargeFrames, 30);
    std::set<IEntity*> inFlight;
    NewPlayerShots(inFlight);
    int shots = 0;
    for (int frame = 0; frame < chargeFrames; ++frame)
    {
        // A finger held on the city charges the focus command; the robot's world says so.
        focus.SetPressed(info.m_position);
        world.m_focusCharging = true;
        RunFrames(1);
        float charged = 0.0f;
        ASSERT_TRUE(focus.IsCharging(charged)) << frame;
        shots += NewPlayerShots(inFlight);
    }
    EXPECT_EQ(0, shots);

    // Once the finger lets go the turrets open fire.
    focus.SetFocusFunction(FocusInput::FOCUSFUNCTION_NONE);
    world.m_focusCharging = false;
    for (int frame = 0; frame < 120 && shots == 0; ++frame)
    {
        RunFrames(1);
        shots += NewPlayerShots(inFlight);
    }
    EXPECT_GT(shots, 0);
}

namespace
{
namespace HeldCrosshairLocal
{
/// Puts the first finger down, moves it or lifts it over the world point, as the shell does.
void FingerOnWorld(GameCamera* camera, bool down, _Vector2<float> const& world)
{
    _Vector2<float> const screen = camera->ScreenPos3D(_Vector3<float>(world.x, world.y, 0.0f));
    _Vector2<float> const& size = GameScreen::GetSize();
    Vantle::TouchInputDevice::GetInstance()->TouchEventRecieved(1, down, 0.5f + screen.x / size.x,
                                                                0.5f - screen.y / size.y, 1.0f);
}

/// The slot of the session holding the segment; null when none does.
HeldSegment const* HolderOf(GameSession& session, SnakeSegment* segment)
{
    for (int touch = 1; touch <= TouchTable::kTouchCount; ++touch)
    {
        if (session.GetHeld(touch).m_entity == segment)
        {
            return &session.GetHeld(touch);
        }
    }
    return nullptr;
}

std::string PlayingOn(AnimatedSprite const* sprite)
{
    SpriteAnimationProperties const* animation = sprite != nullptr ? sprite->GetCurrentAnimation() : nullptr;
    return animation != nullptr ? animation->GetID()._GetPtr() : std::string();
}
} // namespace HeldCrosshairLocal
} // namespace

// The crosshair over a segment a finger holds shows the segment's colour; while the held segment
// is dying it throbs red and stands still, and it flashes white in the dying segment's last moment.
TEST_F(LooseSegmentGameTest, TheHeldSegmentsCrosshairShowsItsColourAndThenItsDying)
{
    using namespace HeldCrosshairLocal;
    Attack();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_TRUE(session != nullptr && session->IsLinkedToGame());
    SnakeSegment* blue = Spawn("blue", _Vector2<float>(0.0f, 200.0f), false);
    ASSERT_NE(nullptr, blue);
    RunFrames(2);
    FingerOnWorld(m_game.GetGameCamera(), true, blue->GetPos());
    RunFrames(2);
    HeldSegment const* held = HolderOf(*session, blue);
    ASSERT_NE(nullptr, held);
    ASSERT_NE(nullptr, held->m_crosshair);
    EXPECT_TRUE(held->m_crosshair->IsVisible());
    EXPECT_EQ("blueIdle", PlayingOn(held->m_crosshair));

    blue->ToDying();
    std::vector<std::string> shown;
    for (int frame = 0; frame < 400 && blue->GetState() == SnakeSegment::STATE_DYING && !blue->IsSetToDestroy(); ++frame)
    {
        FingerOnWorld(m_game.GetGameCamera(), true, blue->GetPos());
        RunFrames(1);
        if (HolderOf(*session, blue) != held)
        {
            break;
        }
        std::string const animation = PlayingOn(held->m_crosshair);
        if (shown.empty() || shown.back() != animation)
        {
            shown.push_back(animation);
        }
        EXPECT_EQ(0.0f, held->m_crosshair->GetAngle());
    }
    EXPECT_EQ((std::vector<std::string>{"dying", "dyingFlash"}), shown);
    FingerOnWorld(m_game.GetGameCamera(), false, blue->GetPos());
    RunFrames(1);
}

// A finger held on open ground sends a robot with the navigation gadget there, with its pin, even
// when the robot has no focus command to aim.
TEST_F(LooseSegmentGameTest, AHeldFingerSendsARobotWithNavigationButNoFocusCommandToThePoint)
{
    using namespace HeldCrosshairLocal;
    Attack();
    SnakeWorld& world = SnakeWorld::GetInstance();
    world.SetGadgetEquipped(GadgetType::GADGET_SNAKE_NAVIGATION, true);
    Snake* robot = world.m_snake;
    ASSERT_NE(nullptr, robot);
    // The scenario runs once the robot has landed and the city's first phase begins.
    for (int frame = 0; frame < 60 * 60 && !(m_game.GetCurrentSession()->GetCurrentScenario() != nullptr &&
                                          m_game.GetCurrentSession()->GetCurrentScenario()->IsExecuting()); ++frame)
    {
        RunFrames(1);
    }
    ASSERT_TRUE(m_game.GetCurrentSession()->GetCurrentScenario() != nullptr && m_game.GetCurrentSession()->GetCurrentScenario()->IsExecuting());
    ASSERT_FALSE(robot->CanFocusFire() || robot->CanFocusMove());
    _Vector2<float> const ground = world.m_camera.m_lookAt + _Vector2<float>(-250.0f, -150.0f);
    FingerOnWorld(m_game.GetGameCamera(), true, ground);
    RunFrames(3);
    EXPECT_TRUE(robot->IsGoingToTarget());
    int pins = 0;
    for (IEntity* entity = EntityManager::GetInstance()->GetFirst(ENTITY_TYPE_SPRITE); entity != nullptr;
         entity = entity->GetNext())
    {
        AnimatedSprite* sprite = static_cast<AnimatedSprite*>(entity);
        if (!sprite->IsSetToDestroy() && sprite->GetSpriteTemplate() != nullptr &&
            sprite->GetSpriteTemplate()->GetID() == Vantle::AsciiString("navPin"))
        {
            ++pins;
        }
    }
    EXPECT_EQ(1, pins);
    FingerOnWorld(m_game.GetGameCamera(), false, ground);
    RunFrames(1);
}
} // namespace LooseSegmentGameTestLocal
} // namespace
