#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class IUser;
class ILeaderboard;

/// The result of a leaderboard request; the leaderboard providers give the values (0 success).
enum LeaderboardErrorType : i32;

/// The operations of "ILeaderboardService" that the aggregate hands on.
class ILeaderboardServiceAggregate : public IService
{
public:
    typedef Delegate1<void, LeaderboardErrorType> ScoreDelegate;

    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("ILeaderboardService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    /// Submits the score; the completion reports the result.
    virtual void SetLeaderboardScore(const IUser*, const char*, i64, const ScoreDelegate&) {}
    /// Submits the score with a context text.
    virtual void SetLeaderboardScore(const IUser*, const char*, i64, const char*, const ScoreDelegate&) {}
};

/// One provider's leaderboards.
class ILeaderboardService : public ILeaderboardServiceAggregate
{
public:
    /// The leaderboard with that id, or null.
    virtual ILeaderboard* FindLeaderboard(const char*) { return nullptr; }
};

} // namespace Vantle
