#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <vector>

class GadgetControl;
class Inventory;
class StateMachine;

/// The game's state as the analytics parameters read it when a value is asked for: a record the
/// game fills with what it owns and keeps current, read without a call back up to the game. The
/// two values that follow the day and the campaign, which the store cannot see, the game answers
/// through the queries it binds. The parameters never keep any of it.
class GameAnalyticsState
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

    typedef Vantle::Delegate0<Vantle::AsciiString> TextQuery;
    typedef Vantle::Delegate0<Progress> ProgressQuery;
    typedef Vantle::Delegate0<void> Refresh;

    /// The joined analytic tags of today's loan weapons; empty without a query.
    Vantle::AsciiString GetLoanWeaponIdString() const { return m_loanTags ? m_loanTags() : Vantle::AsciiString(); }
    /// The campaign's progress; a fresh campaign's without a query.
    Progress GetProgress() const { return m_progress ? m_progress() : Progress(); }
    /// The running game state's name; null without a machine or a running state.
    char const* GetCurrentStateName() const;
    /// The robot's segments from the head; false when there are none.
    bool GetSegments(std::vector<Segment>& segments) const;

    /// Not owned: the game owns them and outlives the record's installation. Null reads as none.
    Inventory const* m_inventory = nullptr;
    GadgetControl const* m_loadout = nullptr;
    StateMachine const* m_stateMachine = nullptr;
    u32 m_gamesPlayed = 0;
    /// Seconds the current session spent in its playing state; 0 before the first session.
    float m_playingSeconds = 0.0f;
    u32 m_sessionScore = 0;
    /// The property id of the current scenario; empty without one.
    Vantle::AsciiString m_currentScenarioId;
    CapitalCity m_capitalCity = CAPITALCITY_NONE;
    bool m_hasCurrentCapital = false;
    float m_capitalScoreProgress = 0.0f;
    /// The sound switches; the game hands them in whenever they change.
    bool m_musicEnabled = true;
    bool m_sfxEnabled = true;
    bool m_voEnabled = true;
    std::vector<Segment> m_segments;
    TextQuery m_loanTags;
    ProgressQuery m_progress;
    /// Brings the values the game keeps in the record (games played, the session's time, score
    /// and scenario, the capital and the segments) up to date; run before every read of the
    /// installed record. Unbound, the values stay as they were set.
    Refresh m_refresh;
};

namespace GameAnalytics
{
/// The state the parameters read; null makes every game value empty. Not owned: the game object
/// installs its record and removes it before it goes.
void SetState(GameAnalyticsState const* state);
/// The installed state, brought up to date by its refresh.
GameAnalyticsState const* GetState();
} // namespace GameAnalytics
