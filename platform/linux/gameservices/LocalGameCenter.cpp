/*
 * Acts as a game service inside the process, answering sign-in, achievement, leaderboard, friend
 * and view requests from memory and three JSON files. Requests are not answered at once: Schedule
 * queues a closure, and Update runs those whose update count has come. Sign-in, network and board
 * state are therefore read when the answer runs, not when the request is made. LoadFiles must run
 * before the stored maps are used, and a change rewrites the whole file it belongs to. The queued
 * closures hold a pointer to the object, so they must not outlive it.
 */
#include "platform/linux/gameservices/LocalGameCenter.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/io/SaveFolderGuard.h"
#include "core/runtime/Timing.h"
#include "core/text/StringHash.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

namespace
{
namespace LocalGameCenterLocal
{
const char* const kSaveSystemName = "save";
const char* const kDefaultPlayerId = "G:1000000001";
const char* const kDefaultDisplayName = "Player";
const u32 kDefaultFriendCount = 3;
const char* const kFriendNames[] = {"Ash", "Birch", "Cedar", "Elm", "Fir", "Hazel", "Larch", "Oak"};
const char* const kFriendIdPrefix = "G:20000000";
const u64 kSecondsPerDay = 86400;
const u64 kDaysPerWeek = 7;
const u32 kPhotoSide = 8;
const u32 kBytesPerPixel = 4;
const u32 kOpaque = 0xFF;

// The default for m_clock, through which score times and the day and week limits are read.
u64 SystemSeconds()
{
    return Vantle::Timing::GetSecondsSinceEpoch();
}

// The stand-in installs itself when the platform layer is linked, as the framework is simply
// there on the device.
struct Installer
{
    // Runs during static initialisation, before main. GetInstance builds its object on first call,
    // so it is complete by the time its address is handed over.
    Installer() { Vantle::IGameCenterPlatform::SetInstance(&Vantle::LocalGameCenter::GetInstance()); }
};
const Installer s_installer;
} // namespace LocalGameCenterLocal
} // namespace

