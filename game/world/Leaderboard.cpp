/*
 * Requests the page of scores around the local player, turns it into plain rows and reconciles the
 * player's row with the saved high score. Init has to set the board id first, since the lookup,
 * the submission and the saved score all use it. Answers to CheckForServerUpdates arrive in
 * LoadedPageCallback, which passes them on without storing rows; the rows change only through
 * CacheLeaderboardRecords. The sync and the two score queries read those rows alone, so they find
 * nothing until a page has been cached.
 */
#include "Leaderboard.h"

#include "core/base/MissingNames.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/WorldManager.h"
#include "services/ServiceManager.h"
#include "services/interfaces/ILeaderboardService.h"
#include "services/interfaces/IUser.h"

namespace
{
namespace LeaderboardLocal
{
/// The view of every player's scores over all time.
const i32 kFriendsOnly = 0;
const i32 kTimeSpan = 0;
/// Whether the page around the player takes friends in.
const bool kIncludeFriends = true;
/// The kind under which a board the service lacks is reported.
const char* const kMissingBoard = "leaderboard";

Vantle::ILeaderboardService* PageService()
{
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    return services != nullptr ? services->GetService<Vantle::ILeaderboardService>(Leaderboard::kPageProvider)
                               : nullptr;
}
} // namespace LeaderboardLocal
} // namespace

const char* const Leaderboard::kPageProvider = "Provider_GameCenter";
const char* const Leaderboard::kSubmitProvider = "Provider_Quoinnet";

Leaderboard::Leaderboard() : m_refreshed(false)
{
}

void Leaderboard::Init(Vantle::AsciiString const& leaderboardId)
{
    m_leaderboardId = leaderboardId;
}

bool Leaderboard::CheckForServerUpdates(PageDelegate const& delegate, bool force)
{
    Vantle::ILeaderboardService* service = LeaderboardLocal::PageService();
    if (service == nullptr)
    {
        return false;
    }
    Vantle::ILeaderboard* leaderboard = service->FindLeaderboard(m_leaderboardId._GetPtr());
    if (leaderboard == nullptr)
    {
        // The capital's board is not among the service's: its scores can never be shown.
        Vantle::MissingNames::Report(LeaderboardLocal::kMissingBoard, m_leaderboardId._GetPtr(), Vantle::MissingNames::Where());
        return false;
    }
    Vantle::ILeaderboardView* view = leaderboard->GetLeaderboard(LeaderboardLocal::kFriendsOnly, LeaderboardLocal::kTimeSpan);
    if (view == nullptr)
    {
        return false;
    }
    // Stored before the request goes out, so an answer given during the call already finds it.
    // There is one slot: a later request replaces the delegate, and a late answer to the earlier
    // one then reaches the newer delegate.
    m_pageDelegate = delegate;
    return view->RequestPageWithUser(Vantle::ServiceManager::GetDefaultUser(kPageProvider), kPageSize,
                                     LeaderboardLocal::kIncludeFriends, PageDelegate(this, &Leaderboard::LoadedPageCallback),
                                     force);
}

void Leaderboard::LoadedPageCallback(Vantle::LeaderboardErrorType error, Vantle::ILeaderboardPage* page,
                                     Vantle::LeaderboardDownloadStatus status)
{
    if (status == Vantle::LEADERBOARDDOWNLOAD_FINISHED && error == Vantle::LEADERBOARDERROR_NONE)
    {
        // Set before the delegate runs, so IsRefreshed is already true inside it. A failed or
        // partial answer leaves the flag as it was; only ClearRefreshed lowers it.
        m_refreshed = true;
    }
    if (m_pageDelegate)
    {
        m_pageDelegate(error, page, status);
    }
}

bool Leaderboard::IsLocalPlayerEntry(Vantle::ILeaderboardEntry const* entry)
{
    // Display names are not unique, so the row is matched on the player's id.
    return entry != nullptr && entry->IsUser(Vantle::ServiceManager::GetDefaultUser(kPageProvider));
}

