#pragma once

#include "services/interfaces/ILeaderboard.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class GameCenterLeaderboard;
class GameCenterPlayer;
class GameCenterPlayerCache;

/// One row of a page: a player of the cache, a score and a rank.
class GameCenterLeaderboardEntry : public ILeaderboardEntry
{
public:
    /// The player belongs to the provider's cache and outlives the entry.
    GameCenterLeaderboardEntry(GameCenterPlayer* player, i64 score, i64 rank);
    ~GameCenterLeaderboardEntry() override;

    i64 GetScore() const override { return m_score; }
    i64 GetRank() const override { return m_rank; }
    IUser* GetUser() const override;
    /// True when both carry the same non-empty "gameCenterId".
    bool IsUser(const IUser* user) const override;
    GameCenterPlayer* GetPlayer() const { return m_player; }

private:
    GameCenterPlayer* m_player;
    i64 m_score;
    i64 m_rank;
};

/// A page of a leaderboard view: the rows of one range of ranks, filled by queries to the
/// platform, and the listener that hears how its download goes.
class GameCenterLeaderboardPage : public ILeaderboardPage
{
public:
    /// The largest page.
    static constexpr u32 kMaxPageSize = 100;

    /// The view owns the page and outlives it.
    GameCenterLeaderboardPage(GameCenterLeaderboard* view, GameCenterPlayerCache* playerCache, i32 pageNumber,
                              u32 pageSize, bool includeFriends, const PageDelegate& listener);
    ~GameCenterLeaderboardPage() override;
    GameCenterLeaderboardPage(const GameCenterLeaderboardPage&) = delete;
    GameCenterLeaderboardPage& operator=(const GameCenterLeaderboardPage&) = delete;

    const char* GetLeaderboardId() const override;
    const char* GetProviderId() const override;
    i32 GetPageNumber() const override { return m_pageNumber; }
    i32 GetIncludeFriendsWithNoScore() const override { return m_includeFriends; }
    i32 GetFriendsOnly() const override { return m_friendsOnly; }
    i32 GetTimeSpan() const override { return m_timeSpan; }
    i32 GetEntryCount() const override { return static_cast<i32>(m_entries.size()); }
    ILeaderboardEntry* GetEntry(i32 index) const override;
    const PageDelegate& GetListener() const override { return m_listener; }

    u32 GetPageSize() const { return m_pageSize; }
    void SetPageNumber(i32 pageNumber) { m_pageNumber = pageNumber; }
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    GameCenterLeaderboard* GetView() const { return m_view; }
    GameCenterPlayerCache* GetPlayerCache() const { return m_playerCache; }
    /// The user whose rank the page is being looked up for, or null.
    const IUser* GetRankUser() const { return m_rankUser; }
    void SetRankUser(const IUser* user) { m_rankUser = user; }
    void AddEntry(GameCenterPlayer* player, i64 score, i64 rank);
    /// Sorts the rows by falling score (ranks are kept), clears the busy flag and tells the
    /// listener the download ended with the code.
    void Finish(LeaderboardErrorType code);
    /// Expires when the page goes, so that a late answer can tell.
    std::weak_ptr<char> GetLifeToken() const { return m_lifeToken; }

private:
    std::vector<std::unique_ptr<GameCenterLeaderboardEntry>> m_entries;
    GameCenterPlayerCache* m_playerCache;
    std::string m_leaderboardId;
    std::string m_providerId;
    i32 m_friendsOnly;
    i32 m_timeSpan;
    i32 m_includeFriends;
    i32 m_pageNumber;
    u32 m_pageSize;
    bool m_busy;
    PageDelegate m_listener;
    GameCenterLeaderboard* m_view;
    const IUser* m_rankUser;
    std::shared_ptr<char> m_lifeToken;
};

} // namespace Vantle
