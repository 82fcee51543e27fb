#pragma once

#include "HeldSegment.h"

#include "core/base/Types.h"
#include "core/math/RandomSelectorRegrowth.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "game/base/ScreenFlashType.h"
#include "game/base/TimeModifier.h"
#include "game/robot/FocusInput.h"
#include "game/ui/GameHud.h"
#include "game/world/CityLinks.h"
#include "game/world/Map.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/Scoring.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

#include <memory>
#include <vector>

class AnimatedSprite;
class GamePropertyContainer;
class IEntity;
class GameParts;
class IGameHost;
class IScenario;
class ISessionHost;
class TouchTable;
class Snake;
class SnakeSegment;
struct SegmentRecord;
struct SnakeRequest;

/// The session's states, the values of `GameSession::GetState`.
enum SessionState : u32
{
    SESSIONSTATE_PLAYING = 0,
    /// The robot's death blast is still running.
    SESSIONSTATE_ROBOT_DESTROYED = 1,
    SESSIONSTATE_RECONSTRUCTION_OFFERED = 2,
    SESSIONSTATE_GAME_OVER = 3,
    SESSIONSTATE_CAPITAL_VICTORY = 4,
    SESSIONSTATE_MISSION_VICTORY = 5,
    SESSIONSTATE_ENDED = 6,
};

/// What a session tells the state that runs it. The session posts these while it updates (or
/// while the player's buttons act on it); the playing state takes them after the update and acts.
/// The session never reaches up to the state or the game itself.
struct SessionNotice
{
    enum Kind : int
    {
        /// m_flash: the flash to play on the play screen.
        NOTICE_SCREEN_FLASH = 0,
        /// The next frame is drawn a second time, for the menu's picture of the session's end.
        NOTICE_CAPTURE_FRAME = 1,
        /// The HUD comes back after the robot's respawn.
        NOTICE_UNHIDE_HUD = 2,
        /// The fight is over, m_result says how: the score is finished and paid, the game saved,
        /// every entity destroyed, and play goes back to the menu.
        NOTICE_FIGHT_OVER = 3,
    };

    Kind m_kind = NOTICE_SCREEN_FLASH;
    ScreenFlashType m_flash = SCREENFLASH_INTRO_FROM_WHITE;
    Scoring::ResultType m_result = Scoring::RESULT_LOST;
};

/// One attack on one city: from the robot's landing until the player wins, loses or gives up. It
/// owns the session clocks and the slow motion, the segments arriving at the screen edges, the
/// judgement of victory and defeat, and the touch model by which fingers pick up, drag, pull out
/// and press segments. The game owns the one session; the playing state creates, runs, draws
/// and destroys it.
class GameSession
{
public:
    static constexpr u32 kHeadGuard = 0x67736968u;
    static constexpr u32 kTailGuard = 0x67736966u;
    static constexpr u32 kDeadGuard = 0xDDDDDDDDu;
    static constexpr int kFocusTouchNone = 16;

    /// `host` is the game that owns the session: its clock and shop; `game` the same game as the
    /// world and the camera see it; `parts` the score and the save it owns; `touches` the game's
    /// touches, which the session reads each frame and marks with the segments it holds. All
    /// outlive it.
    GameSession(ISessionHost& host, IGameHost& game, GameParts const& parts, TouchTable& touches);
    ~GameSession();
    GameSession(GameSession const&) = delete;
    GameSession& operator=(GameSession const&) = delete;

    /// Binds the session's tunables of the base properties (null keeps the defaults).
    static void StaticInit(GamePropertyContainer* baseProperties);

    /// Starts a session: clocks, the robot, the crosshairs, the mission and the colour picker.
    void Create();
    /// One frame of `dt` real seconds; nothing after `Destroy` or on damaged guard words.
    void Update(float dt);
    void Draw();
    void Destroy();

    bool IsGameOver() const { return m_state != SESSIONSTATE_PLAYING; }
    void EvaluateEndConditions();
    void UpdateSpawningSegments(float scaledDt);
    /// A loose segment of that type entering from one of the camera's edges; null when the pool
    /// is empty.
    SnakeSegment* SpawnSegmentEdge(Vantle::AsciiString const& type, unsigned edges);
    /// A segment dropped where an enemy or a building died.
    SnakeSegment* SpawnSegmentOnScreenAt(Vantle::AsciiString const& type, _Vector2<float> const& position);
    /// The current scenario of the campaign of the game the session runs in; null outside one.
    IScenario* GetCurrentScenario() const;
    /// The current scenario of that campaign's scenario manager; null without either.
    static IScenario* CurrentScenarioOf(WorldManager const* world);
    /// The play camera moves off by `direction` and swings back.
    void NudgeCamera(_Vector2<float> const& direction, float duration, float amplitude, float frequency);

