#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <vector>

class GadgetControl;
class Inventory;

/// The game's state as the analytics parameters read it when a value is asked for. The game
/// object answers from its session, world progress and scoring; the parameters never keep any
/// of it.
class IGameAnalyticsState
{
public:
    /// The world progress's counters.
    struct Progress
    {
        int m_threatLevel = 0;
        int m_capitalProgression = 0;
        int m_prestige = 0;
        int m_restarts = 0;
        int m_lastFailed = -1;
    };

    /// One robot segment: its colour (a `SegmentColour::Colour`) and upgrade level.
    struct Segment
    {
        int m_colour = 0;
        int m_upgradeLevel = 0;
    };

    /// The city the capital damage is about: the capital selected on the world map, else the
    /// current city.
    enum CapitalCity
    {
        CAPITALCITY_NONE = 0,
        CAPITALCITY_CAPITAL = 1,
        CAPITALCITY_NOT_CAPITAL = 2,
    };

    virtual ~IGameAnalyticsState() = default;

    /// The joined analytic tags of today's loan weapons.
    virtual Vantle::AsciiString GetLoanWeaponIdString() const = 0;
    virtual u32 GetGamesPlayed() const = 0;
    virtual Inventory const* GetInventory() const = 0;
    virtual GadgetControl const* GetLoadout() const = 0;
    /// Seconds the current session spent playing; 0 outside play.
    virtual float GetPlayingSeconds() const = 0;
    /// The current game state's name; null when there is none.
    virtual char const* GetCurrentStateName() const = 0;
    virtual u32 GetSessionScore() const = 0;
    /// The property id of the current scenario; empty without one.
    virtual Vantle::AsciiString GetCurrentScenarioId() const = 0;
    virtual Progress GetProgress() const = 0;
    virtual CapitalCity GetCapitalCity() const = 0;
    virtual bool HasCurrentCapital() const = 0;
    virtual float GetCapitalScoreProgress() const = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual bool IsSFXEnabled() const = 0;
    virtual bool IsVOEnabled() const = 0;
    /// The session robot's segments from the head, else the saved segments; false when there
    /// is neither.
    virtual bool GetSegments(std::vector<Segment>& segments) const = 0;
};

namespace GameAnalytics
{
/// The state the parameters read; null makes every game value empty. Not owned: the game object
/// installs itself and removes itself before it goes.
void SetState(IGameAnalyticsState const* state);
IGameAnalyticsState const* GetState();
} // namespace GameAnalytics
