#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "platform/linux/gameservices/LocalGameCenterStore.h"
#include "services/gameservices/IGameCenterPlatform.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vantle
{

/// The platform's game-services framework, kept on this machine: a configured local player,
/// achievements and leaderboards in JSON files of the "save" file system, a few generated
/// friends, and the platform's screens recorded as views. Every answer is delivered from Update
/// (the main thread), at the next update by default. A test-control part signs the player in
/// and out, answers the sign-in view, cuts the network, marks boards unknown and delays answers.
/// Main thread only.
class LocalGameCenter : public IGameCenterPlatform
{
public:
    static const char* const kAchievementsFile;
    static const char* const kLeaderboardsFile;
    static const char* const kSettingsFile;

    /// How the platform answers a new authenticate handler.
    enum SignInMode : i32
    {
        /// The configured player is signed in on the device: no view.
        SIGNINMODE_AUTOMATIC = 0,
        /// A sign-in view is handed over; AnswerSignInView plays the player's answer.
        SIGNINMODE_SIGN_IN_VIEW = 1,
    };

    /// A screen the stand-in was asked to show.
    struct RecordedView
    {
        /// A GameCenterViewState, or kSignInViewState for the sign-in view.
        i32 m_state = GAMECENTERVIEWSTATE_DEFAULT;
        std::string m_leaderboardCategory;
        u32 m_handle = 0;
        bool m_open = true;
    };
    static constexpr i32 kSignInViewState = -2;

    struct Settings
    {
        /// The file system the files live in (the "save" one by default).
        u32 m_fileSystemId;
        std::string m_playerId;
        std::string m_displayName;
        /// Friends generated for the local player.
        u32 m_friendCount;

        Settings();
    };

    explicit LocalGameCenter(const Settings& settings = Settings());
    /// Uninstalls itself when installed.
    ~LocalGameCenter() override;
    LocalGameCenter(const LocalGameCenter&) = delete;
    LocalGameCenter& operator=(const LocalGameCenter&) = delete;

    /// The stand-in the game runs with, installed when the platform layer is linked.
    static LocalGameCenter& GetInstance();

    bool IsSupported() const override;
    bool IsAuthenticated() const override;
    std::string GetLocalPlayerId() const override;
    std::string GetLocalPlayerDisplayName() const override;
    bool HasAuthenticateHandler() const override;
    void SetAuthenticateHandler(const AuthenticateHandler& handler) override;
    void PresentSignInView() override;
    i32 GetStoredInteger(const char* key) const override;
    void SetStoredInteger(const char* key, i32 value) override;
    bool IsInternetReachable() const override;
    void LoadAchievements(const AchievementsLoaded& completion) override;
    void ReportAchievements(const std::vector<GameCenterAchievementRecord>& achievements,
                            const Completion& completion) override;
    void ReportScore(const char* category, i64 value, const Completion& completion) override;
    void LoadScores(const GameCenterScoreQuery& query, const ScoresLoaded& completion) override;
    void LoadPlayers(const std::vector<std::string>& playerIds, const PlayersLoaded& completion) override;
    void LoadFriends(const FriendsLoaded& completion) override;
    void LoadPhoto(const char* playerId, const PhotoLoaded& completion) override;
    /// Records the view; it closes at the next update, telling finished.
    u32 PresentView(i32 viewState, const char* leaderboardCategory, const Completion& finished) override;
    void DismissView(u32 view) override;
    void Update() override;
    void Detach() override;

    // Test control.

    void SetSignInMode(SignInMode mode) { m_signInMode = mode; }
    /// The player answers the sign-in view on screen: signs in or cancels.
    void AnswerSignInView(bool signIn);
    /// The player signs in or out in the platform's own application; the handler hears it.
    void SetSignedIn(bool signedIn);
    void SetNetworkReachable(bool reachable) { m_networkReachable = reachable; }
    /// Scores reported to or asked of the category fail as an unknown board.
    void SetUnknownBoard(const char* category, bool unknown);
    /// Answers are delivered this many updates after the request (at least 1).
    void SetDelay(u32 updates) { m_delay = updates < 1 ? 1 : updates; }
    /// Another player, known to player loads; a friend of the local player when asked.
    void AddPlayer(const char* playerId, const char* displayName, bool isFriend);
    /// Sets a player's best score on the board as made at the time, and saves the board.
    void SetScore(const char* category, const char* playerId, i64 score, u64 time);
    /// Seconds since 1970 (the system's by default).
    void SetClock(const Delegate0<u64>& clock) { m_clock = clock; }
    const std::vector<RecordedView>& GetRecordedViews() const { return m_views; }
    u32 GetScoreReportCount() const { return m_scoreReports; }
    u32 GetPendingAnswerCount() const { return static_cast<u32>(m_pending.size()); }
    /// The percentages stored for the local player.
    LocalGameCenterStore::AchievementMap GetStoredAchievements();
    /// The friends' player ids, in order.
    const std::vector<std::string>& GetFriendIds() const { return m_friendIds; }

private:
    struct Pending
    {
        u64 m_due = 0;
        /// The view whose closing this is, or 0.
        u32 m_view = 0;
        std::function<void()> m_run;
    };

    void Schedule(std::function<void()> run, u32 view = 0);
    /// The error a request meets now (network, sign-in, unknown board), or 0.
    i32 RequestError(bool needsSignIn, const std::string& category) const;
    void CallHandler(bool hasSignInView, i32 error);
    void LoadFiles();
    void SaveAchievements();
    void SaveBoards();
    void SaveSettings();
    bool WriteFile(const char* name, const std::string& text) const;
    std::vector<GameCenterScoreRecord> RankedScores(const std::string& category, i32 timeScope, bool friendsOnly);
    bool IsFriendOrLocal(const std::string& playerId) const;
    const GameCenterPlayerRecord* FindPlayer(const std::string& playerId) const;

    Settings m_settings;
    bool m_authenticated;
    bool m_networkReachable;
    SignInMode m_signInMode;
    u32 m_delay;
    u64 m_updateCount;
    u32 m_lastView;
    u32 m_scoreReports;
    bool m_filesLoaded;
    AuthenticateHandler m_handler;
    std::vector<Pending> m_pending;
    std::vector<RecordedView> m_views;
    std::vector<std::string> m_unknownBoards;
    /// Other players by id, friends included.
    std::map<std::string, GameCenterPlayerRecord> m_players;
    std::vector<std::string> m_friendIds;
    LocalGameCenterStore::PlayerAchievements m_achievements;
    LocalGameCenterStore::Boards m_boards;
    LocalGameCenterStore::Integers m_integers;
    Delegate0<u64> m_clock;
};

} // namespace Vantle
