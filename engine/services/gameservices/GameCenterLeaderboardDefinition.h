#pragma once

#include "services/interfaces/ILeaderboard.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class GameCenterLeaderboard;
class GameCenterPlayerCache;

/// One configured leaderboard: the game's id, the platform's identifier (the category scores
/// are sent to) and its views, one per friends-only flag and time span.
class GameCenterLeaderboardDefinition : public ILeaderboard
{
public:
    /// The cache is owned by the provider and outlives the definition.
    GameCenterLeaderboardDefinition(GameCenterPlayerCache* playerCache, const char* id, const char* providerId,
                                    const char* displayText);
    ~GameCenterLeaderboardDefinition() override;

    const char* GetId() const override;
    const char* GetProviderId() const override;
    const char* GetDisplayText() const override;
    /// Null for the month and year spans; any other unknown span queries all time.
    ILeaderboardView* GetLeaderboard(i32 friendsOnly, i32 timeSpan) override;
    /// Sends the score for the local player; the delegate hears the platform's answer. The same
    /// score asked for again in the same frame is not sent twice: the delegate hears the answer
    /// of the submission already under way.
    void SubmitScore(const IUser* user, i64 score, const ScoreDelegate& delegate) override;
    void SubmitScore(const IUser* user, i64 score, const char* context, const ScoreDelegate& delegate) override;

    /// A new frame begins: scores asked for from now on are sent again.
    void StartFrame();

private:
    typedef std::vector<ScoreDelegate> ScoreListeners;

    GameCenterPlayerCache* m_playerCache;
    std::string m_id;
    std::string m_providerId;
    std::string m_displayText;
    /// In order of creation.
    std::vector<std::unique_ptr<GameCenterLeaderboard>> m_views;
    /// The listeners of each score sent in the current frame.
    std::map<i64, std::shared_ptr<ScoreListeners>> m_frameSubmissions;
};

} // namespace Vantle
