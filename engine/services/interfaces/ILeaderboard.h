#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/LeaderboardTypes.h"

namespace Vantle
{

class IUser;
class ILeaderboardPage;

/// The option names a leaderboard call may be described with; no call reads them, and entries
/// are always ordered by falling score.
inline const char* const kLeaderboardOptionAscendingOrder = "AscendingOrder";
inline const char* const kLeaderboardOptionTimeSpan = "TimeSpan";
inline const char* const kLeaderboardOptionFriendsOnly = "FriendsOnly";
inline const char* const kLeaderboardOptionIncludeFriendsWithNoScore = "IncludeFriendsWithNoScore";

/// One row of a leaderboard page.
class ILeaderboardEntry
{
public:
    virtual ~ILeaderboardEntry() = default;

    virtual i64 GetScore() const = 0;
    /// 1 for the best.
    virtual i64 GetRank() const = 0;
    /// The player of the row, or null.
    virtual IUser* GetUser() const = 0;
    /// True when the given user has the row player's provider id; false for no user.
    virtual bool IsUser(const IUser* user) const = 0;
};

/// A page of entries of one leaderboard view.
class ILeaderboardPage
{
public:
    /// (result, page or null, download status).
    typedef Delegate3<void, LeaderboardErrorType, ILeaderboardPage*, LeaderboardDownloadStatus> PageDelegate;

    virtual ~ILeaderboardPage() = default;

    /// The game's leaderboard id.
    virtual const char* GetLeaderboardId() const = 0;
    /// The provider's identifier of the leaderboard.
    virtual const char* GetProviderId() const = 0;
    /// Counted from 1; 0 while the page around a user is still being looked for.
    virtual i32 GetPageNumber() const = 0;
    virtual i32 GetIncludeFriendsWithNoScore() const = 0;
    virtual i32 GetFriendsOnly() const = 0;
    virtual i32 GetTimeSpan() const = 0;
    virtual i32 GetEntryCount() const = 0;
    /// The entry at the index in display order, or null outside the page.
    virtual ILeaderboardEntry* GetEntry(i32 index) const = 0;
    virtual const PageDelegate& GetListener() const = 0;
};

/// One view of a leaderboard (a friends-only flag and a time span): paged queries and single
/// queries for a user's score or rank.
class ILeaderboardView
{
public:
    typedef ILeaderboardPage::PageDelegate PageDelegate;
    /// (result, score or rank).
    typedef Delegate2<void, LeaderboardErrorType, i64> ValueDelegate;

    virtual ~ILeaderboardView() = default;

    virtual i32 GetFriendsOnly() const = 0;
    /// Asks for page n (from 1) of at most 100 rows; the listener hears how it goes.
    virtual bool RequestPage(i32 pageNumber, u32 pageSize, bool includeFriends, const PageDelegate& listener,
                             bool refresh) = 0;
    /// Asks for the page that holds the user's rank.
    virtual bool RequestPageWithUser(IUser* user, u32 pageSize, bool includeFriends, const PageDelegate& listener,
                                     bool refresh) = 0;
    /// False when no request was made (the listener then hears why).
    virtual bool RequestNextPage(ILeaderboardPage* page, const PageDelegate& listener) = 0;
    virtual bool RequestPreviousPage(ILeaderboardPage* page, const PageDelegate& listener) = 0;
    virtual bool RequestUserScore(IUser* user, const ValueDelegate& delegate) = 0;
    virtual bool RequestUserRank(IUser* user, const ValueDelegate& delegate) = 0;
    virtual i32 GetTimeSpan() const = 0;
};

/// One configured leaderboard of a provider.
class ILeaderboard
{
public:
    typedef Delegate1<void, LeaderboardErrorType> ScoreDelegate;

    virtual ~ILeaderboard() = default;

    /// The game's id.
    virtual const char* GetId() const = 0;
    /// The provider's identifier.
    virtual const char* GetProviderId() const = 0;
    virtual const char* GetDisplayText() const = 0;
    /// The view for the flag and time span, made on first use; null for spans the provider
    /// does not offer.
    virtual ILeaderboardView* GetLeaderboard(i32 friendsOnly, i32 timeSpan) = 0;
    virtual void SubmitScore(const IUser* user, i64 score, const ScoreDelegate& delegate) = 0;
    /// As SubmitScore; the context has no effect.
    virtual void SubmitScore(const IUser* user, i64 score, const char* context, const ScoreDelegate& delegate) = 0;
};

} // namespace Vantle
