#pragma once

#include "services/interfaces/ILeaderboardService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The leaderboard services: a score goes to every enabled service.
class LeaderboardServiceAggregate : public ServiceAggregate<ILeaderboardServiceAggregate>
{
public:
    void SetLeaderboardScore(const IUser* user, const char* id, i64 score, const ScoreDelegate& completion) override;
    void SetLeaderboardScore(const IUser* user, const char* id, i64 score, const char* context,
                             const ScoreDelegate& completion) override;
};

} // namespace Vantle
