/*
 * Holds the rows of one leaderboard page and reports the end of its download. The page copies its
 * ids, flag and span from the view when built, then rows are added in any order with AddEntry.
 * Finish sorts them and calls the listener, so row indexes are settled only after it has run.
 */
#include "services/gameservices/GameCenterLeaderboardPage.h"

#include "services/gameservices/GameCenterLeaderboard.h"
#include "services/gameservices/GameCenterPlayer.h"

#include <algorithm>
#include <cstring>

namespace
{
namespace LeaderboardPageLocal
{
const char* const kIdKey = "gameCenterId";
} // namespace LeaderboardPageLocal
} // namespace

namespace Vantle
{

GameCenterLeaderboardEntry::GameCenterLeaderboardEntry(GameCenterPlayer* player, i64 score, i64 rank)
    : m_player(player), m_score(score), m_rank(rank)
{
}

GameCenterLeaderboardEntry::~GameCenterLeaderboardEntry() = default;

IUser* GameCenterLeaderboardEntry::GetUser() const
{
    return m_player;
}

bool GameCenterLeaderboardEntry::IsUser(const IUser* user) const
{
    using namespace LeaderboardPageLocal;
    if (m_player == nullptr || user == nullptr)
    {
        return false;
    }
    const char* userId = user->GetProperty(kIdKey);
    const char* playerId = m_player->GetProperty(kIdKey);
    // Only the user's id is tested for being empty: a player id that equals a non-empty one cannot
    // be empty itself. Two users without an id therefore never match.
    return userId != nullptr && *userId != '\0' && playerId != nullptr && std::strcmp(userId, playerId) == 0;
}

// The view is read here and must not be null. The page size is capped, so a request for 250 rows
// gives a page of 100.
GameCenterLeaderboardPage::GameCenterLeaderboardPage(GameCenterLeaderboard* view, GameCenterPlayerCache* playerCache,
                                                     i32 pageNumber, u32 pageSize, bool includeFriends,
                                                     const PageDelegate& listener)
    : m_entries(), m_playerCache(playerCache), m_leaderboardId(view->GetLeaderboardId()),
      m_providerId(view->GetProviderId()), m_friendsOnly(view->GetFriendsOnly()), m_timeSpan(view->GetTimeSpan()),
      m_includeFriends(includeFriends ? 1 : 0), m_pageNumber(pageNumber), m_pageSize(std::min(pageSize, kMaxPageSize)),
      m_busy(false), m_listener(listener), m_view(view), m_rankUser(nullptr), m_lifeToken(std::make_shared<char>(0))
{
}

GameCenterLeaderboardPage::~GameCenterLeaderboardPage() = default;

const char* GameCenterLeaderboardPage::GetLeaderboardId() const
{
    return m_leaderboardId.c_str();
}

const char* GameCenterLeaderboardPage::GetProviderId() const
{
    return m_providerId.c_str();
}

ILeaderboardEntry* GameCenterLeaderboardPage::GetEntry(i32 index) const
{
    if (index < 0 || index >= GetEntryCount())
    {
        return nullptr;
    }
    // The page keeps ownership of the row; callers get a plain pointer that is valid while the
    // page exists.
    return m_entries[static_cast<size_t>(index)].get();
}

void GameCenterLeaderboardPage::AddEntry(GameCenterPlayer* player, i64 score, i64 rank)
{
    m_entries.push_back(std::make_unique<GameCenterLeaderboardEntry>(player, score, rank));
}

// Rows added with scores 50, 90, 50 end as 90, 50, 50, the two equal rows in the order they were
// added. Each row keeps the rank it was given, whatever its new index.
void GameCenterLeaderboardPage::Finish(LeaderboardErrorType code)
{
    // Stable, so rows of equal score keep the order they came in.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const std::unique_ptr<GameCenterLeaderboardEntry>& left,
                        const std::unique_ptr<GameCenterLeaderboardEntry>& right)
                     { return left->GetScore() > right->GetScore(); });
    // Cleared before the listener is called, so that a listener looking at the page finds it idle.
    m_busy = false;
    m_listener(code, this, LEADERBOARDDOWNLOAD_FINISHED);
}

} // namespace Vantle