namespace Vantle
{

const char* const LocalGameCenter::kAchievementsFile = "GameServicesAchievements.json";
const char* const LocalGameCenter::kLeaderboardsFile = "GameServicesLeaderboards.json";
const char* const LocalGameCenter::kSettingsFile = "GameServicesSettings.json";

LocalGameCenter::Settings::Settings()
    : m_fileSystemId(StringHash(LocalGameCenterLocal::kSaveSystemName,
                                static_cast<int>(std::strlen(LocalGameCenterLocal::kSaveSystemName)))),
      m_playerId(LocalGameCenterLocal::kDefaultPlayerId), m_displayName(LocalGameCenterLocal::kDefaultDisplayName),
      m_friendCount(LocalGameCenterLocal::kDefaultFriendCount)
{
}

// Starts signed out, with the network up and a delay of one update, so a request is answered by
// the next Update. No file is read here; that waits until stored data is first needed.
LocalGameCenter::LocalGameCenter(const Settings& settings)
    : m_settings(settings), m_authenticated(false), m_networkReachable(true), m_signInMode(SIGNINMODE_AUTOMATIC),
      m_delay(1), m_updateCount(0), m_lastView(0), m_scoreReports(0), m_filesLoaded(false), m_handler(), m_pending(),
      m_views(), m_unknownBoards(), m_players(), m_friendIds(), m_achievements(), m_boards(), m_integers(),
      m_clock(&LocalGameCenterLocal::SystemSeconds)
{
    using namespace LocalGameCenterLocal;
    // Limits the count to the names available: asking for 20 friends gives 8.
    const u32 count = std::min<u32>(settings.m_friendCount, static_cast<u32>(std::size(kFriendNames)));
    for (u32 index = 0; index < count; ++index)
    {
        // Starting at 10 keeps the suffix at two digits, so the first friend is "G:2000000010" and
        // the ids all have the same length.
        const std::string id = kFriendIdPrefix + std::to_string(10 + index);
        AddPlayer(id.c_str(), kFriendNames[index], true);
    }
}

LocalGameCenter::~LocalGameCenter()
{
    // Unregisters only itself: if another platform object has been installed meanwhile, that one
    // stays in place.
    if (&IGameCenterPlatform::GetInstance() == this)
    {
        IGameCenterPlatform::SetInstance(nullptr);
    }
}

LocalGameCenter& LocalGameCenter::GetInstance()
{
    static LocalGameCenter s_instance;
    return s_instance;
}

bool LocalGameCenter::IsSupported() const
{
    return true;
}

bool LocalGameCenter::IsAuthenticated() const
{
    return m_authenticated;
}

std::string LocalGameCenter::GetLocalPlayerId() const
{
    // Empty while signed out. Stored achievements and scores are still filed under the id in
    // m_settings, so they are found again after the next sign-in.
    return m_authenticated ? m_settings.m_playerId : std::string();
}

std::string LocalGameCenter::GetLocalPlayerDisplayName() const
{
    return m_authenticated ? m_settings.m_displayName : std::string();
}

bool LocalGameCenter::HasAuthenticateHandler() const
{
    return !m_handler.IsEmpty();
}

// With 5 updates done and a delay of 1 the entry is due at 6, which the next Update reaches. The
// delay is read here, so changing it later does not move entries already queued. The view handle
// lets DismissView find and drop the entry.
void LocalGameCenter::Schedule(std::function<void()> run, u32 view)
{
    Pending pending;
    pending.m_due = m_updateCount + m_delay;
    pending.m_view = view;
    pending.m_run = std::move(run);
    m_pending.push_back(std::move(pending));
}

// Queued sign-in answers pass through here, so they reach the handler set at the time they run,
// not the one set when they were queued.
void LocalGameCenter::CallHandler(bool hasSignInView, i32 error)
{
    // A copy: the handler may replace itself while it runs.
    const AuthenticateHandler handler = m_handler;
    handler(hasSignInView, error);
}

// Setting a handler also starts a sign-in attempt, whose outcome depends on the network, the
// sign-in state and the mode found when the answer runs.
void LocalGameCenter::SetAuthenticateHandler(const AuthenticateHandler& handler)
{
    m_handler = handler;
    Schedule(
        [this]()
        {
            // A missing network matters only while signed out; a player already signed in stays so
            // and the handler hears of no error.
            if (!m_networkReachable && !m_authenticated)
            {
                CallHandler(false, GAMECENTERPLATFORMERROR_NETWORK);
                return;
            }
            // Passing true tells the handler that a sign-in view is waiting to be presented. The
            // player stays signed out until AnswerSignInView is called with true.
            if (!m_authenticated && m_signInMode == SIGNINMODE_SIGN_IN_VIEW)
            {
                CallHandler(true, GAMECENTERPLATFORMERROR_NONE);
                return;
            }
            m_authenticated = true;
            CallHandler(false, GAMECENTERPLATFORMERROR_NONE);
        });
}

// Records the view but queues nothing, since the outcome is decided by AnswerSignInView. Handles
// come from the same counter as in PresentView, so the two kinds do not collide.
void LocalGameCenter::PresentSignInView()
{
    RecordedView view;
    view.m_state = kSignInViewState;
    view.m_handle = ++m_lastView;
    m_views.push_back(view);
}

void LocalGameCenter::AnswerSignInView(bool signIn)
{
    // Closes every sign-in view recorded so far, and does so at once; the sign-in state and the
    // handler follow at a later update.
    for (RecordedView& view : m_views)
    {
        if (view.m_state == kSignInViewState)
        {
            view.m_open = false;
        }
    }
    Schedule(
        [this, signIn]()
        {
            // Cancelling leaves the state as it is and does not sign out a player who was signed
            // in meanwhile.
            if (signIn)
            {
                m_authenticated = true;
            }
            CallHandler(false, signIn ? GAMECENTERPLATFORMERROR_NONE : GAMECENTERPLATFORMERROR_CANCELLED);
        });
}

// The state changes at once but the handler hears of it later. It gets the same arguments for
// signing in and out, so it has to ask IsAuthenticated which one happened.
void LocalGameCenter::SetSignedIn(bool signedIn)
{
    m_authenticated = signedIn;
    if (!m_handler.IsEmpty())
    {
        Schedule([this]() { CallHandler(false, GAMECENTERPLATFORMERROR_NONE); });
    }
}

// A missing key gives 0, so it can't be told from a stored 0. A null key is looked up as the empty
// string.
i32 LocalGameCenter::GetStoredInteger(const char* key) const
{
    // Files are read on first use, so even this const getter may have to fill the maps.
    const_cast<LocalGameCenter*>(this)->LoadFiles();
    const LocalGameCenterStore::Integers::const_iterator found = m_integers.find(key != nullptr ? key : "");
    return found != m_integers.end() ? found->second : 0;
}

void LocalGameCenter::SetStoredInteger(const char* key, i32 value)
{
    if (key == nullptr)
    {
        return;
    }
    // Loading must come before the change: SaveSettings writes the whole map, and a map not yet
    // loaded would replace the file with this single key.
    LoadFiles();
    m_integers[key] = value;
    SaveSettings();
}

bool LocalGameCenter::IsInternetReachable() const
{
    return m_networkReachable;
}

// The order decides which error is seen: a player who is both offline and signed out gets the
// network error. Requests that concern no board pass an empty category.
i32 LocalGameCenter::RequestError(bool needsSignIn, const std::string& category) const
{
    if (!m_networkReachable)
    {
        return GAMECENTERPLATFORMERROR_NETWORK;
    }
    if (needsSignIn && !m_authenticated)
    {
        return GAMECENTERPLATFORMERROR_NOT_AUTHENTICATED;
    }
    if (std::find(m_unknownBoards.begin(), m_unknownBoards.end(), category) != m_unknownBoards.end())
    {
        return GAMECENTERPLATFORMERROR_UNKNOWN_BOARD;
    }
    return GAMECENTERPLATFORMERROR_NONE;
}

void LocalGameCenter::LoadAchievements(const AchievementsLoaded& completion)
{
    Schedule(
        [this, completion]()
        {
            std::vector<GameCenterAchievementRecord> records;
            const i32 error = RequestError(true, std::string());
            if (error == GAMECENTERPLATFORMERROR_NONE)
            {
                LoadFiles();
                // Indexing creates an empty map for a player with nothing stored, so the answer is
                // then an empty list without an error.
                for (const auto& entry : m_achievements[m_settings.m_playerId])
                {
                    GameCenterAchievementRecord record;
                    record.m_identifier = entry.first;
                    record.m_percentComplete = entry.second;
                    records.push_back(record);
                }
            }
            completion(records, error);
        });
}

void LocalGameCenter::ReportAchievements(const std::vector<GameCenterAchievementRecord>& achievements,
                                         const Completion& completion)
{
    // The list is captured by copy, because the caller's vector may be gone by the time the answer
    // runs.
    Schedule(
        [this, achievements, completion]()
        {
            const i32 error = RequestError(true, std::string());
            if (error == GAMECENTERPLATFORMERROR_NONE)
            {
                LoadFiles();
                LocalGameCenterStore::AchievementMap& stored = m_achievements[m_settings.m_playerId];
                // The platform keeps the highest completion it was told of.
                for (const GameCenterAchievementRecord& record : achievements)
                {
                    const double percent = std::clamp(record.m_percentComplete, 0.0, 100.0);
                    // A new achievement starts at 0. With 40 stored, a report of 25 leaves 40, a
                    // report of 60 gives 60 and one of 130 is clamped to 100.
                    double& kept = stored[record.m_identifier];
                    kept = std::max(kept, percent);
                }
                // One write after the loop covers the whole batch.
                SaveAchievements();
            }
            completion(error);
        });
}

void LocalGameCenter::ReportScore(const char* category, i64 value, const Completion& completion)
{
    // Counts calls, including those that later end in an error.
    ++m_scoreReports;
    // Copied into a string because the pointer may not be valid any more when the answer runs;
    // null becomes an empty name.
    const std::string board(category != nullptr ? category : "");
    Schedule(
        [this, board, value, completion]()
        {
            const i32 error = RequestError(true, board);
            if (error == GAMECENTERPLATFORMERROR_NONE)
            {
                LoadFiles();
                LocalGameCenterStore::BoardScores& scores = m_boards[board];
                const LocalGameCenterStore::BoardScores::iterator found = scores.find(m_settings.m_playerId);
                // Only a better score replaces the player's best.
                if (found == scores.end() || value > found->second.m_score)
                {
                    // Each player has one entry per board. A first score is stored whatever its
                    // value, zero or negative included. An equal score changes nothing, so the
                    // earlier time stays and keeps its advantage in a tie. A lower score is not an
                    // error: the completion still reports success.
                    LocalGameCenterScore& best = scores[m_settings.m_playerId];
                    best.m_displayName = m_settings.m_displayName;
                    best.m_score = value;
                    best.m_time = m_clock();
                    SaveBoards();
                }
            }
            completion(error);
        });
}

// The local player counts as a friend here, so a friends-only board also shows the player's own
// score.
bool LocalGameCenter::IsFriendOrLocal(const std::string& playerId) const
{
    return playerId == m_settings.m_playerId ||
           std::find(m_friendIds.begin(), m_friendIds.end(), playerId) != m_friendIds.end();
}

// Picks a board's scores by time and friendship, sorts them and numbers them from 1. Ranks are
// thus places within the chosen scope, not on the whole board.
std::vector<GameCenterScoreRecord> LocalGameCenter::RankedScores(const std::string& category, i32 timeScope,
                                                                 bool friendsOnly)
{
    using namespace LocalGameCenterLocal;
    LoadFiles();
    const u64 now = m_clock();
    // Stays 0 for any scope other than today or week, which lets every score through.
    u64 since = 0;
    if (timeScope == GAMECENTERTIMESCOPE_TODAY)
    {
        // Rounds down to the last midnight in UTC: at 1000000 the remainder is 49600, so scores
        // from 950400 on count.
        since = now - now % kSecondsPerDay;
    }
    else if (timeScope == GAMECENTERTIMESCOPE_WEEK)
    {
        // A sliding window of 604800 seconds, not a calendar week: at 1000000 it starts at 395200.
        // The values are unsigned, so the test prevents a clock reading below one week from
        // wrapping round to a huge limit.
        since = now > kSecondsPerDay * kDaysPerWeek ? now - kSecondsPerDay * kDaysPerWeek : 0;
    }
    // Sorting moves two pointers instead of strings. They point into m_boards, which must not
    // change until the results have been copied out below.
    struct Row
    {
        const std::string* m_playerId;
        const LocalGameCenterScore* m_score;
    };
    std::vector<Row> rows;
    // Uses find and not indexing, so asking about a board nobody has scored on gives an empty list
    // and does not create it.
    const LocalGameCenterStore::Boards::const_iterator board = m_boards.find(category);
    if (board != m_boards.end())
    {
        for (const auto& entry : board->second)
        {
            if (entry.second.m_time >= since && (!friendsOnly || IsFriendOrLocal(entry.first)))
            {
                rows.push_back(Row{&entry.first, &entry.second});
            }
        }
    }
    // Best first; an earlier score wins a tie, then the player id decides.
    std::sort(rows.begin(), rows.end(),
              [](const Row& left, const Row& right)
              {
                  if (left.m_score->m_score != right.m_score->m_score)
                  {
                      return left.m_score->m_score > right.m_score->m_score;
                  }
                  if (left.m_score->m_time != right.m_score->m_time)
                  {
                      return left.m_score->m_time < right.m_score->m_time;
                  }
                  // A player appears once per board, so this last step settles every remaining tie
                  // and the same data is ranked the same way each time.
                  return *left.m_playerId < *right.m_playerId;
              });
    std::vector<GameCenterScoreRecord> ranked;
    ranked.reserve(rows.size());
    for (const Row& row : rows)
    {
        GameCenterScoreRecord record;
        record.m_playerId = *row.m_playerId;
        record.m_value = row.m_score->m_score;
        // The size before the append gives the rank. Tied players don't share one: scores of 300,
        // 200 and 200 get ranks 1, 2 and 3.
        record.m_rank = static_cast<i64>(ranked.size()) + 1;
        ranked.push_back(record);
    }
    return ranked;
}

void LocalGameCenter::LoadScores(const GameCenterScoreQuery& query, const ScoresLoaded& completion)
{
    Schedule(
        [this, query, completion]()
        {
            std::vector<GameCenterScoreRecord> answer;
            const i32 error = RequestError(true, query.m_category);
            if (error != GAMECENTERPLATFORMERROR_NONE)
            {
                completion(answer, nullptr, error);
                return;
            }
            std::vector<GameCenterScoreRecord> ranked =
                RankedScores(query.m_category, query.m_timeScope, query.m_friendsOnly);
            // Looked up before the id filter and the range are applied, so the caller gets the
            // player's own score even when it is not part of the answer.
            GameCenterScoreRecord local;
            bool hasLocal = false;
            for (const GameCenterScoreRecord& record : ranked)
            {
                if (record.m_playerId == m_settings.m_playerId)
                {
                    local = record;
                    hasLocal = true;
                }
            }
            if (!query.m_playerIds.empty())
            {
                // Removes rows without renumbering: if the players in places 2 and 5 are asked
                // for, they keep those ranks. The range below then counts positions in this
                // shortened list.
                ranked.erase(std::remove_if(ranked.begin(), ranked.end(),
                                            [&query](const GameCenterScoreRecord& record)
                                            {
                                                return std::find(query.m_playerIds.begin(), query.m_playerIds.end(),
                                                                 record.m_playerId) == query.m_playerIds.end();
                                            }),
                             ranked.end());
            }
            // The range counts from 1; out-of-range parts are simply empty.
            const i64 first = std::max<i64>(query.m_rangeLocation, 1) - 1;
            // A negative length is treated as 0 and gives an empty answer.
            const i64 length = std::max<i64>(query.m_rangeLength, 0);
            const i64 available = static_cast<i64>(ranked.size());
            if (first < available)
            {
                // Comparing with what is left avoids adding first and length when length is huge,
                // which could overflow. With 5 rows, location 3 and length 10, first is 2 and 3
                // rows are left, so end becomes 5 and places 3 to 5 are returned.
                const i64 end = length > available - first ? available : first + length;
                answer.assign(ranked.begin() + first, ranked.begin() + end);
            }
            // The pointer leads to a variable of this closure, so it is valid only during the
            // call. It is null when the player has no score in the chosen scope.
            completion(answer, hasLocal ? &local : nullptr, GAMECENTERPLATFORMERROR_NONE);
        });
}

// Knows only players entered through AddPlayer; someone met only on a board gives null. The
// pointer leads into the map and stays valid while other players are added.
const GameCenterPlayerRecord* LocalGameCenter::FindPlayer(const std::string& playerId) const
{
    const std::map<std::string, GameCenterPlayerRecord>::const_iterator found = m_players.find(playerId);
    return found != m_players.end() ? &found->second : nullptr;
}

// Works without being signed in. Ids that can't be resolved are left out without an error, so the
// answer may be shorter than the request and must be matched by id, not by position.
void LocalGameCenter::LoadPlayers(const std::vector<std::string>& playerIds, const PlayersLoaded& completion)
{
    Schedule(
        [this, playerIds, completion]()
        {
            std::vector<GameCenterPlayerRecord> players;
            const i32 error = RequestError(false, std::string());
            if (error == GAMECENTERPLATFORMERROR_NONE)
            {
                LoadFiles();
                for (const std::string& id : playerIds)
                {
                    GameCenterPlayerRecord record;
                    record.m_playerId = id;
                    const GameCenterPlayerRecord* known = FindPlayer(id);
                    // Tested first, so the name in the settings wins even if AddPlayer was given
                    // the same id.
                    if (id == m_settings.m_playerId)
                    {
                        record.m_displayName = m_settings.m_displayName;
                    }
                    else if (known != nullptr)
                    {
                        record.m_displayName = known->m_displayName;
                    }
                    else
                    {
                        // Players met only on a board are known by the name stored with their score.
                        for (const auto& board : m_boards)
                        {
                            const auto score = board.second.find(id);
                            if (score != board.second.end())
                            {
                                record.m_displayName = score->second.m_displayName;
                                // Serves only as a mark that a name was found. The search goes on,
                                // so with several boards the last one visited supplies the name.
                                known = &record;
                            }
                        }
                        if (known == nullptr)
                        {
                            continue;
                        }
                    }
                    players.push_back(record);
                }
            }
            completion(players, error);
        });
}

// Delivers ids only, in the order the friends were added; their names come from LoadPlayers.
void LocalGameCenter::LoadFriends(const FriendsLoaded& completion)
{
    Schedule(
        [this, completion]()
        {
            const i32 error = RequestError(true, std::string());
            completion(error == GAMECENTERPLATFORMERROR_NONE ? m_friendIds : std::vector<std::string>(), error);
        });
}

void LocalGameCenter::LoadPhoto(const char* playerId, const PhotoLoaded& completion)
{
    using namespace LocalGameCenterLocal;
    const std::string id(playerId != nullptr ? playerId : "");
    Schedule(
        [this, id, completion]()
        {
            i32 error = RequestError(false, std::string());
            // Only the local player and those entered through AddPlayer have a photo. A player
            // known only from a board gets an error here, although LoadPlayers can name them.
            if (error == GAMECENTERPLATFORMERROR_NONE && id != m_settings.m_playerId && FindPlayer(id) == nullptr)
            {
                error = GAMECENTERPLATFORMERROR_UNKNOWN;
            }
            if (error != GAMECENTERPLATFORMERROR_NONE)
            {
                completion(nullptr, 0, 0, error);
                return;
            }
            // A plain square in a colour of the player's own.
            const u32 hash = StringHash(id.c_str(), static_cast<int>(id.size()));
            // 8 by 8 pixels of 4 bytes make 256 bytes.
            std::vector<u8> pixels(static_cast<size_t>(kPhotoSide) * kPhotoSide * kBytesPerPixel);
            for (size_t offset = 0; offset < pixels.size(); offset += kBytesPerPixel)
            {
                // The three lowest bytes of the hash fill the colour channels, so a hash of
                // 0x00AA33CC gives CC, 33, AA and then FF in each pixel. The same id has the same
                // colour each time.
                pixels[offset] = static_cast<u8>(hash);
                pixels[offset + 1] = static_cast<u8>(hash >> 8);
                pixels[offset + 2] = static_cast<u8>(hash >> 16);
                pixels[offset + 3] = static_cast<u8>(kOpaque);
            }
            // The buffer belongs to this closure, so the receiver has to copy the pixels before it
            // returns.
            completion(pixels.data(), kPhotoSide, kPhotoSide, GAMECENTERPLATFORMERROR_NONE);
        });
}

// Records the view and returns a handle that DismissView accepts. The completion is called when
// the view closes by itself, and not if it is dismissed first.
u32 LocalGameCenter::PresentView(i32 viewState, const char* leaderboardCategory, const Completion& finished)
{
    RecordedView view;
    view.m_state = viewState;
    view.m_leaderboardCategory = leaderboardCategory != nullptr ? leaderboardCategory : "";
    // Incremented before use, so the first view gets handle 1.
    view.m_handle = ++m_lastView;
    m_views.push_back(view);
    // The closure keeps the handle and searches again when it runs, because m_views may have grown
    // by then.
    const u32 handle = view.m_handle;
    // Nobody is there to look at the view: it closes at the next update, as if the player closed it.
    Schedule(
        [this, handle, finished]()
        {
            for (RecordedView& recorded : m_views)
            {
                // A view dismissed meanwhile is not closed by the player.
                if (recorded.m_handle == handle && recorded.m_open)
                {
                    // Marked closed before the completion runs, so code called from there sees it
                    // closed. The return must follow directly: the completion may present another
                    // view and so change the list this loop walks.
                    recorded.m_open = false;
                    finished(GAMECENTERPLATFORMERROR_NONE);
                    return;
                }
            }
        },
        handle);
    return handle;
}

// Closes the view and drops its queued answer, so its completion is never called. The entry stays
// in m_views as a record, and a handle that matches nothing closes no view.
void LocalGameCenter::DismissView(u32 view)
{
    for (RecordedView& recorded : m_views)
    {
        if (recorded.m_handle == view)
        {
            recorded.m_open = false;
        }
    }
    // If Update has already taken the answer out of the queue, nothing is found here; the open
    // flag cleared above then keeps the completion from running.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [view](const Pending& pending) { return pending.m_view == view; }),
                    m_pending.end());
}

