// The robot's landing and death as a player meets them in the running game: the city shakes and
// the rubble flies as the robot lands, its trail follows it and the pause button slides in; when
// the robot is destroyed the screen flashes, the song stops, the head's gun goes, the pause
// button slides away and the death shockwave breaks the rest of the body apart; rebuilt, the
// song plays again once the rebuild's sting is over.
#include "game/app/GameStartSupport.h"

#include "audio/sound/SoundManager.h"
#include "core/base/MissingNames.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/base/GameCamera.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundProperties.h"
#include "game/robot/FocusInput.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/GadgetControl.h"
#include "game/store/GadgetItemProperties.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/robot/SnakeSegment.h"
#include "game/states/GameSession.h"
#include "game/states/GameStatePlaying.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/MagicParticleSystem.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "game/ui/HudParts.h"
#include "ui/components/NamedProperty.h"
#include "ui/UserInterfaceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace GameRobotLifeTestLocal
{
/// The fly-in and the landing take a second of play; this is well past it.
const int kMostLandingFrames = 240;
/// Walking from the landing to the section's start takes some seconds.
const int kMostTravelFrames = 60 * 60;
/// The robot's death time is a few seconds.
const int kMostDyingFrames = 900;
const float kLandingShakeAmplitude = 45.0f;
const float kLandingShakeDuration = 3.0f;
const float kDyingShakeAmplitude = 20.0f;
const float kDyingShakeDuration = 1.0f;
/// The pause button's place on the play screen, and beyond its right edge.
const float kPauseButtonHomeX = 1184.0f;
const float kPauseButtonAwayX = 1344.0f;
/// The pause button's slide is over by then.
const int kSlideFrames = 30;

class GameRobotLifeTest : public GameStartSupport::StartedGameTest
{
protected:
    void Run(int frames) { GameStartSupport::RunEngineFrames(m_game, frames); }

    Snake* Robot() { return m_game.GetCurrentSession()->GetSnake(); }

    Vantle::Component* Find(char const* path)
    {
        return Vantle::UserInterfaceManager::GetInstance()->FindComponent(m_game.GetCurrentGameState()->GetScreen(),
                                                                         Vantle::AsciiString(path));
    }

    /// A particle effect of that name runs in the game's particle system.
    bool EffectRuns(char const* name)
    {
        for (auto const& emitter : m_game.GetParticleSystem()->GetEmitters())
        {
            if (emitter.Get() != nullptr && std::strcmp(emitter->GetName(), name) == 0 &&
                emitter->GetState() == Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING)
            {
                return true;
            }
        }
        return false;
    }

    /// Where the component stands on its screen, left to right.
    static float PositionX(Vantle::Component* component)
    {
        auto* entry = dynamic_cast<Vantle::UIPropertyMapEntry<_Vector3<float>>*>(
            component->GetPropertyPtr(Vantle::AsciiString("position")));
        return entry != nullptr ? entry->GetCachedValue().x : -1.0f;
    }

    /// The game's cue of that name is playing.
    static bool CuePlaying(char const* name)
    {
        SoundCue* cue = SoundProperties::GetGameSoundProperties()->GetCue(Vantle::AsciiString(name));
        return cue != nullptr && cue->IsPlaying();
    }

    /// Stops every playing cue, as the sound device's time would have: frames here run faster.
    void QuietTheCity()
    {
        for (SoundCategory* category : SoundProperties::GetGameSoundProperties()->GetCategoriesByPriority())
        {
            category->Stop();
        }
        Run(1);
    }

    /// Owns and equips the gadget of that type from the armoury's slots.
    void Equip(GadgetType::GadgetType type)
    {
        GadgetControl* loadout = m_game.GetGadgetControl();
        for (unsigned int slot = 0; slot < 8; ++slot)
        {
            for (int perk = 0; perk < 8; ++perk)
            {
                _GamePropertyPtr<GadgetItemProperties> gadget = loadout->GetGadgetItemProp(slot, perk);
                if (gadget && gadget->m_gadget == type)
                {
                    if (InventoryItem* item = m_game.GetInventory()->GetItem(gadget->GetID()))
                    {
                        item->m_numberOwned = 1;
                    }
                    ASSERT_TRUE(loadout->SetGadgetEquipped(slot, gadget));
                    return;
                }
            }
        }
        FAIL() << "no such gadget in the armoury";
    }

    /// Frames until the predicate holds or the frames are spent; answers whether it held.
    template <typename Predicate>
    bool RunUntil(int most, Predicate holds)
    {
        for (int frame = 0; frame < most && !holds(); ++frame)
        {
            Run(1);
        }
        return holds();
    }

    /// Attacks and runs until the robot walks in the city.
    void AttackAndLand()
    {
        Attack();
        ASSERT_TRUE(RunUntil(kMostLandingFrames, [this]() { return Robot()->FinishedLanding(); }));
    }

    /// Every segment leaves the chain at once: the robot dies on its next frame.
    void KillTheRobot()
    {
        Robot()->ForceKill();
        ASSERT_TRUE(RunUntil(kMostDyingFrames, [this]() { return Robot()->GetState() == SNAKESTATE_DYING; }));
    }
};

TEST_F(GameRobotLifeTest, TheLandingShakesTheCityThrowsUpRubbleAndLeavesATrail)
{
    Attack();
    ASSERT_TRUE(RunUntil(kMostLandingFrames, [this]() { return Robot()->GetMovementMode() == SNAKEMOVE_LANDING; }));
    GameCamera::CameraShakeInfo const& shake = m_game.GetGameCamera()->GetShake();
    EXPECT_FLOAT_EQ(kLandingShakeAmplitude, shake.m_amplitude);
    EXPECT_FLOAT_EQ(kLandingShakeDuration, shake.m_duration);
    EXPECT_TRUE(EffectRuns("landingRubble"));
    EXPECT_TRUE(EffectRuns("landing"));
    EXPECT_FALSE(EffectRuns("clouds"));

    ASSERT_TRUE(RunUntil(kMostLandingFrames, [this]() { return Robot()->FinishedLanding(); }));
    EXPECT_TRUE(EffectRuns("snakeTrail"));
    EXPECT_FALSE(EffectRuns("landing"));
    Vantle::Component* pause = Find("@pauseButton");
    ASSERT_NE(nullptr, pause);
    EXPECT_TRUE(pause->IsAnimationPlaying(Vantle::AsciiString("in"), false));
}

TEST_F(GameRobotLifeTest, TheDyingRobotFlashesShakesSilencesTheSongAndPutsThePauseButtonAway)
{
    AttackAndLand();
    // The landing's longer shake has settled.
    GameCamera* camera = m_game.GetGameCamera();
    ASSERT_TRUE(RunUntil(kMostDyingFrames, [camera]() { return camera->GetShake().m_duration == 0.0f; }));
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    ASSERT_NE(nullptr, sound);
    EXPECT_FALSE(sound->SongIsPaused());
    ASSERT_NE(nullptr, Robot()->GetHead()->GetGun().GetProperties());
    KillTheRobot();

    Vantle::Component* flash = Find("@screenFlash");
    ASSERT_NE(nullptr, flash);
    EXPECT_TRUE(flash->IsAnimationPlaying(Vantle::AsciiString("deathExplosion"), false));
    GameCamera::CameraShakeInfo const& shake = m_game.GetGameCamera()->GetShake();
    EXPECT_FLOAT_EQ(kDyingShakeAmplitude, shake.m_amplitude);
    EXPECT_FLOAT_EQ(kDyingShakeDuration, shake.m_duration);
    EXPECT_TRUE(sound->SongIsPaused());
    EXPECT_EQ(nullptr, Robot()->GetHead()->GetGun().GetProperties());
    EXPECT_FALSE(EffectRuns("snakeTrail"));

    // Away and deaf: losing focus while the robot dies has nothing to pause into.
    Run(kSlideFrames);
    Vantle::Component* pause = Find("@pauseButton");
    ASSERT_NE(nullptr, pause);
    EXPECT_FLOAT_EQ(kPauseButtonAwayX, PositionX(pause));
    EXPECT_FALSE(pause->IsInputEnabled());
    m_game.Paused();
    EXPECT_FALSE(dynamic_cast<GameStatePlaying*>(m_game.GetCurrentGameState())->IsPaused());
}

TEST_F(GameRobotLifeTest, TheDeathShockwaveExplodesTheTailAndTheSegmentsItReachesButSparesTheHead)
{
    AttackAndLand();
    Vantle::MissingNames::Clear();
    KillTheRobot();
    ASSERT_TRUE(RunUntil(kMostDyingFrames, [this]() { return Robot()->GetState() == SNAKESTATE_DEAD; }));
    // The dead head shows its wrecked look: its sprite has the animation the death asks for.
    ASSERT_NE(nullptr, Robot()->GetHead());
    AnimatedSprite* wreck = Robot()->GetHead()->GetBodySprite();
    ASSERT_NE(nullptr, wreck);
    ASSERT_NE(nullptr, wreck->GetCurrentAnimation());
    EXPECT_EQ(Vantle::AsciiString("dead"), wreck->GetCurrentAnimation()->GetID());
    for (Vantle::MissingNames::Record const& record : Vantle::MissingNames::Reported())
    {
        EXPECT_NE(std::string(Vantle::MissingNames::kAnimation), record.m_kind) << record.Describe();
    }
    // A segment that fell right beside the robot as it died.
    EntitySpawnInfo info;
    info.m_position = Robot()->GetPos();
    auto* beside = static_cast<SnakeSegment*>(
        m_game.GetEntityManager()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString("red")));
    ASSERT_NE(nullptr, beside);
    SnakeSegment* head = Robot()->GetHead();
    SnakeSegment* tail = Robot()->GetTail();
    ASSERT_NE(nullptr, tail);
    Run(3);
    EXPECT_EQ(SnakeSegment::STATE_DEAD, beside->GetState());
    // The ring runs slowly in the death's slow motion before it reaches the tail.
    EXPECT_TRUE(RunUntil(kMostDyingFrames, [this]() { return Robot()->GetTail() == nullptr; }));
    EXPECT_EQ(SnakeSegment::STATE_DEAD, tail->GetState());
    EXPECT_EQ(head, Robot()->GetHead());
    EXPECT_FALSE(head->IsSetToDestroy());
}

