#pragma once

/// The game's events for the second analytics interface.
class AnalyticsManager
{
public:
    static AnalyticsManager* GetInstance();

    /// Emits "game_load" with "game_load_first" = 0 when the interface has services; the argument
    /// is not used.
    void OnGameLoaded(bool firstLoad);
};