void LocalGameCenter::Update()
{
    ++m_updateCount;
    // Answers due now are taken out first: what they start is due at a later update.
    std::vector<Pending> due;
    // Both lists keep the order of the queue, so answers due at the same update run in the order
    // they were requested.
    std::vector<Pending> later;
    for (Pending& pending : m_pending)
    {
        (pending.m_due <= m_updateCount ? due : later).push_back(std::move(pending));
    }
    // Must happen before the answers run, as they may call Schedule and append to m_pending. A
    // request made during update 6 with a delay of 1 is due at 7, and even one already due waits
    // for the next call.
    m_pending = std::move(later);
    for (Pending& pending : due)
    {
        pending.m_run();
    }
}

// Completions dropped here are never called. Sign-in state, recorded views and stored data are
// left as they are.
void LocalGameCenter::Detach()
{
    m_pending.clear();
    m_handler.Reset();
}

void LocalGameCenter::SetUnknownBoard(const char* category, bool unknown)
{
    const std::string board(category != nullptr ? category : "");
    // Removing the name first keeps it from being listed twice when it is set repeatedly, and
    // makes clearing a name that isn't listed harmless. Scores already stored for the board are
    // kept.
    m_unknownBoards.erase(std::remove(m_unknownBoards.begin(), m_unknownBoards.end(), board), m_unknownBoards.end());
    if (unknown)
    {
        m_unknownBoards.push_back(board);
    }
}

