#pragma once

namespace Vantle
{
class IAnalyticsV2ServiceAggregate;
} // namespace Vantle

/// The game's events for the second analytics interface: the aggregate is looked up once, when
/// the manager is first used.
class AnalyticsManager
{
public:
    static AnalyticsManager* GetInstance();

    /// Emits "game_load" with "game_load_first" = 0; the argument is not used.
    void OnGameLoaded(bool firstLoad);

private:
    AnalyticsManager();

    /// Null when no analytics service of the interface was registered at the first use.
    Vantle::IAnalyticsV2ServiceAggregate* m_analytics;
};
