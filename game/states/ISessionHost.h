#pragma once

#include "game/base/GamePropertyEnums.h"

/// What the play session and the space state ask of the concrete game above them: its clock and
/// the bought armour. The game hands itself to the session it owns and to the states it makes;
/// tests hand a scripted host.
class ISessionHost
{
public:
    virtual ~ISessionHost() = default;

    /// Seconds the game has run, in real time.
    virtual float GetTotalTime() const = 0;
    /// The bought armour level of a segment colour; none without a store.
    virtual int GetColourLevel(SegmentColour::Colour) const { return 0; }
};
