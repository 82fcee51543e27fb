#include "game/app/Game.h"

WorldMapTouch Game::ToWorldMapTouch(Touch const& touch, GameCamera const* menuCamera)
{
    WorldMapTouch mapped;
    mapped.m_id = touch.m_id;
    mapped.m_position = touch.m_currentPos;
    mapped.m_moved = touch.m_currentPos.x != touch.m_startPos.x || touch.m_currentPos.y != touch.m_startPos.y;
    mapped.m_worldPosMenu = touch.WorldPos(menuCamera);
    return mapped;
}

bool Game::GetWorldMapDownTouch(WorldMapTouch& touch) const
{
    for (Touch const& candidate : m_touches)
    {
        if (candidate.IsDown())
        {
            touch = ToWorldMapTouch(candidate, GetMenuCamera());
            return true;
        }
    }
    return false;
}

void Game::AddWorldMapTapListener(TapListener const& listener)
{
    // Added again and again, a listener is heard once.
    m_onWorldMapTapped.Remove(listener);
    m_onWorldMapTapped.Add(listener);
}

void Game::RemoveWorldMapTapListener(TapListener const& listener)
{
    m_onWorldMapTapped.Remove(listener);
}
