/*
 * Loads a platform leaderboard page by page through asynchronous queries and keeps the pages, user
 * ranks and friend ids for later requests. A request by user first finds the rank on a page
 * numbered 0, then joins the path of a numbered page: LoadPage fetches scores, then their players,
 * and FillPage adds the entries, topped up with friends who have no score when the page wants
 * them. Callbacks hold raw page pointers, so they check the page's life token before they touch
 * anything. The listener hears of the start before the load begins.
 */
#include "services/gameservices/GameCenterLeaderboard.h"

#include "services/gameservices/GameCenterLeaderboardPage.h"
#include "services/gameservices/GameCenterPlayerCache.h"
#include "services/gameservices/IGameCenterPlatform.h"
#include "services/interfaces/IUser.h"

#include <algorithm>
#include <limits>
#include <map>

namespace
{
namespace LeaderboardLocal
{
const char* const kUserIdKey = "GCUserID";
// The search for a user's rank asks for the first two rows of the user's scores.
const i64 kRankQueryLength = 2;

// Clamping before the cast keeps large values at the limit instead of letting them wrap:
// 3000000000 becomes 2147483647.
i32 SaturateToI32(i64 value)
{
    return static_cast<i32>(
        std::clamp<i64>(value, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}
} // namespace LeaderboardLocal
} // namespace

namespace Vantle
{

GameCenterLeaderboard::GameCenterLeaderboard(GameCenterPlayerCache* playerCache, const char* id,
                                             const char* providerId, const char* displayText, i32 friendsOnly,
                                             i32 timeSpan)
    : m_playerCache(playerCache), m_id(id != nullptr ? id : ""), m_providerId(providerId != nullptr ? providerId : ""),
      m_displayText(displayText != nullptr ? displayText : ""), m_friendsOnly(friendsOnly), m_timeSpan(timeSpan),
      m_pages(), m_rankCache(), m_friendIds()
{
}

GameCenterLeaderboard::~GameCenterLeaderboard() = default;

// Ranks and pages both count from 1, hence the step down before the division and up after it. With
// 25 rows a page, rank 25 gives 24 / 25 + 1 = 1 and rank 26 gives 25 / 25 + 1 = 2. A page size of
// 0 is answered first because it would divide by zero.
i32 GameCenterLeaderboard::PageOfRank(i64 rank, u32 pageSize)
{
    if (pageSize == 0)
    {
        return 1;
    }
    // Signed and truncating: rank 0 (no score) lands on page 1.
    return LeaderboardLocal::SaturateToI32((rank - 1) / static_cast<i64>(pageSize) + 1);
}

i32 GameCenterLeaderboard::TimeScopeOf(i32 timeSpan)
{
    switch (timeSpan)
    {
    case LEADERBOARDTIMESPAN_DAY:
        return GAMECENTERTIMESCOPE_TODAY;
    case LEADERBOARDTIMESPAN_WEEK:
        return GAMECENTERTIMESCOPE_WEEK;
    // A time span without a case of its own counts as all time.
    default:
        return GAMECENTERTIMESCOPE_ALL_TIME;
    }
}

// -1 means that the rank has not been looked up; a stored 0 means that the lookup ran and the
// platform returned no local score.
i64 GameCenterLeaderboard::GetCachedRank(const IUser* user) const
{
    const std::map<const IUser*, i64>::const_iterator found = m_rankCache.find(user);
    return found != m_rankCache.end() ? found->second : -1;
}

GameCenterLeaderboardPage* GameCenterLeaderboard::FindPage(i32 pageNumber) const
{
    for (const std::unique_ptr<GameCenterLeaderboardPage>& page : m_pages)
    {
        if (page->GetPageNumber() == pageNumber)
        {
            return page.get();
        }
    }
    return nullptr;
}

// The page belongs to m_pages. Since the vector holds pointers, the returned address stays valid
// when further pages are added, until RemovePage or the end of the leaderboard.
GameCenterLeaderboardPage* GameCenterLeaderboard::CreatePage(i32 pageNumber, u32 pageSize, bool includeFriends,
                                                             const PageDelegate& listener)
{
    m_pages.push_back(std::make_unique<GameCenterLeaderboardPage>(this, m_playerCache, pageNumber, pageSize,
                                                                  includeFriends, listener));
    return m_pages.back().get();
}

// Destroys the page, so the caller's pointer must not be used afterwards.
void GameCenterLeaderboard::RemovePage(GameCenterLeaderboardPage* page)
{
    m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(),
                                 [page](const std::unique_ptr<GameCenterLeaderboardPage>& held)
                                 { return held.get() == page; }),
                  m_pages.end());
}

// The result is always true; success and failure reach the caller through the listener. Sign-in is
// checked before the kept pages, so a signed-out player gets no page, not even one already loaded.
bool GameCenterLeaderboard::RequestPage(i32 pageNumber, u32 pageSize, bool includeFriends,
                                        const PageDelegate& listener, bool refresh)
{
    GameCenterLeaderboardPage* page = FindPage(pageNumber);
    if (!IGameCenterPlatform::GetInstance().IsAuthenticated())
    {
        listener(LEADERBOARDERROR_UNAVAILABLE, nullptr, LEADERBOARDDOWNLOAD_NONE);
        return true;
    }
    if (page != nullptr)
    {
        // A page whose query runs is never asked for a second time.
        if (page->IsBusy())
        {
            listener(LEADERBOARDERROR_BUSY, page, LEADERBOARDDOWNLOAD_STARTED);
            return true;
        }
        if (!refresh)
        {
            listener(LEADERBOARDERROR_NONE, page, LEADERBOARDDOWNLOAD_FINISHED);
            return true;
        }
        // A refresh also drops the friend ids, because QueryFriendScores shortens that list in
        // place and a fresh load has to start from the full one.
        RemovePage(page);
        m_friendIds.reset();
    }
    page = CreatePage(pageNumber, pageSize, includeFriends, listener);
    // The start is announced first because LoadPage can finish the page at once, for example
    // without a connection.
    listener(LEADERBOARDERROR_NONE, page, LEADERBOARDDOWNLOAD_STARTED);
    LoadPage(page);
    return true;
}

// Which page holds the user depends on the rank. A cached rank leads straight to RequestPage;
// otherwise a page numbered 0 stands in until FindUserRank learns the real number.
bool GameCenterLeaderboard::RequestPageWithUser(IUser* user, u32 pageSize, bool includeFriends,
                                                const PageDelegate& listener, bool refresh)
{
    // The limit is applied before the rank is turned into a page number, so that the number and
    // the page are based on the same size.
    const u32 size = std::min(pageSize, GameCenterLeaderboardPage::kMaxPageSize);
    if (user == nullptr || !user->HasProperty(LeaderboardLocal::kUserIdKey))
    {
        listener(LEADERBOARDERROR_UNAVAILABLE, nullptr, LEADERBOARDDOWNLOAD_NONE);
        return true;
    }
    const std::map<const IUser*, i64>::iterator cached = m_rankCache.find(user);
    if (cached != m_rankCache.end())
    {
        if (!refresh)
        {
            // With a cached rank of 40 and a size of 10 this asks for page 39 / 10 + 1 = 4.
            return RequestPage(PageOfRank(cached->second, size), size, includeFriends, listener, false);
        }
        // The old rank has to go before the new search, since FindUserRank stores its result with
        // emplace, which leaves an existing entry unchanged.
        m_rankCache.erase(cached);
        m_friendIds.reset();
    }
    for (const std::unique_ptr<GameCenterLeaderboardPage>& page : m_pages)
    {
        // A busy page with number 0 and the same user means that the rank search is still running,
        // so no second one is started.
        if (page->GetPageNumber() == 0 && page->IsBusy() && page->GetRankUser() == user)
        {
            listener(LEADERBOARDERROR_BUSY, page.get(), LEADERBOARDDOWNLOAD_STARTED);
            return true;
        }
    }
    GameCenterLeaderboardPage* page = CreatePage(0, size, includeFriends, listener);
    // Set before the search starts, so that a repeated request for the same user is recognised by
    // the loop above.
    page->SetRankUser(user);
    listener(LEADERBOARDERROR_NONE, page, LEADERBOARDDOWNLOAD_STARTED);
    FindUserRank(page, user);
    return true;
}

bool GameCenterLeaderboard::RequestNextPage(ILeaderboardPage* page, const PageDelegate& listener)
{
    GameCenterLeaderboardPage* current = dynamic_cast<GameCenterLeaderboardPage*>(page);
    if (current == nullptr)
    {
        listener(LEADERBOARDERROR_UNAVAILABLE, nullptr, LEADERBOARDDOWNLOAD_NONE);
        return false;
    }
    // The next page reports to the delegate the current page was made with; the listener passed in
    // hears only of a page of the wrong type. Size and friends setting are carried over so that
    // the rows follow on from the current page.
    const PageDelegate own = current->GetListener();
    return RequestPage(current->GetPageNumber() + 1, current->GetPageSize(),
                       current->GetIncludeFriendsWithNoScore() != 0, own, false);
}

bool GameCenterLeaderboard::RequestPreviousPage(ILeaderboardPage* page, const PageDelegate& listener)
{
    GameCenterLeaderboardPage* current = dynamic_cast<GameCenterLeaderboardPage*>(page);
    // Page 1 has no page before it, and a page numbered 0 is still waiting for its rank.
    if (current == nullptr || current->GetPageNumber() <= 1)
    {
        listener(LEADERBOARDERROR_UNAVAILABLE, nullptr, LEADERBOARDDOWNLOAD_NONE);
        return false;
    }
    const PageDelegate own = current->GetListener();
    return RequestPage(current->GetPageNumber() - 1, current->GetPageSize(),
                       current->GetIncludeFriendsWithNoScore() != 0, own, false);
}

// First half of a request by user: asks for the user's rank, derives the page number from it and
// passes the same page on to LoadPage. The rank comes from the platform's local score, not from
// the score rows.
void GameCenterLeaderboard::FindUserRank(GameCenterLeaderboardPage* page, const IUser* user)
{
    if (page->IsBusy())
    {
        page->SetBusy(false);
        page->GetListener()(LEADERBOARDERROR_BUSY, page, LEADERBOARDDOWNLOAD_NONE);
        return;
    }
    GameCenterScoreQuery query;
    query.m_category = m_providerId;
    const char* userId = user->GetProperty(LeaderboardLocal::kUserIdKey);
    query.m_playerIds.push_back(userId != nullptr ? userId : "");
    query.m_friendsOnly = m_friendsOnly != 0;
    query.m_rangeLocation = 1;
    query.m_rangeLength = LeaderboardLocal::kRankQueryLength;
    page->SetBusy(true);
    // The leaderboard owns the page, so an answer that arrives after either is gone must stop at
    // this token. The user pointer serves the callback only as a map key and is not dereferenced
    // there.
    const std::weak_ptr<char> alive = page->GetLifeToken();
    IGameCenterPlatform::GetInstance().LoadScores(
        query, IGameCenterPlatform::ScoresLoaded(
                   [this, page, alive, user](const std::vector<GameCenterScoreRecord>&,
                                             const GameCenterScoreRecord* localScore, i32 error)
                   {
                       if (alive.expired())
                       {
                           return;
                       }
                       if (error != GAMECENTERPLATFORMERROR_NONE)
                       {
                           page->Finish(LEADERBOARDERROR_REQUEST_FAILED);
                           return;
                       }
                       // No local score counts as rank 0, which is cached like a real rank.
                       const i64 rank = localScore != nullptr ? localScore->m_rank : 0;
                       m_rankCache.emplace(user, rank);
                       // The number must be in place before LoadPage, which computes its rows from
                       // it. Rank 57 with 25 rows a page gives 56 / 25 + 1 = 3.
                       page->SetPageNumber(PageOfRank(rank, page->GetPageSize()));
                       // LoadPage takes a busy page for one that is already loading and would stop
                       // with a busy error, so the flag is cleared between the two queries.
                       page->SetBusy(false);
                       LoadPage(page);
                   }));
}

// Runs the chain of queries for a page whose number is known: scores, then the players behind
// them, then FillPage. The page stays busy across the steps, which makes RequestPage turn away a
// second request for it.
void GameCenterLeaderboard::LoadPage(GameCenterLeaderboardPage* page)
{
    if (page->IsBusy())
    {
        page->SetBusy(false);
        page->GetListener()(LEADERBOARDERROR_BUSY, page, LEADERBOARDDOWNLOAD_NONE);
        return;
    }
    page->SetBusy(true);
    IGameCenterPlatform& platform = IGameCenterPlatform::GetInstance();
    if (!platform.IsInternetReachable())
    {
        page->Finish(LEADERBOARDERROR_NO_CONNECTION);
        return;
    }
    GameCenterScoreQuery query;
    query.m_category = m_providerId;
    query.m_timeScope = TimeScopeOf(m_timeSpan);
    query.m_friendsOnly = m_friendsOnly != 0;
    // Rows count from 1: page 3 with 25 rows starts at 2 * 25 + 1 = 51. The cast comes before the
    // multiplication so that a high page number is computed in 64 bits.
    query.m_rangeLocation = static_cast<i64>(page->GetPageNumber() - 1) * page->GetPageSize() + 1;
    query.m_rangeLength = page->GetPageSize();
    const std::weak_ptr<char> alive = page->GetLifeToken();
    platform.LoadScores(
        query, IGameCenterPlatform::ScoresLoaded(
                   [this, page, alive](const std::vector<GameCenterScoreRecord>& scores, const GameCenterScoreRecord*,
                                       i32 error)
                   {
                       if (alive.expired())
                       {
                           return;
                       }
                       if (error != GAMECENTERPLATFORMERROR_NONE)
                       {
                           page->Finish(LEADERBOARDERROR_REQUEST_FAILED);
                           return;
                       }
                       if (scores.empty())
                       {
                           // A page beyond the last score can still show friends, provided their
                           // ids are already held from an earlier top-up.
                           if (m_friendIds != nullptr && !m_friendIds->empty() &&
                               page->GetIncludeFriendsWithNoScore() != 0)
                           {
                               TopUpWithFriends(page);
                           }
                           else
                           {
                               page->Finish(LEADERBOARDERROR_NO_SCORES);
                           }
                           return;
                       }
                       // Score records carry just the player's id, while a page entry needs a
                       // player object, so the players take a second query.
                       std::vector<std::string> ids;
                       for (const GameCenterScoreRecord& score : scores)
                       {
                           ids.push_back(score.m_playerId);
                       }
                       // The scores are captured by copy, because the reference belongs to the
                       // outer callback and this one may run after it has returned.
                       IGameCenterPlatform::GetInstance().LoadPlayers(
                           ids, IGameCenterPlatform::PlayersLoaded(
                                    [this, page, alive, scores](const std::vector<GameCenterPlayerRecord>& players,
                                                                i32 playersError)
                                    {
                                        if (alive.expired())
                                        {
                                            return;
                                        }
                                        if (playersError != GAMECENTERPLATFORMERROR_NONE)
                                        {
                                            page->Finish(LEADERBOARDERROR_REQUEST_FAILED);
                                            return;
                                        }
                                        FillPage(page, scores, players);
                                    }));
                   }));
}

// Entries follow the order of the scores, whatever order the players arrived in. The page may end
// up with fewer entries than there were scores, and the top-up goes by the entries actually added.
void GameCenterLeaderboard::FillPage(GameCenterLeaderboardPage* page, const std::vector<GameCenterScoreRecord>& scores,
                                     const std::vector<GameCenterPlayerRecord>& players)
{
    // The map points into the players argument and is good for this call only. If an id occurs
    // twice, emplace keeps the first record.
    std::map<std::string, const GameCenterPlayerRecord*> byId;
    for (const GameCenterPlayerRecord& player : players)
    {
        byId.emplace(player.m_playerId, &player);
    }
    // Scores whose player did not load are passed over.
    for (const GameCenterScoreRecord& score : scores)
    {
        const std::map<std::string, const GameCenterPlayerRecord*>::const_iterator found = byId.find(score.m_playerId);
        if (found != byId.end())
        {
            page->AddEntry(m_playerCache->GetPlayer(found->second), score.m_value, score.m_rank);
        }
    }
    if (page->GetIncludeFriendsWithNoScore() != 0)
    {
        TopUpWithFriends(page);
    }
    else
    {
        page->Finish(LEADERBOARDERROR_NONE);
    }
}

// A null m_friendIds means that the friends were not loaded yet; an empty one means that nobody is
// left to add. The ids are loaded once and reused by later pages until a refresh drops them. A
// page that is already full finishes without a query for friends' scores.
void GameCenterLeaderboard::TopUpWithFriends(GameCenterLeaderboardPage* page)
{
    if (m_friendIds != nullptr)
    {
        if (page->GetEntryCount() >= static_cast<i32>(page->GetPageSize()) || m_friendIds->empty())
        {
            page->Finish(LEADERBOARDERROR_NONE);
        }
        else
        {
            QueryFriendScores(page);
        }
        return;
    }
    const std::weak_ptr<char> alive = page->GetLifeToken();
    IGameCenterPlatform::GetInstance().LoadFriends(IGameCenterPlatform::FriendsLoaded(
        [this, page, alive](const std::vector<std::string>& friendIds, i32 error)
        {
            if (alive.expired())
            {
                return;
            }
            if (error != GAMECENTERPLATFORMERROR_NONE)
            {
                page->Finish(LEADERBOARDERROR_REQUEST_FAILED);
                return;
            }
            // Kept even when this page is full, so that the next page does not have to load the
            // friends again.
            m_friendIds = std::make_unique<std::vector<std::string>>(friendIds);
            if (page->GetEntryCount() < static_cast<i32>(page->GetPageSize()))
            {
                QueryFriendScores(page);
            }
            else
            {
                page->Finish(LEADERBOARDERROR_NONE);
            }
        }));
}

// Finds the friends without a score by elimination: it asks for the scores of all held friends and
// strikes out those that come back. The players of the rest are then loaded and added to the page.
void GameCenterLeaderboard::QueryFriendScores(GameCenterLeaderboardPage* page)
{
    if (m_friendIds == nullptr || m_friendIds->empty())
    {
        page->Finish(LEADERBOARDERROR_NONE);
        return;
    }
    GameCenterScoreQuery query;
    query.m_category = m_providerId;
    query.m_playerIds = *m_friendIds;
    query.m_friendsOnly = m_friendsOnly != 0;
    query.m_rangeLocation = 1;
    // One row for each friend, so that every friend who has a score fits into the answer.
    query.m_rangeLength = static_cast<i64>(m_friendIds->size());
    page->SetBusy(true);
    const std::weak_ptr<char> alive = page->GetLifeToken();
    IGameCenterPlatform::GetInstance().LoadScores(
        query,
        IGameCenterPlatform::ScoresLoaded(
            [this, page, alive](const std::vector<GameCenterScoreRecord>& scores, const GameCenterScoreRecord*,
                                i32 error)
            {
                if (alive.expired())
                {
                    return;
                }
                if (error != GAMECENTERPLATFORMERROR_NONE)
                {
                    page->Finish(LEADERBOARDERROR_REQUEST_FAILED);
                    return;
                }
                // A refresh may have dropped the friends meanwhile; then nobody is added.
                if (m_friendIds == nullptr)
                {
                    page->Finish(LEADERBOARDERROR_NONE);
                    return;
                }
                // The view's friends keep only those without a score.
                std::vector<std::string>& friendIds = *m_friendIds;
                // With a, b and c held and a score returned for b, a and c remain. The member
                // itself is shortened, so later pages ask about fewer friends.
                friendIds.erase(std::remove_if(friendIds.begin(), friendIds.end(),
                                               [&scores](const std::string& id)
                                               {
                                                   return std::any_of(scores.begin(), scores.end(),
                                                                      [&id](const GameCenterScoreRecord& score)
                                                                      { return score.m_playerId == id; });
                                               }),
                                friendIds.end());
                if (friendIds.empty())
                {
                    page->Finish(LEADERBOARDERROR_NONE);
                    return;
                }
                IGameCenterPlatform::GetInstance().LoadPlayers(
                    friendIds, IGameCenterPlatform::PlayersLoaded(
                                   [this, page, alive](const std::vector<GameCenterPlayerRecord>& players,
                                                       i32 playersError)
                                   {
                                       if (alive.expired())
                                       {
                                           return;
                                       }
                                       if (playersError != GAMECENTERPLATFORMERROR_NONE)
                                       {
                                           page->Finish(LEADERBOARDERROR_REQUEST_FAILED);
                                           return;
                                       }
                                       AddFriendsWithoutScore(page, players);
                                   }));
            }));
}

// Fills the free rows with friends at score 0, numbered on from the entries already there, and
// stops at the page size even if players are left over.
void GameCenterLeaderboard::AddFriendsWithoutScore(GameCenterLeaderboardPage* page,
                                                   const std::vector<GameCenterPlayerRecord>& players)
{
    // The rank of the page's first row. On page 2 with 10 rows it is 11; with 7 entries present
    // the next friend gets 11 + 7 = 18, and the page is full after rank 20.
    const i64 firstRank = static_cast<i64>(page->GetPageNumber() - 1) * page->GetPageSize() + 1;
    for (const GameCenterPlayerRecord& player : players)
    {
        if (page->GetEntryCount() >= static_cast<i32>(page->GetPageSize()))
        {
            break;
        }
        page->AddEntry(m_playerCache->GetPlayer(&player), 0, firstRank + page->GetEntryCount());
    }
    page->Finish(LEADERBOARDERROR_NONE);
}

bool GameCenterLeaderboard::RequestUserScore(IUser* user, const ValueDelegate& delegate)
{
    return RequestUserValue(user, delegate, false);
}

bool GameCenterLeaderboard::RequestUserRank(IUser* user, const ValueDelegate& delegate)
{
    return RequestUserValue(user, delegate, true);
}

// Shared by the score and rank requests. It asks the platform each time and neither reads nor
// fills m_rankCache. The return value is always true; results go to the delegate.
bool GameCenterLeaderboard::RequestUserValue(IUser* user, const ValueDelegate& delegate, bool rank)
{
    const char* userId = user != nullptr ? user->GetProperty(LeaderboardLocal::kUserIdKey) : nullptr;
    // A null user also leaves userId null, so the first test keeps HasProperty from being called
    // on it.
    if (userId == nullptr || !user->HasProperty(LeaderboardLocal::kUserIdKey))
    {
        delegate(LEADERBOARDERROR_NO_SCORES, 0);
        return true;
    }
    IGameCenterPlatform& platform = IGameCenterPlatform::GetInstance();
    if (!platform.IsInternetReachable())
    {
        delegate(LEADERBOARDERROR_NO_CONNECTION, 0);
        return true;
    }
    GameCenterScoreQuery query;
    query.m_category = m_providerId;
    query.m_playerIds.push_back(userId);
    query.m_timeScope = TimeScopeOf(m_timeSpan);
    // The friends filter matters for a rank, which depends on who is compared; a score is the same
    // in either view.
    query.m_friendsOnly = rank && m_friendsOnly == 1;
    query.m_rangeLocation = 1;
    query.m_rangeLength = 1;
    // Copied because the callback may run after the user's property text has changed or gone. The
    // callback uses neither the leaderboard nor a page, so it needs no life token.
    const std::string id(userId);
    platform.LoadScores(query, IGameCenterPlatform::ScoresLoaded(
                                   [delegate, id, rank](const std::vector<GameCenterScoreRecord>& scores,
                                                        const GameCenterScoreRecord*, i32 error)
                                   {
                                       if (error != GAMECENTERPLATFORMERROR_NONE)
                                       {
                                           delegate(LEADERBOARDERROR_REQUEST_FAILED, 0);
                                       }
                                       for (const GameCenterScoreRecord& score : scores)
                                       {
                                           if (score.m_playerId == id)
                                           {
                                               delegate(LEADERBOARDERROR_NONE, rank ? score.m_rank : score.m_value);
                                           }
                                       }
                                   }));
    return true;
}

} // namespace Vantle