// Adding a known id again updates the name. Passing false for isFriend does not end an existing
// friendship, and a friend is listed only once.
void LocalGameCenter::AddPlayer(const char* playerId, const char* displayName, bool isFriend)
{
    if (playerId == nullptr || *playerId == '\0')
    {
        return;
    }
    GameCenterPlayerRecord& record = m_players[playerId];
    record.m_playerId = playerId;
    record.m_displayName = displayName != nullptr ? displayName : "";
    if (isFriend && std::find(m_friendIds.begin(), m_friendIds.end(), record.m_playerId) == m_friendIds.end())
    {
        m_friendIds.push_back(record.m_playerId);
    }
}

// Places a score directly, without the sign-in, network and queue steps of ReportScore, and
// replaces the old one even if that was better. The caller chooses the time, so a score can be put
// before today or before this week.
void LocalGameCenter::SetScore(const char* category, const char* playerId, i64 score, u64 time)
{
    if (category == nullptr || playerId == nullptr)
    {
        return;
    }
    LoadFiles();
    const GameCenterPlayerRecord* known = FindPlayer(playerId);
    LocalGameCenterScore& stored = m_boards[category][playerId];
    // Takes the name from the known players, then from the settings for the local player, and
    // falls back to the id itself. LoadPlayers later uses this stored name for players known only
    // from a board.
    stored.m_displayName = known != nullptr ? known->m_displayName
                                            : (m_settings.m_playerId == playerId ? m_settings.m_displayName : playerId);
    stored.m_score = score;
    stored.m_time = time;
    SaveBoards();
}

