/*
 * Sends one score to each enabled leaderboard service; the two overloads differ only in the extra
 * context string.
 */
#include "services/aggregates/LeaderboardServiceAggregate.h"

namespace Vantle
{

// Each service receives the same completion delegate: with three enabled services it is handed out
// three times, so it must cope with more than one call.
void LeaderboardServiceAggregate::SetLeaderboardScore(const IUser* user, const char* id, i64 score,
                                                      const ScoreDelegate& completion)
{
    ForEachEnabled([&](ILeaderboardServiceAggregate& service)
                   { service.SetLeaderboardScore(user, id, score, completion); });
}

void LeaderboardServiceAggregate::SetLeaderboardScore(const IUser* user, const char* id, i64 score,
                                                      const char* context, const ScoreDelegate& completion)
{
    ForEachEnabled([&](ILeaderboardServiceAggregate& service)
                   { service.SetLeaderboardScore(user, id, score, context, completion); });
}

} // namespace Vantle
