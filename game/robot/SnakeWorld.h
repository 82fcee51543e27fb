#pragma once

#include "core/base/Delegate.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"
#include "game/store/GadgetType.h"

#include <bitset>
#include <vector>

class DebugProperties;
class FocusInput;
class GadgetProperties;
class IEntity;
class Snake;
class SnakeSegment;
struct EntitySpawnInfo;
struct SegmentRecord;

/// What the robot asks of the play session and its HUD beyond sound: flashes, shakes, slow
/// motion, rewards, events and HUD sequences. The session performs them; tests record them.
struct SnakeRequest
{
    enum Kind : int
    {
        /// m_values[0]: the screen flash type.
        REQUEST_SCREEN_FLASH = 0,
        /// m_values: fade mode, amplitude, rate, duration.
        REQUEST_CAMERA_SHAKE = 1,
        /// m_values: start, duration, power (recovering to normal speed).
        REQUEST_TIME_MODIFIER = 2,
        /// m_values[0]: points added to the score.
        REQUEST_ADD_SCORE = 3,
        /// m_values[0]: premium currency collected and added to the inventory, shown as a token
        /// flying from m_position; m_values[1] non-zero: a capital's reward.
        REQUEST_ADD_PREMIUM = 4,
        /// m_name: the game event to trigger.
        REQUEST_TRIGGER_EVENT = 5,
        /// m_name: the HUD sequence to play unless it is the current one.
        REQUEST_HUD_SEQUENCE = 6,
        /// m_name: the HUD trigger to fire.
        REQUEST_HUD_TRIGGER = 7,
        /// The playing state's HUD is shown again.
        REQUEST_HUD_UNHIDE = 8,
        /// m_entity: a loose powerup segment the HUD marks as a target.
        REQUEST_HUD_TARGET = 9,
        /// m_name: a respawned segment's template that could not be spawned after every retry.
        REQUEST_RESPAWN_FAILED = 10,
        /// m_values[0]: the body colour, m_values[1]: seconds of campaign play time it earned.
        REQUEST_COLOUR_TIME = 11,
        /// A powerup segment joined the chain. m_name: its template, which names the HUD's alert
        /// bar; m_values[0] non-zero: the segment was never attached before; m_values[1]: its
        /// SegmentPowerup.
        REQUEST_POWERUP_GAINED = 12,
        /// The camera swings along m_position (a unit direction); m_values: duration, amplitude,
        /// swings.
        REQUEST_CAMERA_NUDGE = 13,
    };

    Kind m_kind = REQUEST_SCREEN_FLASH;
    Vantle::AsciiString m_name;
    _Vector2<float> m_position;
    float m_values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    /// Not owned.
    IEntity* m_entity = nullptr;
};

/// The causes the robot's explosions carry.
extern Vantle::AsciiString const EXPLOSION_TAG_FINAL_DEATH;
extern Vantle::AsciiString const EXPLOSION_TAG_COMBO;
extern Vantle::AsciiString const EXPLOSION_TAG_SNAKE_DYING;
extern Vantle::AsciiString const EXPLOSION_TAG_SEGMENT_DEATH;
extern Vantle::AsciiString const EXPLOSION_TAG_SEGMENT_DAMAGE;

/// What the robot reads of the camera and writes back: the game camera (or a test) copies it in
/// before the robot's update and out after it.
struct SnakeCameraState
{
    _Vector2<float> m_lookAt;
    /// Eye minus look-at; kept when the look-at moves.
    _Vector3<float> m_eyeOffset = _Vector3<float>(0.0f, 0.0f, 1000.0f);
    /// Half the width and height of the view rectangle, in world units.
    _Vector2<float> m_halfView = _Vector2<float>(640.0f, 360.0f);
    /// The camera's up vector on the ground plane.
    _Vector2<float> m_up = _Vector2<float>(0.0f, 1.0f);
    float m_viewScale = 1.0f;
    /// The zoom the camera approaches at its own rate.
    float m_targetViewScale = 1.0f;
};

