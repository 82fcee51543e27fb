#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

/// Error codes of the game-services platform layer.
enum GameCenterPlatformError : i32
{
    GAMECENTERPLATFORMERROR_NONE = 0,
    GAMECENTERPLATFORMERROR_UNKNOWN = 1,
    /// The player cancelled the sign-in view.
    GAMECENTERPLATFORMERROR_CANCELLED = 2,
    GAMECENTERPLATFORMERROR_NETWORK = 3,
    GAMECENTERPLATFORMERROR_NOT_AUTHENTICATED = 6,
    /// The leaderboard category is not known to the platform.
    GAMECENTERPLATFORMERROR_UNKNOWN_BOARD = 17,
};

/// The time scope of a score query.
enum GameCenterTimeScope : i32
{
    GAMECENTERTIMESCOPE_TODAY = 0,
    GAMECENTERTIMESCOPE_WEEK = 1,
    GAMECENTERTIMESCOPE_ALL_TIME = 2,
};

/// The screen a platform view opens on.
enum GameCenterViewState : i32
{
    GAMECENTERVIEWSTATE_DEFAULT = -1,
    GAMECENTERVIEWSTATE_LEADERBOARDS = 0,
    GAMECENTERVIEWSTATE_ACHIEVEMENTS = 1,
};

/// An achievement's completion as the platform keeps it.
struct GameCenterAchievementRecord
{
    std::string m_identifier;
    double m_percentComplete = 0.0;
};

/// A player as the platform describes it.
struct GameCenterPlayerRecord
{
    std::string m_playerId;
    std::string m_displayName;
};

/// One score of a query answer.
struct GameCenterScoreRecord
{
    std::string m_playerId;
    i64 m_value = 0;
    /// 1 for the best in the query's scope.
    i64 m_rank = 0;
};

/// A score query: a category, optionally restricted to players, in a scope and a range of
/// ranks (location counted from 1).
struct GameCenterScoreQuery
{
    std::string m_category;
    /// Empty: every player of the scope.
    std::vector<std::string> m_playerIds;
    bool m_friendsOnly = false;
    i32 m_timeScope = GAMECENTERTIMESCOPE_ALL_TIME;
    i64 m_rangeLocation = 1;
    i64 m_rangeLength = 25;
};

/// What the game-services provider asks of the platform's game-services framework: the local
/// player's sign-in, achievements, scores, players, friends, photos and the platform's own
/// views. Every answer arrives on the main thread through the delegate given with the request,
/// never inside the request itself. The platform layer installs its implementation; without one
/// a stand-in that has no player and refuses every request answers.
class IGameCenterPlatform
{
public:
    /// (a sign-in view is handed over, error).
    typedef Delegate2<void, bool, i32> AuthenticateHandler;
    typedef Delegate1<void, i32> Completion;
    typedef Delegate2<void, const std::vector<GameCenterAchievementRecord>&, i32> AchievementsLoaded;
    /// (scores in rank order, the local player's score in the scope or null, error).
    typedef Delegate3<void, const std::vector<GameCenterScoreRecord>&, const GameCenterScoreRecord*, i32>
        ScoresLoaded;
    typedef Delegate2<void, const std::vector<GameCenterPlayerRecord>&, i32> PlayersLoaded;
    /// (the friends' player ids, error).
    typedef Delegate2<void, const std::vector<std::string>&, i32> FriendsLoaded;
    /// (RGBA8 pixels or null, width, height, error).
    typedef Delegate4<void, const u8*, u32, u32, i32> PhotoLoaded;

    virtual ~IGameCenterPlatform() = default;

    /// The installed platform layer, or the refusing stand-in when none is installed.
    static IGameCenterPlatform& GetInstance();
    /// Installs the platform layer (not owned; null uninstalls it).
    static void SetInstance(IGameCenterPlatform* platform);

    /// False on devices without the framework.
    virtual bool IsSupported() const = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Empty while nobody is signed in.
    virtual std::string GetLocalPlayerId() const = 0;
    virtual std::string GetLocalPlayerDisplayName() const = 0;
    virtual bool HasAuthenticateHandler() const = 0;
    /// Keeps the handler for the rest of the run and starts authenticating; the handler is
    /// called again whenever the local player's sign-in changes.
    virtual void SetAuthenticateHandler(const AuthenticateHandler& handler) = 0;
    /// Puts the sign-in view the handler was told of on screen.
    virtual void PresentSignInView() = 0;
    /// Stored settings of the player's device (0 when absent).
    virtual i32 GetStoredInteger(const char* key) const = 0;
    virtual void SetStoredInteger(const char* key, i32 value) = 0;
    /// Whether the internet connection is reachable now.
    virtual bool IsInternetReachable() const = 0;

    virtual void LoadAchievements(const AchievementsLoaded& completion) = 0;
    virtual void ReportAchievements(const std::vector<GameCenterAchievementRecord>& achievements,
                                    const Completion& completion) = 0;
    virtual void ReportScore(const char* category, i64 value, const Completion& completion) = 0;
    virtual void LoadScores(const GameCenterScoreQuery& query, const ScoresLoaded& completion) = 0;
    virtual void LoadPlayers(const std::vector<std::string>& playerIds, const PlayersLoaded& completion) = 0;
    virtual void LoadFriends(const FriendsLoaded& completion) = 0;
    virtual void LoadPhoto(const char* playerId, const PhotoLoaded& completion) = 0;

    /// Shows a platform view on the given screen (leaderboard category may be null); finished
    /// is called when the player closes it. Answers the view's handle (never 0).
    virtual u32 PresentView(i32 viewState, const char* leaderboardCategory, const Completion& finished) = 0;
    /// Takes the view off screen without calling its finished delegate.
    virtual void DismissView(u32 view) = 0;

    /// The main thread's turn: answers that are due are delivered.
    virtual void Update() = 0;
    /// Drops every pending answer and the authenticate handler: the objects they would call are
    /// going away.
    virtual void Detach() = 0;
};

} // namespace Vantle
