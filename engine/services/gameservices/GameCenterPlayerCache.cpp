/*
 * Maps platform records to shared player objects, one for each id, made on demand.
 */
#include "services/gameservices/GameCenterPlayerCache.h"

#include "services/gameservices/GameCenterPlayer.h"
#include "services/gameservices/IGameCenterPlatform.h"

namespace Vantle
{

GameCenterPlayerCache::GameCenterPlayerCache() : m_players() {}

GameCenterPlayerCache::~GameCenterPlayerCache() = default;

GameCenterPlayer* GameCenterPlayerCache::GetPlayer(const GameCenterPlayerRecord* record)
{
    if (record == nullptr || record->m_playerId.empty())
    {
        return nullptr;
    }
    // A miss inserts an empty slot, filled below. A known id keeps its first object, so a newer
    // display name in the record is ignored.
    std::unique_ptr<GameCenterPlayer>& slot = m_players[record->m_playerId];
    if (slot == nullptr)
    {
        slot = std::make_unique<GameCenterPlayer>(*record);
    }
    return slot.get();
}

} // namespace Vantle