// Returns a copy, so later reports do not change it, and works while signed out too.
LocalGameCenterStore::AchievementMap LocalGameCenter::GetStoredAchievements()
{
    LoadFiles();
    return m_achievements[m_settings.m_playerId];
}

bool LocalGameCenter::WriteFile(const char* name, const std::string& text) const
{
    // The file system writes beside the target and renames over it, so a crash leaves the old
    // file or the new one.
    File output(name, FileOpenMode::FILEOPENMODE_CREATE, m_settings.m_fileSystemId);
    if (!output.Open())
    {
        return false;
    }
    const bool written = output.Write(text.data(), static_cast<unsigned int>(text.size()));
    // Close stands first so that it runs even after a failed write. Its own result counts as well:
    // the file is reported as written only if both succeed.
    return output.Close() && written;
}

// Reads the three files once. From then on the maps in memory are what counts, and changes made to
// the files by others are not noticed.
void LocalGameCenter::LoadFiles()
{
    if (m_filesLoaded)
    {
        return;
    }
    // Set before reading, so a file that is missing or damaged is not tried again on each later
    // call.
    m_filesLoaded = true;
    // A damaged file is kept aside and its backup read instead; without one it reads as empty.
    const auto load = [this](const char* name, auto parse, auto& into) {
        // Lets the loader judge a candidate text without touching the real map: the result goes
        // into a throwaway object of the same type. The size is tested first, so an oversized text
        // is refused without being parsed.
        const auto readable = [&parse](const std::string& text) {
            std::remove_reference_t<decltype(into)> parsed;
            return text.size() <= LocalGameCenterStore::kMaxFileBytes && parse(text.data(), text.size(), parsed);
        };
        std::string text;
        const SaveFolderGuard::LOAD_RESULT result =
            SaveFolderGuard::GetInstance().LoadNamed(name, m_settings.m_fileSystemId, readable, text);
        // Only now is the accepted text parsed into the real map. With any other result the map
        // stays empty, which reads as nothing stored.
        if (result == SaveFolderGuard::LOAD_RESULT_READ || result == SaveFolderGuard::LOAD_RESULT_BACKUP)
        {
            parse(text.data(), text.size(), into);
        }
    };
    // Each file is handled on its own, so a damaged one does not cost the player the data in the
    // other two.
    load(kAchievementsFile, &LocalGameCenterStore::ParseAchievements, m_achievements);
    load(kLeaderboardsFile, &LocalGameCenterStore::ParseBoards, m_boards);
    load(kSettingsFile, &LocalGameCenterStore::ParseIntegers, m_integers);
}

// Writes the entries of all players, not just the changed one, so LoadFiles must have run before
// or the others would be lost. The same holds for the two functions below.
void LocalGameCenter::SaveAchievements()
{
    WriteFile(kAchievementsFile, LocalGameCenterStore::WriteAchievements(m_achievements));
}

void LocalGameCenter::SaveBoards()
{
    WriteFile(kLeaderboardsFile, LocalGameCenterStore::WriteBoards(m_boards));
}

void LocalGameCenter::SaveSettings()
{
    WriteFile(kSettingsFile, LocalGameCenterStore::WriteIntegers(m_integers));
}

} // namespace Vantle
