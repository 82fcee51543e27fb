#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// The result code of every leaderboard call.
enum LeaderboardErrorType : i32
{
    LEADERBOARDERROR_NONE = 0,
    /// The internet connection is not reachable.
    LEADERBOARDERROR_NO_CONNECTION = 2,
    /// No such leaderboard or page, no signed-in player, or a user without a provider id.
    LEADERBOARDERROR_UNAVAILABLE = 3,
    /// The platform reported an error.
    LEADERBOARDERROR_REQUEST_FAILED = 4,
    /// The page is already loading.
    LEADERBOARDERROR_BUSY = 6,
    /// The query returned no scores.
    LEADERBOARDERROR_NO_SCORES = 7,
};

/// The download status passed with page results.
enum LeaderboardDownloadStatus : i32
{
    /// Nothing was started (a refused request or a busy page).
    LEADERBOARDDOWNLOAD_NONE = 0,
    /// A page download started, or the page is already downloading.
    LEADERBOARDDOWNLOAD_STARTED = 1,
    /// The download ended (successfully when the code is 0), or a cached page is answered.
    LEADERBOARDDOWNLOAD_FINISHED = 2,
};

/// The time span of a leaderboard view; any other value behaves as all time.
enum LeaderboardTimeSpan : i32
{
    LEADERBOARDTIMESPAN_ALL_TIME = 0,
    LEADERBOARDTIMESPAN_WEEK = 1,
    LEADERBOARDTIMESPAN_DAY = 2,
    LEADERBOARDTIMESPAN_MONTH = 3,
    LEADERBOARDTIMESPAN_YEAR = 4,
};

} // namespace Vantle
