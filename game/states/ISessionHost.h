#pragma once

#include "game/base/GamePropertyEnums.h"

class GameSession;

/// What the play session and the states that run it ask of the concrete game above them: the
/// session itself, the game's clock and the bought armour. The game hands itself to the session
/// it owns and registers itself for the states; tests do the same with a scripted host.
class ISessionHost
{
public:
    virtual ~ISessionHost() = default;

    /// The registered host; null when there is none.
    static ISessionHost* Get();
    /// Not owned; null withdraws.
    static void Set(ISessionHost* host);

    /// The one play session, owned by the game.
    virtual GameSession* GetCurrentSession() = 0;
    /// Seconds the game has run, in real time.
    virtual float GetTotalTime() const = 0;
    /// The bought armour level of a segment colour; none without a store.
    virtual int GetColourLevel(SegmentColour::Colour) const { return 0; }
};
