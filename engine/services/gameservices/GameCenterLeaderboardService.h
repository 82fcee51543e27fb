#pragma once

#include "services/interfaces/ILeaderboardService.h"

#include <memory>
#include <vector>

namespace Vantle
{

class GameCenterLeaderboardDefinition;
class GameCenterPlayerCache;
class Provider_GameCenter;

/// The provider's configured leaderboards: scores go to the platform, and each leaderboard hands
/// out the views through which pages of scores are queried.
class GameCenterLeaderboardService : public ILeaderboardService
{
public:
    /// The provider and its cache own the service's counterparts and outlive it.
    GameCenterLeaderboardService(Provider_GameCenter* provider, GameCenterPlayerCache* playerCache);
    ~GameCenterLeaderboardService() override;

    /// Reads the leaderboards; false without an "ILeaderboardService" element.
    bool Initialise() override;
    /// A new frame: a score asked for again from now on is sent again.
    void Update() override;
    AsciiString GetProviderName() const override;

    /// Submits the score to every leaderboard with the id, for the local player (the user is
    /// ignored); with none, the delegate hears LEADERBOARDERROR_UNAVAILABLE at once.
    void SetLeaderboardScore(const IUser* user, const char* id, i64 score, const ScoreDelegate& delegate) override;
    /// As above; the context has no effect.
    void SetLeaderboardScore(const IUser* user, const char* id, i64 score, const char* context,
                             const ScoreDelegate& delegate) override;
    /// The first leaderboard whose id equals the text exactly, or null.
    ILeaderboard* FindLeaderboard(const char* id) override;

    i32 GetLeaderboardCount() const { return static_cast<i32>(m_leaderboards.size()); }

private:
    Provider_GameCenter* m_provider;
    GameCenterPlayerCache* m_playerCache;
    /// In file order.
    std::vector<std::unique_ptr<GameCenterLeaderboardDefinition>> m_leaderboards;
};

} // namespace Vantle