/// The robot's window on the layers above it (the play session, the player's loadout, the map,
/// the camera, the sounds): the robot reads the facts it needs here and hands its requests
/// here. The play session fills it; tests fill it themselves. One instance is current.
class SnakeWorld
{
public:
    typedef Vantle::Delegate<void(Vantle::AsciiString const&)> CueEvent;
    typedef Vantle::Delegate<void(SnakeRequest const&)> RequestEvent;
    /// A loose segment of the template just outside the camera edge of the map direction
    /// (1 north, 2 east, 4 south, 8 west); null when none could be made.
    typedef Vantle::Delegate<SnakeSegment*(Vantle::AsciiString const&, int)> EdgeSpawner;
    /// The robot's next target for its position: a building holding a powerup, else a scenario
    /// building (when `preferScenario`) or the farthest enemy in the section; null for none.
    typedef Vantle::Delegate<IEntity*(_Vector2<float> const&, bool)> TargetFinder;
    /// Whether the current state lets the player rearrange the robot without the gadget.
    typedef Vantle::Delegate<bool()> RearrangeQuery;
    /// Two loose segments combined outside play: the first became the mixed segment, the second goes.
    typedef Vantle::Delegate<void(SnakeSegment*, SnakeSegment*)> CombinedEvent;
    /// A first-time analytics event of the player, sent once per player.
    typedef Vantle::Delegate<void(int)> FirstAnalyticEvent;

    /// The player's first-time analytics the robot sends (the save data's first-analytic types).
    enum FirstAnalytic : int
    {
        FIRST_ANALYTIC_CORE_ATTACH = 3,
        FIRST_ANALYTIC_CORE_TIER_UPGRADE = 4,
        FIRST_ANALYTIC_CORE_COLOUR_COMBINE = 5,
    };

    SnakeWorld();

    /// The current world; a default one (nothing equipped, state "game") until one is set.
    static SnakeWorld& GetInstance();
    /// Makes `world` current; null restores the default one. Not owned.
    static void SetInstance(SnakeWorld* world);

    bool IsGadgetEquipped(GadgetType::GadgetType gadget) const { return m_gadgets.test(gadget); }
    void SetGadgetEquipped(GadgetType::GadgetType gadget, bool equipped) { m_gadgets.set(gadget, equipped); }
    /// Bought armour level of a body colour; 0 for the other kinds.
    int GetColourLevel(SegmentColour::Colour colour) const;
    /// The weapon equipped on a body colour; empty for none and for the other kinds.
    Vantle::AsciiString GetWeaponEquipped(SegmentColour::Colour colour) const;
    /// Compared with the state machine's own names (GAME_STATE_...), so a spelling in another
    /// case can never make a test that is never true.
    bool IsGameState(Vantle::AsciiString const& name) const { return m_gameState == name; }
    bool DisablesSnakeMovement() const;
    bool DisablesSnakeWeapons() const;
    bool IsFreeCamera() const;
    /// Hands a sound cue to the session; where no state lends a player the cue is skipped and the
    /// empty link reported (LinkCheck).
    void PlayCue(char const* name);
    /// Stops the playing instances of a looping cue.
    void StopCue(char const* name);
    /// Fades the playing instances of a cue out over the seconds.
    void FadeOutCue(char const* name, float fadeSeconds);
    /// The game's cue of that name exists and one of its instances plays.
    bool IsCuePlaying(char const* name) const;
    /// The song of the fight: paused while the robot dies, resumed when it plays again.
    void PauseSong();
    void ResumeSong();
    bool IsSongPaused() const;
    /// An "Explosion" entity of that template at the position, when the game has explosions;
    /// null otherwise (a missing effect is skipped).
    /// `tag` names the cause (one of the constants below, compared by identity); null for none.
    /// Sends the first-time analytics event unless the player has sent it before.
    void SendFirstAnalytic(FirstAnalytic kind);
    /// Hands a request to the session or space; where neither lends a performer the request is
    /// skipped and the empty link reported (LinkCheck).
    void Request(SnakeRequest const& request);
    void RequestScreenFlash(int type);
    void RequestCameraShake(int mode, float amplitude, float rate, float duration);
    void RequestTimeModifier(float start, float duration, float power);
    /// A swinging push of the camera along the direction.
    void RequestCameraNudge(_Vector2<float> const& direction, float duration, float amplitude, float swings);
    void RequestNamed(SnakeRequest::Kind kind, char const* name);
    /// The view rectangle (left, top, right, bottom) of the camera; top is the smaller y.
    void GetViewRect(float* rect) const;
    static IEntity* CreateExplosion(Vantle::AsciiString const& templateName, _Vector2<float> const& position,
                                    IEntity* owner, Vantle::AsciiString const* tag = nullptr);
    /// The same with the whole spawn record (angle, secondary vector).
    static IEntity* CreateExplosion(Vantle::AsciiString const& templateName, EntitySpawnInfo& info,
                                    Vantle::AsciiString const* tag = nullptr);

