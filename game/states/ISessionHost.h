#pragma once

#include "core/math/Vector2.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/ScreenFlashType.h"
#include "game/world/Scoring.h"

class GameSession;

namespace Vantle
{
class Component;
} // namespace Vantle

/// What the play session and the states that run it ask of the concrete game above them: the
/// flashes, the end of a fight with the score's pay-out, and the game's touch table. The game
/// hands itself to the session it owns and registers itself for the states; tests do the same
/// with a scripted host.
class ISessionHost
{
public:
    /// The touch number of the sixteenth and last touch.
    static constexpr int kTouchCount = 16;
    enum TouchState : int
    {
        TOUCH_UP = 0,
        TOUCH_RELEASED = 1,
        TOUCH_HELD = 2,
        TOUCH_PRESSED = 3,
    };

    virtual ~ISessionHost() = default;

    /// The registered host; null when there is none.
    static ISessionHost* Get();
    /// Not owned; null withdraws.
    static void Set(ISessionHost* host);

    /// The one play session, owned by the game.
    virtual GameSession* GetCurrentSession() = 0;
    /// A session starts: its statistics are cleared and the campaign hears of it.
    virtual void OnSessionStart() = 0;
    /// The session's statistics are handed to the statistics store.
    virtual void SubmitStats() = 0;
    /// The flashes play on this screen's "@screenFlash" quad from now on; null stops them.
    virtual void InitScreenFlash(Vantle::Component* screen) = 0;
    virtual void DoScreenFlash(ScreenFlashType type) = 0;
    /// A fight ends, won or lost: the score is finished and paid, the game saved, every entity
    /// destroyed, and the game goes back to the menu.
    virtual void EndFight(Scoring::ResultType result) = 0;
    /// The state of touch number 1 to 16; up for any other number.
    virtual TouchState GetTouchState(int touch) const = 0;
    /// Where the finger of that touch is, in the world.
    virtual _Vector2<float> GetTouchWorldPos(int touch) const = 0;
    /// How far the finger of that touch moved since the previous frame, in screen units; none
    /// for a host without a screen.
    virtual _Vector2<float> GetTouchMovement(int) const { return _Vector2<float>(); }
    /// The object the touch holds, cleared by every new press; not owned.
    virtual void* GetTouchHeldObject(int touch) const = 0;
    virtual void SetTouchHeldObject(int touch, void* object) = 0;
    /// Seconds the game has run, in real time.
    virtual float GetTotalTime() const = 0;
    /// The bought armour level of a segment colour; none without a store.
    virtual int GetColourLevel(SegmentColour::Colour) const { return 0; }
};
