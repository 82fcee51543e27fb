#pragma once

#include "core/base/Delegate.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"
#include "game/store/GadgetType.h"

#include <bitset>

class DebugProperties;
class GadgetProperties;
class IEntity;
class Snake;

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
    /// Hands a sound cue to the session; a cue nobody plays is skipped.
    void PlayCue(char const* name);
    /// An "Explosion" entity of that template at the position, when the game has explosions;
    /// null otherwise (a missing effect is skipped).
    /// `tag` names the cause (one of the constants below, compared by identity); null for none.
    static IEntity* CreateExplosion(Vantle::AsciiString const& templateName, _Vector2<float> const& position,
                                    IEntity* owner, Vantle::AsciiString const* tag = nullptr);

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
    /// The focus input is charging (no turret fires).
    bool m_focusCharging;
    bool m_sessionOver;
    int m_score;
    SnakeCameraState m_camera;
    /// The session's robot, for the queries that ask for it; not owned.
    Snake* m_snake;
    CueEvent m_onCue;
};