void Leaderboard::CacheLeaderboardRecords(Vantle::ILeaderboardPage* page)
{
    // Emptying first makes the resize below build every row anew, so no old name or score survives
    // in a row that is skipped. A null page leaves no rows.
    m_records.clear();
    if (page == nullptr)
    {
        return;
    }
    i32 const count = page->GetEntryCount();
    // Row i stands for entry i. A null entry keeps its place as a default row with score 0 and
    // rank 0, and a negative count gives no rows.
    m_records.resize(count > 0 ? static_cast<size_t>(count) : 0u);
    for (i32 i = 0; i < count; ++i)
    {
        Vantle::ILeaderboardEntry* entry = page->GetEntry(i);
        if (entry == nullptr)
        {
            continue;
        }
        LeaderboardRecord& record = m_records[static_cast<size_t>(i)];
        Vantle::IUser* user = entry->GetUser();
        record.m_name = user != nullptr ? Vantle::AsciiString(user->GetDisplayName()) : Vantle::AsciiString();
        record.m_score = static_cast<u32>(entry->GetScore());
        record.m_rank = static_cast<i32>(entry->GetRank());
        record.m_ownPlayer = IsLocalPlayerEntry(entry);
    }
}

void Leaderboard::SubmitScore(u64 score)
{
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    Vantle::ILeaderboardServiceAggregate* aggregate =
        services != nullptr ? services->GetServiceAggregate<Vantle::ILeaderboardServiceAggregate>() : nullptr;
    if (aggregate == nullptr)
    {
        return;
    }
    aggregate->SetLeaderboardScore(Vantle::ServiceManager::GetDefaultUser(kSubmitProvider), m_leaderboardId._GetPtr(),
                                   static_cast<i64>(score),
                                   Vantle::ILeaderboardServiceAggregate::ScoreDelegate(this, &Leaderboard::ScoreSubmitCallback));
}

// The result is dropped, so a failed submission leaves no trace here.
void Leaderboard::ScoreSubmitCallback(Vantle::LeaderboardErrorType)
{
}

bool Leaderboard::SyncSaveFileScore(WorldManager* world)
{
    PlayerSaveData* player = world != nullptr ? world->GetPlayerSaveData() : nullptr;
    if (player == nullptr)
    {
        return false;
    }
    // The first own row that differs from the save decides. Saved 900 against a row of 700 submits
    // 900; saved 500 against 700 hands 700 to the save data and writes the save. Equal scores
    // change nothing. The cached row itself is not altered.
    for (LeaderboardRecord const& record : m_records)
    {
        if (!record.m_ownPlayer)
        {
            continue;
        }
        u64 const saved = player->GetHighScore(m_leaderboardId);
        if (saved > record.m_score)
        {
            SubmitScore(saved);
            return true;
        }
        if (saved < record.m_score)
        {
            player->SubmitHighScore(m_leaderboardId, record.m_score);
            world->Save();
            return true;
        }
    }
    return false;
}

bool Leaderboard::GetNextHighestScore(u64 score, LeaderboardRecord& record) const
{
    bool found = false;
    // Walks from the last row to the first, overwriting the result until a score above the given
    // one stops it. With rows 900, 700, 500 and a score of 600 it takes 500, then 700, and stops.
    // With 1000 nothing stops it and the first row, 900, is returned, so the result need not be
    // higher.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
    {
        if (it->m_ownPlayer)
        {
            continue;
        }
        record = *it;
        found = true;
        if (it->m_score > score)
        {
            break;
        }
    }
    return found;
}

bool Leaderboard::GetMyCurrentHighScore(LeaderboardRecord& record) const
{
    // Without an own row, the caller's record stays untouched.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
    {
        if (it->m_ownPlayer)
        {
            record = *it;
            return true;
        }
    }
    return false;
}
