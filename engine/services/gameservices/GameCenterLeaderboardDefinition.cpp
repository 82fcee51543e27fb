/*
 * Keeps one leaderboard's ids and text, hands out its views and sends its scores to the platform.
 * Views are created on first request and reused, so asking again with the same flag and span gives
 * the same object. Scores pass through a map keyed by score value, which merges repeated
 * submissions until StartFrame empties it.
 */
#include "services/gameservices/GameCenterLeaderboardDefinition.h"

#include "services/gameservices/GameCenterLeaderboard.h"
#include "services/gameservices/IGameCenterPlatform.h"

namespace Vantle
{

// A null string is stored as an empty one, because std::string must not be built from a null
// pointer.
GameCenterLeaderboardDefinition::GameCenterLeaderboardDefinition(GameCenterPlayerCache* playerCache, const char* id,
                                                                 const char* providerId, const char* displayText)
    : m_playerCache(playerCache), m_id(id != nullptr ? id : ""), m_providerId(providerId != nullptr ? providerId : ""),
      m_displayText(displayText != nullptr ? displayText : ""), m_views(), m_frameSubmissions()
{
}

GameCenterLeaderboardDefinition::~GameCenterLeaderboardDefinition() = default;

const char* GameCenterLeaderboardDefinition::GetId() const
{
    return m_id.c_str();
}

const char* GameCenterLeaderboardDefinition::GetProviderId() const
{
    return m_providerId.c_str();
}

const char* GameCenterLeaderboardDefinition::GetDisplayText() const
{
    return m_displayText.c_str();
}

ILeaderboardView* GameCenterLeaderboardDefinition::GetLeaderboard(i32 friendsOnly, i32 timeSpan)
{
    if (timeSpan == LEADERBOARDTIMESPAN_MONTH || timeSpan == LEADERBOARDTIMESPAN_YEAR)
    {
        return nullptr;
    }
    for (const std::unique_ptr<GameCenterLeaderboard>& view : m_views)
    {
        if (view->GetFriendsOnly() == friendsOnly && view->GetTimeSpan() == timeSpan)
        {
            return view.get();
        }
    }
    // The vector holds owning pointers, so views handed out earlier stay valid when it grows; they
    // live as long as this definition.
    m_views.push_back(std::make_unique<GameCenterLeaderboard>(m_playerCache, m_id.c_str(), m_providerId.c_str(),
                                                              m_displayText.c_str(), friendsOnly, timeSpan));
    return m_views.back().get();
}

void GameCenterLeaderboardDefinition::SubmitScore(const IUser*, i64 score, const ScoreDelegate& delegate)
{
    // Indexing inserts a null entry for a new score, so null here means the score has not been
    // sent since the last StartFrame. The user plays no part in the key.
    std::shared_ptr<ScoreListeners>& listeners = m_frameSubmissions[score];
    if (listeners != nullptr)
    {
        listeners->push_back(delegate);
        return;
    }
    listeners = std::make_shared<ScoreListeners>(1, delegate);
    // The callback holds its own share of the list, so the listeners survive when StartFrame
    // clears the map before the platform answers.
    std::shared_ptr<ScoreListeners> heard = listeners;
    IGameCenterPlatform::GetInstance().ReportScore(
        m_providerId.c_str(), score,
        IGameCenterPlatform::Completion(
            [heard](i32 error)
            {
                const LeaderboardErrorType result =
                    error == GAMECENTERPLATFORMERROR_NONE ? LEADERBOARDERROR_NONE : LEADERBOARDERROR_REQUEST_FAILED;
                for (const ScoreDelegate& listener : *heard)
                {
                    listener(result);
                }
            }));
}

void GameCenterLeaderboardDefinition::SubmitScore(const IUser* user, i64 score, const char*,
                                                  const ScoreDelegate& delegate)
{
    SubmitScore(user, score, delegate);
}

void GameCenterLeaderboardDefinition::StartFrame()
{
    m_frameSubmissions.clear();
}

} // namespace Vantle
