#pragma once

#include <map>
#include <memory>
#include <string>

namespace Vantle
{

class GameCenterPlayer;
struct GameCenterPlayerRecord;

/// The one place where platform players become engine players. Players are kept by id until the
/// cache goes, so a player handed out stays valid for the provider's lifetime.
class GameCenterPlayerCache
{
public:
    GameCenterPlayerCache();
    ~GameCenterPlayerCache();
    GameCenterPlayerCache(const GameCenterPlayerCache&) = delete;
    GameCenterPlayerCache& operator=(const GameCenterPlayerCache&) = delete;

    /// The player of the record's id, made on first sight; null for no record or an empty id.
    GameCenterPlayer* GetPlayer(const GameCenterPlayerRecord* record);
    size_t GetPlayerCount() const { return m_players.size(); }

private:
    /// Ordered byte-wise by player id.
    std::map<std::string, std::unique_ptr<GameCenterPlayer>> m_players;
};

} // namespace Vantle
