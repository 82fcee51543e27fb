#pragma once

#include "core/base/Delegate.h"
#include "game/world/Scoring.h"

/// What the fight's state tells the game that made it, bound by that game when it makes the
/// state: the game decides what each turning point of a fight means for the rest of it.
struct FightEvents
{
    typedef Vantle::Delegate<void()> Notice;
    typedef Vantle::Delegate<void(Scoring::ResultType)> Result;

    /// A session starts: the game notes it for the menu and the campaign hears of it.
    Notice m_sessionStarted;
    /// The fight's figures are final as its state is left: the statistics take them.
    Notice m_sessionLeft;
    /// The fight ended, won or lost: the score is finished and paid, the game saved, every entity
    /// destroyed, and the game goes back to the menu.
    Result m_fightOver;
};