TEST_F(GameRobotLifeTest, ARebuiltRobotBringsTheSongAndThePauseButtonBackAfterTheSting)
{
    AttackAndLand();
    KillTheRobot();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_TRUE(RunUntil(kMostDyingFrames * 2,
                         [session]() { return session->GetState() == SESSIONSTATE_RECONSTRUCTION_OFFERED; }));
    EXPECT_TRUE(Vantle::SoundManager::GetInstance()->SongIsPaused());
    // Frames here run faster than the sound device plays: the death's blasts would still hold
    // every voice a player's ear had long heard end.
    QuietTheCity();
    Press("@retryPayButton");
    EXPECT_TRUE(CuePlaying("reconstructSting"));
    Run(2);
    EXPECT_TRUE(CuePlaying("reconstructSting"));
    ASSERT_EQ(SNAKESTATE_RESPAWNING, Robot()->GetState());
    Vantle::SoundManager* sound = Vantle::SoundManager::GetInstance();
    // The sting plays over a silent city; the song comes back after it.
    EXPECT_TRUE(sound->SongIsPaused());
    // The sting ends (on the sound device's clock, which frames here outrun): the song is back
    // while the robot is still being rebuilt.
    SoundProperties::GetGameSoundProperties()->StopCue(Vantle::AsciiString("reconstructSting"), 0.0f);
    Run(1);
    EXPECT_FALSE(sound->SongIsPaused());
    EXPECT_EQ(SNAKESTATE_RESPAWNING, Robot()->GetState());
    Run(kSlideFrames);
    Vantle::Component* pause = Find("@pauseButton");
    ASSERT_NE(nullptr, pause);
    EXPECT_FLOAT_EQ(kPauseButtonHomeX, PositionX(pause));
    EXPECT_TRUE(pause->IsInputEnabled());
}
TEST_F(GameRobotLifeTest, TheCityRumblesWhileTheRobotTravelsAndFallsQuietWhenItArrives)
{
    AttackAndLand();
    // The robot walks on from the landing to the section's start.
    ASSERT_TRUE(RunUntil(kMostLandingFrames, [this]() { return Robot()->GetMovementMode() == SNAKEMOVE_MAP_TARGET; }));
    Run(2);
    EXPECT_TRUE(CuePlaying("ambChaosSTLP"));
    ASSERT_TRUE(RunUntil(kMostTravelFrames, [this]() { return Robot()->GetMovementMode() != SNAKEMOVE_MAP_TARGET; }));
    Run(2);
    // Fading out over six seconds, never started again.
    QuietTheCity();
    Run(2);
    EXPECT_FALSE(CuePlaying("ambChaosSTLP"));
}

