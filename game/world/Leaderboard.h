#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "services/interfaces/ILeaderboard.h"

#include <vector>

class WorldManager;

namespace Vantle
{
class IUser;
} // namespace Vantle

/// One row of a capital's leaderboard as the world map and the HUD show it.
struct LeaderboardRecord
{
    /// The display name of the row's player.
    Vantle::AsciiString m_name;
    u32 m_score = 0;
    i32 m_rank = 0;
    /// The row is the local player's own.
    bool m_ownPlayer = false;
};

/// The client side of one capital's survival-challenge leaderboard: it downloads the page around
/// the player from the game-services provider, keeps the last page's rows, submits scores to every
/// leaderboard service and keeps the saved high score in line with the server's.
class Leaderboard
{
public:
    typedef Vantle::ILeaderboardPage::PageDelegate PageDelegate;

    /// The provider whose leaderboards the pages come from.
    static const char* const kPageProvider;
    /// The provider whose user submits scores.
    static const char* const kSubmitProvider;
    /// Rows asked for around the player.
    static const u32 kPageSize = 50;

    Leaderboard();

    void Init(Vantle::AsciiString const& leaderboardId);
    /// Asks for the page around the local player; `delegate` hears every answer. False when no
    /// request was made (no service, leaderboard or view); the delegate is then neither kept nor
    /// called.
    bool CheckForServerUpdates(PageDelegate const& delegate, bool force);
    /// A page answer: a complete page without error marks the board refreshed; the answer goes
    /// on to the delegate of the last request unchanged.
    void LoadedPageCallback(Vantle::LeaderboardErrorType error, Vantle::ILeaderboardPage* page,
                            Vantle::LeaderboardDownloadStatus status);
    /// Replaces the rows with the page's entries, in page order.
    void CacheLeaderboardRecords(Vantle::ILeaderboardPage* page);
    /// Passes the score to every leaderboard service; nothing without any.
    void SubmitScore(u64 score);
    void ScoreSubmitCallback(Vantle::LeaderboardErrorType error);
    /// Brings the high score in `world`'s save and the server's own row in line, writing the save
    /// when it took the server's; true when something changed. Without a world's player data
    /// nothing changes.
    bool SyncSaveFileScore(WorldManager* world);
    /// The other player's row to beat next with `score`; false without other rows.
    bool GetNextHighestScore(u64 score, LeaderboardRecord& record) const;
    /// The local player's row; false without one.
    bool GetMyCurrentHighScore(LeaderboardRecord& record) const;

    /// Whether an entry belongs to the local player of the game services, matched by player id.
    static bool IsLocalPlayerEntry(Vantle::ILeaderboardEntry const* entry);

    Vantle::AsciiString const& GetLeaderboardId() const { return m_leaderboardId; }
    bool IsRefreshed() const { return m_refreshed; }
    /// The next request downloads afresh.
    void ClearRefreshed() { m_refreshed = false; }
    std::vector<LeaderboardRecord> const& GetRecords() const { return m_records; }

private:
    Vantle::AsciiString m_leaderboardId;
    bool m_refreshed;
    std::vector<LeaderboardRecord> m_records;
    PageDelegate m_pageDelegate;
};