    static constexpr int kBodyColourCount = 6;

    std::bitset<GadgetType::GADGET_TOTAL> m_gadgets;
    int m_colourLevels[kBodyColourCount];
    Vantle::AsciiString m_weapons[kBodyColourCount];
    /// The loadout's armour tables; null reads as no bought armour bonus.
    GadgetProperties const* m_gadgetProperties;
    /// The debug switches; null reads every switch as off.
    DebugProperties const* m_debugProperties;
    /// The current game state's name ("game", "intro", "credits", ...).
    Vantle::AsciiString m_gameState;
    /// How long the credits screen has been destroying names, 0 outside that phase: the credits
    /// robot's turrets hold their fire until it has lasted a while.
    float m_creditsDestroyingTime = 0.0f;
    /// The play session's running time, the path's time stamp.
    float m_sessionTime;
    float m_prestigeAdjustment;
    /// The scenario manager's damage factor (1; rising in capital battles).
    float m_damageFactor;
    /// The current map section's visual bounds and the width of its edges.
    _Vector2<float> m_sectionMin;
    _Vector2<float> m_sectionMax;
    float m_sectionEdge;
    /// The current section's travel direction index (0 .. 3).
    int m_travelDirection;
    /// The display is of the tablet size class.
    bool m_tablet;
    /// What the focus gadget's input does when it fires.
    enum FocusFunction : int
    {
        FOCUS_NONE = 0,
        FOCUS_FIRE = 1,
        FOCUS_MOVE = 2,
    };
    FocusFunction m_focusFunction;
    /// The focus input is charging (no turret fires): the session copies it from its focus
    /// input every frame.
    bool m_focusCharging;
    /// The session's focus input, which times focus moves; not owned, null outside a session.
    FocusInput* m_focusInput;
    /// Where the robot died last.
    _Vector2<float> m_deathPosition;
    bool m_sessionOver;
    int m_score;
    SnakeCameraState m_camera;
    /// The session's robot, for the queries that ask for it; not owned.
    Snake* m_snake;
    CueEvent m_onCue;
    CueEvent m_onStopCue;
    RequestEvent m_onRequest;
    EdgeSpawner m_spawnSegmentEdge;
    /// Without a finder the robot only wanders.
    TargetFinder m_findTarget;
    /// Set by the intro state while it runs (its reconfigure switch); empty answers no.
    RearrangeQuery m_stateAllowsRearranging;
    /// Set by the space state while it exists: a loose combination there ends its tutorial pointer.
    CombinedEvent m_onSegmentCombined;
    /// Set by the game when it starts: it keeps the player's record of the events sent.
    FirstAnalyticEvent m_onFirstAnalytic;
    /// The game's running time (the sum of the clamped frame times).
    float m_gameTime;
    /// The segments the robot entered the city with, which a respawn rebuilds; not owned, null
    /// for none.
    std::vector<SegmentRecord> const* m_respawnRecords;
    /// The HUD's current sequence value, which attached segments flash with.
    float m_hudSequenceValue;
    /// The scenario marks loose powerup segments as targets.
    bool m_powerupTargetHud;
    /// The scenario is won by collecting a powerup: loose powerup segments stay near the camera.
    bool m_collectPowerupScenario;
};