TEST_F(GameRobotLifeTest, GivingUpTheDestroyedRobotBringsTheMusicBackInTheMenu)
{
    AttackAndLand();
    KillTheRobot();
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_TRUE(RunUntil(kMostDyingFrames * 2,
                         [session]() { return session->GetState() == SESSIONSTATE_RECONSTRUCTION_OFFERED; }));
    ASSERT_TRUE(Vantle::SoundManager::GetInstance()->SongIsPaused());
    Press("@retryNoButton");
    ASSERT_TRUE(RunUntil(kMostDyingFrames, [this]() {
        m_game.Draw(GameStartSupport::kFrameTime);
        return IsIn("main");
    }));
    EXPECT_FALSE(Vantle::SoundManager::GetInstance()->SongIsPaused());
}

TEST_F(GameRobotLifeTest, AHeldFocusMoveChargesWithTheTurretsQuietThenLeapsAtThePoint)
{
    Equip(GadgetType::GADGET_FOCUS_MOVE);
    AttackAndLand();
    GameSession* session = m_game.GetCurrentSession();
    FocusInput& focus = session->GetFocusInput();
    ASSERT_EQ(FocusInput::FOCUSFUNCTION_MOVE, focus.GetFocusFunction());
    Snake* robot = Robot();
    float const radians = robot->GetAngle() * 3.14159265f / 180.0f;
    _Vector2<float> const point = robot->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * 400.0f;
    SnakeSegment* turret = robot->GetHead()->GetNextSegment();
    ASSERT_NE(robot->GetTail(), turret);

    // The finger stays on the point: the robot charges, its turrets quiet.
    focus.SetPressed(point);
    Run(1);
    ASSERT_EQ(FOCUSFIRESTATE_CHARGING, focus.GetState());
    EXPECT_TRUE(SnakeWorld::GetInstance().m_focusCharging);
    EXPECT_FALSE(turret->FiringAllowed());
    float const spread = (robot->GetTail()->GetPos() - robot->GetHead()->GetPos()).Length();
    float gathered = spread;
    _Vector2<float> start = robot->GetPos();
    while (focus.GetState() == FOCUSFIRESTATE_CHARGING)
    {
        start = robot->GetPos();
        gathered = (robot->GetTail()->GetPos() - robot->GetHead()->GetPos()).Length();
        focus.SetPressed(point);
        Run(1);
    }
    // The chain has drawn together behind the head for the leap.
    EXPECT_LT(gathered, spread * 0.8f);
    ASSERT_EQ(FOCUSFIRESTATE_FIRING, focus.GetState());
    EXPECT_FALSE(SnakeWorld::GetInstance().m_focusCharging);
    EXPECT_TRUE(robot->IsFocusMoving());
    EXPECT_TRUE(CuePlaying("gadgetStrikeJump"));
    EXPECT_FLOAT_EQ(50.0f, m_game.GetGameCamera()->GetNudge().m_amplitude);

    // The leap carries the head toward the point, well beyond a walk's pace. (The fight's sounds
    // are stopped first: frames here outrun the sound device, whose voices would all still be
    // taken when the robot lands.)
    QuietTheCity();
    ASSERT_TRUE(RunUntil(600, [&focus]() { return focus.GetState() != FOCUSFIRESTATE_FIRING; }));
    _Vector2<float> const travelled = robot->GetPos() - start;
    _Vector2<float> const toward = point - start;
    EXPECT_GT(travelled.Length(), 150.0f);
    EXPECT_GT(travelled.x * toward.x + travelled.y * toward.y, 0.0f);
    EXPECT_EQ(FOCUSFIRESTATE_COOLDOWN, focus.GetState());
    EXPECT_TRUE(CuePlaying("gadgetStrikeLandST"));
}

