#pragma once

#include "services/interfaces/ILeaderboard.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class GameCenterLeaderboardPage;
class GameCenterPlayerCache;
struct GameCenterPlayerRecord;
struct GameCenterScoreQuery;
struct GameCenterScoreRecord;

/// One view of a leaderboard (friends-only flag and time span): builds pages from the
/// platform's score queries, tops them up with friends who have no score, and answers single
/// queries for a user's score or rank. Pages are kept per page number, and the rank of each
/// user who asked for the page around them is kept, so later requests need one query.
class GameCenterLeaderboard : public ILeaderboardView
{
public:
    /// The cache is owned by the provider and outlives the view.
    GameCenterLeaderboard(GameCenterPlayerCache* playerCache, const char* id, const char* providerId,
                          const char* displayText, i32 friendsOnly, i32 timeSpan);
    ~GameCenterLeaderboard() override;
    GameCenterLeaderboard(const GameCenterLeaderboard&) = delete;
    GameCenterLeaderboard& operator=(const GameCenterLeaderboard&) = delete;

    i32 GetFriendsOnly() const override { return m_friendsOnly; }
    /// Answers true; the listener hears the page (cached, started, busy or refused).
    bool RequestPage(i32 pageNumber, u32 pageSize, bool includeFriends, const PageDelegate& listener,
                     bool refresh) override;
    /// Answers true. A search for the same user that is still running answers busy: the rank
    /// query is never sent twice.
    bool RequestPageWithUser(IUser* user, u32 pageSize, bool includeFriends, const PageDelegate& listener,
                             bool refresh) override;
    /// The page after the given one, told to the page's own listener.
    bool RequestNextPage(ILeaderboardPage* page, const PageDelegate& listener) override;
    /// The page before the given one; false from page 1.
    bool RequestPreviousPage(ILeaderboardPage* page, const PageDelegate& listener) override;
    bool RequestUserScore(IUser* user, const ValueDelegate& delegate) override;
    bool RequestUserRank(IUser* user, const ValueDelegate& delegate) override;
    i32 GetTimeSpan() const override { return m_timeSpan; }

    const char* GetLeaderboardId() const { return m_id.c_str(); }
    const char* GetProviderId() const { return m_providerId.c_str(); }
    const char* GetDisplayText() const { return m_displayText.c_str(); }
    i32 GetPageCount() const { return static_cast<i32>(m_pages.size()); }
    /// The rank found for the user, or -1 when none is kept.
    i64 GetCachedRank(const IUser* user) const;
    /// The page number that holds the rank (1 for a page size of 0).
    static i32 PageOfRank(i64 rank, u32 pageSize);
    /// The platform's time scope of a time span.
    static i32 TimeScopeOf(i32 timeSpan);

private:
    GameCenterLeaderboardPage* FindPage(i32 pageNumber) const;
    GameCenterLeaderboardPage* CreatePage(i32 pageNumber, u32 pageSize, bool includeFriends,
                                          const PageDelegate& listener);
    void RemovePage(GameCenterLeaderboardPage* page);
    void FindUserRank(GameCenterLeaderboardPage* page, const IUser* user);
    void LoadPage(GameCenterLeaderboardPage* page);
    void FillPage(GameCenterLeaderboardPage* page, const std::vector<GameCenterScoreRecord>& scores,
                  const std::vector<GameCenterPlayerRecord>& players);
    void TopUpWithFriends(GameCenterLeaderboardPage* page);
    void QueryFriendScores(GameCenterLeaderboardPage* page);
    void AddFriendsWithoutScore(GameCenterLeaderboardPage* page, const std::vector<GameCenterPlayerRecord>& players);
    bool RequestUserValue(IUser* user, const ValueDelegate& delegate, bool rank);

    GameCenterPlayerCache* m_playerCache;
    std::string m_id;
    std::string m_providerId;
    std::string m_displayText;
    i32 m_friendsOnly;
    i32 m_timeSpan;
    /// In order of creation.
    std::vector<std::unique_ptr<GameCenterLeaderboardPage>> m_pages;
    std::map<const IUser*, i64> m_rankCache;
    /// The local player's friends (after a top-up: those without a score); null until loaded.
    std::unique_ptr<std::vector<std::string>> m_friendIds;
};

} // namespace Vantle