    void ToRespawnState();
    /// The player paid for a reconstruction: enemies and buildings go, the robot is rebuilt.
    void RespawnSnake();
    /// The player declined the reconstruction.
    void DeclineRespawn();
    void ToGameOverCapitalVictory();
    void ToGameOverMissionVictory();
    /// The player asked for the robot's destruction: no reconstruction is offered.
    void ForceKill();
    void VictorySequenceEndSession();
    /// Every entity was destroyed at once (the end of a session): the session drops its links to
    /// them without touching them.
    void ForgetEntities();
    /// What the session posted since the last call, oldest first; the outbox is left empty.
    std::vector<SessionNotice> TakeNotices();

    /// Outside a fight (the armoury's demonstration, the credits): only the session's clock runs on
    /// by `dt`, so the entities shown there, the robot's segments among them, keep animating.
    void UpdateWeaponsScreen(float dt);

    /// The touch model, in real time, after the end conditions and before the entities.
    void UpdateInput(float dt);
    void UpdateInputSegment(HeldSegment& held, _Vector2<float> const& target);
    void DoDebugTap(_Vector2<float> const& position);

    /// Real seconds played in this session.
    float GetPlayTime() const { return m_playTime; }
    /// Points earned in the fight, added to the game's score.
    void AddScore(int points);
    /// The campaign the fight belongs to, owned by the game; null when there is none.
    WorldManager* GetWorldManager() const;

    /// Binds the HUD afresh to the play screen's "gameHUD" component `hud` (null binds nothing),
    /// hands its reticle to the focus input, and keeps the play screen `screen`, on which the
    /// reconstruction offer shows.
    void InitHUD(Vantle::Component* screen, Vantle::Component* hud);
    GameHud& GetHud() { return m_hud; }
    /// A won mission shows its closing texts on the HUD.
    void VictorySequenceShowComplete();

    /// The one map of the play area.
    Map& GetMap() { return *m_map; }
    Scenario& GetScenario() { return m_scenario; }
    FocusInput& GetFocusInput() { return m_focusInput; }
    /// A fight runs: the entities', the robot's and the city's links are bound to this session,
    /// from Create until Destroy.
    bool IsLinkedToGame() const { return m_linkedToGame; }

    SessionState GetState() const { return m_state; }
    float GetSessionTime() const { return m_sessionTime; }
    Snake* GetSnake() const { return m_snake; }
    TimeModifier const& GetTimeModifier() const { return m_timeModifier; }
    float GetSlowMotionFactor() const { return m_timeModifier.m_factor; }
    /// Play runs at `factor` of its speed and recovers to full speed over `duration` seconds
    /// along a curve of that power.
    void SlowTime(float factor, float duration, float power);
    HeldSegment const& GetHeld(int touch) const { return m_held[touch - 1]; }
    int GetRespawnCount() const { return m_respawnCount; }
    float GetExtraSpawnDelay() const { return m_extraSpawnDelay; }
    bool IsEndRequested() const { return m_endRequested; }

private:
    bool IsIntact() const { return m_guardHead == kHeadGuard && m_guardTail == kTailGuard && m_destroyed != 1; }
    void ResetTimeModifier();
    void FillSpawnSelector();
    /// Hands the robot's points of this frame to the score keeper.
    void CollectScore();
    void Post(SessionNotice const& notice) { m_outbox.push_back(notice); }
    void PostScreenFlash(ScreenFlashType type);
    void PostNotice(SessionNotice::Kind kind);
    /// A won fight ends: the robot pays its end bonuses and is kept for the next attack.
    void FinishWonSession();
    void FinishLostSession();
    void TakeHold(int touch, HeldSegment& held, SnakeSegment* segment);
    /// With the navigation gadget, while a scenario runs: the robot walks to the touched point
    /// (kept inside the map section) and a pin marks it.
    void Navigate(_Vector2<float> const& touched);
    void UpdateCrosshair(HeldSegment& held, SnakeSegment* segment, _Vector2<float> const& target);
    bool RobotCanRearrange() const;
    /// What the city asks of the fight: a dropped segment, a score popup on the HUD.
    void OnCityRequest(CityRequest const& request);
    /// The clock and the robot's size the scenario manager plans with, as they are now.
    void RefreshCityLinks();
    /// Links the entities, the waves and the map to this session while it runs.
    void LinkToGame();
    void UnlinkFromGame();
    /// The HUD's part of the session's start and frame.
    void StartHUD();
    /// The reconstruction offer on the play screen, with the price of this session's next one.
    void ShowReconstructionOffer();
    void UpdateHUD(float dt);
    /// The robot's sequences, triggers and targets for the HUD.
    void OnHudRequest(SnakeRequest const& request);
    /// A powerup segment joined the robot: its alert bar the first time, and the scenario counts
    /// it as collected.
    void OnPowerupGained(SnakeRequest const& request);
    /// Hands the robot the loadout, the sounds and the session's requests, with the camera's
    /// starting point; the robot's segments at this moment are what a respawn rebuilds.
    void BindSnakeWorld();
    static void UnbindSnakeWorld();
    /// Before the entities' update: the map section and the play camera's view, for the robot.
    void CameraToSnakeWorld();
    /// After it: the play camera follows what the robot steered (not while it walks off after a
    /// mission victory).
    void SnakeWorldToCamera();
    void OnSnakeRequest(SnakeRequest const& request);
    /// Shows what the scenario posted on the HUD; a new widget's marked targets go back to the
    /// scenario at once, since the scenario may wait on them in the same step.
    bool ShowForScenario(ScenarioShow const& show);
    /// Hands the focus command's pictures posted since the last call to the HUD's reticle, at
    /// once after each press and update, so the command aims where the reticle then stands.
    void ShowFocusOnReticle();
    /// The template a dropped segment of `type` spawns as: a building's or a unit's "powerup"
    /// becomes a powerup or a premium resource (empty for none); any other type stays.
    Vantle::AsciiString ChooseDroppedSegment(Vantle::AsciiString const& type) const;
    /// Prisms picked up in play: counted in the session's score, paid into the wallet and shown
    /// flying to the HUD's counter.
    void CollectPremium(SnakeRequest const& request);
    /// Sends the robot, once landed, on to the section its first scenario travels to.
    void ResumeTravel();

public:
    /// The robot's next target: of the buildings holding a powerup the farthest from `position`;
    /// else, when `restOver` and the scenario is won by destroying buildings, the farthest
    /// scenario building; else the farthest enemy inside the section (only the special phase's
    /// enemies when the scenario is won by destroying them and `restOver`). Null for none.
    IEntity* FindRobotTarget(_Vector2<float> const& position, bool restOver);

private:

    u32 m_guardHead;
    /// The game that owns the session and outlives it.
    ISessionHost& m_host;
    /// The same game, as the world and the store see it.
    IGameHost& m_game;
    /// The score and the save of the game that owns the session.
    GameParts const& m_parts;
    /// The game's touches, kept up by the game where it handles input.
    TouchTable& m_touches;
    /// Owned by the entity manager; null when the pool could not supply one.
    AnimatedSprite* m_rangeIndicator;
    AnimatedSprite* m_rangeIndicator2;
    int m_focusTouch;
    SessionState m_state;
    /// Real seconds spent playing.
    float m_playTime;
    /// The scaled clock the entities read.
    float m_sessionTime;
    TimeModifier m_timeModifier;
    /// Owned by the entity manager.
    Snake* m_snake;
    bool m_drawn;
    HeldSegment m_held[16];
    float m_spawnTimer;
    RandomSelectorRegrowth m_spawnSelector;
    /// Owned by the entity manager.
    AnimatedSprite* m_navPin;
    bool m_endRequested;
    int m_respawnCount;
    /// This session's offer was the player's free first reconstruction; the paid ones after it
    /// start again from the item's price.
    bool m_freeReconstructionOffered = false;
    float m_extraSpawnDelay;
    bool m_forcedKill;
    /// The first scenario's travel waits for the robot's landing.
    bool m_travelPending;
    FocusInput m_focusInput;
    /// What the map, its buildings, the scenario and the scenario manager are lent of this fight.
    CityLinks m_cityLinks;
    std::unique_ptr<Map> m_map;
    /// The robot's segments when the session started.
    std::vector<SegmentRecord> m_entryRecords;
    /// The running scenario, which the scenario manager reuses for every scenario.
    Scenario m_scenario;
    /// Bound to the play screen between InitHUD and Destroy.
    GameHud m_hud;
    /// The play screen the playing state handed over at InitHUD, until Destroy.
    Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> m_playScreen;
    /// What happened since the playing state last looked.
    std::vector<SessionNotice> m_outbox;
    u32 m_destroyed;
    u32 m_guardTail;

    /// The entities' links are bound to this session, between LinkToGame and UnlinkFromGame.
    bool m_linkedToGame = false;
    /// The game-over query the robot's world lends outside a fight (the credits' robot asks it too):
    /// a fight answers in its place and hands it back when it ends.
    Vantle::Delegate<bool()> m_gameOverOutsideFight;
};