TEST_F(GameRobotLifeTest, AHeldFocusMoveMarksItsPointOnTheHudAndNotWithTheFocusFireCross)
{
    Equip(GadgetType::GADGET_FOCUS_MOVE);
    AttackAndLand();
    FocusInput& focus = m_game.GetCurrentSession()->GetFocusInput();
    Snake* robot = Robot();
    float const radians = robot->GetAngle() * 3.14159265f / 180.0f;
    _Vector2<float> const point = robot->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * 400.0f;
    focus.SetPressed(point);
    Run(1);
    ASSERT_EQ(FOCUSFIRESTATE_CHARGING, focus.GetState());

    Vantle::Component* marker = Find("@focusMoveCrossHair");
    ASSERT_NE(nullptr, marker);
    EXPECT_TRUE(Vantle::GetNamedProperty<bool>(marker, "enabled"));
    _Vector3<float> const shown = Vantle::GetNamedProperty<_Vector3<float>>(marker, "position");
    _Vector3<float> const expected = HudParts::WorldToUI(m_game.GetGameCamera(), _Vector3<float>(point.x, point.y, 0.0f));
    EXPECT_NEAR(expected.x, shown.x, 2.0f);
    EXPECT_NEAR(expected.y, shown.y, 2.0f);
    Vantle::Component* cross = Find("@focusFireCrossHair");
    ASSERT_NE(nullptr, cross);
    EXPECT_FALSE(Vantle::GetNamedProperty<bool>(cross, "enabled"));
}
} // namespace GameRobotLifeTestLocal
