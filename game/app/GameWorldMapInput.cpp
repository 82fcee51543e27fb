/*
 * Gives the world map its touches, converted with the menu camera, and keeps its tap listeners.
 */
#include "game/app/Game.h"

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
    // With no touch down, the caller's touch keeps whatever it held.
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
